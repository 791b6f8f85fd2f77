// Files and folders by platform name.
//
// A platform name uses backslashes (a forward slash counts as one too). A
// name with a leading backslash is absolute on the device and lives below the
// device root (Device().deviceRoot); any other name is relative to the
// program's folder, the folder of the executable. "." and empty components
// are dropped, and ".." goes up one folder but never above the folder the
// name started from, so no name reaches outside the device root or the
// program's folder.
//
// Names come as UTF-16 (the framework's strings) or UTF-8.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace platform {

// Turns a platform name into a host path. False for a name that cannot be
// one (a NUL character, a broken UTF-16 sequence).
bool ResolvePath(std::u16string_view name, std::string* hostPath);
bool ResolvePath(std::string_view name, std::string* hostPath);

// The folder of the executable, with no trailing slash.
const std::string& ProgramFolder();
// Tests may put "the program's folder" elsewhere; an empty string restores it.
void SetProgramFolderForTesting(const std::string& folder);

// The program's own name as the device reports it: relative, so that the
// part up to and including its last backslash names the program's folder
// (".\\lattisphere").
std::u16string GetModuleFileName();

// Opens a file with a C stdio mode ("r", "rb", "w+", ...). Text and binary
// modes are the same here. Null when the name does not resolve or the file
// cannot be opened.
std::FILE* OpenFile(std::u16string_view name, const char* mode);
std::FILE* OpenFile(std::string_view name, const char* mode);

// False when the file does not exist or is a folder.
bool DeleteFile(std::u16string_view name);
bool DeleteFile(std::string_view name);

// Creates one folder (its parent must exist, except for the device root
// itself, which is made when missing). False when it exists already.
bool CreateDirectory(std::u16string_view name);
bool CreateDirectory(std::string_view name);

constexpr uint32_t kFileAttributeDirectory = 0x10;
constexpr uint32_t kFileAttributeNormal = 0x80;

struct FindData {
  uint32_t attributes = 0;
  uint64_t size = 0;
  std::u16string name;  // the entry's own name, without its folder
};

struct FindState;
using FindHandle = FindState*;

// Searches a folder: the last component of `pattern` is matched against the
// entries' names with '*' and '?' wildcards, ignoring ASCII case ("*.*"
// matches every name, with or without a dot). Entries come in name order,
// folders among them. Null when nothing matches.
FindHandle FindFirstFile(std::u16string_view pattern, FindData* out);
FindHandle FindFirstFile(std::string_view pattern, FindData* out);
bool FindNextFile(FindHandle handle, FindData* out);
void FindClose(FindHandle handle);

// Exposed for tests: the wildcard rule of the search.
bool WildcardMatch(std::u16string_view pattern, std::u16string_view name);

// UTF-8 and UTF-16 conversions; false on broken input.
bool Utf16ToUtf8(std::u16string_view in, std::string* out);
bool Utf8ToUtf16(std::string_view in, std::u16string* out);

}  // namespace platform
