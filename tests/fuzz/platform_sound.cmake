# The sound library's readers: RIFF WAVE and Ogg Vorbis.
ls_add_fuzzer(platform_wav
  SOURCES ${PROJECT_SOURCE_DIR}/tests/platform/sound/wav_fuzz.cpp
  LIBS platform_sound)
ls_add_fuzzer(platform_ogg
  SOURCES ${PROJECT_SOURCE_DIR}/tests/platform/sound/ogg_fuzz.cpp
  LIBS platform_sound)
