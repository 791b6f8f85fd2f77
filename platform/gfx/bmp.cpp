// Our strict BMP reader and the 16-bit writer.
#include <bit>
#include <cstring>

#include "platform/gfx/image.h"

namespace platform {
namespace {

// Assembles the value byte by byte, low byte first, so p needs no alignment and the host's byte
// order does not matter.
uint16_t U16(const uint8_t* p) {
  return uint16_t(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
// The casts drop everything above bit 15, so callers may pass a wider value.
void Put16(std::vector<uint8_t>& v, uint32_t x) {
  v.push_back(uint8_t(x));
  v.push_back(uint8_t(x >> 8));
}
void Put32(std::vector<uint8_t>& v, uint32_t x) {
  Put16(v, x & 0xFFFF);
  Put16(v, x >> 16);
}

// One colour channel of a bit-field pixel.
struct Channel {
  // A mask of 0 leaves bits at 0, which marks the channel as absent.
  uint32_t mask = 0;
  int shift = 0;
  int bits = 0;

  // Derives shift and width from the mask and returns false if it has gaps. For 0x07E0 the shift
  // is 5 and the width 6, and 0x07E0 >> 5 = 0x3F is six ones. Width 32 is handled apart because
  // shifting a 32-bit value by 32 is undefined.
  bool Set(uint32_t m) {
    mask = m;
    if (m == 0) return true;
    shift = std::countr_zero(m);
    bits = std::popcount(m);
    // Contiguous bits only.
    return (m >> shift) == (bits == 32 ? 0xFFFFFFFFu : ((1u << bits) - 1));
  }
  // Brings a channel to 0..255. Wide channels keep their top eight bits; narrow ones are scaled
  // with rounding, so that full scale reaches 255: in 5 bits, 31 gives 255 and 16 gives (4080 +
  // 15) / 31 = 132.
  uint32_t Get8(uint32_t pixel) const {
    if (bits == 0) return 0;
    const uint32_t v = (pixel & mask) >> shift;
    if (bits >= 8) return v >> (bits - 8);
    const uint32_t max = (1u << bits) - 1;
    return (v * 255 + max / 2) / max;
  }
};

// What ParseHeader hands to the pixel loop. palette and bits point into the caller's data, so a
// Header must not outlive that buffer.
struct Header {
  int width = 0;
  int height = 0;
  bool topDown = false;
  int bpp = 0;
  bool fields = false;  // pixels through channel masks (16 and 32 bits)
  Channel r, g, b, a;
  bool alphaFromFourthByte = false;
  const uint8_t* palette = nullptr;
  int paletteEntrySize = 4;
  uint32_t colours = 0;
  const uint8_t* bits = nullptr;
  size_t rowBytes = 0;
};

// Checks everything the decoder later relies on: sizes, masks, palette and pixel range all lie
// within data. On false, h may be partly filled and must not be used.
bool ParseHeader(const uint8_t* data, size_t size, Header* h) {
  // 26 is the 14-byte file header plus the smallest, 12-byte, info header, so the two reads below
  // stay in bounds.
  if (!data || size < 26 || data[0] != 'B' || data[1] != 'M') return false;
  const uint32_t offBits = U32(data + 10);
  const uint32_t dibSize = U32(data + 14);
  if (dibSize != 12 && dibSize != 40 && dibSize != 52 && dibSize != 56 && dibSize != 108 && dibSize != 124)
    return false;
  if (size_t{14} + dibSize > size) return false;
  const uint8_t* d = data + 14;
  int64_t width, height;
  uint32_t planes, compression = 0, clrUsed = 0;
  size_t tableStart = 14 + size_t{dibSize};
  // The 12-byte header has unsigned 16-bit sizes, hence no top-down form, no compression field and
  // palette entries of three bytes instead of four.
  if (dibSize == 12) {
    width = U16(d + 4);
    height = U16(d + 6);
    planes = U16(d + 8);
    h->bpp = U16(d + 10);
    h->paletteEntrySize = 3;
  } else {
    width = int32_t(U32(d + 4));
    height = int32_t(U32(d + 8));
    planes = U16(d + 12);
    h->bpp = U16(d + 14);
    compression = U32(d + 16);
    clrUsed = U32(d + 32);
  }
  if (planes != 1) return false;
  if (width <= 0 || height == 0) return false;
  h->topDown = height < 0;
  // A negative height means the top row is stored first. The 64-bit type lets even the smallest
  // 32-bit value be negated, and keeps the area product below from overflowing.
  if (height < 0) height = -height;
  if (width > Surface::kMaxSide || height > Surface::kMaxSide || width * height > Surface::kMaxPixels)
    return false;
  h->width = int(width);
  h->height = int(height);
  const int bpp = h->bpp;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;

  if (compression == 3) {
    if (bpp != 16 && bpp != 32) return false;
    uint32_t masks[4] = {0, 0, 0, 0};
    // A 40-byte header is followed by three masks, which push the table start on by 12; longer
    // headers hold the masks inside, with an alpha mask from 56 bytes up.
    if (dibSize == 40) {
      if (tableStart + 12 > size) return false;
      for (int i = 0; i < 3; ++i) masks[i] = U32(data + tableStart + 4 * i);
      tableStart += 12;
    } else {
      for (int i = 0; i < 3; ++i) masks[i] = U32(d + 40 + 4 * i);
      if (dibSize >= 56) masks[3] = U32(d + 52);
    }
    if (masks[0] == 0 || masks[1] == 0 || masks[2] == 0) return false;
    uint32_t seen = 0;
    // Rejects channels that share bits, and masks reaching beyond a 16-bit pixel. An alpha mask of
    // 0 passes.
    for (uint32_t m : masks) {
      if (seen & m) return false;
      if (bpp == 16 && (m >> 16) != 0) return false;
      seen |= m;
    }
    if (!h->r.Set(masks[0]) || !h->g.Set(masks[1]) || !h->b.Set(masks[2]) || !h->a.Set(masks[3]))
      return false;
    h->fields = true;
  } else if (compression == 0) {
    if (bpp == 16) {
      h->r.Set(0x7C00);
      h->g.Set(0x03E0);
      h->b.Set(0x001F);
      h->fields = true;
    } else if (bpp == 32) {
      h->r.Set(0x00FF0000);
      h->g.Set(0x0000FF00);
      h->b.Set(0x000000FF);
      h->alphaFromFourthByte = true;
      h->fields = true;
    }
  } else {
    return false;
  }

  if (bpp <= 8) {
    const uint32_t full = 1u << bpp;
    h->colours = clrUsed == 0 ? full : clrUsed;
    if (h->colours > full) return false;
    const size_t paletteBytes = size_t{h->colours} * h->paletteEntrySize;
    // The palette must end both inside the file and before the pixels begin.
    if (tableStart + paletteBytes > size || tableStart + paletteBytes > offBits) return false;
    h->palette = data + tableStart;
    tableStart += paletteBytes;
  }
  if (offBits < tableStart) return false;
  // Rows are padded to whole 32-bit words: 5 pixels at 24 bits are 15 bytes, stored as 16.
  h->rowBytes = ((size_t(h->width) * size_t(bpp) + 31) / 32) * 4;
  // Testing offBits first keeps the subtraction from wrapping, and dividing avoids a product that
  // could overflow.
  if (offBits > size || (size - offBits) / h->rowBytes < size_t(h->height)) return false;
  h->bits = data + offBits;
  return true;
}

}  // namespace

bool DecodeBmpRgba(const uint8_t* data, size_t size, RgbaImage* out) {
  Header h;
  if (!out || !ParseHeader(data, size, &h)) return false;
  std::vector<uint32_t> pixels(size_t(h.width) * size_t(h.height));
  bool anyAlpha = false;
  for (int y = 0; y < h.height; ++y) {
    // Output is top row first, so a bottom-up file is read from its last stored row backwards.
    const uint8_t* row = h.bits + size_t(h.topDown ? y : h.height - 1 - y) * h.rowBytes;
    uint32_t* dst = &pixels[size_t(y) * size_t(h.width)];
    switch (h.bpp) {
      case 1:
      case 4:
      case 8: {
        const int perByte = 8 / h.bpp;
        const uint32_t mask = (1u << h.bpp) - 1;
        for (int x = 0; x < h.width; ++x) {
          const uint8_t byte = row[x / perByte];
          // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4 and x = 1 by
          // 0.
          const int shift = 8 - h.bpp * (x % perByte + 1);
          const uint32_t index = (byte >> shift) & mask;
          // The palette may hold fewer entries than the depth can index, and a larger index would
          // read beyond it.
          if (index >= h.colours) return false;
          const uint8_t* e = h.palette + size_t{index} * h.paletteEntrySize;
          dst[x] = 0xFF000000u | (uint32_t(e[2]) << 16) | (uint32_t(e[1]) << 8) | e[0];
        }
        break;
      }
      case 24:
        for (int x = 0; x < h.width; ++x) {
          const uint8_t* p = row + 3 * size_t(x);
          dst[x] = 0xFF000000u | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
        }
        break;
      case 16:
      case 32:
        for (int x = 0; x < h.width; ++x) {
          const uint32_t p = h.bpp == 16 ? U16(row + 2 * size_t(x)) : U32(row + 4 * size_t(x));
          uint32_t alpha = 0xFF;
          if (h.alphaFromFourthByte) {
            alpha = p >> 24;
          } else if (h.a.mask) {
            alpha = h.a.Get8(p);
          }
          if (h.alphaFromFourthByte && alpha != 0) anyAlpha = true;
          dst[x] = (alpha << 24) | (h.r.Get8(p) << 16) | (h.g.Get8(p) << 8) | h.b.Get8(p);
        }
        break;
    }
  }
  // An uncompressed 32-bit picture whose fourth bytes are all 0 has no alpha.
  if (h.alphaFromFourthByte && !anyAlpha) {
    for (uint32_t& p : pixels) p |= 0xFF000000u;
  }
  out->width = h.width;
  out->height = h.height;
  out->pixels = std::move(pixels);
  return true;
}

// Goes through the RGBA decoder and drops alpha. Null if the data is rejected or no surface can be
// created.
Surface* DecodeBmp(const uint8_t* data, size_t size) {
  RgbaImage image;
  if (!DecodeBmpRgba(data, size, &image)) return nullptr;
  Surface* s = HalCreateSurface(image.width, image.height);
  if (!s) return nullptr;
  for (int y = 0; y < image.height; ++y) {
    const uint32_t* src = &image.pixels[size_t(y) * size_t(image.width)];
    uint16_t* dst = s->Row(y);
    for (int x = 0; x < image.width; ++x) {
      const uint32_t p = src[x];
      dst[x] = PackRGB565(p >> 16, p >> 8, p);
    }
  }
  return s;
}

// Writes the part of rect that lies on the surface, or the whole surface when rect is null. A null
// surface or an empty overlap gives an empty vector.
std::vector<uint8_t> EncodeBmp16(const Surface* surface, const Rect* rect) {
  std::vector<uint8_t> out;
  if (!surface) return out;
  const Rect r = Intersect(rect ? *rect : surface->Bounds(), surface->Bounds());
  if (r.Empty()) return out;
  const uint32_t rowBytes = uint32_t(SurfacePitch(r.Width()));
  const uint32_t imageBytes = rowBytes * uint32_t(r.Height());
  // File header, 40-byte info header and three 4-byte masks: the pixels start at byte 66.
  const uint32_t offset = 14 + 40 + 12;
  out.reserve(offset + imageBytes);
  out.push_back('B');
  out.push_back('M');
  Put32(out, offset + imageBytes);
  Put32(out, 0);
  Put32(out, offset);
  Put32(out, 40);
  Put32(out, uint32_t(r.Width()));
  Put32(out, uint32_t(r.Height()));
  Put16(out, 1);
  Put16(out, 16);
  Put32(out, 3);  // bit fields
  Put32(out, imageBytes);
  Put32(out, 2835);  // 72 dots per inch
  Put32(out, 2835);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 0xF800);
  Put32(out, 0x07E0);
  Put32(out, 0x001F);
  // The positive height written above declares bottom-up rows, so the last row goes first.
  for (int y = r.bottom - 1; y >= r.top; --y) {
    const uint16_t* row = surface->Row(y) + r.left;
    for (int x = 0; x < r.Width(); ++x) Put16(out, row[x]);
    // Zeros fill each row to rowBytes, which keeps the data in step with the sizes already
    // written.
    for (uint32_t pad = uint32_t(r.Width()) * 2; pad < rowBytes; ++pad) out.push_back(0);
  }
  return out;
}

}  // namespace platform
