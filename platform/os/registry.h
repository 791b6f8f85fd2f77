// The registry: keys below two roots, each key holding named values of a
// type (string, binary, number). Kept in one file under the device settings'
// registry folder.
//
// - Every change is written atomically (temporary file, flush, rename), so a
//   crash or a full disk leaves the store as it was before the change.
// - A damaged store (bad header, lengths that do not add up, checksum
//   mismatch) reads as empty: every value is missing; the next change
//   replaces it.
// - Key and value names are kept as given and compared ignoring ASCII case.
//   They are data inside the one store file, so no name reaches outside the
//   store's folder.
//
// Results are the handheld's error codes (kErrorSuccess = 0).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class RegRoot { LocalMachine, CurrentUser };

constexpr uint32_t kKeyQueryValue = 0x0001;
constexpr uint32_t kKeySetValue = 0x0002;
constexpr uint32_t kKeyRead = 0x20019;
constexpr uint32_t kKeyWrite = 0x20006;
constexpr uint32_t kKeyAllAccess = 0xF003F;

constexpr uint32_t kRegNone = 0;
constexpr uint32_t kRegSz = 1;
constexpr uint32_t kRegBinary = 3;
constexpr uint32_t kRegDword = 4;

constexpr long kErrorSuccess = 0;
constexpr long kErrorFileNotFound = 2;
constexpr long kErrorAccessDenied = 5;
constexpr long kErrorInvalidHandle = 6;
constexpr long kErrorWriteFault = 29;
constexpr long kErrorInvalidParameter = 87;
constexpr long kErrorMoreData = 234;
constexpr long kErrorKeyDeleted = 1018;

struct RegKeyState;
using RegKey = RegKeyState*;

// Opens `subKey` below the root, creating it and the keys above it when
// missing. `created` (may be null) tells whether it was new.
long RegCreateKeyEx(RegRoot root, std::u16string_view subKey, uint32_t access, RegKey* key, bool* created);
// Opens an existing key; kErrorFileNotFound when there is none.
long RegOpenKeyEx(RegRoot root, std::u16string_view subKey, uint32_t access, RegKey* key);
long RegCloseKey(RegKey key);
// Deletes the key with every key below it.
long RegDeleteKey(RegRoot root, std::u16string_view subKey);

// Reads a value. With `data` null, only the size is told. When the buffer
// (`*size` bytes) is too small: kErrorMoreData, `*size` set to what is needed,
// the buffer untouched. `type` may be null.
long RegQueryValueEx(RegKey key, std::u16string_view name, uint32_t* type, uint8_t* data, uint32_t* size);
long RegSetValueEx(RegKey key, std::u16string_view name, uint32_t type, const uint8_t* data, uint32_t size);
long RegDeleteValue(RegKey key, std::u16string_view name);

// A string value's bytes as the handheld stores them: UTF-16LE with a
// terminating zero.
std::vector<uint8_t> RegStringBytes(std::u16string_view text);

// The store's parser and writer, exposed for the fuzz target and tests.
struct RegValueRecord {
  std::u16string name;
  uint32_t type = kRegNone;
  std::vector<uint8_t> data;
};
struct RegKeyRecord {
  std::u16string path;  // root name, then the key's components, joined by '\'
  std::vector<RegValueRecord> values;
};
bool ParseRegistryStore(const uint8_t* bytes, size_t size, std::vector<RegKeyRecord>* keys);
std::vector<uint8_t> SerializeRegistryStore(const std::vector<RegKeyRecord>& keys);

// The host file that holds the store.
std::string RegistryStorePath();

}  // namespace platform
