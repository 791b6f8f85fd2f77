// Files by program name: named files opened as streams, the folder search
// of the file list, and the binary reader of the resource packages.
//
// A program name uses backslashes (a forward slash counts as one). Every
// name goes through TsResolvePath, the one place where program names become
// host paths. Until the platform layer installs its resolver, a name is
// taken below the program's folder whether or not it starts with a
// backslash; "." and empty components are dropped and ".." never climbs
// above that folder. Tests point the program's folder at a folder of their
// own with TsSetProgramFolder.
//
// UI thread only.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tessel/base/ts_string.h"

// Turns a program name into a host path; false for a name that cannot be
// one (a broken UTF-16 sequence).
using TsResolvePathHook = bool (*)(std::u16string_view name, std::string* hostPath);
bool TsResolvePath(std::u16string_view name, std::string* hostPath);
bool TsResolvePath(const char16_t* name, std::string* hostPath);
// Null restores the built-in resolver.
void TsSetResolvePathHook(TsResolvePathHook hook);
bool TsDefaultResolvePath(std::u16string_view name, std::string* hostPath);

// The host folder of the executable (from /proc/self/exe), without a
// trailing slash; an empty string restores it after a test moved it.
const std::string& TsProgramFolder();
void TsSetProgramFolder(const std::string& hostFolder);

// The program's own name as a program name, relative, so that its part up
// to the last backslash names the program's folder (".\\base_tests").
std::u16string TsModuleFileName();
// The part of a path up to and including its last backslash; empty when it
// has none.
std::u16string TsFolderOfPath(std::u16string_view path);

constexpr uint32_t kTsFileAttributeDirectory = 0x10;
constexpr uint32_t kTsFileAttributeNormal = 0x80;

// A named file in a folder, opened as a stream. Text and binary modes are
// the same on this host.
class CTsFile {
 public:
  CTsFile() = default;
  CTsFile(const CTsFile&) = delete;
  CTsFile& operator=(const CTsFile&) = delete;
  virtual ~CTsFile();

  // The folder ends in a backslash, or is empty.
  void SetNameExt(const char16_t* name, const char16_t* folder);
  // Gives the name the extension of a filter such as "*.sdk": 'board' and
  // 'board.txt' become 'board.sdk'. False, with nothing changed, when the
  // filter or the name is empty.
  bool SetPath(const char16_t* filter);
  // True when the name is not empty and folder + name is an entry (a file
  // or a folder).
  bool Exists() const;
  // Both close any open stream first.
  bool OpenRead();
  bool OpenWrite();
  void Close();
  std::FILE* Stream() const { return m_stream; }

  bool m_open = false;
  // Set by the file list for the entries that stand for folders.
  bool m_folderEntry = false;
  std::FILE* m_stream = nullptr;
  CTsString m_name;
  CTsString m_folder;
  // Folder followed by name, built when opening.
  CTsString m_fullName;

 private:
  bool Open(const char* mode);
};

// One entry of a folder search.
struct TsFindData {
  uint32_t attributes = 0;
  uint64_t size = 0;
  std::u16string name;  // without its folder
};

// A running folder search: every entry whose name matches the pattern, in
// name order, folders among them.
class CTsFileSearch {
 public:
  bool FindNext(TsFindData* entry);
  void Close();
  bool IsOpen() const { return m_open; }

 private:
  friend class CTsFileFinder;
  std::vector<TsFindData> m_entries;
  size_t m_next = 0;
  bool m_open = false;
};

class CTsFileFinder {
 public:
  CTsFileFinder() = default;
  virtual ~CTsFileFinder() = default;

  // Searches directory followed by pattern ("*" and "?" wildcards, ASCII
  // case ignored, "*.*" matches every name); true with the first entry that
  // is not a folder. The caller continues with search->FindNext and skips
  // folders itself.
  bool FindFirstFile(CTsFileSearch* search, TsFindData* entry) const;

  // Ends in a backslash.
  CTsString m_directory;
  CTsString m_pattern;
};

extern CTsFileFinder g_fileFinder;

// The wildcard rule of the search.
bool TsWildcardMatch(std::u16string_view pattern, std::u16string_view name);

// Reads files of the program's folder: little-endian unaligned integers and
// strings of one byte per character. A read that finds no stream, or runs
// past the end, leaves the rest of its destination unchanged; the position
// still advances by the requested size.
class CTsFileReader {
 public:
  static constexpr int kStringUnits = 256;

  CTsFileReader();
  CTsFileReader(const CTsFileReader&) = delete;
  CTsFileReader& operator=(const CTsFileReader&) = delete;
  virtual ~CTsFileReader();

  // An int32 length L and L bytes, each widened as a signed 8-bit value
  // (0xE9 becomes 0xFFE9); a 0 byte ends the text early. The buffer holds
  // kStringUnits units: a longer string keeps its first 255 and the rest is
  // skipped. A negative length gives the empty string.
  virtual void ReadString(char16_t* buffer);
  virtual void ReadU16(uint16_t* value);
  virtual void ReadU32(uint32_t* value);
  virtual void ReadU32(int32_t* value);
  virtual void ReadU8(uint8_t* value);
  virtual void ReadU8(bool* value);
  virtual void Close();
  // Set by Open even when the file did not open.
  virtual bool IsReading() const { return m_reading; }
  // Opens program folder + name.
  virtual bool Open(const char16_t* name);
  virtual void Skip(int32_t n);
  virtual int32_t Position() const { return m_position; }

  bool m_reading = false;
  std::FILE* m_stream = nullptr;
  // Bytes consumed since opening.
  int32_t m_position = 0;
  // Ends in a backslash.
  CTsString m_programFolder;
  CTsString m_fullName;

 private:
  // Reads up to n bytes into bytes; returns how many arrived.
  size_t ReadBytes(uint8_t* bytes, size_t n);
  void Advance(int64_t n);
};
