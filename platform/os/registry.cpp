/*
 * Keeps a tree of keys and values as a flat list of full paths in one checksummed file. No list
 * stays in memory between calls: each operation on keys or values takes the store mutex, loads and
 * parses the whole file, works on that copy and, if it changed something, serialises everything
 * back through a temporary file. An open key is just a path and its access bits, looked up again
 * in the freshly loaded list by every value call. The parser and the serialiser must agree on the
 * layout byte for byte, since a mismatch makes the store read as empty.
 */
#include "platform/os/registry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include "platform/os/device.h"

namespace platform {
namespace {

constexpr char kMagic[8] = {'L', 'S', 'R', 'E', 'G', '\x01', '\r', '\n'};
// These limits are checked against the counts in the file before memory is set aside for them.
constexpr size_t kMaxStoreBytes = 16u << 20;
constexpr size_t kMaxValueBytes = 1u << 20;
constexpr size_t kMaxNameUnits = 16383;
constexpr size_t kMaxKeyComponentUnits = 255;

// Held over the whole load, change and save. Without it two threads could load the same store, and
// the later save would drop the earlier one's change. It does not reach other processes.
std::mutex& StoreMutex() {
  static std::mutex m;
  return m;
}

// 32-bit FNV-1a: XOR the byte in, then multiply, with the unsigned product wrapping at 32 bits.
// Changing the order or the constants would make existing stores fail their checksum.
uint32_t Fnv1a(const uint8_t* p, size_t n) {
  uint32_t h = 2166136261u;
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 16777619u;
  return h;
}

// Folds A to Z only; other letters, accented ones included, must match exactly.
char16_t Fold(char16_t c) {
  return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool SameName(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Fold(a[i]) != Fold(b[i])) return false;
  return true;
}

// `path` lies below `ancestor` (or is it).
bool IsWithin(std::u16string_view path, std::u16string_view ancestor) {
  if (path.size() < ancestor.size() || !SameName(path.substr(0, ancestor.size()), ancestor)) return false;
  // The separator test keeps a sibling with the same beginning out: "Foo\Bar" lies within "Foo",
  // but "Foobar" does not.
  return path.size() == ancestor.size() || path[ancestor.size()] == u'\\';
}

// A bounds-checked cursor over bytes it does not own, which must outlive it. at_ never passes n_,
// so n_ - at_ cannot wrap around. A failed read may already have consumed the count in front of
// it, so the caller must give up rather than try again.
class Reader {
 public:
  Reader(const uint8_t* p, size_t n) : p_(p), n_(n) {}
  bool U32(uint32_t* v) {
    if (n_ - at_ < 4) return false;
    *v = uint32_t(p_[at_]) | uint32_t(p_[at_ + 1]) << 8 | uint32_t(p_[at_ + 2]) << 16 |
         uint32_t(p_[at_ + 3]) << 24;
    at_ += 4;
    return true;
  }
  bool Units(size_t limit, std::u16string* s) {
    uint32_t count;
    // Dividing the bytes left, instead of doubling the count, avoids overflow: with 7 bytes left
    // there is room for 3 units, so a count of 4 is refused. This comes before resize, so a
    // damaged count cannot ask for a huge allocation.
    if (!U32(&count) || count > limit || (n_ - at_) / 2 < count) return false;
    s->resize(count);
    for (uint32_t i = 0; i < count; ++i)
      (*s)[i] = static_cast<char16_t>(p_[at_ + 2 * i] | p_[at_ + 2 * i + 1] << 8);
    at_ += 2 * size_t(count);
    return true;
  }
  bool Bytes(size_t limit, std::vector<uint8_t>* b) {
    uint32_t count;
    if (!U32(&count) || count > limit || n_ - at_ < count) return false;
    b->assign(p_ + at_, p_ + at_ + count);
    at_ += count;
    return true;
  }
  size_t Remaining() const { return n_ - at_; }

 private:
  const uint8_t* p_;
  size_t n_;
  size_t at_ = 0;
};

// Lowest byte first whatever the host's byte order, as Reader::U32 expects: 0x01020304 becomes 04
// 03 02 01.
void PutU32(std::vector<uint8_t>* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void PutUnits(std::vector<uint8_t>* out, std::u16string_view s) {
  PutU32(out, static_cast<uint32_t>(s.size()));
  for (char16_t c : s) {
    out->push_back(static_cast<uint8_t>(c));
    out->push_back(static_cast<uint8_t>(c >> 8));
  }
}

// A missing, oversized or rejected file gives an empty list, so callers see no difference between
// a damaged store and a new one. Call with StoreMutex held.
std::vector<RegKeyRecord> LoadStore() {
  std::vector<RegKeyRecord> keys;
  int fd = ::open(RegistryStorePath().c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return keys;
  std::vector<uint8_t> bytes;
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
      static_cast<uint64_t>(st.st_size) <= kMaxStoreBytes) {
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    // read may return fewer bytes than asked for or be interrupted by a signal, so it repeats
    // until the buffer is full, the file ends or an error occurs.
    while (got < bytes.size()) {
      ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    // If the file ended early, only the bytes really read go to the parser, not the zeros that
    // resize put behind them.
    bytes.resize(got);
  }
  ::close(fd);
  if (!ParseRegistryStore(bytes.data(), bytes.size(), &keys)) keys.clear();
  return keys;
}

// Creates missing parents first by calling itself on the part before the last slash: for "/a/b/c"
// it makes sure of "/a", then "/a/b", then the folder itself. An existing path that is not a
// folder fails.
bool MakeFolder(const std::string& path) {
  if (path.empty()) return false;
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0 && !MakeFolder(path.substr(0, slash))) return false;
  // EEXIST counts as success because another process may create the folder between the stat and
  // the mkdir.
  return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

// write may accept only part of the data, so the pointer and the count advance by what was taken
// until nothing is left.
bool WriteAll(int fd, const uint8_t* p, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

// Replaces the store file as a whole, so a reader opens either the old content or the new. Call
// with StoreMutex held: the temporary name differs between processes, not between threads.
bool SaveStore(const std::vector<RegKeyRecord>& keys) {
  const std::string folder = Device().registryFolder;
  if (!MakeFolder(folder)) return false;
  const std::string path = RegistryStorePath();
  // Placed beside the store because rename is atomic only within one file system.
  const std::string temp = path + ".tmp-" + std::to_string(::getpid());
  std::vector<uint8_t> bytes = SerializeRegistryStore(keys);
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // The data must be on disk before the rename; otherwise a crash could leave the new name
  // pointing at incomplete content.
  bool ok = WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
  // close stands first so that it runs even after a failed write; its own error also counts as a
  // failed save.
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // The rename itself reaches the disk with the folder's entry.
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  // The new store is already in place here, so a failure to flush the folder is not reported.
  return true;
}

const char16_t* RootName(RegRoot root) {
  return root == RegRoot::LocalMachine ? u"HKEY_LOCAL_MACHINE" : u"HKEY_CURRENT_USER";
}

// The key's full path, its components as given; false for a bad name.
bool FullPath(RegRoot root, std::u16string_view subKey, std::u16string* path,
              std::vector<std::u16string>* chain) {
  *path = RootName(root);
  // chain receives the path of each level from the top down, without the bare root. For
  // CurrentUser and "Software\\Demo\" it holds HKEY_CURRENT_USER\Software and
  // HKEY_CURRENT_USER\Software\Demo; empty parts from doubled, leading or trailing separators are
  // skipped. An empty chain therefore means that no key was named, which the callers refuse.
  chain->clear();
  size_t i = 0;
  while (i <= subKey.size()) {
    size_t j = subKey.find(u'\\', i);
    if (j == std::u16string_view::npos) j = subKey.size();
    std::u16string_view part = subKey.substr(i, j - i);
    if (part.size() > kMaxKeyComponentUnits || part.find(u'\0') != std::u16string_view::npos) return false;
    if (!part.empty()) {
      *path += u'\\';
      *path += part;
      chain->push_back(*path);
    }
    i = j + 1;
  }
  return true;
}

// Points into the vector, so the result is valid only until keys are added or removed.
RegKeyRecord* FindKey(std::vector<RegKeyRecord>& keys, std::u16string_view path) {
  for (RegKeyRecord& k : keys)
    if (SameName(k.path, path)) return &k;
  return nullptr;
}

bool ValidValueName(std::u16string_view name) {
  return name.size() <= kMaxNameUnits && name.find(u'\0') == std::u16string_view::npos;
}

}  // namespace

// What a RegKey points to. It holds no pointer into a loaded list, since each list lives for one
// call only. The caller owns it until RegCloseKey.
struct RegKeyState {
  std::u16string path;
  uint32_t access = 0;
};

std::string RegistryStorePath() {
  return Device().registryFolder + "/registry.dat";
}

bool ParseRegistryStore(const uint8_t* bytes, size_t size, std::vector<RegKeyRecord>* keys) {
  // The smallest store is 16 bytes: 8 of magic, a key count of zero and the 4-byte checksum.
  if (bytes == nullptr || size < sizeof(kMagic) + 8 || size > kMaxStoreBytes) return false;
  if (std::memcmp(bytes, kMagic, sizeof(kMagic)) != 0) return false;
  const uint8_t* tail = bytes + size - 4;
  uint32_t stored =
      uint32_t(tail[0]) | uint32_t(tail[1]) << 8 | uint32_t(tail[2]) << 16 | uint32_t(tail[3]) << 24;
  // The checksum covers everything before it, the magic and the counts included, and is tested
  // before any count is used.
  if (stored != Fnv1a(bytes, size - 4)) return false;
  Reader r(bytes + sizeof(kMagic), size - sizeof(kMagic) - 4);
  uint32_t keyCount;
  if (!r.U32(&keyCount)) return false;
  // Filled apart from the caller's list, which stays as it was when a later record turns out bad.
  std::vector<RegKeyRecord> parsed;
  for (uint32_t k = 0; k < keyCount; ++k) {
    // Each key takes at least 8 bytes: a bound before any allocation.
    if (r.Remaining() < 8) return false;
    RegKeyRecord key;
    uint32_t valueCount;
    if (!r.Units(kMaxNameUnits, &key.path) || key.path.empty() || !r.U32(&valueCount)) return false;
    for (uint32_t v = 0; v < valueCount; ++v) {
      // A value takes at least 12 bytes: name length, type and data length, 4 each.
      if (r.Remaining() < 12) return false;
      RegValueRecord value;
      if (!r.Units(kMaxNameUnits, &value.name) || !r.U32(&value.type) ||
          !r.Bytes(kMaxValueBytes, &value.data))
        return false;
      key.values.push_back(std::move(value));
    }
    parsed.push_back(std::move(key));
  }
  // Bytes left over mean that the counts do not describe the file, so it is refused as well.
  if (r.Remaining() != 0) return false;
  *keys = std::move(parsed);
  return true;
}

// Writes the magic, the key count, then each key as path, value count and values, and last the
// checksum. Strings and data carry their length in front, so they need no terminator or escaping.
// Records keep their order in the list.
std::vector<uint8_t> SerializeRegistryStore(const std::vector<RegKeyRecord>& keys) {
  std::vector<uint8_t> out(kMagic, kMagic + sizeof(kMagic));
  PutU32(&out, static_cast<uint32_t>(keys.size()));
  for (const RegKeyRecord& k : keys) {
    PutUnits(&out, k.path);
    PutU32(&out, static_cast<uint32_t>(k.values.size()));
    for (const RegValueRecord& v : k.values) {
      PutUnits(&out, v.name);
      PutU32(&out, v.type);
      PutU32(&out, static_cast<uint32_t>(v.data.size()));
      out.insert(out.end(), v.data.begin(), v.data.end());
    }
  }
  // Must come last, as it sums up all bytes written so far.
  PutU32(&out, Fnv1a(out.data(), out.size()));
  return out;
}

// Each unit goes out low byte first, followed by two zero bytes: "Hi" becomes 48 00 69 00 00 00,
// and an empty text becomes 00 00.
std::vector<uint8_t> RegStringBytes(std::u16string_view text) {
  std::vector<uint8_t> out;
  for (char16_t c : text) {
    out.push_back(static_cast<uint8_t>(c));
    out.push_back(static_cast<uint8_t>(c >> 8));
  }
  out.push_back(0);
  out.push_back(0);
  return out;
}

// Adds whichever levels of the path are missing, parents first, and saves once for all of them.
// When nothing was missing the file is not written. *key and *created are set only on success.
long RegCreateKeyEx(RegRoot root, std::u16string_view subKey, uint32_t access, RegKey* key, bool* created) {
  if (key == nullptr) return kErrorInvalidParameter;
  std::u16string path;
  std::vector<std::u16string> chain;
  if (!FullPath(root, subKey, &path, &chain) || chain.empty()) return kErrorInvalidParameter;
  std::lock_guard<std::mutex> lock(StoreMutex());
  std::vector<RegKeyRecord> keys = LoadStore();
  bool made = false;
  for (const std::u16string& p : chain) {
    if (!FindKey(keys, p)) {
      keys.push_back(RegKeyRecord{p, {}});
      made = true;
    }
  }
  if (made && !SaveStore(keys)) return kErrorWriteFault;
  *key = new RegKeyState{FindKey(keys, path)->path, access};
  if (created) *created = made;
  return kErrorSuccess;
}

// The access bits are only recorded here; the value calls test them later.
long RegOpenKeyEx(RegRoot root, std::u16string_view subKey, uint32_t access, RegKey* key) {
  if (key == nullptr) return kErrorInvalidParameter;
  std::u16string path;
  std::vector<std::u16string> chain;
  if (!FullPath(root, subKey, &path, &chain) || chain.empty()) return kErrorInvalidParameter;
  std::lock_guard<std::mutex> lock(StoreMutex());
  std::vector<RegKeyRecord> keys = LoadStore();
  RegKeyRecord* found = FindKey(keys, path);
  if (!found) return kErrorFileNotFound;
  *key = new RegKeyState{found->path, access};
  return kErrorSuccess;
}

long RegCloseKey(RegKey key) {
  if (key == nullptr) return kErrorInvalidHandle;
  delete key;
  return kErrorSuccess;
}

// Works by path, without a handle or access bits. Handles still open on a deleted key stay
// allocated and must still be closed; their value calls give kErrorKeyDeleted unless the key is
// created again.
long RegDeleteKey(RegRoot root, std::u16string_view subKey) {
  std::u16string path;
  std::vector<std::u16string> chain;
  if (!FullPath(root, subKey, &path, &chain) || chain.empty()) return kErrorInvalidParameter;
  std::lock_guard<std::mutex> lock(StoreMutex());
  std::vector<RegKeyRecord> keys = LoadStore();
  size_t before = keys.size();
  std::erase_if(keys, [&](const RegKeyRecord& k) { return IsWithin(k.path, path); });
  if (keys.size() == before) return kErrorFileNotFound;
  return SaveStore(keys) ? kErrorSuccess : kErrorWriteFault;
}

long RegQueryValueEx(RegKey key, std::u16string_view name, uint32_t* type, uint8_t* data, uint32_t* size) {
  if (key == nullptr) return kErrorInvalidHandle;
  if ((data != nullptr && size == nullptr) || !ValidValueName(name)) return kErrorInvalidParameter;
  // Tests a single bit: kKeyRead and kKeyAllAccess contain it, but kKeyWrite does not, so a key
  // opened with kKeyWrite alone cannot be queried.
  if ((key->access & kKeyQueryValue) == 0) return kErrorAccessDenied;
  std::lock_guard<std::mutex> lock(StoreMutex());
  std::vector<RegKeyRecord> keys = LoadStore();
  RegKeyRecord* k = FindKey(keys, key->path);
  if (!k) return kErrorKeyDeleted;
  for (const RegValueRecord& v : k->values) {
    if (!SameName(v.name, name)) continue;
    const uint32_t needed = static_cast<uint32_t>(v.data.size());
    // Set before the size test, so the caller learns the type even with kErrorMoreData. For a
    // 6-byte value and a *size of 4, *size becomes 6 and no data is copied.
    if (type) *type = v.type;
    if (data != nullptr) {
      if (*size < needed) {
        *size = needed;
        return kErrorMoreData;
      }
      std::memcpy(data, v.data.data(), needed);
    }
    if (size) *size = needed;
    return kErrorSuccess;
  }
  return kErrorFileNotFound;
}

// Replaces the value's type and data, or adds the value. Null data is accepted with size 0 and
// stores an empty value.
long RegSetValueEx(RegKey key, std::u16string_view name, uint32_t type, const uint8_t* data, uint32_t size) {
  if (key == nullptr) return kErrorInvalidHandle;
  if ((data == nullptr && size != 0) || size > kMaxValueBytes || !ValidValueName(name))
    return kErrorInvalidParameter;
  if ((key->access & kKeySetValue) == 0) return kErrorAccessDenied;
  std::lock_guard<std::mutex> lock(StoreMutex());
  std::vector<RegKeyRecord> keys = LoadStore();
  RegKeyRecord* k = FindKey(keys, key->path);
  if (!k) return kErrorKeyDeleted;
  RegValueRecord* target = nullptr;
  for (RegValueRecord& v : k->values)
    if (SameName(v.name, name)) target = &v;
  // A value that exists keeps the spelling of its name from when it was first set.
  if (!target) {
    k->values.push_back(RegValueRecord{std::u16string(name), type, {}});
    // Taken after push_back, which may move the whole vector.
    target = &k->values.back();
  }
  target->type = type;
  target->data.assign(data, data + size);
  return SaveStore(keys) ? kErrorSuccess : kErrorWriteFault;
}

long RegDeleteValue(RegKey key, std::u16string_view name) {
  if (key == nullptr) return kErrorInvalidHandle;
  if (!ValidValueName(name)) return kErrorInvalidParameter;
  if ((key->access & kKeySetValue) == 0) return kErrorAccessDenied;
  std::lock_guard<std::mutex> lock(StoreMutex());
  std::vector<RegKeyRecord> keys = LoadStore();
  RegKeyRecord* k = FindKey(keys, key->path);
  if (!k) return kErrorKeyDeleted;
  size_t before = k->values.size();
  std::erase_if(k->values, [&](const RegValueRecord& v) { return SameName(v.name, name); });
  // Nothing was removed, so the file is left unwritten.
  if (k->values.size() == before) return kErrorFileNotFound;
  return SaveStore(keys) ? kErrorSuccess : kErrorWriteFault;
}

}  // namespace platform
