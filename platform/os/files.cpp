/*
 * Maps platform names to host paths and does the file, folder and search work on the results.
 * Normalise splits a name into clean UTF-8 components, Join puts them below the device root or the
 * program's folder, and only then do POSIX calls see the path. The UTF-8 overloads convert to
 * UTF-16 and call their twins, so the naming rules live in one place. A search reads its whole
 * folder up front into a FindState, which FindNextFile steps through and FindClose frees.
 */
#include "platform/os/files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/os/device.h"

namespace platform {
namespace {

std::mutex& FolderMutex() {
  static std::mutex m;
  return m;
}

std::string& FolderOverride() {
  static std::string folder;
  return folder;
}

std::string ExecutableFolder() {
  std::vector<char> buffer(4096);
  ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (n <= 0) return ".";
  // readlink adds no terminator, so the string is built from the count. "/opt/app/run" then gives
  // "/opt/app", and "/run" gives "/" rather than an empty string.
  std::string path(buffer.data(), static_cast<size_t>(n));
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

char16_t FoldAscii(char16_t c) {
  return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool IsSeparator(char16_t c) {
  return c == u'\\' || c == u'/';
}

// Splits a platform name into its base folder and clean components.
bool Normalise(std::u16string_view name, bool* absolute, std::vector<std::string>* parts) {
  parts->clear();
  *absolute = !name.empty() && IsSeparator(name[0]);
  size_t i = 0;
  // The test is <= so that an empty name or the empty tail after a last separator gets one pass,
  // which adds nothing.
  while (i <= name.size()) {
    size_t j = i;
    while (j < name.size() && !IsSeparator(name[j])) ++j;
    std::u16string_view part = name.substr(i, j - i);
    // An embedded NUL would end the C string early and so name a different path.
    if (part.find(u'\0') != std::u16string_view::npos) return false;
    if (part == u"..") {
      // With no component left ".." does nothing: "a\..\..\b" pushes a, pops it, ignores the
      // second ".." and ends as b.
      if (!parts->empty()) parts->pop_back();
    } else if (!part.empty() && part != u".") {
      std::string utf8;
      if (!Utf16ToUtf8(part, &utf8)) return false;
      parts->push_back(std::move(utf8));
    }
    i = j + 1;
  }
  return true;
}

std::string Join(const std::string& base, const std::vector<std::string>& parts) {
  std::string out = base;
  for (const std::string& p : parts) {
    // Avoids a double slash when the base is "/"; with no parts the base comes back unchanged.
    if (out.empty() || out.back() != '/') out += '/';
    out += p;
  }
  return out;
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeFolders(const std::string& path) {
  if (path.empty() || IsDirectory(path)) return true;
  size_t slash = path.rfind('/');
  // Parents come first, so "/a/b" makes /a and then /a/b. The slash > 0 test ends the recursion at
  // the root, and EEXIST below accepts a path that appeared after the check.
  if (slash != std::string::npos && slash > 0 && !MakeFolders(path.substr(0, slash))) return false;
  return ::mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

// Runs f on the converted name, or returns failure without calling f when the name is not valid
// UTF-8. The view f gets dies with this call, so f must not keep it.
template <typename F>
auto WithUtf16(std::string_view name, F f, decltype(f(std::u16string_view())) failure) {
  std::u16string wide;
  if (!Utf8ToUtf16(name, &wide)) return failure;
  return f(wide);
}

}  // namespace

// When the result is false, out holds the text converted before the bad unit.
bool Utf16ToUtf8(std::u16string_view in, std::string* out) {
  out->clear();
  for (size_t i = 0; i < in.size(); ++i) {
    uint32_t c = in[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 >= in.size() || in[i + 1] < 0xDC00 || in[i + 1] > 0xDFFF) return false;
      // Each half carries ten bits: 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      // The extra ++i then skips the low half.
      c = 0x10000 + ((c - 0xD800) << 10) + (in[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return false;
    }
    if (c < 0x80) {
      *out += static_cast<char>(c);
    } else if (c < 0x800) {
      *out += static_cast<char>(0xC0 | (c >> 6));
      *out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      *out += static_cast<char>(0xE0 | (c >> 12));
      *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      *out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      *out += static_cast<char>(0xF0 | (c >> 18));
      *out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      *out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return true;
}

bool Utf8ToUtf16(std::string_view in, std::u16string* out) {
  out->clear();
  size_t i = 0;
  while (i < in.size()) {
    uint8_t b = static_cast<uint8_t>(in[i]);
    uint32_t c;
    size_t extra;
    if (b < 0x80) {
      c = b;
      extra = 0;
    } else if (b >= 0xC2 && b <= 0xDF) {
      c = b & 0x1F;
      extra = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      c = b & 0x0F;
      extra = 2;
    } else if (b >= 0xF0 && b <= 0xF4) {
      c = b & 0x07;
      extra = 3;
    } else {
      return false;
    }
    // Keeps in[i + k] in range below: a two-byte lead in the last position has i + 1 equal to the
    // size and is refused.
    if (i + extra >= in.size() && extra > 0) return false;
    for (size_t k = 1; k <= extra; ++k) {
      uint8_t n = static_cast<uint8_t>(in[i + k]);
      if ((n & 0xC0) != 0x80) return false;
      c = (c << 6) | (n & 0x3F);
    }
    // Overlong forms, surrogates and values beyond Unicode are not text.
    if ((extra == 2 && c < 0x800) || (extra == 3 && (c < 0x10000 || c > 0x10FFFF)) ||
        (c >= 0xD800 && c <= 0xDFFF))
      return false;
    if (c >= 0x10000) {
      // The reverse of the pairing above: 0x1F600 leaves 0xF600, whose upper bits 0x3D and lower
      // ten bits 0x200 give 0xD83D 0xDE00.
      c -= 0x10000;
      *out += static_cast<char16_t>(0xD800 + (c >> 10));
      *out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      *out += static_cast<char16_t>(c);
    }
    i += extra + 1;
  }
  return true;
}

const std::string& ProgramFolder() {
  std::lock_guard<std::mutex> lock(FolderMutex());
  static const std::string executable = ExecutableFolder();
  // Both strings are statics, so the returned reference stays valid after the lock is gone, but
  // the text of an override changes with the next SetProgramFolderForTesting.
  const std::string& o = FolderOverride();
  return o.empty() ? executable : o;
}

void SetProgramFolderForTesting(const std::string& folder) {
  std::lock_guard<std::mutex> lock(FolderMutex());
  FolderOverride() = folder;
}

std::u16string GetModuleFileName() {
  return u".\\lattisphere";
}

// Works on text alone and does not look whether the path exists. With a device root of /r,
// "\docs\a.txt" becomes /r/docs/a.txt, and an empty name becomes the program's folder itself. On
// failure hostPath is left as it was.
bool ResolvePath(std::u16string_view name, std::string* hostPath) {
  bool absolute = false;
  std::vector<std::string> parts;
  if (!Normalise(name, &absolute, &parts)) return false;
  *hostPath = Join(absolute ? Device().deviceRoot : ProgramFolder(), parts);
  return true;
}

bool ResolvePath(std::string_view name, std::string* hostPath) {
  return WithUtf16(
      name, [&](std::u16string_view w) { return ResolvePath(w, hostPath); }, false);
}

std::FILE* OpenFile(std::u16string_view name, const char* mode) {
  std::string path;
  // fopen can succeed on a folder in read mode, so folders are turned away first.
  if (mode == nullptr || !ResolvePath(name, &path) || IsDirectory(path)) return nullptr;
  return std::fopen(path.c_str(), mode);
}

std::FILE* OpenFile(std::string_view name, const char* mode) {
  return WithUtf16(
      name, [&](std::u16string_view w) { return OpenFile(w, mode); }, nullptr);
}

bool DeleteFile(std::u16string_view name) {
  std::string path;
  if (!ResolvePath(name, &path) || IsDirectory(path)) return false;
  return ::unlink(path.c_str()) == 0;
}

bool DeleteFile(std::string_view name) {
  return WithUtf16(
      name, [&](std::u16string_view w) { return DeleteFile(w); }, false);
}

bool CreateDirectory(std::u16string_view name) {
  std::string path;
  if (!ResolvePath(name, &path)) return false;
  const std::string& root = Device().deviceRoot;
  // mkdir makes one level only, so a device root that does not exist yet has to be built before a
  // folder can be made in it.
  if (!root.empty() && path.compare(0, root.size(), root) == 0 && !MakeFolders(root)) return false;
  return ::mkdir(path.c_str(), 0755) == 0;
}

bool CreateDirectory(std::string_view name) {
  return WithUtf16(
      name, [&](std::u16string_view w) { return CreateDirectory(w); }, false);
}

bool WildcardMatch(std::u16string_view pattern, std::u16string_view name) {
  if (pattern == u"*.*") pattern = u"*";
  // Greedy match with one backtrack point: linear enough for file names.
  size_t p = 0, n = 0, starP = std::u16string_view::npos, starN = 0;
  while (n < name.size()) {
    // Tested before the literal comparison, because a host name may itself contain '*' and would
    // otherwise use up the wildcard as a plain character.
    if (p < pattern.size() && pattern[p] == u'*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && (pattern[p] == u'?' || FoldAscii(pattern[p]) == FoldAscii(name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::u16string_view::npos) {
      // On a mismatch the last star takes one more character and matching resumes after it. For
      // "*ab" on "aab", b fails against the second a, starN moves to 1, and "ab" then matches the
      // rest.
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  // The name is used up, so only stars may remain: "a*" matches "a", but "a?" does not.
  return p == pattern.size();
}

// A snapshot of one search's results; files made or deleted later do not change it. The caller
// owns it through the handle until FindClose.
struct FindState {
  std::vector<FindData> entries;
  size_t next = 0;
};

FindHandle FindFirstFile(std::u16string_view pattern, FindData* out) {
  size_t cut = pattern.find_last_of(u"\\/");
  // The folder part keeps its separator, since "\*.txt" must still resolve as absolute from "\"
  // alone.
  std::u16string_view folder =
      cut == std::u16string_view::npos ? std::u16string_view() : pattern.substr(0, cut + 1);
  std::u16string_view mask = cut == std::u16string_view::npos ? pattern : pattern.substr(cut + 1);
  std::string hostFolder;
  // A pattern that ends in a separator leaves no mask and finds nothing.
  if (mask.empty() || !ResolvePath(folder, &hostFolder)) return nullptr;
  DIR* dir = ::opendir(hostFolder.c_str());
  if (dir == nullptr) return nullptr;
  auto state = std::make_unique<FindState>();
  while (struct dirent* e = ::readdir(dir)) {
    std::string entryName = e->d_name;
    if (entryName == "." || entryName == "..") continue;
    FindData data;
    if (!Utf8ToUtf16(entryName, &data.name) || !WildcardMatch(mask, data.name)) continue;
    struct stat st;
    // stat follows links, so a link shows its target's kind and size, and one with no target is
    // left out.
    if (::stat((hostFolder + "/" + entryName).c_str(), &st) != 0) continue;
    data.attributes = S_ISDIR(st.st_mode) ? kFileAttributeDirectory : kFileAttributeNormal;
    data.size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
    state->entries.push_back(std::move(data));
  }
  ::closedir(dir);
  if (state->entries.empty()) return nullptr;
  // readdir promises no order. The comparison is by UTF-16 unit, so "B" comes before "a" although
  // matching ignores case.
  std::sort(state->entries.begin(), state->entries.end(),
            [](const FindData& a, const FindData& b) { return a.name < b.name; });
  // Delivers the first entry and leaves next at 1, so the caller's first FindNextFile gives the
  // second. Ownership passes to the caller only at release().
  if (!FindNextFile(state.get(), out)) return nullptr;
  return state.release();
}

FindHandle FindFirstFile(std::string_view pattern, FindData* out) {
  return WithUtf16(
      pattern, [&](std::u16string_view w) { return FindFirstFile(w, out); }, nullptr);
}

bool FindNextFile(FindHandle handle, FindData* out) {
  if (handle == nullptr || handle->next >= handle->entries.size()) return false;
  // A null out still steps past the entry.
  if (out) *out = handle->entries[handle->next];
  ++handle->next;
  return true;
}

void FindClose(FindHandle handle) {
  delete handle;
}

}  // namespace platform
