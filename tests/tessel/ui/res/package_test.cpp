// Resource packages: the directory reader on fixtures and damaged bytes, the
// three-pass lookup, mapping entries, and packages from our writer.
#include "tessel/ui/res/package.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/os/device.h"
#include "platform/os/files.h"
#include "tessel/base/file.h"
#include "tessel/ui/core/screen.h"
#include "tests/tessel/ui/scratch.h"
#include "tools/vfs-pack/vfs_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;

// An entry without a name may have a null buffer; that is turned into an empty string so that
// names can be compared by value.
std::u16string Name(const CTsPackageEntry* e) {
  const char16_t* p = e->m_name.Buffer();
  return p ? std::u16string(p) : std::u16string();
}

// Built from the range rather than from a C string, so zero bytes in the data are kept.
std::string Text(const Bytes& b) {
  return std::string(b.begin(), b.end());
}

// Points "the program's folder" at a folder for the life of the object, for
// the file reader and for the kit's file mapping alike.
class ProgramFolder {
 public:
  explicit ProgramFolder(const std::string& folder) {
    TsSetProgramFolder(folder);
    platform::SetProgramFolderForTesting(folder);
  }
  // Clears both settings instead of restoring earlier ones, so the lives of two such objects must
  // not overlap.
  ~ProgramFolder() {
    TsSetProgramFolder("");
    platform::SetProgramFolderForTesting("");
  }
};

std::string FixtureFolder() {
  return std::string(LS_UI_FIXTURES) + "/packages";
}

using uitest::ScratchFolder;

// Truncating matters where one path is used again: a shorter case must not keep the tail of a
// longer one. The stream is closed on return, so a package opened next sees all the bytes.
void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(Package, UnpacksEveryStreamOfTheFixture) {
  ProgramFolder folder(FixtureFolder());
  CTsPackage package(u"streams.vfs");
  ASSERT_EQ(package.EntryCount(), 7);
  struct Case {
    const char16_t* name;
    std::string expected;
  };
  std::string far;
  for (int i = 0; i < 130; ++i) far.push_back(static_cast<char>(i));
  // The length is given because the text starts with a zero byte, which would otherwise end it at
  // once.
  far += std::string("\0\1\2", 3);
  const std::vector<Case> cases = {
      {u"worked.bin", "abcabcabc\xFF"},
      {u"literals.bin", "ABC"},
      {u"run.bin", std::string(11, 'Z')},
      {u"escaped.bin", "AAB"},
      {u"marker-only.bin", ""},
      {u"long-length.bin", "abababa"},
      {u"far.bin", far},
  };
  for (const Case& c : cases) {
    Bytes out;
    // The message shows only the first four characters of the name, enough to tell the cases
    // apart.
    EXPECT_TRUE(package.UnpackEntry(c.name, &out)) << std::string(c.name, c.name + 4);
    EXPECT_EQ(Text(out), c.expected);
  }
  // The first entry's data starts right after its header.
  const CTsPackageEntry* first = package.Entry(0);
  EXPECT_EQ(first->m_storedSize, 9);
  EXPECT_EQ(first->m_unpackedSize, 10);
  // Offsets count from the start of the file: version, count and kind take 4 bytes each, the label
  // 4 + 7, the name 4 + 10, and the two sizes 4 each, so the data starts at 45. This entry has no
  // flag bytes after its sizes.
  EXPECT_EQ(first->m_dataOffset, 4 + 4 + 4 + (4 + 7) + (4 + 10) + 4 + 4);
}

TEST(Package, MapEntryGivesTheStoredBytesAndReleases) {
  ProgramFolder folder(FixtureFolder());
  CTsPackage package(u"streams.vfs");
  const uint8_t* data = nullptr;
  // Starting from -1 shows that the zeros expected for a missing entry are really written by
  // MapEntry.
  int32_t stored = -1, unpacked = -1;
  package.MapEntry(u"literals.bin", &data, &stored, &unpacked);
  ASSERT_NE(data, nullptr);
  // Mapping does not unpack: the four stored bytes are the marker 0 and the three literals.
  EXPECT_EQ(stored, 4);
  EXPECT_EQ(unpacked, 3);
  EXPECT_EQ(Text(Bytes(data, data + stored)), std::string("\0ABC", 4));
  package.ReleaseMapping();
  package.ReleaseMapping();  // a second release finds nothing to do

  package.MapEntry(u"nothing.bin", &data, &stored, &unpacked);
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(stored, 0);
  EXPECT_EQ(unpacked, 0);
  // Filled beforehand to show that a failed unpack empties the vector instead of leaving old data
  // in it.
  Bytes out{1, 2, 3};
  EXPECT_FALSE(package.UnpackEntry(u"nothing.bin", &out));
  EXPECT_TRUE(out.empty());
}

// A package whose file cannot be found is still usable: it has no entries and lookups return null.
TEST(Package, MissingFileGivesNoEntries) {
  ProgramFolder folder(FixtureFolder());
  CTsPackage missing(u"no-such-package.vfs");
  EXPECT_EQ(missing.EntryCount(), 0);
  EXPECT_EQ(missing.FindEntry(u"worked.bin"), nullptr);
}

// The lookup, on the flags each of the seven screens really gets.
TEST(Package, LookupPrefersTheVariantForTheScreen) {
  ProgramFolder folder(FixtureFolder());
  CTsPackage package(u"variants.vfs");
  ASSERT_EQ(package.EntryCount(), 8);
  struct Case {
    int width, height;
    const char16_t* name;
    const char* expected;  // null: not found
  };
  const std::vector<Case> cases = {
      // Pass 1: all flags equal. A kind-1 entry matches it only on a screen
      // with no flags; otherwise a later exact variant wins.
      {240, 320, u"Skin_CHECKBOX.bmp", "checkbox lo"},
      {480, 640, u"Skin_CHECKBOX.bmp", "checkbox hi"},
      {240, 320, u"Skin_LOGO.jpg", "logo portrait lo"},
      {320, 240, u"Skin_LOGO.jpg", "logo landscape lo"},
      {640, 480, u"Skin_LOGO.jpg", "logo landscape hi"},
      {240, 320, u"Skin_TILES.bmp", "tiles plain"},
      {320, 240, u"Skin_TILES.bmp", "tiles landscape lo"},
      // Pass 2: the hi-res flag equal, first in directory order.
      {480, 640, u"Skin_LOGO.jpg", "logo landscape hi"},
      {240, 240, u"Skin_LOGO.jpg", "logo portrait lo"},
      {320, 320, u"Skin_LOGO.jpg", "logo portrait lo"},
      {640, 480, u"Skin_CHECKBOX.bmp", "checkbox hi"},
      {320, 240, u"Skin_CHECKBOX.bmp", "checkbox lo"},
      // Pass 3: the name alone.
      {240, 320, u"Skin_PLATE.bmp", "plate square hi landscape"},
      {480, 480, u"Skin_PLATE.bmp", "plate square hi landscape"},
      {480, 640, u"Skin_TILES.bmp", "tiles plain"},
      // Names are case-sensitive and exact.
      {240, 320, u"skin_checkbox.bmp", nullptr},
      {240, 320, u"Skin_CHECKBOX.bm", nullptr},
      {240, 320, u"Skin_CHECKBOX.bmpx", nullptr},
      {240, 320, u"", nullptr},
  };
  // The whole file is read here because m_dataOffset counts from its start. The entry chosen for
  // the simulated screen can then be unpacked directly, without MapEntry and its own choice of
  // flags.
  std::ifstream in(FixtureFolder() + "/variants.vfs", std::ios::binary);
  const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const platform::DeviceSettings saved = platform::Device();
  for (const Case& c : cases) {
    // Starts from the saved settings, so only the screen size differs from case to case.
    platform::DeviceSettings s = saved;
    s.screenWidth = c.width;
    s.screenHeight = c.height;
    platform::SetDeviceForTesting(s);
    CTsScreenMetrics m;
    // The flags are derived from the simulated device, so the test covers the step from screen
    // size to flags as well as the lookup.
    m.Query();
    const CTsPackageEntry* e = package.FindEntry(c.name, m.m_hiRes, m.m_square, m.m_landscape);
    std::string where = std::to_string(c.width) + "x" + std::to_string(c.height);
    if (c.expected == nullptr) {
      EXPECT_EQ(e, nullptr) << where;
      continue;
    }
    ASSERT_NE(e, nullptr) << where << " " << c.expected;
    Bytes out(static_cast<size_t>(e->m_unpackedSize));
    ASSERT_TRUE(
        CTsPackage::Unpack(file.data() + e->m_dataOffset, out.data(), e->m_storedSize, e->m_unpackedSize));
    EXPECT_EQ(Text(out), c.expected) << where;
  }
  platform::SetDeviceForTesting(saved);
}

// The short form must give the very same entry as the long one called with the flags in g_screen.
// Pointers are compared, since variants of one name differ only in which entry is returned.
TEST(Package, LookupWithoutFlagsUsesTheScreenDevice) {
  ProgramFolder folder(FixtureFolder());
  CTsPackage package(u"variants.vfs");
  const CTsScreenMetrics& m = g_screen.m_metrics;
  for (const char16_t* name : {u"Skin_CHECKBOX.bmp", u"Skin_LOGO.jpg", u"Skin_TILES.bmp"}) {
    EXPECT_EQ(package.FindEntry(name), package.FindEntry(name, m.m_hiRes, m.m_square, m.m_landscape));
  }
}

// Builds package bytes field by field, including ones our writer refuses.
class RawPackage {
 public:
  // Takes 64 bits so that both negative values and unsigned counts fit, and writes the low 32 with
  // the low byte first; -1 becomes FF FF FF FF.
  RawPackage& I32(int64_t v) {
    for (int k = 0; k < 4; ++k) b.push_back(static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * k)));
    return *this;
  }
  RawPackage& U8(uint8_t v) {
    b.push_back(v);
    return *this;
  }
  // The prefix counts bytes and no zero is added at the end. No length is refused here, which lets
  // the cases below build names that are too long.
  RawPackage& Str(const std::string& s) {
    I32(static_cast<int64_t>(s.size()));
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  RawPackage& Raw(const Bytes& bytes) {
    b.insert(b.end(), bytes.begin(), bytes.end());
    return *this;
  }
  // A well-formed kind-1 entry whose stream is the literal text.
  RawPackage& Good(const std::string& name, const std::string& text) {
    // The stored size is one more than the text because of the marker byte: "x" has stored size 2,
    // unpacked size 1 and the data 00 78. The text must not contain a zero byte, as that would be
    // read as the marker.
    I32(1)
        .Str("label")
        .Str(name)
        .I32(static_cast<int64_t>(text.size()) + 1)
        .I32(static_cast<int64_t>(text.size()));
    U8(0);
    return Raw(Bytes(text.begin(), text.end()));
  }
  Bytes b;
};

// Writes version 1 and then the count as given. The count is not tied to the entries added
// afterwards, so a case can claim more than it holds.
RawPackage Header(uint32_t count) {
  RawPackage p;
  p.I32(1).I32(count);
  return p;
}

struct DirectoryCase {
  const char* what;
  Bytes bytes;
  std::vector<std::u16string> names;  // the entries that must be read
};

// One table serves both the memory and the file test, so the two ways of reading are held to the
// same results. In most damaged cases a good entry "a" comes first, to show that what was read
// before the damage is kept.
std::vector<DirectoryCase> DirectoryCases() {
  const std::string s255(255, 'n');
  std::vector<DirectoryCase> cases;
  auto add = [&](const char* what, const RawPackage& p, std::vector<std::u16string> names) {
    cases.push_back({what, p.b, std::move(names)});
  };
  // Damaged entries end the directory; the good one before stays.
  add("name of 256 characters",
      Header(3).Good("a", "x").I32(1).Str("l").Str(std::string(256, 'n')).I32(1).I32(0).U8(0).Good("c", "z"),
      {u"a"});
  add("label of 300 characters",
      Header(2).Good("a", "x").I32(1).Str(std::string(300, 'l')).Str("b").I32(1).I32(0).U8(0), {u"a"});
  // Read as unsigned, this length would be over four billion; it must be refused, not used to move
  // the read position.
  add("negative string length", Header(2).Good("a", "x").I32(1).I32(-1).Str("b").I32(1).I32(0).U8(0), {u"a"});
  add("negative stored size", Header(2).Good("a", "x").I32(1).Str("l").Str("b").I32(-4).I32(0), {u"a"});
  add("negative unpacked size", Header(2).Good("a", "x").I32(1).Str("l").Str("b").I32(1).I32(-1).U8(0),
      {u"a"});
  // One byte over kMaxUnpackedSize. The entry is refused from its declared size alone, before
  // anything is unpacked.
  add("unpacked size over the limit",
      Header(2).Good("a", "x").I32(1).Str("l").Str("b").I32(1).I32(CTsPackage::kMaxUnpackedSize + 1).U8(0),
      {u"a"});
  // The sizes claim 100 stored bytes but only two follow, so the entry is dropped while the
  // directory is read and not later at unpacking.
  add("data past the end of the file",
      Header(2).Good("a", "x").I32(1).Str("l").Str("b").I32(100).I32(100).U8(0).U8(1), {u"a"});
  add("string past the end of the file", Header(2).Good("a", "x").I32(1).Str("l").I32(20).Raw({'b', 'b'}),
      {u"a"});
  add("ends inside a kind word", Header(2).Good("a", "x").Raw({1, 0}), {u"a"});
  add("ends before the flags", Header(2).Good("a", "x").I32(3).Str("l").Str("b").I32(0).I32(0).U8(1), {u"a"});
  // The count is only an upper bound: reading stops where the bytes end and keeps the two entries
  // found.
  add("count larger than the entries", Header(5).Good("a", "x").Good("b", "y"), {u"a", u"b"});
  add("ends inside the count", RawPackage().I32(1).Raw({1, 0}), {});
  // The entry that follows is sound, so the version number is the only reason for the empty
  // result.
  add("version 2", RawPackage().I32(2).I32(1).Good("a", "x"), {});
  add("version 0", RawPackage().I32(0).I32(1).Good("a", "x"), {});
  add("empty file", RawPackage(), {});
  // Well-formed edge cases.
  add("count 0", Header(0), {});
  // The longest name that is accepted; the case above with 256 characters is refused.
  add("name of 255 characters", Header(1).Good(s255, "x"), {std::u16string(s255.begin(), s255.end())});
  // The name is cut at the zero, but all 5 bytes are consumed, or the entry "e" after it could not
  // be found.
  add("zero byte ends a name early", Header(2).Good(std::string("ab\0cd", 5), "x").Good("e", "y"),
      {u"ab", u"e"});
  // 0xE9 is -23 as a signed char, which widens to 0xFFE9; 0x80 is -128 and becomes 0xFF80.
  add("bytes above 0x7F widen as signed", Header(1).Good("\xE9t\x80", "x"),
      {std::u16string{char16_t(0xFFE9), u't', char16_t(0xFF80)}});
  // Only the kind word of an unknown entry is consumed, so the next entry must start right after
  // it. The entry keeps its place in the count with an empty name.
  add("unknown kind stays empty and reading goes on", Header(3).Good("a", "x").I32(7).Good("c", "z"),
      {u"a", u"", u"c"});
  // No bytes follow the sizes, so the data offset equals the file size; that is still a valid
  // entry.
  add("empty stream", Header(1).I32(1).Str("l").Str("e").I32(0).I32(0), {u"e"});
  return cases;
}

void ExpectNames(const CTsPackage& p, const std::vector<std::u16string>& names, const char* what) {
  // A wrong count ends this helper before the loop, so Entry() is not called with an index past
  // the end.
  ASSERT_EQ(p.EntryCount(), static_cast<int>(names.size())) << what;
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(Name(p.Entry(static_cast<int>(i))), names[i]) << what;
}

TEST(Package, DirectoryFromMemoryStopsAtTheFirstBadEntry) {
  ProgramFolder folder(ScratchFolder());
  for (const DirectoryCase& c : DirectoryCases()) {
    // The scratch folder has no such file, so the constructor finds nothing and the entries come
    // only from the bytes passed in below.
    CTsPackage p(u"absent.vfs");
    std::unique_ptr<uint8_t[]> exact(new uint8_t[c.bytes.size() + 1]);
    std::copy(c.bytes.begin(), c.bytes.end(), exact.get());
    p.ReadEntriesFromMemory(exact.get(), c.bytes.size());
    ExpectNames(p, c.names, c.what);
  }
}

TEST(Package, DirectoryFromFileStopsAtTheFirstBadEntry) {
  const std::string dir = ScratchFolder();
  ProgramFolder folder(dir);
  for (const DirectoryCase& c : DirectoryCases()) {
    // Each case overwrites the same file, and the package made next reads the directory in its
    // constructor.
    WriteFile(dir + "/case.vfs", c.bytes);
    CTsPackage p(u"case.vfs");
    ExpectNames(p, c.names, c.what);
  }
}

TEST(Package, UnknownKindEntryHasAnEmptyNameThatTheEmptyNameFinds) {
  Bytes bytes = Header(2).I32(9).Good("c", "z").b;
  CTsPackage p(u"absent.vfs");
  p.ReadEntriesFromMemory(bytes.data(), bytes.size());
  ASSERT_EQ(p.EntryCount(), 2);
  // The unknown entry's missing name counts as equal to the empty name asked for, so the lookup
  // returns the entry itself and not null.
  EXPECT_EQ(p.FindEntry(u"", false, false, false), p.Entry(0));
  EXPECT_EQ(p.Entry(0)->m_storedSize, 0);
  EXPECT_EQ(p.Entry(0)->m_unpackedSize, 0);
}

TEST(Package, BadStreamGivesNoData) {
  const std::string dir = ScratchFolder();
  ProgramFolder folder(dir);
  // Distance 5 with only one byte written.
  WriteFile(dir + "/bad.vfs",
            Header(1).I32(1).Str("l").Str("bad").I32(5).I32(4).Raw({0xFF, 'a', 0xFF, 0x03, 0x05}).b);
  CTsPackage p(u"bad.vfs");
  ASSERT_EQ(p.EntryCount(), 1);
  Bytes out;
  EXPECT_FALSE(p.UnpackEntry(u"bad", &out));
  // The byte decoded before the error must not be handed out either.
  EXPECT_TRUE(out.empty());
}

TEST(Package, FileThatShrankAfterTheDirectoryGivesNoData) {
  const std::string dir = ScratchFolder();
  ProgramFolder folder(dir);
  RawPackage raw = Header(1).Good("a", "0123456789");
  WriteFile(dir + "/p.vfs", raw.b);
  CTsPackage p(u"p.vfs");
  ASSERT_EQ(p.EntryCount(), 1);
  // The entry's data is 11 bytes, the marker and ten digits. Cutting 3 leaves the directory
  // unharmed but puts the end of the data past the end of the file, so MapEntry has to compare
  // with the size the file has now.
  raw.b.resize(raw.b.size() - 3);
  WriteFile(dir + "/p.vfs", raw.b);
  // A value other than null that is never read through; it shows that MapEntry writes null itself.
  const uint8_t* data = reinterpret_cast<const uint8_t*>(1);
  int32_t stored = -1, unpacked = -1;
  p.MapEntry(u"a", &data, &stored, &unpacked);
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(stored, 0);
  EXPECT_EQ(unpacked, 0);
}

// Our writer's packages read back entry for entry, through the real file.
TEST(Package, WriterAndReaderRoundTripRandomData) {
  const std::string dir = ScratchFolder();
  ProgramFolder folder(dir);
  // A fixed seed, so a failing package can be built again.
  std::mt19937 rng(2024);
  std::vector<vfspack::PackageEntry> entries;
  for (int i = 0; i < 12; ++i) {
    vfspack::PackageEntry e;
    e.name = "entry" + std::to_string(i) + ".bin";
    e.kind = 1 + i % 3;
    // The flags depend on the kind: kind 1 has none, kind 2 only hi-res, and kind 3 all three.
    // Entry 5, for example, is kind 3 with hi-res and landscape set and square clear.
    e.hiRes = e.kind >= 2 && (i & 1);
    e.square = e.kind == 3 && (i & 2);
    e.landscape = e.kind == 3 && (i & 4);
    e.label = "random";
    // The first entry is left empty, so that a package with an entry without data is covered too.
    size_t size = i == 0 ? 0 : (rng() % 20000);
    // Half noise, half a small alphabet, so both literals and references occur.
    for (size_t k = 0; k < size; ++k) e.data.push_back(static_cast<uint8_t>(i % 2 ? rng() : rng() % 3));
    entries.push_back(e);
  }
  Bytes bytes;
  vfspack::PackStats stats;
  std::string error;
  ASSERT_TRUE(vfspack::BuildPackage(entries, &bytes, &stats, &error)) << error;
  WriteFile(dir + "/random.vfs", bytes);

  CTsPackage p(u"random.vfs");
  ASSERT_EQ(p.EntryCount(), static_cast<int>(entries.size()));
  for (size_t i = 0; i < entries.size(); ++i) {
    const vfspack::PackageEntry& e = entries[i];
    const CTsPackageEntry* r = p.Entry(static_cast<int>(i));
    EXPECT_EQ(Name(r), std::u16string(e.name.begin(), e.name.end()));
    EXPECT_EQ(r->m_hiRes, e.hiRes ? 1 : 0);
    EXPECT_EQ(r->m_square, e.square ? 1 : 0);
    EXPECT_EQ(r->m_landscape, e.landscape ? 1 : 0);
    EXPECT_EQ(r->m_unpackedSize, static_cast<int32_t>(e.data.size()));
    std::u16string name(e.name.begin(), e.name.end());
    // With unique names and the entry's own flags, the lookup has to return this very entry and
    // not just an equal one.
    ASSERT_EQ(p.FindEntry(name.c_str(), e.hiRes, e.square, e.landscape), r);
    const uint8_t* data = nullptr;
    int32_t stored = 0, unpacked = 0;
    // MapEntry looks up by the screen's flags; the names are unique here.
    p.MapEntry(name.c_str(), &data, &stored, &unpacked);
    ASSERT_EQ(stored, r->m_storedSize);
    // For the empty entry this vector may give a null pointer, which Unpack must accept for an
    // unpacked size of 0.
    Bytes out(e.data.size());
    EXPECT_TRUE(CTsPackage::Unpack(data, out.data(), stored, unpacked));
    // The mapping is released only after unpacking, because data points into it, and before the
    // next entry is mapped.
    p.ReleaseMapping();
    EXPECT_EQ(out, e.data) << e.name;
  }
  EXPECT_EQ(stats.entries, entries.size());
}

}  // namespace
