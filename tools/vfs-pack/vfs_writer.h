// Writes ".vfs" resource packages: a version word (1), an entry count, then
// each entry's kind, label, name, sizes, screen flags and LZ77 stream.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/vfs-pack/lz77.h"

namespace vfspack {

// The game's reader refuses entries that unpack to more than this.
constexpr uint64_t kMaxUnpackedSize = 32u << 20;
// Names and labels are length-prefixed 8-bit strings of at most 255 bytes.
constexpr size_t kMaxStringLength = 255;

struct PackageEntry {
  std::string name;
  int kind = 1;  // 1: no screen flags, 2: hi-res flag, 3: hi-res, square and landscape flags
  bool hiRes = false;
  bool square = false;
  bool landscape = false;
  std::string label;  // ignored by the reader; we store the source file's name
  std::vector<uint8_t> data;
};

struct PackStats {
  size_t entries = 0;
  uint64_t stored = 0;
  uint64_t unpacked = 0;
  double Ratio() const {
    return unpacked == 0 ? 0.0 : static_cast<double>(stored) / static_cast<double>(unpacked);
  }
};

// Checks one entry: a name of 1 to 255 printable ASCII characters, a kind of
// 1 to 3 that carries every flag set, a label of at most 255 bytes without
// zero bytes, and data within the reader's limit.
bool ValidateEntry(const PackageEntry& entry, std::string* error);

// The whole package, entries in the given order. Fails (with a message) on a
// bad entry or when two entries share a name and flags, since the reader
// would never find the second.
bool BuildPackage(const std::vector<PackageEntry>& entries, std::vector<uint8_t>* out, PackStats* stats,
                  std::string* error, const Lz77Options& options = {});

struct ManifestLine {
  int lineNumber = 0;
  PackageEntry entry;  // without data
  std::string path;    // resolved against the manifest's folder
};

// Parses a manifest: one entry per line, fields separated by TAB:
//   name  kind  hires  square  landscape  path
// Empty lines and lines that start with '#' are skipped. A relative path is
// taken relative to `baseDir` (the manifest's folder).
bool ParseManifest(const std::string& text, const std::string& baseDir, std::vector<ManifestLine>* out,
                   std::string* error);

// Reads the manifest and every file it names, builds the package and writes
// it to `outputPath` (through a temporary file, so a failure never leaves a
// partial package behind).
bool PackManifest(const std::string& outputPath, const std::string& manifestPath, PackStats* stats,
                  std::string* error, const Lz77Options& options = {});

}  // namespace vfspack
