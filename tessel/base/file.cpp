/*
 * Turns program names into host files and reads them. A name is joined from a folder and a file
 * part and passed through TsResolvePath, and the resulting host path goes to stat, fopen or a
 * directory listing; a name that does not resolve makes the operation fail. CTsFile opens streams
 * for others to use, CTsFileFinder fills a CTsFileSearch with a sorted snapshot that FindNext then
 * steps through, and CTsFileReader decodes integers and strings from bytes. The resolver hook and
 * the program folder override are process-wide state, so changing either affects later opens of
 * existing objects too.
 */
#include "tessel/base/file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <system_error>

namespace {

TsResolvePathHook s_resolvePathHook = nullptr;

std::string& ProgramFolderOverride() {
  static std::string folder;
  return folder;
}

const std::string& ExecutablePath() {
  static const std::string path = [] {
    char buffer[PATH_MAX];
    // readlink writes no terminating 0, so the string is built from the returned length. A failure
    // leaves the path empty, and TsProgramFolder then falls back to "/".
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
  }();
  return path;
}

bool IsSeparator(char16_t c) {
  return c == u'\\' || c == u'/';
}

// Strict conversion: a name that does not survive it names no file.
bool ToUtf8(std::u16string_view in, std::string* out) {
  for (size_t i = 0; i < in.size(); ++i) {
    const char16_t c = in[i];
    // A high surrogate must be followed at once by a low one: D83D DE00 passes, while D83D alone
    // or a leading DE00 is refused.
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 >= in.size() || in[i + 1] < 0xDC00 || in[i + 1] > 0xDFFF) return false;
      ++i;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return false;
    }
  }
  *out = TsUtf16ToUtf8(in);
  return true;
}

bool HostEntry(const std::u16string& name, struct stat* info) {
  std::string path;
  return TsResolvePath(name, &path) && ::stat(path.c_str(), info) == 0;
}

std::u16string Joined(const CTsString& folder, const CTsString& name) {
  std::u16string s(folder.Buffer() ? folder.Buffer() : u"");
  s += name.Buffer() ? name.Buffer() : u"";
  return s;
}

char16_t FoldAscii(char16_t c) {
  return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

}  // namespace

bool TsDefaultResolvePath(std::u16string_view name, std::string* hostPath) {
  std::string utf8;
  if (!ToUtf8(name, &utf8)) return false;
  std::vector<std::string> parts;
  size_t i = 0;
  // With the program folder /opt/app, the name "..\data\.\a.txt" gives /opt/app/data/a.txt: ".."
  // finds no part to remove and "." is dropped. Splitting the UTF-8 bytes cannot cut a character,
  // since the bytes of a multi-byte character are all 0x80 or above.
  while (i <= utf8.size()) {
    size_t j = i;
    while (j < utf8.size() && utf8[j] != '\\' && utf8[j] != '/') ++j;
    std::string part = utf8.substr(i, j - i);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(std::move(part));
    }
    i = j + 1;
  }
  std::string path = TsProgramFolder();
  for (const std::string& part : parts) path += "/" + part;
  *hostPath = std::move(path);
  return true;
}

bool TsResolvePath(std::u16string_view name, std::string* hostPath) {
  return s_resolvePathHook != nullptr ? s_resolvePathHook(name, hostPath)
                                      : TsDefaultResolvePath(name, hostPath);
}

bool TsResolvePath(const char16_t* name, std::string* hostPath) {
  return TsResolvePath(std::u16string_view(name ? name : u""), hostPath);
}

void TsSetResolvePathHook(TsResolvePathHook hook) {
  s_resolvePathHook = hook;
}

const std::string& TsProgramFolder() {
  // The override is tested on each call, outside the cached value, so a folder set later still
  // takes effect.
  if (!ProgramFolderOverride().empty()) return ProgramFolderOverride();
  static const std::string folder = [] {
    const std::string& exe = ExecutablePath();
    const size_t slash = exe.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string("/") : exe.substr(0, slash);
  }();
  return folder;
}

void TsSetProgramFolder(const std::string& hostFolder) {
  std::string folder = hostFolder;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  ProgramFolderOverride() = folder;
}

std::u16string TsModuleFileName() {
  const std::string& exe = ExecutablePath();
  const size_t slash = exe.rfind('/');
  // The executable /opt/app/tool becomes ".\tool", whose folder part ".\" resolves to the program
  // folder.
  return u".\\" + TsUtf8ToUtf16(slash == std::string::npos ? exe : exe.substr(slash + 1));
}

std::u16string TsFolderOfPath(std::u16string_view path) {
  const size_t cut = path.rfind(u'\\');
  return cut == std::u16string_view::npos ? std::u16string() : std::u16string(path.substr(0, cut + 1));
}

// CTsFile

CTsFile::~CTsFile() {
  if (m_open) Close();
}

void CTsFile::SetNameExt(const char16_t* name, const char16_t* folder) {
  m_name.AssignText(name);
  m_folder.AssignText(folder);
  m_folderEntry = false;
}

bool CTsFile::SetPath(const char16_t* filter) {
  if (TsTextLength(filter) == 0 || m_name.IsEmpty()) return false;
  const int dot = m_name.Find(u".");
  if (dot > 0) m_name.Mid(0, dot - 1);
  // The first character of the filter is skipped whatever it is, so "*.sdk" appends ".sdk".
  m_name.AppendText(filter + 1);
  return true;
}

bool CTsFile::Exists() const {
  if (m_name.IsEmpty()) return false;
  struct stat info;
  return HostEntry(Joined(m_folder, m_name), &info);
}

bool CTsFile::Open(const char* mode) {
  m_fullName.AssignText(Joined(m_folder, m_name).c_str());
  std::string path;
  if (!TsResolvePath(m_fullName.Buffer(), &path)) return false;
  // A failed stat is no error here, because "w+" must be able to create a file that does not exist
  // yet.
  struct stat info;
  // The host opens folders as streams; the device does not.
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return false;
  m_stream = std::fopen(path.c_str(), mode);
  m_open = m_stream != nullptr;
  return m_open;
}

bool CTsFile::OpenRead() {
  Close();
  if (!Exists()) return false;
  return Open("r");
}

bool CTsFile::OpenWrite() {
  Close();
  return Open("w+");
}

void CTsFile::Close() {
  if (m_stream != nullptr) std::fclose(m_stream);
  m_stream = nullptr;
  m_open = false;
}

// Folder search

bool TsWildcardMatch(std::u16string_view pattern, std::u16string_view name) {
  // Matched as an ordinary pattern, "*.*" would demand a dot and miss a name such as README.
  if (pattern == u"*.*") return true;
  // Greedy match with one backtracking point at the last star.
  size_t p = 0, n = 0;
  size_t star = std::u16string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == u'?' || FoldAscii(pattern[p]) == FoldAscii(name[n]))) {
      ++p, ++n;
    } else if (p < pattern.size() && pattern[p] == u'*') {
      star = p++;
      resume = n;
    } else if (star != std::u16string_view::npos) {
      // On a mismatch the last star takes one more character and matching restarts behind it. For
      // "a*c" and "abcc" the star grows from nothing to "b" and then to "bc", after which the last
      // "c" matches.
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  return p == pattern.size();
}

CTsFileFinder g_fileFinder;

bool CTsFileSearch::FindNext(TsFindData* entry) {
  if (!m_open || m_next >= m_entries.size()) return false;
  *entry = m_entries[m_next++];
  return true;
}

void CTsFileSearch::Close() {
  m_entries.clear();
  m_next = 0;
  m_open = false;
}

bool CTsFileFinder::FindFirstFile(CTsFileSearch* search, TsFindData* entry) const {
  search->Close();
  const std::u16string full = Joined(m_directory, m_pattern);
  // The pattern may bring folders of its own: "data\" with "old\*.sdk" searches "data\old\" for
  // "*.sdk".
  size_t cut = full.size();
  while (cut > 0 && !IsSeparator(full[cut - 1])) --cut;
  const std::u16string folder = full.substr(0, cut);
  const std::u16string pattern = full.substr(cut);
  std::string hostFolder;
  if (pattern.empty() || !TsResolvePath(folder, &hostFolder)) return false;

  std::error_code error;
  std::filesystem::directory_iterator it(hostFolder, error);
  if (error) return false;
  for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
    if (error) break;
    const std::string hostName = it->path().filename().string();
    const std::u16string name = TsUtf8ToUtf16(hostName);
    // A host name that is not UTF-8 has no program name to open it by.
    if (TsUtf16ToUtf8(name) != hostName || !TsWildcardMatch(pattern, name)) continue;
    TsFindData data;
    data.name = name;
    std::error_code statError;
    if (it->is_directory(statError)) {
      data.attributes = kTsFileAttributeDirectory;
    } else {
      data.attributes = kTsFileAttributeNormal;
      const auto size = it->file_size(statError);
      data.size = statError ? 0 : size;
    }
    search->m_entries.push_back(std::move(data));
  }
  // The host lists entries in no set order. Names compare by UTF-16 unit, so "B" comes before "a".
  std::sort(search->m_entries.begin(), search->m_entries.end(),
            [](const TsFindData& a, const TsFindData& b) { return a.name < b.name; });
  search->m_open = true;
  // Folders sorted ahead of the first file are used up here, so the caller's FindNext continues
  // after that file and will not return them.
  while (search->FindNext(entry)) {
    if ((entry->attributes & kTsFileAttributeDirectory) == 0) return true;
  }
  search->Close();
  return false;
}

// CTsFileReader

CTsFileReader::CTsFileReader() {
  m_programFolder.AssignText(TsFolderOfPath(TsModuleFileName()).c_str());
}

CTsFileReader::~CTsFileReader() {
  Close();
}

void CTsFileReader::Close() {
  if (m_stream != nullptr) std::fclose(m_stream);
  m_stream = nullptr;
}

bool CTsFileReader::Open(const char16_t* name) {
  Close();
  m_reading = true;
  m_position = 0;
  m_fullName.AssignString(m_programFolder);
  m_fullName.AppendText(name);
  std::string path;
  if (!TsResolvePath(m_fullName.Buffer(), &path)) return false;
  struct stat info;
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  m_stream = std::fopen(path.c_str(), "rb");
  return m_stream != nullptr;
}

size_t CTsFileReader::ReadBytes(uint8_t* bytes, size_t n) {
  return m_stream != nullptr ? std::fread(bytes, 1, n, m_stream) : 0;
}

void CTsFileReader::Advance(int64_t n) {
  // The sum is formed in 64 bits and held at the int32 limits instead of wrapping.
  m_position = static_cast<int32_t>(std::clamp<int64_t>(int64_t{m_position} + n, INT32_MIN, INT32_MAX));
}

namespace {

// Replaces the low `got` bytes of value with the bytes read, keeping the
// rest, as a short read into the destination would.
template <class T>
void Patch(T* value, const uint8_t* bytes, size_t got) {
  using U = std::make_unsigned_t<T>;
  // Works in the unsigned type so that the masks carry no sign. With value 0x11223344 and two
  // bytes AA BB read, the result is 0x1122BBAA; with none read, the value stays as it was.
  U v = static_cast<U>(*value);
  for (size_t i = 0; i < got; ++i) {
    v = static_cast<U>((v & ~(U{0xFF} << (8 * i))) | (U{bytes[i]} << (8 * i)));
  }
  *value = static_cast<T>(v);
}

}  // namespace

void CTsFileReader::ReadU16(uint16_t* value) {
  uint8_t bytes[2];
  // Only the bytes that arrived are used, so the unset rest of the array does not reach the value.
  Patch(value, bytes, ReadBytes(bytes, 2));
  Advance(2);
}

void CTsFileReader::ReadU32(uint32_t* value) {
  uint8_t bytes[4];
  Patch(value, bytes, ReadBytes(bytes, 4));
  Advance(4);
}

void CTsFileReader::ReadU32(int32_t* value) {
  uint8_t bytes[4];
  Patch(value, bytes, ReadBytes(bytes, 4));
  Advance(4);
}

void CTsFileReader::ReadU8(uint8_t* value) {
  uint8_t byte;
  if (ReadBytes(&byte, 1) == 1) *value = byte;
  Advance(1);
}

void CTsFileReader::ReadU8(bool* value) {
  uint8_t byte;
  if (ReadBytes(&byte, 1) == 1) *value = byte != 0;
  Advance(1);
}

void CTsFileReader::ReadString(char16_t* buffer) {
  uint8_t lengthBytes[4];
  const size_t got = ReadBytes(lengthBytes, 4);
  Advance(4);
  // Without a stream the buffer keeps its contents, though the position has moved by 4.
  if (m_stream == nullptr) return;
  uint32_t raw = 0;
  // Length bytes that never arrived count as 0, because raw starts at 0.
  Patch(&raw, lengthBytes, got);
  const int32_t length = static_cast<int32_t>(raw);
  if (length <= 0) {
    buffer[0] = 0;
    return;
  }
  // One unit is kept for the closing 0. With a length of 300, 255 bytes are read, 45 are skipped
  // and the position moves by the full 300.
  const size_t keep = std::min<size_t>(static_cast<size_t>(length), kStringUnits - 1);
  uint8_t bytes[kStringUnits - 1];
  const size_t n = ReadBytes(bytes, keep);
  if (static_cast<size_t>(length) > keep) std::fseek(m_stream, static_cast<long>(length - keep), SEEK_CUR);
  Advance(length);
  size_t i = 0;
  // Bytes that never arrived end the text like a 0 byte.
  for (; i < n && bytes[i] != 0; ++i) {
    buffer[i] = static_cast<char16_t>(static_cast<int16_t>(static_cast<int8_t>(bytes[i])));
  }
  buffer[i] = 0;
}

void CTsFileReader::Skip(int32_t n) {
  // A negative n moves backwards. Seeking past the end of a regular file is accepted by the host,
  // and later reads then come up short.
  if (m_stream != nullptr) std::fseek(m_stream, n, SEEK_CUR);
  Advance(n);
}
