/*
 * Tests the file layer on real files: how names become paths, opening and closing, wildcard search
 * and the typed reader. Names are UTF-16, usually with backslashes, and resolve below a program
 * folder that the fixture points at a fresh temporary one. Reader tests write exact bytes there,
 * then check the values and the position. That position advances by the amount asked for, even
 * where the file is too short or absent.
 */
#include "tessel/base/file.h"

#include <dirent.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace fs = std::filesystem;

namespace {

std::string U8(const std::u16string& s) {
  return TsUtf16ToUtf8(s);
}

// Counts the entries Linux lists for this process. The listing itself holds a descriptor open,
// which adds the same amount each time, so differences between two counts are what matter.
int OpenDescriptors() {
  int n = 0;
  for (const auto& e : fs::directory_iterator("/proc/self/fd")) (void)e, ++n;
  return n;
}

// Moves the program's folder to a fresh temporary folder for each test.
class FileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (fs::temp_directory_path() / "tessel-base-XXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    // The program folder sits one level below the temporary one, so a name that climbed out by one
    // level would still land in a place that TearDown removes.
    m_root = fs::path(templ) / "program";
    fs::create_directories(m_root);
    TsSetProgramFolder(m_root.string());
  }
  void TearDown() override {
    // The folder and the hook are global settings, so they are reset before another test runs.
    TsSetProgramFolder("");
    TsSetResolvePathHook(nullptr);
    fs::remove_all(m_root.parent_path());
  }
  // Creates missing parent folders first. The stream is a temporary that closes at the end of its
  // statement, so the bytes are in the file on return.
  void Write(const std::string& name, const std::string& bytes) {
    fs::create_directories((m_root / name).parent_path());
    std::ofstream(m_root / name, std::ios::binary) << bytes;
  }
  std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  fs::path m_root;
};

TEST(FilePathTest, SetPath) {
  struct Case {
    const char16_t* name;
    const char16_t* filter;
    bool ok;
    std::u16string after;
  } cases[] = {
      {u"my.board", u"*.sgl", true, u"my.sgl"},
      {u"x", u"*.sgl", true, u"x.sgl"},
      {u"board.txt", u"*.sdk", true, u"board.sdk"},
      {u"a.b.c", u"*.sdk", true, u"a.sdk"},
      {u"", u"*.sdk", false, u""},
      {u"x", u"", false, u"x"},
      {u"x", nullptr, false, u"x"},
  };
  // The extension is cut at the first dot, so a.b.c with *.sdk gives a.sdk. An empty name, or an
  // empty or null filter, fails and leaves the name as it was.
  for (const Case& c : cases) {
    CTsFile file;
    file.SetNameExt(c.name, u"");
    EXPECT_EQ(file.SetPath(c.filter), c.ok) << U8(c.name);
    EXPECT_EQ(U8(file.m_name.Buffer() ? file.m_name.Buffer() : u""), U8(c.after));
  }
}

TEST(FilePathTest, ProgramFolderOfAModulePath) {
  // The folder part keeps its final backslash, so a file name can be appended directly.
  EXPECT_EQ(TsFolderOfPath(u"\\Program Files\\Game\\game.exe"), u"\\Program Files\\Game\\");
  EXPECT_EQ(TsFolderOfPath(u"game.exe"), u"");
  EXPECT_EQ(TsModuleFileName(), u".\\base_tests");
  CTsFileReader reader;
  EXPECT_TRUE(reader.m_programFolder.Equals(u".\\"));
  // The build puts every program into bin/.
  EXPECT_EQ(fs::path(TsProgramFolder()).filename(), "bin");
}

TEST_F(FileTest, NamesStayBelowTheProgramFolder) {
  struct Case {
    const char16_t* name;
    std::string expected;
  } cases[] = {
      {u"fonts.vfs", "/fonts.vfs"},
      {u"\\My Documents\\a.sdk", "/My Documents/a.sdk"},
      {u"boards/./x//y.sdk", "/boards/x/y.sdk"},
      {u"..\\..\\escape.txt", "/escape.txt"},
      {u"a\\..\\..\\b", "/b"},
      {u"", ""},
  };
  // Both kinds of slash separate parts, and empty or single-dot parts are dropped. A double dot
  // removes the part before it but stops at the program folder: in a\..\..\b the second one finds
  // nothing to remove, which leaves /b.
  for (const Case& c : cases) {
    std::string path;
    ASSERT_TRUE(TsResolvePath(c.name, &path));
    EXPECT_EQ(path, m_root.string() + c.expected) << U8(c.name);
  }
  // A low surrogate on its own is not valid UTF-16, so no path can be made from it.
  const char16_t broken[] = {u'a', 0xDC00, 0};
  std::string path;
  EXPECT_FALSE(TsResolvePath(broken, &path));
}

TEST_F(FileTest, ExistsOpenWriteAndRead) {
  CTsFile file;
  EXPECT_FALSE(file.Exists());
  file.SetNameExt(u"game.sdk", u"boards\\");
  EXPECT_FALSE(file.Exists());
  EXPECT_FALSE(file.OpenRead());
  EXPECT_FALSE(file.OpenWrite());  // no such folder yet
  fs::create_directories(m_root / "boards");
  ASSERT_TRUE(file.OpenWrite());
  EXPECT_TRUE(file.m_fullName.Equals(u"boards\\game.sdk"));
  std::fputs("[Lattisphere]\r\n", file.Stream());
  // Closing flushes the stream; the check below reads the file through a separate one.
  file.Close();
  EXPECT_FALSE(file.m_open);
  EXPECT_EQ(Read(m_root / "boards" / "game.sdk"), "[Lattisphere]\r\n");
  EXPECT_TRUE(file.Exists());
  ASSERT_TRUE(file.OpenRead());
  char line[32] = {};
  ASSERT_NE(std::fgets(line, sizeof line, file.Stream()), nullptr);
  EXPECT_STREQ(line, "[Lattisphere]\r\n");

  // A folder is an entry but cannot be opened as a file.
  CTsFile folder;
  folder.SetNameExt(u"boards", u"");
  EXPECT_TRUE(folder.Exists());
  EXPECT_FALSE(folder.OpenRead());
  EXPECT_FALSE(folder.OpenWrite());
}

TEST_F(FileTest, OpeningAgainClosesTheFirstStream) {
  Write("a.txt", "a");
  Write("b.txt", "b");
  CTsFile file;
  file.SetNameExt(u"a.txt", u"");
  ASSERT_TRUE(file.OpenRead());
  // Includes the stream open on a.txt. An equal count after the second open means that the first
  // stream was closed.
  const int open = OpenDescriptors();
  file.SetNameExt(u"b.txt", u"");
  ASSERT_TRUE(file.OpenRead());
  EXPECT_EQ(OpenDescriptors(), open);
  EXPECT_EQ(std::fgetc(file.Stream()), 'b');
  file.SetNameExt(u"missing.txt", u"");
  EXPECT_FALSE(file.OpenRead());
  // A failed open closes the previous stream as well, hence one fewer.
  EXPECT_EQ(OpenDescriptors(), open - 1);
}

TEST_F(FileTest, EveryNameGoesThroughTheResolver) {
  // Static because the hook is a lambda without captures, which could not reach an ordinary local
  // variable.
  static std::vector<std::u16string> seen;
  seen.clear();
  TsSetResolvePathHook([](std::u16string_view name, std::string* path) {
    seen.emplace_back(name);
    return TsDefaultResolvePath(name, path);
  });
  Write("data.bin", "x");
  CTsFile file;
  file.SetNameExt(u"data.bin", u"");
  EXPECT_TRUE(file.OpenRead());
  CTsFileReader reader;
  EXPECT_TRUE(reader.Open(u"data.bin"));
  EXPECT_FALSE(seen.empty());
  // The reader puts its program folder in front of the name before resolving it.
  EXPECT_EQ(seen.back(), u".\\data.bin");
}

TEST(WildcardTest, Match) {
  struct Case {
    const char16_t* pattern;
    const char16_t* name;
    bool match;
  } cases[] = {
      {u"*.sdk", u"x.SDK", true},   {u"*.sdk", u"x.sdkx", false}, {u"*.sdk", u".sdk", true},
      {u"?.sdk", u"ab.sdk", false}, {u"a?c", u"abc", true},       {u"a*b*c", u"aXXbYYc", true},
      {u"a*b", u"ab", true},        {u"a*b", u"abba", false},     {u"*", u"", true},
      {u"", u"a", false},           {u"*.*", u"noext", true},     {u"*a*a", u"bananaa", true},
  };
  // Case is ignored, a star may match nothing, and *.* accepts names without a dot. The pattern
  // must cover the whole name: a*b rejects abba because of its last letter.
  for (const Case& c : cases)
    EXPECT_EQ(TsWildcardMatch(c.pattern, c.name), c.match) << U8(c.pattern) << " " << U8(c.name);
}

TEST_F(FileTest, FinderSkipsFoldersAndListsInNameOrder) {
  Write("boards/b.sdk", "bb");
  Write("boards/A.SDK", "a");
  Write("boards/c.sgl", "c");
  Write("boards/sub/e.sdk", "e");
  // A folder that matches both patterns and sorts before the files, so the search has to step over
  // it to find its first entry.
  fs::create_directories(m_root / "boards" / "0.sdk");
  CTsFileFinder finder;
  finder.m_directory.Assign(u"boards\\");
  finder.m_pattern.Assign(u"*.sdk");
  CTsFileSearch search;
  TsFindData entry;
  ASSERT_TRUE(finder.FindFirstFile(&search, &entry));
  EXPECT_EQ(entry.name, u"A.SDK");
  EXPECT_EQ(entry.attributes, kTsFileAttributeNormal);
  EXPECT_EQ(entry.size, 1u);
  std::vector<std::u16string> rest;
  while (search.FindNext(&entry)) rest.push_back(entry.name);
  EXPECT_EQ(rest, std::vector<std::u16string>{u"b.sdk"});

  finder.m_pattern.Assign(u"*.*");
  ASSERT_TRUE(finder.FindFirstFile(&search, &entry));
  EXPECT_EQ(entry.name, u"A.SDK");
  rest.clear();
  while (search.FindNext(&entry))
    rest.push_back(entry.name + (entry.attributes & kTsFileAttributeDirectory ? u"/" : u""));
  // Folders are skipped just until the first file is found: 0.sdk sorts before it and is missing,
  // whereas sub comes later and is listed.
  EXPECT_EQ(rest, (std::vector<std::u16string>{u"b.sdk", u"c.sgl", u"sub/"}));
}

TEST_F(FileTest, FinderFailsOnNothingButFolders) {
  fs::create_directories(m_root / "only" / "x.sdk");
  CTsFileFinder finder;
  CTsFileSearch search;
  TsFindData entry;
  finder.m_directory.Assign(u"only\\");
  finder.m_pattern.Assign(u"*.sdk");
  EXPECT_FALSE(finder.FindFirstFile(&search, &entry));
  // After a failed search there is nothing to continue, so the next call fails too.
  EXPECT_FALSE(search.FindNext(&entry));
  finder.m_directory.Assign(u"missing\\");
  EXPECT_FALSE(finder.FindFirstFile(&search, &entry));
  finder.m_directory.Assign(u"only\\");
  finder.m_pattern.Assign(u"");
  EXPECT_FALSE(finder.FindFirstFile(&search, &entry));
}

std::string Le32(int32_t v) {
  std::string s(4, '\0');
  // Shifting the unsigned form keeps negative values well defined: -2 gives FE FF FF FF.
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(static_cast<uint32_t>(v) >> (8 * i));
  return s;
}

TEST_F(FileTest, ReaderTypedValues) {
  // 2 + 4 + 4 + 1 + 1 bytes of values, then four letters: 16 bytes in total.
  Write("pkg.vfs", std::string("\x34\x12", 2) + Le32(-2) + Le32(0x0A0B0C0D) + "\x07" + "\x02" + "tail");
  CTsFileReader reader;
  ASSERT_TRUE(reader.Open(u"pkg.vfs"));
  EXPECT_TRUE(reader.IsReading());
  uint16_t h = 0;
  int32_t i = 0;
  uint32_t u = 0;
  uint8_t b = 0;
  bool flag = false;
  reader.ReadU16(&h);
  reader.ReadU32(&i);
  reader.ReadU32(&u);
  reader.ReadU8(&b);
  // The stored byte is 2, and any nonzero byte should read as true.
  reader.ReadU8(&flag);
  EXPECT_EQ(h, 0x1234);
  EXPECT_EQ(i, -2);
  EXPECT_EQ(u, 0x0A0B0C0Du);
  EXPECT_EQ(b, 7);
  EXPECT_TRUE(flag);
  EXPECT_EQ(reader.Position(), 12);
  // Steps from 12 to 14, over the letters t and a.
  reader.Skip(2);
  reader.ReadU8(&b);
  EXPECT_EQ(b, 'i');
  EXPECT_EQ(reader.Position(), 15);
  // Two bytes left ("l"): only the low bytes of the value change.
  u = 0xAABBCCDD;
  reader.ReadU32(&u);
  // The letter l, 0x6C, replaces the low byte DD and the upper three bytes stay. The position
  // still moves by four, from 15 to 19.
  EXPECT_EQ(u, 0xAABBCC6Cu);
  EXPECT_EQ(reader.Position(), 19);
  reader.ReadU8(&b);
  EXPECT_EQ(b, 'i');
}

TEST_F(FileTest, ReaderStrings) {
  struct Case {
    std::string bytes;  // the string record, followed by the byte 'Z'
    std::u16string text;
    int position;
  } cases[] = {
      {Le32(2) + "hi", u"hi", 6},
      {Le32(0), u"", 4},
      {Le32(1) + "\xE9", std::u16string(1, char16_t{0xFFE9}), 5},
      {Le32(3) + std::string("a\0b", 3), u"a", 7},
      {Le32(300) + std::string(300, 'q'), std::u16string(255, u'q'), 304},
      {Le32(-5), u"", 4},
  };
  // Bytes widen with their sign, so E9 becomes FFE9. Of 300 characters 255 are kept, but the
  // position moves past them all to 4 + 300 = 304. A negative length counts as empty and consumes
  // just the length field.
  for (const Case& c : cases) {
    Write("s.bin", c.bytes + "Z");
    CTsFileReader reader;
    ASSERT_TRUE(reader.Open(u"s.bin"));
    // Filled with a visible character, so a missing terminator would show up in the comparison.
    std::vector<char16_t> buffer(CTsFileReader::kStringUnits, u'#');
    reader.ReadString(buffer.data());
    EXPECT_EQ(std::u16string(buffer.data()), c.text) << c.bytes.size();
    EXPECT_EQ(reader.Position(), c.position);
    uint8_t next = 0;
    // Confirms that the stream itself, and not just the reported position, stands right after the
    // record.
    reader.ReadU8(&next);
    EXPECT_EQ(next, 'Z') << c.bytes.size();
  }
}

TEST_F(FileTest, ReaderStringCutShortByTheEndOfTheFile) {
  Write("short.bin", Le32(10) + "abc");
  CTsFileReader reader;
  ASSERT_TRUE(reader.Open(u"short.bin"));
  char16_t buffer[CTsFileReader::kStringUnits];
  reader.ReadString(buffer);
  EXPECT_EQ(std::u16string(buffer), u"abc");
  // The position counts the ten announced characters, 4 + 10, though the text ends after the three
  // that exist.
  EXPECT_EQ(reader.Position(), 14);
}

TEST_F(FileTest, ReaderWithoutAFileLeavesDestinations) {
  CTsFileReader reader;
  EXPECT_FALSE(reader.IsReading());
  EXPECT_FALSE(reader.Open(u"missing.vfs"));
  // True even though the open failed, so this does not tell whether a file is there; the result of
  // Open does.
  EXPECT_TRUE(reader.IsReading());
  uint32_t u = 77;
  uint8_t b = 5;
  char16_t text[CTsFileReader::kStringUnits] = u"kept";
  reader.ReadU32(&u);
  reader.ReadU8(&b);
  reader.ReadString(text);
  EXPECT_EQ(u, 77u);
  EXPECT_EQ(b, 5);
  EXPECT_EQ(std::u16string(text), u"kept");
  // 4 + 1 + 4: the string adds its length field alone, since no length could be read.
  EXPECT_EQ(reader.Position(), 9);
  fs::create_directories(m_root / "folder.vfs");
  EXPECT_FALSE(reader.Open(u"folder.vfs"));
}

}  // namespace
