/*
 * Turns files, memory blocks and resources into surfaces, writes surfaces out as BMP files, and
 * maps files for reading. Names in either character width go through ResolvePath, and its result
 * and path are handed to shared helpers, so both overloads behave alike. Loaded bytes end up in
 * LoadImageFromMemory, which picks the decoder. Failures come back as null or false, and a mapping
 * has to be given back through UnmapFile.
 */
#include "platform/gfx/image.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/os/device.h"
#include "platform/os/files.h"

namespace platform {
namespace {

// An empty file counts as read successfully with no bytes; LoadImageFromMemory then turns it down
// for its size.
std::vector<uint8_t> ReadWholeFile(const std::string& path, bool* ok) {
  std::vector<uint8_t> bytes;
  *ok = false;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return bytes;
  uint8_t buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
    bytes.insert(bytes.end(), buffer, buffer + n);
    // Nothing the kit decodes is that large; stop instead of filling memory.
    if (bytes.size() > (size_t{1} << 28)) {
      // *ok is still false here, so the caller sees a failure and not an empty file.
      std::fclose(f);
      return {};
    }
  }
  *ok = !std::ferror(f);
  // fread returns 0 both at the end and on an error, so ferror has to be asked before the stream
  // is closed.
  std::fclose(f);
  return bytes;
}

Surface* LoadFromPath(bool resolved, const std::string& path) {
  if (!resolved) return nullptr;
  bool ok;
  const std::vector<uint8_t> bytes = ReadWholeFile(path, &ok);
  return ok ? LoadImageFromMemory(bytes.data(), bytes.size()) : nullptr;
}

bool WriteFile(bool resolved, const std::string& path, const std::vector<uint8_t>& bytes) {
  // Tested before opening, because mode "wb" would already have emptied an existing file.
  if (!resolved || bytes.empty()) return false;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    // The device root is made on first use (a screenshot may be the first
    // thing written there); any other missing folder stays an error.
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    std::error_code ec;
    // create_directories also returns false when the folder already exists. The first fopen then
    // failed for another reason, and no second attempt is made.
    if (parent != std::filesystem::path(Device().deviceRoot) ||
        !std::filesystem::create_directories(parent, ec))
      return false;
    f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
  }
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Closing flushes buffered data, so a full disk may show up only here. It is evaluated first so
  // that the file is closed even after a short write.
  return (std::fclose(f) == 0) && ok;
}

FileMapping* MapPath(bool resolved, const std::string& path) {
  if (!resolved) return nullptr;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  // A directory can be opened read-only as well, so the type is checked too.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  auto* m = new FileMapping;
  m->file = fd;
  // mmap refuses a length of zero, so an empty file gets two equal, non-null pointers to a static
  // byte.
  if (st.st_size == 0) {
    static const uint8_t kEmpty = 0;
    m->start = m->end = &kEmpty;
    return m;
  }
  void* view = ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  if (view == MAP_FAILED) {
    ::close(fd);
    delete m;
    return nullptr;
  }
  // On this system the view is the mapping; its handle is the descriptor.
  m->mapping = fd;
  m->start = static_cast<const uint8_t*>(view);
  m->end = m->start + st.st_size;
  return m;
}

}  // namespace

Surface* LoadImageFromMemory(const void* buffer, size_t size) {
  const auto* p = static_cast<const uint8_t*>(buffer);
  // Four bytes are enough for the signature tests below to index p[0] to p[2].
  if (!p || size < 4) return nullptr;
  if (p[0] == 'B' && p[1] == 'M') return DecodeBmp(p, size);
  if (p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF) return DecodeJpeg(p, size);
  return nullptr;
}

Surface* LoadImageFromMemory(const uint8_t* begin, const uint8_t* end) {
  // A reversed range would wrap to a huge size_t in the subtraction.
  if (!begin || !end || end < begin) return nullptr;
  return LoadImageFromMemory(begin, size_t(end - begin));
}

Surface* LoadImageFromFile(std::u16string_view name) {
  std::string path;
  const bool resolved = ResolvePath(name, &path);
  return LoadFromPath(resolved, path);
}

Surface* LoadImageFromFile(std::string_view name) {
  std::string path;
  const bool resolved = ResolvePath(name, &path);
  return LoadFromPath(resolved, path);
}

// The module is ignored; a resource is found by id and type alone.
Surface* LoadImageFromResource(ModuleHandle, int id, std::string_view type) {
  ResourceData data;
  if (!FindResource(id, type, &data)) return nullptr;
  return LoadImageFromMemory(data.data, data.size);
}

Surface* LoadImageFromResource(ModuleHandle module, int id, std::u16string_view type) {
  std::string narrow;
  if (!Utf16ToUtf8(type, &narrow)) return nullptr;
  return LoadImageFromResource(module, id, std::string_view(narrow));
}

bool SaveSurfaceAsBmp(const Surface* surface, std::u16string_view name, const Rect* rect) {
  std::u16string full(name);
  // Added unconditionally, so the name is passed without it: "shot" is saved as "shot.bmp".
  full += u".bmp";
  std::string path;
  const bool resolved = ResolvePath(full, &path);
  return WriteFile(resolved, path, EncodeBmp16(surface, rect));
}

bool SaveSurfaceAsBmp(const Surface* surface, std::string_view name, const Rect* rect) {
  std::string full(name);
  full += ".bmp";
  std::string path;
  const bool resolved = ResolvePath(full, &path);
  return WriteFile(resolved, path, EncodeBmp16(surface, rect));
}

FileMapping* MapFileReadOnly(std::u16string_view name) {
  std::string path;
  const bool resolved = ResolvePath(name, &path);
  return MapPath(resolved, path);
}

FileMapping* MapFileReadOnly(std::string_view name) {
  std::string path;
  const bool resolved = ResolvePath(name, &path);
  return MapPath(resolved, path);
}

void UnmapFile(FileMapping* mapping) {
  if (!mapping) return;
  // Equal pointers mean an empty file, whose static byte was never mapped.
  if (mapping->mapping >= 0 && mapping->end > mapping->start) {
    ::munmap(const_cast<uint8_t*>(mapping->start), size_t(mapping->end - mapping->start));
  }
  // For a mapped file, file and mapping hold the same descriptor, so it is closed once, through
  // file.
  if (mapping->file >= 0) ::close(mapping->file);
  delete mapping;
}

}  // namespace platform
