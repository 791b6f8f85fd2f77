// Pictures in and out of surfaces: decoding BMP (our own strict reader) and
// JPEG (libjpeg-turbo), writing a surface as a 16-bit BMP, and mapping a file
// read-only. Colours become RGB565 by truncation, as colour values do
// everywhere in the kit (see ColourToRGB565).
//
// The BMP reader accepts the Windows headers (12, 40, 52, 56, 108 and 124
// bytes), bottom-up and top-down rows, 1, 4, 8, 16, 24 and 32 bits per pixel,
// uncompressed or with bit fields (16 and 32 bits; 16 bits without fields is
// 5-5-5). It checks every size, offset, palette index and mask against the
// data and fails on anything it cannot read exactly; RLE is not accepted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/gfx/surface.h"
#include "platform/gfx/types.h"
#include "platform/os/resources.h"

namespace platform {

// Sniffs BMP ("BM") or JPEG (FF D8 FF) and decodes into a new surface
// without colour key; null when the bytes are not a picture the kit reads.
Surface* LoadImageFromMemory(const void* buffer, size_t size);
Surface* LoadImageFromMemory(const uint8_t* begin, const uint8_t* end);
// A platform name (see platform/os/files.h).
Surface* LoadImageFromFile(std::u16string_view name);
Surface* LoadImageFromFile(std::string_view name);
// A resource of the program (`module` may be null: there is only one).
Surface* LoadImageFromResource(ModuleHandle module, int id, std::string_view type);
Surface* LoadImageFromResource(ModuleHandle module, int id, std::u16string_view type);

// The decoders on their own.
Surface* DecodeBmp(const uint8_t* data, size_t size);
Surface* DecodeJpeg(const uint8_t* data, size_t size);

// A BMP decoded to 8-bit channels, as 0xAARRGGBB words, top row first. A
// 32-bit picture keeps its alpha (uncompressed: the fourth byte, unless it is
// 0 everywhere; bit fields: the alpha mask); every other one is opaque.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};
bool DecodeBmpRgba(const uint8_t* data, size_t size, RgbaImage* out);

// The BMP that SaveSurfaceAsBmp writes, for `rect` of the surface (null =
// all, clamped to the surface): a 14-byte file header, a 40-byte info header
// with bit fields (masks 0xF800, 0x07E0, 0x001F), bottom-up rows padded to
// 4 bytes. Empty when nothing of the surface is inside the rectangle.
std::vector<uint8_t> EncodeBmp16(const Surface* surface, const Rect* rect);
// Writes name + ".bmp"; false when the surface or rectangle is empty or the
// file cannot be written.
bool SaveSurfaceAsBmp(const Surface* surface, std::u16string_view name, const Rect* rect);
bool SaveSurfaceAsBmp(const Surface* surface, std::string_view name, const Rect* rect);

// A whole file mapped read-only: [start, end). The file and mapping handles
// are -1 when none; an empty file maps to start == end.
struct FileMapping {
  int file = -1;
  int mapping = -1;
  const uint8_t* start = nullptr;
  const uint8_t* end = nullptr;
};
// Null when the name does not resolve or the file cannot be mapped.
FileMapping* MapFileReadOnly(std::u16string_view name);
FileMapping* MapFileReadOnly(std::string_view name);
// Unmaps the view, closes the handles and frees the record.
void UnmapFile(FileMapping* mapping);

}  // namespace platform
