// ".vfs" resource packages: one file in the program's folder holding many
// named resources, each an LZ77 stream, some in variants for different
// screens under one name.
//
// File format (little-endian, unaligned):
//   version int32 (must be 1), count uint32, then per entry:
//   kind int32 (1, 2 or 3), label string (ignored), name string,
//   stored size int32, unpacked size int32, hi-res byte (kinds 2, 3),
//   square and landscape bytes (kind 3), then stored-size bytes of stream.
// A string is an int32 length (at most 255) and that many 8-bit characters.
//
// Damaged packages: the directory stops at the first entry that is cut
// short, has a string longer than 255 characters, a negative size, an
// unpacked size above kMaxUnpackedSize, or data running past the end of the
// file; the entries before it stay. An entry of an unknown kind stays as an
// empty record and reading goes on after its kind word.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tessel/base/object.h"
#include "tessel/base/ptr_array.h"
#include "tessel/base/ts_string.h"

class CTsFileReader;

namespace platform {
struct FileMapping;
}

class CTsPackageEntry : public CTsObject {
 public:
  ~CTsPackageEntry() override = default;

  // Reads the entry at the reader's place in a file of `fileSize` bytes and
  // skips its data. False for a damaged entry, which is left as it was.
  bool Read(CTsFileReader& reader, int64_t fileSize);

  CTsString m_name;
  int32_t m_storedSize = 0;
  int32_t m_unpackedSize = 0;
  int32_t m_dataOffset = 0;  // from the start of the file
  uint8_t m_hiRes = 0;
  uint8_t m_square = 0;
  uint8_t m_landscape = 0;
};

class CTsPackage {
 public:
  // The largest unpacked size an entry may declare; the biggest picture of
  // the game is well below it.
  static constexpr int32_t kMaxUnpackedSize = 32 << 20;

  // Reads the directory of `name` (relative to the program's folder) at once.
  // The package exists even when that fails; it then has no entries.
  explicit CTsPackage(const char16_t* name);
  virtual ~CTsPackage();

  CTsPackage(const CTsPackage&) = delete;
  CTsPackage& operator=(const CTsPackage&) = delete;

  void ReadDirectory();
  // Reads version, count and entries from an open reader positioned at the
  // start of a file of `fileSize` bytes (every field is checked against it).
  void ReadEntries(CTsFileReader& reader, int64_t fileSize);
  // The same directory reader over bytes in memory (the fuzz target's way in).
  void ReadEntriesFromMemory(const uint8_t* data, size_t size);

  // Three passes: name and all three flags equal to the screen's; else name
  // and hi-res; else name alone. Names compare exactly (case-sensitive).
  CTsPackageEntry* FindEntry(const char16_t* name) const;
  CTsPackageEntry* FindEntry(const char16_t* name, bool hiRes, bool square, bool landscape) const;

  // Maps the package and gives the entry's stored bytes and sizes. When the
  // entry is missing or the file cannot be mapped (or has shrunk under the
  // directory), no mapping is kept and the results are null, 0 and 0.
  void MapEntry(const char16_t* name, const uint8_t** data, int32_t* storedSize, int32_t* unpackedSize);
  void ReleaseMapping();

  // Map, unpack and release in one step, as the image loaders take an entry.
  // False (with `out` emptied) when the entry is missing or its stream is bad.
  bool UnpackEntry(const char16_t* name, std::vector<uint8_t>* out);

  // The decompressor. Writes at most `destinationSize` bytes and never reads
  // before the start of the output. True only when the stream is well formed
  // and fills the destination exactly: false for a back-reference of
  // distance 0 or beyond what was written, tokens that would write past
  // `destinationSize`, a stream that ends inside a token, or one that ends
  // before the destination is full.
  static bool Unpack(const uint8_t* source, uint8_t* destination, int32_t storedSize,
                     int32_t destinationSize);

  int EntryCount() const { return m_entries.Count(); }
  CTsPackageEntry* Entry(int index) const { return static_cast<CTsPackageEntry*>(m_entries.At(index)); }

  CTsString m_name;
  CTsPtrArray m_entries;  // of CTsPackageEntry, in file order

  // The live read-only mapping of the whole file while one entry is in use.
  platform::FileMapping* m_mapping = nullptr;
};
