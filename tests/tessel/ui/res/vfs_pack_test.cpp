// The package writer's manifest and its refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tessel/ui/res/package.h"
#include "tests/tessel/ui/scratch.h"
#include "tools/vfs-pack/vfs_writer.h"

namespace {

namespace fs = std::filesystem;

// Call this once per test: ScratchFolder empties the folder each time, so a second call would
// delete the files written so far.
std::string Scratch() {
  const std::string dir = uitest::ScratchFolder();
  fs::create_directories(fs::path(dir) / "art");
  return dir;
}

// Binary mode keeps line ends and bytes as given, and truncation lets a loop reuse the same path.
// The stream closes on return, so the packer sees the complete file.
void Write(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// A file that cannot be opened reads as an empty string, so compare with known content to prove
// that a file exists.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(VfsPack, PacksTheManifestInOrderWithItsFlags) {
  const std::string dir = Scratch();
  Write(dir + "/art/a.bmp", std::string(5000, 'a'));
  Write(dir + "/art/b.bmp", "BBBB");
  Write(dir + "/c.jpg", "CC");
  // The list mixes a comment, a blank line, both kinds of line end, paths relative to the
  // manifest's folder and one absolute path. Only the three entry lines may count.
  Write(dir + "/list.txt",
        "# fonts first\r\n"
        "Skin_A.bmp\t1\t0\t0\t0\tart/a.bmp\r\n"
        "\n"
        "Skin_B.bmp\t2\t1\t0\t0\tart/b.bmp\n"
        "Skin_B.bmp\t3\t1\t1\t0\t" +
            dir + "/c.jpg\n");
  vfspack::PackStats stats;
  std::string error;
  ASSERT_TRUE(vfspack::PackManifest(dir + "/out.vfs", dir + "/list.txt", &stats, &error)) << error;
  EXPECT_EQ(stats.entries, 3u);
  // The total is 5000 + 4 + 2 bytes. The run of equal bytes makes up nearly all of it and packs
  // very small, which is why the ratio can be held below 0.05.
  EXPECT_EQ(stats.unpacked, 5006u);
  EXPECT_LT(stats.Ratio(), 0.05);
  EXPECT_FALSE(fs::exists(dir + "/out.vfs.tmp"));

  const std::string bytes = Read(dir + "/out.vfs");
  CTsPackage p(u"unused.vfs");
  p.ReadEntriesFromMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  ASSERT_EQ(p.EntryCount(), 3);
  // Skin_A.bmp is of kind 1 and carries no flags, yet it is found with all three requested. The
  // two Skin_B.bmp entries share a name, and the second flag picks between them.
  EXPECT_EQ(p.FindEntry(u"Skin_A.bmp", true, true, true)->m_unpackedSize, 5000);
  EXPECT_EQ(p.FindEntry(u"Skin_B.bmp", true, false, false), p.Entry(1));
  EXPECT_EQ(p.FindEntry(u"Skin_B.bmp", true, true, false), p.Entry(2));
  EXPECT_EQ(stats.stored, static_cast<uint64_t>(p.Entry(0)->m_storedSize + p.Entry(1)->m_storedSize +
                                                p.Entry(2)->m_storedSize));
  // The kind decides how many flag bytes follow: 0, 1 and 3.
  EXPECT_EQ(p.Entry(1)->m_dataOffset - p.Entry(0)->m_dataOffset - p.Entry(0)->m_storedSize,
            4 + (4 + 5) + (4 + 10) + 4 + 4 + 1);
  // The distance between two entries' data, less the stored size of the first, is the header of
  // the second. It is 35 bytes plus the flags: 36 for kind 2 and 38 for kind 3. The 10 is the
  // length of "Skin_B.bmp".
  EXPECT_EQ(p.Entry(2)->m_dataOffset - p.Entry(1)->m_dataOffset - p.Entry(1)->m_storedSize,
            4 + (4 + 5) + (4 + 10) + 4 + 4 + 3);
}

TEST(VfsPack, RefusesBadManifestsAndKeepsTheOldPackage) {
  const std::string dir = Scratch();
  Write(dir + "/x.bin", "x");
  struct Case {
    const char* what;
    std::string manifest;
  };
  // Apart from the missing file and the empty path, the cases name x.bin, which exists, so a
  // refusal comes from the fault in the label. Kind 1 takes no flag and kind 2 only the first.
  const std::vector<Case> cases = {
      {"too few fields", "a.bmp\t1\t0\t0\tx.bin\n"},
      {"too many fields", "a.bmp\t1\t0\t0\t0\tx.bin\textra\n"},
      {"kind 0", "a.bmp\t0\t0\t0\t0\tx.bin\n"},
      {"kind 4", "a.bmp\t4\t0\t0\t0\tx.bin\n"},
      {"flag 2", "a.bmp\t3\t2\t0\t0\tx.bin\n"},
      {"flag the kind cannot carry", "a.bmp\t2\t1\t1\t0\tx.bin\n"},
      {"hi-res on kind 1", "a.bmp\t1\t1\t0\t0\tx.bin\n"},
      {"empty name", "\t1\t0\t0\t0\tx.bin\n"},
      {"name of 256 characters", std::string(256, 'n') + "\t1\t0\t0\t0\tx.bin\n"},
      {"name with a byte above 0x7F", "caf\xC3\xA9.bmp\t1\t0\t0\t0\tx.bin\n"},
      {"missing file", "a.bmp\t1\t0\t0\t0\tmissing.bin\n"},
      {"no path", "a.bmp\t1\t0\t0\t0\t\n"},
      {"same name and flags twice", "a.bmp\t2\t1\t0\t0\tx.bin\na.bmp\t2\t1\t0\t0\tx.bin\n"},
  };
  for (const Case& c : cases) {
    // The old content is written again for each case, so the comparison at the end of the round
    // shows that this very refusal left the target alone.
    Write(dir + "/out.vfs", "old");
    Write(dir + "/list.txt", c.manifest);
    std::string error;
    EXPECT_FALSE(vfspack::PackManifest(dir + "/out.vfs", dir + "/list.txt", nullptr, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_EQ(Read(dir + "/out.vfs"), "old") << c.what;
  }
  std::string error;
  EXPECT_FALSE(vfspack::PackManifest(dir + "/out.vfs", dir + "/no-manifest.txt", nullptr, &error));
}

TEST(VfsPack, SameNameWithOtherFlagsIsAllowed) {
  // The entries have no data, which is accepted, and differ in the landscape flag alone. They are
  // of kind 3 because that kind writes all three flags.
  std::vector<vfspack::PackageEntry> entries(2);
  entries[0].name = entries[1].name = "Skin_PLATE.bmp";
  entries[0].kind = entries[1].kind = 3;
  entries[1].landscape = true;
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_TRUE(vfspack::BuildPackage(entries, &bytes, nullptr, &error)) << error;
}

}  // namespace
