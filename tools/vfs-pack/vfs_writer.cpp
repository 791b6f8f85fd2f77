/*
 * Turns a manifest into a package on disk in three stages: the text is parsed into entries without
 * data, each entry's file is read into memory, and the whole package is built in one buffer before
 * any output is opened. Entries are validated twice, at parsing for an error with its line number
 * and again at building, when their data is present. Failures travel up as false plus a message,
 * and results reach the caller's out parameters only once a stage has succeeded.
 */
#include "tools/vfs-pack/vfs_writer.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <tuple>

namespace vfspack {
namespace {

// Least significant byte first whatever the host's byte order: 300 (0x12C) becomes 2C 01 00 00.
void PutI32(std::vector<uint8_t>& out, uint32_t v) {
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(v >> (8 * k)));
}

void PutString(std::vector<uint8_t>& out, const std::string& s) {
  PutI32(out, static_cast<uint32_t>(s.size()));
  out.insert(out.end(), s.begin(), s.end());
}

// Returns false so that a caller can report and leave in one statement; a null `error` just drops
// the text.
bool Fail(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}

bool ReadFile(const std::string& path, std::vector<uint8_t>* out, std::string* error) {
  // Binary mode keeps line ends and other bytes as they are on disk, so the unpacked size matches
  // the file.
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(error, "cannot open " + path);
  out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) return Fail(error, "cannot read " + path);
  return true;
}

bool ParseFlag(const std::string& field, bool* out) {
  if (field == "0" || field == "1") {
    *out = field == "1";
    return true;
  }
  return false;
}

}  // namespace

bool ValidateEntry(const PackageEntry& e, std::string* error) {
  if (e.name.empty() || e.name.size() > kMaxStringLength)
    return Fail(error, "name \"" + e.name + "\" must have 1 to 255 characters");
  for (unsigned char c : e.name) {
    // The reader widens bytes above 0x7F to units no caller's name holds.
    if (c < 0x20 || c > 0x7E)
      return Fail(error, "name \"" + e.name + "\" holds a byte that is not printable ASCII");
  }
  if (e.kind < 1 || e.kind > 3) return Fail(error, e.name + ": kind must be 1, 2 or 3");
  // Flags the kind can't carry are refused here because BuildPackage writes only those the kind
  // has and would drop the others silently.
  if (e.kind < 2 && e.hiRes) return Fail(error, e.name + ": kind 1 carries no hi-res flag");
  if (e.kind < 3 && (e.square || e.landscape))
    return Fail(error, e.name + ": only kind 3 carries the square and landscape flags");
  if (e.label.size() > kMaxStringLength) return Fail(error, e.name + ": label longer than 255 bytes");
  if (e.label.find('\0') != std::string::npos) return Fail(error, e.name + ": label holds a zero byte");
  if (e.data.size() > kMaxUnpackedSize) return Fail(error, e.name + ": larger than the reader accepts");
  return true;
}

bool BuildPackage(const std::vector<PackageEntry>& entries, std::vector<uint8_t>* out, PackStats* stats,
                  std::string* error, const Lz77Options& options) {
  std::set<std::tuple<std::string, bool, bool, bool>> seen;
  std::vector<uint8_t> bytes;
  PackStats s;
  PutI32(bytes, 1);
  PutI32(bytes, static_cast<uint32_t>(entries.size()));
  for (const PackageEntry& e : entries) {
    if (!ValidateEntry(e, error)) return false;
    // The kind is not part of the key: a kind 1 entry and a kind 2 entry with hi-res off collide
    // when they share a name.
    if (!seen.emplace(e.name, e.hiRes, e.square, e.landscape).second)
      return Fail(error, e.name + ": a second entry with the same name and flags would never be found");
    // Empty data gives an empty stream, so both sizes are 0. A stream can also outgrow its data:
    // the single byte 0x41 is stored as 00 41, marker first.
    std::vector<uint8_t> stream = Compress(e.data, options);
    PutI32(bytes, static_cast<uint32_t>(e.kind));
    PutString(bytes, e.label);
    PutString(bytes, e.name);
    PutI32(bytes, static_cast<uint32_t>(stream.size()));
    PutI32(bytes, static_cast<uint32_t>(e.data.size()));
    if (e.kind >= 2) bytes.push_back(e.hiRes ? 1 : 0);
    if (e.kind >= 3) {
      bytes.push_back(e.square ? 1 : 0);
      bytes.push_back(e.landscape ? 1 : 0);
    }
    bytes.insert(bytes.end(), stream.begin(), stream.end());
    ++s.entries;
    s.stored += stream.size();
    s.unpacked += e.data.size();
  }
  // Checked on the finished buffer, before `out` and `stats` are touched; exactly 0x7FFFFFFF bytes
  // still pass.
  if (bytes.size() > 0x7FFFFFFFu) return Fail(error, "package larger than 2 GiB");
  *out = std::move(bytes);
  if (stats) *stats = s;
  return true;
}

bool ParseManifest(const std::string& text, const std::string& baseDir, std::vector<ManifestLine>* out,
                   std::string* error) {
  std::vector<ManifestLine> lines;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Counted before the skips below, so that messages give the line's place in the file, comments
    // and empty lines included.
    ++number;
    // getline removes only the line feed; with CRLF line ends the carriage return would otherwise
    // stay at the end of the path.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
      size_t tab = line.find('\t', start);
      // A trailing TAB yields a last empty field, so a line that ends right after its fifth TAB
      // has six fields and fails later with "no path".
      fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    std::string where = "manifest line " + std::to_string(number) + ": ";
    if (fields.size() != 6)
      return Fail(error, where + "expected 6 TAB-separated fields, found " + std::to_string(fields.size()));
    ManifestLine m;
    m.lineNumber = number;
    m.entry.name = fields[0];
    if (fields[1] != "1" && fields[1] != "2" && fields[1] != "3")
      return Fail(error, where + "kind must be 1, 2 or 3");
    // The test above admits only one-character fields, so "3" gives 3 and "03" never gets here.
    m.entry.kind = fields[1][0] - '0';
    if (!ParseFlag(fields[2], &m.entry.hiRes) || !ParseFlag(fields[3], &m.entry.square) ||
        !ParseFlag(fields[4], &m.entry.landscape))
      return Fail(error, where + "flags must be 0 or 1");
    if (fields[5].empty()) return Fail(error, where + "no path");
    std::filesystem::path p(fields[5]);
    if (p.is_relative() && !baseDir.empty()) p = std::filesystem::path(baseDir) / p;
    m.path = p.string();
    std::string label = std::filesystem::path(fields[5]).filename().string();
    // Cut before validation, so a long file name shortens the label instead of failing the entry.
    m.entry.label = label.substr(0, kMaxStringLength);
    std::string why;
    // The data is still empty here, so the size limit takes effect only in BuildPackage's own
    // call.
    if (!ValidateEntry(m.entry, &why)) return Fail(error, where + why);
    lines.push_back(std::move(m));
  }
  *out = std::move(lines);
  return true;
}

bool PackManifest(const std::string& outputPath, const std::string& manifestPath, PackStats* stats,
                  std::string* error, const Lz77Options& options) {
  std::vector<uint8_t> manifestBytes;
  if (!ReadFile(manifestPath, &manifestBytes, error)) return false;
  std::string baseDir = std::filesystem::path(manifestPath).parent_path().string();
  std::vector<ManifestLine> lines;
  if (!ParseManifest(std::string(manifestBytes.begin(), manifestBytes.end()), baseDir, &lines, error))
    return false;
  std::vector<PackageEntry> entries;
  entries.reserve(lines.size());
  for (ManifestLine& m : lines) {
    if (!ReadFile(m.path, &m.entry.data, error)) {
      *error = "manifest line " + std::to_string(m.lineNumber) + ": " + *error;
      return false;
    }
    entries.push_back(std::move(m.entry));
  }
  std::vector<uint8_t> bytes;
  if (!BuildPackage(entries, &bytes, stats, error, options)) return false;

  // Next to the output, so the rename stays within one folder.
  std::string temp = outputPath + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return Fail(error, "cannot create " + temp);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Pushes buffered bytes out now, so that a full disk shows in the test below and not unseen in
    // the destructor.
    out.flush();
    if (!out) {
      out.close();
      std::remove(temp.c_str());
      return Fail(error, "cannot write " + temp);
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, outputPath, ec);
  if (ec) {
    std::remove(temp.c_str());
    return Fail(error, "cannot rename " + temp + " to " + outputPath + ": " + ec.message());
  }
  return true;
}

}  // namespace vfspack
