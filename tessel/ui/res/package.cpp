#include "tessel/ui/res/package.h"

#include <sys/stat.h>

#include <cstring>
#include <limits>
#include <string_view>

#include "platform/gfx/image.h"
#include "tessel/base/file.h"
#include "tessel/ui/core/screen.h"

namespace {

constexpr int kMaxStringLength = 255;

// Byte sources the directory reader runs over: the file reader for the real
// packages, plain memory for the fuzz target. Each checks what is left before
// it reads, so a cut-off directory is seen rather than read as zeros.
class MemorySource {
 public:
  MemorySource(const uint8_t* data, size_t size) : data_(data), size_(static_cast<int64_t>(size)) {}
  int64_t Position() const { return pos_; }
  int64_t Remaining() const { return size_ - pos_; }
  bool ReadU32(uint32_t* v) {
    if (Remaining() < 4) return false;
    const uint8_t* p = data_ + pos_;
    *v = uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
    pos_ += 4;
    return true;
  }
  bool ReadU8(uint8_t* v) {
    if (Remaining() < 1) return false;
    *v = data_[pos_++];
    return true;
  }
  bool Skip(int64_t n) {
    if (n < 0 || n > Remaining()) return false;
    pos_ += n;
    return true;
  }

 private:
  const uint8_t* data_;
  int64_t size_;
  int64_t pos_ = 0;
};

class ReaderSource {
 public:
  ReaderSource(CTsFileReader& reader, int64_t size) : reader_(reader), size_(size) {}
  int64_t Position() const { return reader_.Position(); }
  int64_t Remaining() const { return size_ - Position(); }
  bool ReadU32(uint32_t* v) {
    if (Remaining() < 4) return false;
    reader_.ReadU32(v);
    return true;
  }
  bool ReadU8(uint8_t* v) {
    if (Remaining() < 1) return false;
    reader_.ReadU8(v);
    return true;
  }
  bool Skip(int64_t n) {
    if (n < 0 || n > Remaining()) return false;
    reader_.Skip(static_cast<int32_t>(n));
    return true;
  }

 private:
  CTsFileReader& reader_;
  int64_t size_;
};

// A string as the file reader widens it: each byte a signed 8-bit value
// taken as a 16-bit unit, a zero byte ending it early. `out` holds 256 units.
template <class Source>
bool ReadPackageString(Source& src, char16_t* out) {
  uint32_t word = 0;
  if (!src.ReadU32(&word)) return false;
  const int32_t length = static_cast<int32_t>(word);
  if (length < 0 || length > kMaxStringLength || length > src.Remaining()) return false;
  bool ended = false;
  int n = 0;
  for (int32_t k = 0; k < length; ++k) {
    uint8_t b = 0;
    if (!src.ReadU8(&b)) return false;
    if (b == 0) ended = true;
    if (!ended) out[n++] = static_cast<char16_t>(static_cast<int16_t>(static_cast<int8_t>(b)));
  }
  out[n] = 0;
  return true;
}

struct EntryFields {
  char16_t name[kMaxStringLength + 1] = {0};
  int32_t storedSize = 0;
  int32_t unpackedSize = 0;
  int32_t dataOffset = 0;
  uint8_t hiRes = 0;
  uint8_t square = 0;
  uint8_t landscape = 0;
};

// Reads one entry after its kind word. False for a bad entry, which ends the
// directory.
template <class Source>
bool ReadEntryFields(Source& src, int32_t kind, EntryFields* e) {
  char16_t label[kMaxStringLength + 1];
  if (!ReadPackageString(src, label) || !ReadPackageString(src, e->name)) return false;
  uint32_t stored = 0, unpacked = 0;
  if (!src.ReadU32(&stored) || !src.ReadU32(&unpacked)) return false;
  e->storedSize = static_cast<int32_t>(stored);
  e->unpackedSize = static_cast<int32_t>(unpacked);
  if (e->storedSize < 0 || e->unpackedSize < 0 || e->unpackedSize > CTsPackage::kMaxUnpackedSize)
    return false;
  if (kind >= 2 && !src.ReadU8(&e->hiRes)) return false;
  if (kind == 3 && (!src.ReadU8(&e->square) || !src.ReadU8(&e->landscape))) return false;
  if (src.Position() > std::numeric_limits<int32_t>::max() - int64_t{e->storedSize}) return false;
  e->dataOffset = static_cast<int32_t>(src.Position());
  return src.Skip(e->storedSize);
}

// Reads one entry: its kind, then for kinds 1 to 3 its label, name, sizes
// and flags, and skips its data. False for a bad entry, with `entry` left as
// it was; an entry of another kind stays empty.
template <class Source>
bool ReadEntry(Source& src, CTsPackageEntry* entry) {
  uint32_t kindWord = 0;
  if (!src.ReadU32(&kindWord)) return false;
  const int32_t kind = static_cast<int32_t>(kindWord);
  if (kind < 1 || kind > 3) return true;
  EntryFields f;
  if (!ReadEntryFields(src, kind, &f)) return false;
  entry->m_name.Assign(f.name);
  entry->m_storedSize = f.storedSize;
  entry->m_unpackedSize = f.unpackedSize;
  entry->m_dataOffset = f.dataOffset;
  entry->m_hiRes = f.hiRes;
  entry->m_square = f.square;
  entry->m_landscape = f.landscape;
  return true;
}

// Version, count, then the entries; the first bad one ends the directory.
template <class Source, class ReadOne>
void ReadDirectoryFrom(Source& src, CTsPtrArray& entries, ReadOne readOne) {
  uint32_t version = 0;
  if (!src.ReadU32(&version) || version != 1) return;
  uint32_t count = 0;
  if (!src.ReadU32(&count)) return;
  for (uint32_t k = 0; k < count; ++k) {
    auto* entry = new CTsPackageEntry;
    if (!readOne(entry)) {
      delete entry;
      return;
    }
    entries.Add(entry);
  }
}

std::u16string_view Text(const CTsString& s) {
  const char16_t* p = s.Buffer();
  return p ? std::u16string_view(p) : std::u16string_view();
}

bool NamesEqual(const CTsString& a, const char16_t* b) {
  const char16_t* p = a.Buffer();
  if (p == nullptr) p = u"";
  if (b == nullptr) b = u"";
  while (*p != 0 && *p == *b) {
    ++p;
    ++b;
  }
  return *p == *b;
}

// Reads one base-128 number, most significant group first. False when the
// stream ends inside it or it grows beyond `limit`.
bool ReadNumber(const uint8_t* source, int32_t size, int32_t* i, uint64_t limit, uint64_t* value) {
  uint64_t v = 0;
  while (*i < size) {
    const uint8_t b = source[(*i)++];
    v = (v << 7) | (b & 0x7F);
    if (v > limit) return false;
    if ((b & 0x80) == 0) {
      *value = v;
      return true;
    }
  }
  return false;
}

}  // namespace

bool CTsPackageEntry::Read(CTsFileReader& reader, int64_t fileSize) {
  ReaderSource src(reader, fileSize);
  return ReadEntry(src, this);
}

CTsPackage::CTsPackage(const char16_t* name) {
  m_name.Assign(name);
  ReadDirectory();
}

CTsPackage::~CTsPackage() {
  ReleaseMapping();
}

void CTsPackage::ReadDirectory() {
  CTsFileReader reader;
  if (reader.Open(m_name.Buffer()) && reader.m_stream != nullptr) {
    // The reader leaves its destination alone past the end of the file, so
    // the directory reader checks every field against the file's size.
    struct stat st;
    if (::fstat(::fileno(reader.m_stream), &st) == 0) ReadEntries(reader, static_cast<int64_t>(st.st_size));
  }
  reader.Close();
}

void CTsPackage::ReadEntries(CTsFileReader& reader, int64_t fileSize) {
  ReaderSource src(reader, fileSize);
  ReadDirectoryFrom(src, m_entries, [&](CTsPackageEntry* e) { return e->Read(reader, fileSize); });
}

void CTsPackage::ReadEntriesFromMemory(const uint8_t* data, size_t size) {
  MemorySource src(data, data == nullptr ? 0 : size);
  ReadDirectoryFrom(src, m_entries, [&](CTsPackageEntry* e) { return ReadEntry(src, e); });
}

CTsPackageEntry* CTsPackage::FindEntry(const char16_t* name) const {
  const CTsScreenMetrics& m = g_screen.m_metrics;
  return FindEntry(name, m.m_hiRes != 0, m.m_square != 0, m.m_landscape != 0);
}

CTsPackageEntry* CTsPackage::FindEntry(const char16_t* name, bool hiRes, bool square, bool landscape) const {
  const uint8_t h = hiRes ? 1 : 0, s = square ? 1 : 0, l = landscape ? 1 : 0;
  for (int i = 0; i < EntryCount(); ++i) {
    CTsPackageEntry* e = Entry(i);
    if (e->m_hiRes == h && e->m_square == s && e->m_landscape == l && NamesEqual(e->m_name, name)) return e;
  }
  for (int i = 0; i < EntryCount(); ++i) {
    CTsPackageEntry* e = Entry(i);
    if (e->m_hiRes == h && NamesEqual(e->m_name, name)) return e;
  }
  for (int i = 0; i < EntryCount(); ++i) {
    CTsPackageEntry* e = Entry(i);
    if (NamesEqual(e->m_name, name)) return e;
  }
  return nullptr;
}

void CTsPackage::MapEntry(const char16_t* name, const uint8_t** data, int32_t* storedSize,
                          int32_t* unpackedSize) {
  ReleaseMapping();
  *data = nullptr;
  *storedSize = 0;
  *unpackedSize = 0;
  const CTsPackageEntry* entry = FindEntry(name);
  if (entry == nullptr) return;
  platform::FileMapping* mapping = platform::MapFileReadOnly(Text(m_name));
  if (mapping == nullptr) return;
  // The file may have changed since the directory was read.
  if (int64_t{entry->m_dataOffset} + entry->m_storedSize > mapping->end - mapping->start) {
    platform::UnmapFile(mapping);
    return;
  }
  m_mapping = mapping;
  *data = mapping->start + entry->m_dataOffset;
  *storedSize = entry->m_storedSize;
  *unpackedSize = entry->m_unpackedSize;
}

void CTsPackage::ReleaseMapping() {
  if (m_mapping == nullptr) return;
  platform::UnmapFile(m_mapping);
  m_mapping = nullptr;
}

bool CTsPackage::UnpackEntry(const char16_t* name, std::vector<uint8_t>* out) {
  out->clear();
  const uint8_t* data = nullptr;
  int32_t stored = 0, unpacked = 0;
  MapEntry(name, &data, &stored, &unpacked);
  if (data == nullptr) return false;
  out->resize(static_cast<size_t>(unpacked));
  const bool ok = Unpack(data, out->data(), stored, unpacked);
  ReleaseMapping();
  if (!ok) out->clear();
  return ok;
}

bool CTsPackage::Unpack(const uint8_t* source, uint8_t* destination, int32_t storedSize,
                        int32_t destinationSize) {
  if (storedSize < 0 || destinationSize < 0) return false;
  if (storedSize == 0) return destinationSize == 0;
  if (source == nullptr || (destination == nullptr && destinationSize > 0)) return false;
  const uint8_t marker = source[0];
  const uint64_t cap = static_cast<uint64_t>(destinationSize);
  int32_t i = 1;
  int32_t j = 0;
  while (i < storedSize) {
    const uint8_t c = source[i++];
    if (c != marker) {
      if (j >= destinationSize) return false;
      destination[j++] = c;
      continue;
    }
    if (i >= storedSize) return false;  // the stream ends right after a marker
    if (source[i] == 0) {
      if (j >= destinationSize) return false;
      destination[j++] = marker;
      ++i;
      continue;
    }
    uint64_t length = 0, distance = 0;
    if (!ReadNumber(source, storedSize, &i, cap, &length)) return false;
    if (!ReadNumber(source, storedSize, &i, cap, &distance)) return false;
    if (distance == 0 || distance > static_cast<uint64_t>(j)) return false;
    if (length > cap - static_cast<uint64_t>(j)) return false;
    const int32_t len = static_cast<int32_t>(length);
    const int32_t dist = static_cast<int32_t>(distance);
    if (dist >= len) {
      std::memcpy(destination + j, destination + j - dist, static_cast<size_t>(len));
    } else {
      // Overlapping copy: byte by byte, so a short distance repeats itself.
      for (int32_t k = 0; k < len; ++k) destination[j + k] = destination[j + k - dist];
    }
    j += len;
  }
  return j == destinationSize;
}
