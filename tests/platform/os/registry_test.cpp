/*
 * Drives the registry calls against a store file in a temporary folder, then the store's
 * serializer and parser directly in memory. The fixture gives each test its own folder and device,
 * so no value carries over between tests. Set and Get open and close a handle around a single
 * value, so what one wrote has to reach the other through the store. Some tests damage the store
 * file or block its temporary name from outside, and so depend on where it lies and how it is
 * named.
 */
#include "platform/os/registry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/platform/os/temp_folder.h"

namespace platform {
namespace {

using testing::ReadFile;
using testing::ScopedDevice;
using testing::TempFolder;

constexpr char16_t kGameKey[] = u"SOFTWARE\\Quillbrook\\Lattisphere";

class RegistryTest : public ::testing::Test {
 protected:
  RegistryTest() : device_(temp_) {}

  // Opens the key if it exists already, keeping its values, which is why Set can call it each
  // time. The default access allows writing; 0x20019, used in the first test, does not. The caller
  // closes the handle.
  RegKey Create(std::u16string_view key = kGameKey, uint32_t access = 0x2001F) {
    RegKey k = nullptr;
    EXPECT_EQ(RegCreateKeyEx(RegRoot::LocalMachine, key, access, &k, nullptr), kErrorSuccess);
    return k;
  }
  void Set(std::u16string_view name, const std::vector<uint8_t>& bytes, uint32_t type = kRegBinary) {
    RegKey k = Create();
    EXPECT_EQ(RegSetValueEx(k, name, type, bytes.data(), static_cast<uint32_t>(bytes.size())), kErrorSuccess);
    RegCloseKey(k);
  }
  // The value's bytes, or "missing".
  std::string Get(std::u16string_view name, std::u16string_view key = kGameKey) {
    RegKey k = nullptr;
    // A key that cannot be opened and a value that cannot be read give the same answer, so tests
    // that need the exact error call the registry directly.
    if (RegOpenKeyEx(RegRoot::LocalMachine, key, kKeyRead, &k) != kErrorSuccess) return "missing";
    uint8_t buffer[5120];
    uint32_t size = sizeof buffer;
    long result = RegQueryValueEx(k, name, nullptr, buffer, &size);
    RegCloseKey(k);
    return result == kErrorSuccess ? std::string(buffer, buffer + size) : "missing";
  }

  // Must stay ahead of device_: it is constructed first for device_ to use, and removed only after
  // the old device settings are back.
  TempFolder temp_;
  ScopedDevice device_;
};

TEST_F(RegistryTest, ValuesRoundTripThroughTheStore) {
  bool created = false;
  RegKey k = nullptr;
  ASSERT_EQ(RegCreateKeyEx(RegRoot::LocalMachine, kGameKey, 0x20019, &k, &created), kErrorSuccess);
  EXPECT_TRUE(created);
  RegCloseKey(k);
  ASSERT_EQ(
      RegCreateKeyEx(RegRoot::LocalMachine, u"software\\quillbrook\\LATTISPHERE", 0x20019, &k, &created),
      kErrorSuccess);
  EXPECT_FALSE(created);  // names compare ignoring case

  uint32_t type = 0, size = 0;
  EXPECT_EQ(RegQueryValueEx(k, u"HTML", &type, nullptr, &size), kErrorFileNotFound);
  EXPECT_EQ(RegSetValueEx(k, u"HTML", kRegSz, nullptr, 0), kErrorAccessDenied);  // opened for reading
  RegCloseKey(k);

  std::vector<uint8_t> state(2248);
  // Steps of 7 run through all 256 byte values before repeating, so a copy shifted by a few bytes
  // would not match.
  for (size_t i = 0; i < state.size(); ++i) state[i] = static_cast<uint8_t>(i * 7);
  Set(u"V108_State", state);
  Set(u"Save", RegStringBytes(u"\\Boards\\"), kRegSz);

  ASSERT_EQ(RegOpenKeyEx(RegRoot::LocalMachine, kGameKey, kKeyRead, &k), kErrorSuccess);
  // A null buffer asks for the type and size alone. The lower-case name finds the value stored as
  // V108_State.
  ASSERT_EQ(RegQueryValueEx(k, u"v108_state", &type, nullptr, &size), kErrorSuccess);
  EXPECT_EQ(type, kRegBinary);
  EXPECT_EQ(size, 2248u);
  std::vector<uint8_t> small(100, 0xAA);
  // The size is the buffer's capacity going in and the value's length coming out, so it is set
  // anew before each read. With room for 100 bytes the call reports the 2248 needed and copies
  // nothing, not even the part that would fit.
  size = 100;
  EXPECT_EQ(RegQueryValueEx(k, u"V108_State", &type, small.data(), &size), kErrorMoreData);
  EXPECT_EQ(size, 2248u);
  EXPECT_EQ(small, std::vector<uint8_t>(100, 0xAA));
  std::vector<uint8_t> back(5120);
  size = 5120;
  ASSERT_EQ(RegQueryValueEx(k, u"V108_State", &type, back.data(), &size), kErrorSuccess);
  back.resize(size);
  EXPECT_EQ(back, state);
  RegCloseKey(k);
  // Eight UTF-16 characters and a terminator make 9 * 2 = 18 bytes. The length is passed
  // explicitly because the text would otherwise end at its first zero byte.
  EXPECT_EQ(Get(u"Save"), std::string("\\\0B\0o\0a\0r\0d\0s\0\\\0\0\0", 18));

  // Replacing and deleting values.
  Set(u"V108_State", {1, 2, 3});
  EXPECT_EQ(Get(u"V108_State"), "\x01\x02\x03");
  k = Create();
  EXPECT_EQ(RegDeleteValue(k, u"V108_STATE"), kErrorSuccess);
  // Deleting ignores case too: the call above removed this value under another spelling.
  EXPECT_EQ(RegDeleteValue(k, u"V108_State"), kErrorFileNotFound);
  RegCloseKey(k);
  EXPECT_EQ(Get(u"V108_State"), "missing");
  EXPECT_EQ(Get(u"Save").size(), 18u);
}

TEST_F(RegistryTest, DeletingAKeyTakesItsSubkeysAndLeavesItsNeighbours) {
  RegCloseKey(Create(u"SOFTWARE\\Quillbrook\\Ravelock\\Inner"));
  RegCloseKey(Create(u"SOFTWARE\\Quillbrook\\Lattisphere!"));
  Set(u"HTML", {1});
  RegKey k = nullptr;
  // Nobody created this key by name; creating a deeper key makes its parents open as well.
  EXPECT_EQ(RegOpenKeyEx(RegRoot::LocalMachine, u"SOFTWARE\\Quillbrook", kKeyRead, &k), kErrorSuccess);
  RegCloseKey(k);

  EXPECT_EQ(RegDeleteKey(RegRoot::LocalMachine, u"SOFTWARE\\Quillbrook\\Ravelock"), kErrorSuccess);
  EXPECT_EQ(RegOpenKeyEx(RegRoot::LocalMachine, u"SOFTWARE\\Quillbrook\\Ravelock\\Inner", kKeyRead, &k),
            kErrorFileNotFound);
  EXPECT_EQ(RegDeleteKey(RegRoot::LocalMachine, u"SOFTWARE\\Quillbrook\\Lattisphere!"), kErrorSuccess);
  // "Lattisphere!" is not below "Lattisphere", nor the other way round.
  EXPECT_EQ(Get(u"HTML"), "\x01");
  EXPECT_EQ(RegDeleteKey(RegRoot::LocalMachine, u"SOFTWARE\\Quillbrook\\Ravelock"), kErrorFileNotFound);

  // A handle whose key has gone says so.
  k = Create();
  // The handle stays open across the deletion. It can no longer write, but it still has to be
  // closed.
  EXPECT_EQ(RegDeleteKey(RegRoot::LocalMachine, kGameKey), kErrorSuccess);
  uint8_t byte = 0;
  EXPECT_EQ(RegSetValueEx(k, u"HTML", kRegBinary, &byte, 1), kErrorKeyDeleted);
  RegCloseKey(k);

  // The two roots are separate.
  RegCloseKey(Create());
  // The key has just been created again under LocalMachine, so only the root can make this fail.
  EXPECT_EQ(RegOpenKeyEx(RegRoot::CurrentUser, kGameKey, kKeyRead, &k), kErrorFileNotFound);
}

TEST_F(RegistryTest, AWriteReplacesTheStoreWholeOrNotAtAll) {
  Set(u"V108_State", {1, 2, 3});
  const std::string before = ReadFile(RegistryStorePath());
  struct stat st;
  ASSERT_EQ(::stat(RegistryStorePath().c_str(), &st), 0);
  // The inode number belongs to the file, not to its name. Rewriting in place would keep it;
  // renaming a new file over the old one changes it.
  const ino_t inode = st.st_ino;

  // A write goes to a new file that takes the old one's name.
  Set(u"Other", {9});
  ASSERT_EQ(::stat(RegistryStorePath().c_str(), &st), 0);
  EXPECT_NE(st.st_ino, inode);
  // A successful write may leave no temporary file behind.
  for (const auto& e : std::filesystem::directory_iterator(temp_ / "registry"))
    EXPECT_EQ(e.path().filename(), "registry.dat");

  // When the new file cannot be written (here its name is taken by a
  // folder), the old store stays as it was.
  const std::string kept = ReadFile(RegistryStorePath());
  // Has to match the temporary name the store picks for this process. With any other name the
  // folder blocks nothing and the write below would succeed.
  const std::string temp = RegistryStorePath() + ".tmp-" + std::to_string(::getpid());
  std::filesystem::create_directory(temp);
  RegKey k = Create();
  const uint8_t replacement[4] = {7, 7, 7, 7};
  EXPECT_EQ(RegSetValueEx(k, u"V108_State", kRegBinary, replacement, 4), kErrorWriteFault);
  RegCloseKey(k);
  std::filesystem::remove(temp);
  EXPECT_EQ(ReadFile(RegistryStorePath()), kept);
  EXPECT_EQ(Get(u"V108_State"), "\x01\x02\x03");
  // The earlier copy dates from before the write to Other, so this shows that the comparison can
  // tell two stores apart.
  EXPECT_NE(before, ReadFile(RegistryStorePath()));
}

TEST_F(RegistryTest, ADamagedStoreReadsAsMissingValuesAndIsReplacedByTheNextWrite) {
  Set(u"V108_State", {1, 2, 3});
  const std::string good = ReadFile(RegistryStorePath());
  // The flipped bit is the lowest one of byte 20, beyond the 12 bytes of the header-only case, so
  // the damage has to be noticed in what follows the header.
  const std::string damaged[] = {
      good.substr(0, good.size() - 1),                          // cut short
      good.substr(0, 12),                                       // header only
      std::string(good).replace(20, 1, 1, char(good[20] ^ 1)),  // one bit flipped
      "not a store at all",
      "",
  };
  for (const std::string& bytes : damaged) {
    // The unnamed stream closes at the end of the statement, so the bytes are in the file before
    // Get reads it.
    std::ofstream(RegistryStorePath(), std::ios::binary | std::ios::trunc) << bytes;
    EXPECT_EQ(Get(u"V108_State"), "missing");
  }
  // The last case left an empty file. Writing works from there, and the old value stays lost.
  Set(u"HTML", {5});
  EXPECT_EQ(Get(u"HTML"), "\x05");
  EXPECT_EQ(Get(u"V108_State"), "missing");
}

TEST_F(RegistryTest, NamesThatLookLikePathsStayInsideTheStore) {
  const std::u16string keys[] = {u"..\\..\\..\\escape", u"/tmp/escape", u"a/../../b", u"SOFTWARE\\..\\..\\x"};
  for (const std::u16string& key : keys) {
    RegKey k = Create(key);
    ASSERT_NE(k, nullptr);
    const uint8_t v = 42;
    EXPECT_EQ(RegSetValueEx(k, u"../../../value", kRegBinary, &v, 1), kErrorSuccess);
    RegCloseKey(k);
    EXPECT_EQ(Get(u"../../../value", key), "\x2a");
  }
  // ".." is a key name like any other: it does not climb.
  RegKey k = nullptr;
  // Had the dots of the first key climbed, it would now be found under this plain name.
  EXPECT_EQ(RegOpenKeyEx(RegRoot::LocalMachine, u"escape", kKeyRead, &k), kErrorFileNotFound);
  // A key or value name used as a path inside the folder would add to this count.
  size_t files = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(temp_.path())) {
    (void)e;
    ++files;
  }
  EXPECT_EQ(files, 2u);  // registry/ and registry/registry.dat
  // The explicit length keeps the zero inside the name; without it the string would stop at "a", a
  // valid name.
  EXPECT_EQ(RegCreateKeyEx(RegRoot::LocalMachine, std::u16string(u"a\0b", 3), kKeyRead, &k, nullptr),
            kErrorInvalidParameter);
  EXPECT_EQ(RegCreateKeyEx(RegRoot::LocalMachine, u"", kKeyRead, &k, nullptr), kErrorInvalidParameter);
}

TEST(RegistryStoreTest, ParserAcceptsWhatTheWriterWritesAndRefusesLies) {
  // Covers the empty cases as well: a value with neither name nor data, and a key without values.
  std::vector<RegKeyRecord> keys = {
      {u"HKEY_LOCAL_MACHINE\\A", {{u"v", kRegBinary, {1, 2}}, {u"", kRegSz, {}}}},
      {u"HKEY_LOCAL_MACHINE\\A\\B", {}}};
  std::vector<uint8_t> bytes = SerializeRegistryStore(keys);
  std::vector<RegKeyRecord> back;
  ASSERT_TRUE(ParseRegistryStore(bytes.data(), bytes.size(), &back));
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].path, keys[0].path);
  EXPECT_EQ(back[0].values[0].data, keys[0].values[0].data);
  EXPECT_EQ(back[1].values.size(), 0u);
  // Every proper prefix is refused and leaves the output as it was.
  for (size_t n = 0; n < bytes.size(); ++n) {
    std::vector<RegKeyRecord> untouched = {{u"keep", {}}};
    EXPECT_FALSE(ParseRegistryStore(bytes.data(), n, &untouched)) << n;
    ASSERT_EQ(untouched.size(), 1u);
  }
}

}  // namespace
}  // namespace platform
