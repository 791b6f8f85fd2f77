// Writes the sound fixtures and the readers' seed corpora:
//   make_sound_fixtures <fixtures folder> <wav corpus> <ogg corpus>
#include <cstdio>
#include <string>

#include "tests/platform/sound/sound_data.h"

using namespace platform::testing;

static bool Save(const std::string& path, const std::vector<uint8_t>& bytes) {
  // Creates or empties the file but not its folder, so the three folders must exist before the
  // run.
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Closing comes first in the condition so that it happens even after a short write. Its result
  // counts because buffered bytes may only be written out then.
  return std::fclose(f) == 0 && ok;
}

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <fixtures> <wav corpus> <ogg corpus>\n", argv[0]);
    return 2;
  }
  const std::string fixtures = argv[1], wav = argv[2], ogg = argv[3];
  // The Ogg decoder test expects these rates and 4410 frames, so a change here needs one there.
  const auto monoOgg = MakeOgg(22050, 1, 4410, 440.0);
  const auto stereoOgg = MakeOgg(44100, 2, 4410, 660.0);
  bool ok = Save(fixtures + "/tone_mono_22050.ogg", monoOgg) &&
            Save(fixtures + "/tone_stereo_44100.ogg", stereoOgg) &&
            Save(ogg + "/tone_mono_22050.ogg", monoOgg) && Save(ogg + "/tone_stereo_44100.ogg", stereoOgg);
  // After a failed save the remaining ones are skipped and the exit code is 1.
  ok = ok && Save(wav + "/pcm8_mono.wav", MakeWav({1, 1, 11025, 8, false}, Sine(11025, 1, 64, 440, 20000)));
  ok = ok &&
       Save(wav + "/pcm16_stereo.wav", MakeWav({1, 2, 44100, 16, false}, Sine(44100, 2, 64, 440, 20000)));
  ok = ok && Save(wav + "/extensible.wav", MakeWav({1, 2, 48000, 16, true}, Sine(48000, 2, 32, 440, 20000)));
  return ok ? 0 : 1;
}
