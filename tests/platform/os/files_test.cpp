/*
 * Checks how device-style names become host paths, and how opening, deleting, creating and
 * searching behave on top of that mapping. A name that starts with a slash or backslash belongs
 * below the device root, any other below the program folder. The fixture places both roots inside
 * one temporary folder, so tests can prepare real files on the host side and reach them by device
 * name. The wildcard, module name and text conversion tests need no such folders and run without
 * the fixture.
 */
#include "platform/os/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "tests/platform/os/temp_folder.h"

namespace platform {
namespace {

using testing::ReadFile;
using testing::ScopedDevice;
using testing::TempFolder;

class FilesTest : public ::testing::Test {
 protected:
  FilesTest() : device_(temp_) {
    SetProgramFolderForTesting(temp_ / "program");
    std::filesystem::create_directories(temp_ / "program");
  }
  ~FilesTest() override { SetProgramFolderForTesting(""); }

  // Turns a refusal into a text that no host path can equal, so one string comparison covers both
  // outcomes.
  std::string Resolve(std::u16string_view name) {
    std::string host;
    return ResolvePath(name, &host) ? host : "<refused>";
  }

  // Must stay declared before device_, which is built from it and has to be destroyed first.
  TempFolder temp_;
  ScopedDevice device_;
};

// Empty and "." parts are dropped, and ".." removes the part before it or does nothing at the
// root. For \a\..\..\..\b, a is added and removed, the next two ".." find nothing to remove, and b
// lands directly below the root.
TEST_F(FilesTest, NamesMapBelowTheirRootAndNeverLeaveIt) {
  const std::string root = temp_ / "device";
  const std::string program = temp_ / "program";
  struct Case {
    std::u16string name;
    std::string host;
  } cases[] = {
      {u"\\Boards\\a.sdk", root + "/Boards/a.sdk"},
      {u"/Boards/a.sdk", root + "/Boards/a.sdk"},
      {u"pkgs.vfs", program + "/pkgs.vfs"},
      {u".\\image001_sm.jpg", program + "/image001_sm.jpg"},
      {u"\\", root},
      {u"", program},
      {u"\\a\\\\b\\.\\c", root + "/a/b/c"},
      {u"\\a\\b\\..\\c", root + "/a/c"},
      // ".." stops at the root it started from.
      {u"\\..\\..\\etc\\passwd", root + "/etc/passwd"},
      {u"..\\..\\..\\etc\\passwd", program + "/etc/passwd"},
      {u"\\a\\..\\..\\..\\b", root + "/b"},
      {u"a/../../b", program + "/b"},
      {u"\\x\\..", root},
      // A host path is just a device name.
      {u"/etc/passwd", root + "/etc/passwd"},
      {u"\\caf\u00e9", root + "/caf\xc3\xa9"},
      {u"\\..\\..", root},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Resolve(c.name), c.host) << std::string(c.name.begin(), c.name.end());
  }
  // The explicit length of 4 keeps the zero character and the b after it; without it the string
  // would end at \a. A name with an embedded zero must be refused, since a host call would see
  // only its first part.
  EXPECT_EQ(Resolve(std::u16string(u"\\a\0b", 4)), "<refused>");
  // Half of a surrogate pair has no UTF-8 form, so there is no host name to give.
  EXPECT_EQ(Resolve(std::u16string(1, char16_t(0xD800))), "<refused>");
  std::string host;
  // The narrow overload takes UTF-8. The byte 0xFF can't occur in it, so the last name is refused.
  EXPECT_TRUE(ResolvePath(std::string_view("\\Boards\\caf\xc3\xa9"), &host));
  EXPECT_EQ(host, root + "/Boards/caf\xc3\xa9");
  EXPECT_FALSE(ResolvePath(std::string_view("\\bad\xff"), &host));
}

// The steps build on each other: each call relies on the folders and files that the earlier ones
// left behind.
TEST_F(FilesTest, OpenDeleteAndCreateFolders) {
  EXPECT_FALSE(CreateDirectory(u"\\Boards\\Deep"));  // parent missing
  EXPECT_TRUE(CreateDirectory(u"\\Boards"));         // makes the device root too
  EXPECT_FALSE(CreateDirectory(u"\\Boards"));        // exists
  EXPECT_TRUE(CreateDirectory(u"\\Boards\\Deep"));

  std::FILE* f = OpenFile(u"\\Boards\\game.sdk", "w+");
  ASSERT_NE(f, nullptr);
  std::fputs("[Lattisphere]\r\n", f);
  std::fclose(f);
  // Read back on the host side to show that the line ending is stored exactly as written.
  EXPECT_EQ(ReadFile(temp_ / "device/Boards/game.sdk"), "[Lattisphere]\r\n");

  f = OpenFile("\\Boards\\game.sdk", "rb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_EQ(OpenFile(u"\\Boards", "r"), nullptr);  // a folder is not a file
  EXPECT_EQ(OpenFile(u"\\Boards\\missing.sdk", "r"), nullptr);

  // Deleting a file must not remove a folder, not even an empty one; the last check confirms that
  // it is still there.
  EXPECT_FALSE(DeleteFile(u"\\Boards\\Deep"));
  EXPECT_TRUE(DeleteFile(u"\\Boards\\game.sdk"));
  EXPECT_FALSE(DeleteFile(u"\\Boards\\game.sdk"));
  EXPECT_TRUE(std::filesystem::is_directory(temp_ / "device/Boards/Deep"));
}

// Case is ignored, "*" takes zero or more characters and "?" exactly one, and the whole name must
// match. "*.*" also accepts a name without a dot. For a*b*c against aXbYbZc, a star has to run
// past one b to reach the final c.
TEST(WildcardTest, MatchesLikeTheDevice) {
  struct Case {
    std::u16string pattern, name;
    bool match;
  } cases[] = {
      {u"*.sdk", u"game.sdk", true},    {u"*.sdk", u"GAME.SDK", true},    {u"*.SDK", u"game.sdk", true},
      {u"*.sdk", u"game.sgl", false},   {u"*.sdk", u"game.sdk1", false},  {u"*.sdk", u".sdk", true},
      {u"*.*", u"README", true},        {u"*.*", u"a.b.c", true},         {u"*", u"", true},
      {u"g?me.sdk", u"game.sdk", true}, {u"g?me.sdk", u"gme.sdk", false}, {u"a*b*c", u"aXbYbZc", true},
      {u"a*b*c", u"aXbYbZ", false},     {u"game.sdk", u"Game.Sdk", true}, {u"*a", u"bab", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match)
        << std::string(c.pattern.begin(), c.pattern.end()) << " / "
        << std::string(c.name.begin(), c.name.end());
  }
}

// b.sdk is written before A.SDK, so the expected order can't simply be that of creation.
TEST_F(FilesTest, FindListsMatchingEntriesInNameOrderWithFolderAttribute) {
  temp_.Write("device/Boards/b.sdk", "1");
  temp_.Write("device/Boards/A.SDK", "22");
  temp_.Write("device/Boards/a.sgl", "3");
  std::filesystem::create_directories(temp_ / "device/Boards/old.sdk");

  std::vector<std::pair<std::u16string, uint32_t>> seen;
  FindData entry;
  FindHandle h = FindFirstFile(u"\\Boards\\*.sdk", &entry);
  ASSERT_NE(h, nullptr);
  // FindFirstFile has already filled in the first entry, so it is recorded before the next one is
  // asked for.
  do {
    seen.emplace_back(entry.name, entry.attributes);
  } while (FindNextFile(h, &entry));
  FindClose(h);
  const std::vector<std::pair<std::u16string, uint32_t>> expected = {{u"A.SDK", kFileAttributeNormal},
                                                                     {u"b.sdk", kFileAttributeNormal},
                                                                     {u"old.sdk", kFileAttributeDirectory}};
  EXPECT_EQ(seen, expected);

  // A full name finds just that entry (the file exists test).
  h = FindFirstFile(u"\\Boards\\a.sdk", &entry);
  ASSERT_NE(h, nullptr);
  // The entry carries the name as stored, not as asked for, and the size of its content "22".
  EXPECT_EQ(entry.name, u"A.SDK");
  EXPECT_EQ(entry.size, 2u);
  EXPECT_FALSE(FindNextFile(h, &entry));
  FindClose(h);

  // No match, a missing folder and a path without a filter all give a null handle, so none of them
  // needs closing.
  EXPECT_EQ(FindFirstFile(u"\\Boards\\*.txt", &entry), nullptr);
  EXPECT_EQ(FindFirstFile(u"\\Missing\\*.*", &entry), nullptr);
  EXPECT_EQ(FindFirstFile(u"\\Boards\\", &entry), nullptr);
  EXPECT_FALSE(FindNextFile(nullptr, &entry));
}

TEST_F(FilesTest, BareFilterSearchesTheProgramFolder) {
  temp_.Write("program/x.sdk", "");
  FindData entry;
  FindHandle h = FindFirstFile(u"*.sdk", &entry);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(entry.name, u"x.sdk");
  FindClose(h);
}

// Cuts the module name the way a caller would, keeping the last backslash, and expects a file in
// that folder to resolve to the same host path as its bare name.
TEST(ModuleFileNameTest, CutAfterLastBackslashNamesTheProgramFolder) {
  const std::u16string module = GetModuleFileName();
  const std::u16string folder = module.substr(0, module.rfind(u'\\') + 1);
  std::string host, program;
  ASSERT_TRUE(ResolvePath(folder + u"pkgs.vfs", &host));
  ASSERT_TRUE(ResolvePath(u"pkgs.vfs", &program));
  EXPECT_EQ(host, program);
  EXPECT_EQ(ProgramFolder(), std::filesystem::canonical("/proc/self/exe").parent_path().string());
}

TEST(Utf8Test, RoundTripsAndRefusesBrokenText) {
  // One character for each UTF-8 length from one to four bytes; the last is a surrogate pair in
  // UTF-16.
  const std::u16string text = u"a\u00e9\u20ac\U0001F600";
  std::string utf8;
  ASSERT_TRUE(Utf16ToUtf8(text, &utf8));
  EXPECT_EQ(utf8, "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80");
  std::u16string back;
  ASSERT_TRUE(Utf8ToUtf16(utf8, &back));
  EXPECT_EQ(back, text);
  // In order: a cut two-byte and a cut three-byte sequence, an overlong slash, an encoded
  // surrogate, a value above U+10FFFF and a lone continuation byte.
  for (const char* bad : {"\xc3", "\xe2\x82", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\x80"}) {
    EXPECT_FALSE(Utf8ToUtf16(bad, &back)) << bad;
  }
  EXPECT_FALSE(Utf16ToUtf8(std::u16string(1, char16_t(0xDC00)), &utf8));
}

}  // namespace
}  // namespace platform
