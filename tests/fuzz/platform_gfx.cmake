# The game kit's picture readers.
ls_add_fuzzer(platform_bmp SOURCES ${PROJECT_SOURCE_DIR}/tests/platform/gfx/fuzz_bmp.cpp LIBS platform_gfx)
ls_add_fuzzer(platform_jpeg SOURCES ${PROJECT_SOURCE_DIR}/tests/platform/gfx/fuzz_jpeg.cpp LIBS platform_gfx)
