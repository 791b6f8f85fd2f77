// The five packages as the game opens them: every entry of every manifest is
// in its package with its screen flags, unpacks to exactly the bytes that
// were packed, and the package lookup picks the variant of each screen.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gfx/image.h"
#include "tessel/ui/res/package.h"

namespace {

const std::string kOut = LS_ASSETS_OUT;

// A file that cannot be opened yields an empty vector, not an error, so a missing picture shows up
// only in the size comparison further down.
std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Widens char by char without decoding UTF-8, so it suits plain ASCII names only.
std::u16string Wide(const std::string& s) {
  return std::u16string(s.begin(), s.end());
}

struct Line {
  std::string name, path;
  int kind;
  bool hi, square, landscape;
};

std::vector<Line> Manifest(const std::string& package) {
  std::vector<Line> out;
  std::ifstream f(kOut + "/" + package + ".manifest");
  std::string text;
  while (std::getline(f, text)) {
    if (text.empty() || text[0] == '#') continue;
    std::istringstream in(text);
    Line l;
    int hi, sq, la;
    // The name runs up to the first tab and may hold spaces; the four numbers after it are split
    // at whitespace.
    std::getline(in, l.name, '\t');
    in >> l.kind >> hi >> sq >> la;
    // Extraction stops right after the last flag, so the one separator there is dropped to keep it
    // out of the path.
    in.ignore(1);
    std::getline(in, l.path);
    l.hi = hi, l.square = sq, l.landscape = la;
    out.push_back(l);
  }
  return out;
}

TEST(AssetPackages, EveryPackedEntryUnpacksToItsPictureAndIsFoundForItsScreen) {
  for (const char* package : {"fonts", "buttonx", "tessel", "pkgs", "pkgst"}) {
    SCOPED_TRACE(package);
    CTsPackage vfs(Wide(std::string(package) + ".vfs").c_str());
    std::vector<Line> lines = Manifest(package);
    // A manifest that is missing or empty would otherwise skip the loop below and check no entry.
    ASSERT_FALSE(lines.empty());
    ASSERT_EQ(vfs.EntryCount(), static_cast<int>(lines.size()));
    for (const Line& l : lines) {
      SCOPED_TRACE(l.path);
      std::u16string name = Wide(l.name);
      CTsPackageEntry* e = vfs.FindEntry(name.c_str(), l.hi, l.square, l.landscape);
      ASSERT_NE(e, nullptr);
      // A non-null entry alone does not prove that this variant was found, so its flags are
      // compared too.
      EXPECT_EQ(e->m_hiRes, l.hi);
      EXPECT_EQ(e->m_square, l.square);
      EXPECT_EQ(e->m_landscape, l.landscape);
      const uint8_t* data = nullptr;
      int32_t stored = 0, unpacked = 0;
      vfs.MapEntry(name.c_str(), &data, &stored, &unpacked);
      vfs.ReleaseMapping();
      // Sized from the entry found with the screen flags, because MapEntry is given only the name.
      std::vector<uint8_t> bytes(static_cast<size_t>(e->m_unpackedSize));
      std::vector<uint8_t> source = ReadFile(l.path);
      ASSERT_EQ(bytes.size(), source.size());
      // Unpack this very variant (not whichever the lookup prefers here).
      std::vector<uint8_t> file = ReadFile(std::string(LS_BIN_DIR) + "/" + package + ".vfs");
      // The stored bytes must end inside the file before a pointer into it is passed on: offset
      // 100 with 50 stored bytes needs at least 150.
      ASSERT_LE(static_cast<size_t>(e->m_dataOffset) + e->m_storedSize, file.size());
      ASSERT_TRUE(CTsPackage::Unpack(file.data() + e->m_dataOffset, bytes.data(), e->m_storedSize,
                                     e->m_unpackedSize));
      EXPECT_EQ(bytes, source);
      std::unique_ptr<platform::Surface> s(platform::LoadImageFromMemory(bytes.data(), bytes.size()));
      EXPECT_NE(s, nullptr);
    }
  }
}

}  // namespace
