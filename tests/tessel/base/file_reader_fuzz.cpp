// Feeds arbitrary files to CTsFileReader. The first byte picks a sequence
// of typed reads; the rest is the file.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "tessel/base/file.h"

namespace {

// A private folder for the input file, removed at exit.
struct Scratch {
  Scratch() {
    std::string templ = "/tmp/tessel-fuzz-XXXXXX";
    if (mkdtemp(templ.data()) == nullptr) abort();
    folder = templ;
  }
  ~Scratch() {
    unlink((folder + "/input.bin").c_str());
    rmdir(folder.c_str());
  }
  std::string folder;
};

const std::string& Folder() {
  static const Scratch scratch;
  return scratch.folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TsSetProgramFolder(Folder());
  const uint8_t plan = size > 0 ? data[0] : 0;
  const std::string path = Folder() + "/input.bin";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return 0;
  if (size > 1) std::fwrite(data + 1, 1, size - 1, f);
  std::fclose(f);

  CTsFileReader reader;
  if (!reader.Open(u"input.bin")) return 0;
  char16_t text[CTsFileReader::kStringUnits];
  uint32_t u32 = 0;
  int32_t i32 = 0;
  uint16_t u16 = 0;
  uint8_t u8 = 0;
  bool flag = false;
  // Enough steps to run past the end of any input.
  for (int step = 0;
       step < 64 && reader.Position() >= 0 && reader.Position() <= static_cast<int32_t>(size) + 8; ++step) {
    switch ((plan >> ((step % 4) * 2)) & 3) {
      case 0:
        reader.ReadString(text);
        break;
      case 1:
        reader.ReadU32(&u32);
        reader.ReadU32(&i32);
        break;
      case 2:
        reader.ReadU16(&u16);
        reader.ReadU8(&u8);
        break;
      default:
        reader.ReadU8(&flag);
        reader.Skip(static_cast<int32_t>(u8 % 16));
        break;
    }
  }
  reader.Close();
  return 0;
}
