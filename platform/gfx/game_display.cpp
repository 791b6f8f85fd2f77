/*
 * Draws 16-bit 5/6/5 pixels into one render target, cutting each request down to the clip first so
 * that the pixel loops can write rows without further bounds checks. The plain blits go through
 * Place, which works out a Span, and View, which supplies readable source rows even when source
 * and target are one surface; stretches, rotation and lines do their own clipping. Target, clip
 * and alpha are state shared by the drawing calls, and SetRenderTarget has to come before SetClip
 * because it resets the clip. Partial opacity is resolved by Blend, called directly or through Put
 * and PlotSpan.
 */
#include "platform/gfx/game_display.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace platform {
namespace {

// Effective alphas from here up become plain copies, which keeps the a1 passed to Blend at 252 or
// below.
constexpr int kOpaqueFrom = 252;

// Blends s over d with a1 = alpha + 1 (1..252). The three channels are
// spread over one 64-bit word with room for the products between them, so
// one multiply per source does all three; the result is exactly the
// per-channel (s * a1 + d * (256 - a1)) >> 8.
inline uint64_t Spread(uint64_t c) {
  // Blue stays at bit 0, green moves to bit 20 and red to bit 40. The largest channel sum is 63 *
  // 256 = 16128, which needs 14 bits, so no field carries into the next.
  return (c & 0x1F) | ((c & 0x7E0) << 15) | ((c & 0xF800) << 29);
}

inline uint16_t Blend(uint32_t s, uint32_t d, uint32_t a1) {
  // White over black with a1 = 128 gives 31 * 128 >> 8 = 15 for red and blue and 63 * 128 >> 8 =
  // 31 for green, packed as 0x7BEF.
  const uint64_t x = (Spread(s) * a1 + Spread(d) * (256 - a1)) >> 8;
  // After the shift the fraction bits of green and red lie just below their fields, and the masks
  // drop them.
  return static_cast<uint16_t>((x & 0x1F) | ((x >> 15) & 0x7E0) | ((x >> 29) & 0xF800));
}

// Widened green of a mask pixel combined with the drawing alpha.
inline int MaskAlpha(uint16_t m, int alpha) {
  const int g = (m >> 5) & 63;
  // Repeating the top two bits at the bottom makes the range complete: 0 stays 0 and 63 becomes
  // 252 | 3 = 255.
  const int m8 = (g << 2) | (g >> 4);
  // With g = 32, m8 is 130, so alpha 255 gives 130 and alpha 127 gives (131 * 128 >> 8) - 1 = 64.
  // A zero mask gives 0 or -1, and Put ignores both.
  return (((m8 + 1) * (alpha + 1)) >> 8) - 1;
}

// Writes s over *d at effective alpha e (may be anything).
inline void Put(uint16_t* d, uint16_t s, int e) {
  // e has to stay signed: MaskAlpha can return -1, which as an unsigned number would count as
  // opaque.
  if (e >= kOpaqueFrom) {
    *d = s;
  } else if (e > 0) {
    *d = Blend(s, *d, static_cast<uint32_t>(e + 1));
  }
}

// A blit after clamping and clipping: `w` x `h` pixels from (sx, sy) of the
// source land at (dx, dy). `clamped` is the source rectangle after clamping
// but before clipping to the destination.
struct Span {
  // Once Place has returned true, w and h are at least 1 and the destination lies wholly inside
  // the clip.
  int dx, dy, sx, sy, w, h;
  Rect clamped;
};

// Clamps the source rectangle to the source's bounds and to `region` (in
// source coordinates, for the mask and second surfaces), then clips the
// destination to `clip`. Works in 64 bits so no input can overflow.
bool Place(const Rect& clip, int x, int y, const Surface& source, const Rect* sourceRect, const Rect* region,
           Span* out) {
  int64_t sl = 0, st = 0, sr = source.width, sb = source.height;
  if (sourceRect) {
    sl = sourceRect->left;
    st = sourceRect->top;
    sr = sourceRect->right;
    sb = sourceRect->bottom;
  }
  if (sr <= sl || sb <= st) return false;
  int64_t dx = x, dy = y;
  int64_t minL = 0, minT = 0, maxR = source.width, maxB = source.height;
  if (region) {
    minL = std::max<int64_t>(minL, region->left);
    minT = std::max<int64_t>(minT, region->top);
    maxR = std::min<int64_t>(maxR, region->right);
    maxB = std::min<int64_t>(maxB, region->bottom);
  }
  // Cutting the left or top edge moves the destination by the same amount, so the remaining pixels
  // stay where they would have been. A rectangle starting at -3 drawn at x = 10 becomes sl = 0 and
  // dx = 13.
  if (sl < minL) {
    dx += minL - sl;
    sl = minL;
  }
  if (st < minT) {
    dy += minT - st;
    st = minT;
  }
  // The right and bottom edges need no such shift, since the destination is anchored at its top
  // left corner.
  sr = std::min(sr, maxR);
  sb = std::min(sb, maxB);
  if (sr <= sl || sb <= st) return false;
  // Stored before the clip is applied, because BlitSecondPass looks at neighbours that may be
  // outside the clip but still inside the source rectangle.
  out->clamped = Rect{int(sl), int(st), int(sr), int(sb)};
  int64_t dr = dx + (sr - sl), db = dy + (sb - st);
  // The same idea in the other direction: with dx = -4 and a clip starting at 0, reading begins
  // four columns further into the source.
  if (dx < clip.left) {
    sl += clip.left - dx;
    dx = clip.left;
  }
  if (dy < clip.top) {
    st += clip.top - dy;
    dy = clip.top;
  }
  if (dr > clip.right) dr = clip.right;
  if (db > clip.bottom) db = clip.bottom;
  // Past this test the destination is within the clip and the source start within the clamped
  // rectangle, so the casts to int lose nothing.
  if (dr <= dx || db <= dy) return false;
  *out = Span{int(dx), int(dy), int(sl), int(st), int(dr - dx), int(db - dy), out->clamped};
  return true;
}

// When a blit reads the surface it writes, it works from a copy of the
// source pixels so that rows already written are never read back.
struct SourceView {
  const uint16_t* base;
  ptrdiff_t stride;  // in pixels
  // Filled only when source and target are the same surface. base then points into this vector, so
  // a view may be moved, which keeps the storage, but a duplicate would still read the first one's
  // buffer.
  std::vector<uint16_t> copy;
  const uint16_t* Row(int y) const { return base + ptrdiff_t{y} * stride; }
};

SourceView View(const Surface& source, const Surface* target, const Span& s) {
  // pitch counts bytes, while Row steps in 16-bit pixels.
  SourceView v{source.pixels, source.pitch / 2, {}};
  if (&source == target) {
    // Rebase the copy so that Row(sy + j) + sx still addresses it.
    v.copy.resize(size_t(s.w) * size_t(s.h));
    for (int j = 0; j < s.h; ++j)
      std::memcpy(&v.copy[size_t(j) * s.w], source.Row(s.sy + j) + s.sx, size_t(s.w) * 2);
    // With sx = 5, sy = 2 and w = 10 the offset is 25, so Row(2) + 5 comes out at the first
    // element of the copy.
    v.base = v.copy.data() - (ptrdiff_t{s.sy} * s.w + s.sx);
    v.stride = s.w;
  }
  return v;
}

// C++ division truncates toward zero, so a remainder with operands of opposite sign means the
// quotient must drop by one: -7 / 2 gives -3 and is corrected to -4. DrawLine needs this to round
// rising and falling lines the same way.
int64_t FloorDiv(__int128 a, int64_t b) {
  __int128 q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return static_cast<int64_t>(q);
}

}  // namespace

// Selecting the null target asks for the back buffer at once, so drawing can start without a
// SetRenderTarget call. If there is none, target_ stays null and the drawing calls return early.
GameDisplay::GameDisplay(BackBufferSource* backBuffer) : backBuffer_(backBuffer) {
  SetRenderTarget(nullptr);
}

Surface* GameDisplay::GetBackBuffer() {
  // Each call asks the source again and leaves target_ alone; only SetRenderTarget changes where
  // drawing goes.
  return backBuffer_ ? backBuffer_->LockBackBuffer() : nullptr;
}

Surface* GameDisplay::SetRenderTarget(Surface* target) {
  // Read before the flag changes. Reporting the back buffer as null lets a caller pass the result
  // straight back later, which fetches the buffer afresh instead of reusing an old pointer.
  Surface* previous = targetIsBackBuffer_ ? nullptr : target_;
  targetIsBackBuffer_ = target == nullptr;
  target_ = target ? target : GetBackBuffer();
  // Has to follow the assignment of target_, because SetClip takes the bounds from it.
  SetClip(nullptr);
  return previous;
}

void GameDisplay::SetClip(const Rect* clip) {
  const Rect whole = target_ ? target_->Bounds() : Rect{};
  // The loops index target rows unchecked and depend on the clip never reaching past the target.
  clip_ = clip ? Intersect(*clip, whole) : whole;
}

void GameDisplay::SetAlpha(int alpha) {
  alpha_ = std::clamp(alpha, 0, 255);
}

void GameDisplay::Blit(int x, int y, const Surface* source, const Rect* sourceRect) {
  Span s;
  // Place dereferences the source, so it comes after the null checks, and s is complete only when
  // it returns true.
  if (!target_ || !source || alpha_ == 0 || !Place(clip_, x, y, *source, sourceRect, nullptr, &s)) return;
  const SourceView src = View(*source, target_, s);
  // A surface without a key has a negative value here. No 16-bit pixel can equal it, so the
  // comparisons below need no separate case.
  const int32_t key = source->colorKey;
  if (alpha_ >= kOpaqueFrom) {
    for (int j = 0; j < s.h; ++j) {
      const uint16_t* sp = src.Row(s.sy + j) + s.sx;
      uint16_t* dp = target_->Row(s.dy + j) + s.dx;
      if (key < 0) {
        std::memcpy(dp, sp, size_t(s.w) * 2);
      } else {
        for (int i = 0; i < s.w; ++i) {
          const uint16_t p = sp[i];
          // Key pixels get their old value written back, so both cases take the same path through
          // the loop.
          dp[i] = p == key ? dp[i] : p;
        }
      }
    }
    return;
  }
  // alpha_ is 1 to 251 at this point, so a1 is 2 to 252.
  const uint32_t a1 = uint32_t(alpha_) + 1;
  for (int j = 0; j < s.h; ++j) {
    const uint16_t* sp = src.Row(s.sy + j) + s.sx;
    uint16_t* dp = target_->Row(s.dy + j) + s.dx;
    // Branch-free, so that the compiler can work on several pixels at once.
    for (int i = 0; i < s.w; ++i) {
      const uint16_t p = sp[i], d = dp[i];
      const uint16_t b = Blend(p, d, a1);
      dp[i] = p == key ? d : b;
    }
  }
}

void GameDisplay::BlitWithMask(int x, int y, const Surface* colour, const Surface* mask,
                               const Rect* sourceRect) {
  Span s;
  if (!target_ || !colour || !mask || alpha_ == 0) return;
  // Colour and mask share one coordinate system: source pixel (sx, sy) takes its opacity from mask
  // pixel (sx, sy). Passing the mask's bounds as the region trims the span to pixels that both
  // surfaces have.
  const Rect region = mask->Bounds();
  if (!Place(clip_, x, y, *colour, sourceRect, &region, &s)) return;
  const SourceView src = View(*colour, target_, s);
  const SourceView msk = View(*mask, target_, s);
  const int32_t key = colour->colorKey;
  // Counting as 255 lets the mask value through unchanged: green 62 widens to 251 and stays 251,
  // where an alpha of 252 would lower it to 248.
  const int alpha = alpha_ >= kOpaqueFrom ? 255 : alpha_;
  for (int j = 0; j < s.h; ++j) {
    const uint16_t* sp = src.Row(s.sy + j) + s.sx;
    const uint16_t* mp = msk.Row(s.sy + j) + s.sx;
    uint16_t* dp = target_->Row(s.dy + j) + s.dx;
    for (int i = 0; i < s.w; ++i) {
      if (sp[i] != key) Put(dp + i, sp[i], MaskAlpha(mp[i], alpha));
    }
  }
}

void GameDisplay::BlitTwoSource(int x, int y, const Surface* a, int x2, int y2, const Surface* b,
                                const Rect* sourceRect) {
  if (!target_ || !a || !b || alpha_ == 0) return;
  const Rect whole = a->Bounds();
  const Rect& r = sourceRect ? *sourceRect : whole;
  // B's pixel for source (sx, sy) is (sx - ox, sy - oy).
  const int64_t ox = int64_t{r.left} - x2, oy = int64_t{r.top} - y2;
  // The region is B's area in A's coordinates. Limiting it to the int range costs nothing, since
  // Place intersects it with A's own bounds anyway.
  const int64_t rl = std::clamp<int64_t>(ox, INT32_MIN, INT32_MAX),
                rt = std::clamp<int64_t>(oy, INT32_MIN, INT32_MAX);
  const Rect region{int(rl), int(rt), int(std::clamp<int64_t>(ox + b->width, INT32_MIN, INT32_MAX)),
                    int(std::clamp<int64_t>(oy + b->height, INT32_MIN, INT32_MAX))};
  Span s;
  if (!Place(clip_, x, y, *a, &r, &region, &s)) return;
  const SourceView src = View(*a, target_, s);
  Span bs = s;
  // The same span in B's coordinates, so that View copies the right pixels when B is the target.
  // It lies inside B because Place kept s inside the region.
  bs.sx = int(s.sx - ox);
  bs.sy = int(s.sy - oy);
  const SourceView msk = View(*b, target_, bs);
  const int32_t key = a->colorKey;
  const int alpha = alpha_ >= kOpaqueFrom ? 255 : alpha_;
  for (int j = 0; j < s.h; ++j) {
    const uint16_t* sp = src.Row(s.sy + j) + s.sx;
    const uint16_t* mp = msk.Row(bs.sy + j) + bs.sx;
    uint16_t* dp = target_->Row(s.dy + j) + s.dx;
    for (int i = 0; i < s.w; ++i) {
      if (sp[i] != key) Put(dp + i, sp[i], MaskAlpha(mp[i], alpha));
    }
  }
}

void GameDisplay::BlitShaded(int x, int y, const Surface* source, const Rect* sourceRect) {
  Span s;
  if (!target_ || !source || alpha_ == 0 || !Place(clip_, x, y, *source, sourceRect, nullptr, &s)) return;
  // When a surface is shaded onto itself, black already written would otherwise be read back as
  // source pixels.
  const SourceView src = View(*source, target_, s);
  const int32_t key = source->colorKey;
  const int e = alpha_ >= kOpaqueFrom ? 255 : alpha_;
  for (int j = 0; j < s.h; ++j) {
    const uint16_t* sp = src.Row(s.sy + j) + s.sx;
    uint16_t* dp = target_->Row(s.dy + j) + s.dx;
    for (int i = 0; i < s.w; ++i) {
      if (sp[i] != key) Put(dp + i, 0x0000, e);
    }
  }
}

void GameDisplay::BlitSecondPass(int x, int y, const Surface* source, const Rect* sourceRect) {
  Span s;
  // Refusing a negative key matters for the cast below, which would turn -1 into 0xFFFF and match
  // white pixels.
  if (!target_ || !source || source->colorKey < 0 || alpha_ == 0) return;
  if (!Place(clip_, x, y, *source, sourceRect, nullptr, &s)) return;
  // Neighbours are looked up in the source itself, so take a copy of the
  // clamped rectangle when the source is also the target.
  const Rect c = s.clamped;
  std::vector<uint16_t> copy;
  const uint16_t* base = source->pixels;
  ptrdiff_t stride = source->pitch / 2;
  if (source == target_) {
    // View would copy only the clipped span, which lacks the neighbours just beyond the clip.
    copy.resize(size_t(c.Width()) * size_t(c.Height()));
    for (int j = c.top; j < c.bottom; ++j)
      std::memcpy(&copy[size_t(j - c.top) * c.Width()], source->Row(j) + c.left, size_t(c.Width()) * 2);
    base = copy.data() - (ptrdiff_t{c.top} * c.Width() + c.left);
    stride = c.Width();
  }
  const uint16_t key = static_cast<uint16_t>(source->colorKey);
  const int e = alpha_ >= kOpaqueFrom ? 255 : alpha_;
  for (int j = 0; j < s.h; ++j) {
    const int sy = s.sy + j;
    const uint16_t* row = base + ptrdiff_t{sy} * stride;
    // Null on the rectangle's first row, as down is on its last, so pixels beyond the rectangle do
    // not count as neighbours even where the surface has them.
    const uint16_t* up = sy > c.top ? row - stride : nullptr;
    const uint16_t* down = sy + 1 < c.bottom ? row + stride : nullptr;
    uint16_t* dp = target_->Row(s.dy + j) + s.dx;
    for (int i = 0; i < s.w; ++i) {
      const int sx = s.sx + i;
      if (row[sx] != key) continue;
      // A single non-key pixel at column 2 marks columns 1 and 3 of its row and the pixels
      // directly above and below it, but not the diagonal ones.
      const bool edge = (sx > c.left && row[sx - 1] != key) || (sx + 1 < c.right && row[sx + 1] != key) ||
                        (up && up[sx] != key) || (down && down[sx] != key);
      if (edge) Put(dp + i, 0xFFFF, e);
    }
  }
}

void GameDisplay::BlitRotated(int x, int y, float angle, const Surface* source) {
  if (!target_ || !source || alpha_ == 0 || source->width <= 0 || source->height <= 0) return;
  // A NaN would pass the range tests in the pixel loop, since comparisons with it are false, and
  // then be cast to an index.
  if (!std::isfinite(angle)) return;
  double c, s;
  const double quarter = double(angle) / 90.0;
  // Whole quarter turns use exact factors, because the cosine of 90 degrees computed from radians
  // is a tiny non-zero number. The 1e9 limit keeps the cast to int64_t in range.
  if (quarter == std::floor(quarter) && std::fabs(quarter) < 1e9) {
    static constexpr int kCos[4] = {1, 0, -1, 0};
    static constexpr int kSin[4] = {0, 1, 0, -1};
    // The remainder can be negative, so 4 is added: -90 degrees gives -1, then 3, which selects
    // cosine 0 and sine -1.
    const int q = int(((int64_t(quarter) % 4) + 4) % 4);
    c = kCos[q];
    s = kSin[q];
  } else {
    const double rad = double(angle) * 3.14159265358979323846 / 180.0;
    c = std::cos(rad);
    s = std::sin(rad);
  }
  // Turning a surface onto itself works from a copy of it.
  std::unique_ptr<Surface> copy;
  if (source == target_) {
    copy.reset(HalCreateSurface(source->width, source->height));
    if (!copy) return;
    std::memcpy(copy->pixels, source->pixels, source->SizeInBytes());
    copy->colorKey = source->colorKey;
    source = copy.get();
  }
  const int w = source->width, h = source->height;
  // Half the diagonal reaches every corner at any angle, and the extra pixel leaves room for
  // rounding. A 30 x 40 source has a diagonal of 50, so the radius is 26.
  const int radius = int(std::ceil(std::sqrt(double(w) * w + double(h) * h) / 2.0)) + 1;
  const int64_t l = std::max<int64_t>(clip_.left, int64_t{x} - radius);
  const int64_t t = std::max<int64_t>(clip_.top, int64_t{y} - radius);
  const int64_t r = std::min<int64_t>(clip_.right, int64_t{x} + radius);
  const int64_t b = std::min<int64_t>(clip_.bottom, int64_t{y} + radius);
  if (r <= l || b <= t) return;
  const int32_t key = source->colorKey;
  const int e = alpha_ >= kOpaqueFrom ? 255 : alpha_;
  const double hw = w / 2.0, hh = h / 2.0;
  for (int64_t dy = t; dy < b; ++dy) {
    // The half steps to the pixel's centre. For an unturned source 4 wide, the pixel at x - 2 has
    // px = -1.5, so u = -1.5 + 2 = 0.5, which falls in column 0.
    const double py = double(dy - y) + 0.5;
    double px = double(l - x) + 0.5;
    // Source of the row's first pixel; each step right adds (c, s).
    double u = px * c - py * s + hw;
    double v = px * s + py * c + hh;
    uint16_t* dp = target_->Row(int(dy));
    for (int64_t dx = l; dx < r; ++dx, u += c, v += s) {
      // A plain cast would turn -0.5 into 0 and draw an extra row or column along the edge.
      const double fu = std::floor(u), fv = std::floor(v);
      if (fu < 0 || fv < 0 || fu >= w || fv >= h) continue;
      const uint16_t p = source->Row(int(fv))[int(fu)];
      if (p != key) Put(dp + dx, p, e);
    }
  }
}

namespace {

// Source column (or row) for each destination step, exactly
// left + ((2i + 1) * sw) / (2w), advanced without a division per pixel.
struct Stepper {
  // q is the current source position and rem / den the fraction beyond it, with rem kept below
  // den. stepQ and stepR are the whole and fractional parts of one destination step.
  int64_t q, rem, stepQ, stepR, den;
  // i0 counts the steps cut off by the clip, so a clipped walk meets the same columns as a full
  // one. Shrinking 5 columns to 2 starts with den = 4, q = 1 and rem = 1; the next step adds 2 and
  // 2/4, giving q = 3.
  Stepper(int64_t left, int64_t sw, int64_t dw, int64_t i0) {
    den = 2 * dw;
    const int64_t num = (2 * i0 + 1) * sw;
    q = left + num / den;
    rem = num % den;
    stepQ = (2 * sw) / den;
    stepR = (2 * sw) % den;
  }
  void Next() {
    q += stepQ;
    rem += stepR;
    // One carry is enough, since rem and stepR were both below den.
    if (rem >= den) {
      rem -= den;
      ++q;
    }
  }
};

// Body of both stretches. The mask choice is a template parameter, so it is settled at compile
// time and not for each pixel; mask may be null only when kMasked is false.
template <bool kMasked>
void Stretch(Surface* target, const Rect& clip, int alpha, const Rect& dst, const Surface& src,
             const Surface* mask, const Rect* sourceRect) {
  Rect sr = sourceRect ? *sourceRect : src.Bounds();
  // Trimming comes before the scale is worked out, so whatever remains is spread over the whole
  // destination.
  sr = Intersect(sr, src.Bounds());
  if (kMasked) sr = Intersect(sr, mask->Bounds());
  if (sr.Empty() || dst.Empty()) return;
  const int64_t dw = int64_t{dst.right} - dst.left, dh = int64_t{dst.bottom} - dst.top;
  const int64_t l = std::max<int64_t>(dst.left, clip.left), t = std::max<int64_t>(dst.top, clip.top);
  const int64_t r = std::min<int64_t>(dst.right, clip.right), b = std::min<int64_t>(dst.bottom, clip.bottom);
  if (r <= l || b <= t) return;
  const int32_t key = src.colorKey;
  const int e = alpha >= kOpaqueFrom ? 255 : alpha;
  std::vector<uint16_t> copy, maskCopy;
  // Reading the target while writing it would smear; stretch from a copy.
  const uint16_t* sbase = src.pixels;
  ptrdiff_t sstride = src.pitch / 2;
  if (&src == target) {
    // The padding at the row ends is copied too, so the stride stays valid for the copy.
    copy.assign(src.pixels, src.pixels + size_t(src.pitch / 2) * src.height);
    sbase = copy.data();
  }
  const uint16_t* mbase = kMasked ? mask->pixels : nullptr;
  ptrdiff_t mstride = kMasked ? mask->pitch / 2 : 0;
  if (kMasked && mask == target) {
    maskCopy.assign(mask->pixels, mask->pixels + size_t(mask->pitch / 2) * mask->height);
    mbase = maskCopy.data();
  }
  Stepper rows(sr.top, sr.Height(), dh, t - dst.top);
  for (int64_t dy = t; dy < b; ++dy, rows.Next()) {
    const uint16_t* sp = sbase + ptrdiff_t(rows.q) * sstride;
    const uint16_t* mp = kMasked ? mbase + ptrdiff_t(rows.q) * mstride : nullptr;
    uint16_t* dp = target->Row(int(dy));
    Stepper cols(sr.left, sr.Width(), dw, l - dst.left);
    for (int64_t dx = l; dx < r; ++dx, cols.Next()) {
      const uint16_t p = sp[cols.q];
      if (p == key) continue;
      if (kMasked) {
        Put(dp + dx, p, MaskAlpha(mp[cols.q], e));
      } else if (e >= kOpaqueFrom) {
        dp[dx] = p;
      } else {
        // e is 1 to 251 here, because the callers return when the alpha is 0.
        dp[dx] = Blend(p, dp[dx], uint32_t(e) + 1);
      }
    }
  }
}

}  // namespace

void GameDisplay::BlitStretched(const Rect& destination, const Surface* source, const Rect* sourceRect) {
  if (!target_ || !source || alpha_ == 0) return;
  Stretch<false>(target_, clip_, alpha_, destination, *source, nullptr, sourceRect);
}

void GameDisplay::BlitStretchedWithMask(const Rect& destination, const Surface* colour, const Surface* mask,
                                        const Rect* sourceRect) {
  if (!target_ || !colour || !mask || alpha_ == 0) return;
  Stretch<true>(target_, clip_, alpha_, destination, *colour, mask, sourceRect);
}

// Needs a target and a non-zero alpha. At alpha 0 it would still write: with a1 = 1, black over a
// channel of 31 gives 31 * 255 >> 8 = 30.
void GameDisplay::PlotSpan(int x, int y, int count, uint16_t colour) {
  // Callers have clipped the span already.
  uint16_t* dp = target_->Row(y) + x;
  if (alpha_ >= kOpaqueFrom) {
    std::fill_n(dp, count, colour);
    return;
  }
  const uint32_t a1 = uint32_t(alpha_) + 1;
  for (int i = 0; i < count; ++i) dp[i] = Blend(colour, dp[i], a1);
}

void GameDisplay::FillRect(const Rect& rect, uint16_t colour) {
  if (!target_ || alpha_ == 0) return;
  const Rect r = Intersect(rect, clip_);
  if (r.Empty()) return;
  for (int y = r.top; y < r.bottom; ++y) PlotSpan(r.left, y, r.Width(), colour);
}

void GameDisplay::DrawHLine(int x, int y, int length, uint16_t colour) {
  if (length < 0 || !target_ || alpha_ == 0) return;
  if (y < clip_.top || y >= clip_.bottom) return;
  // x = 10 with length 3 covers columns 10 to 13, so the exclusive end is 14; a length of 0 still
  // draws one pixel.
  const int64_t l = std::max<int64_t>(x, clip_.left),
                r = std::min<int64_t>(int64_t{x} + length + 1, clip_.right);
  if (r > l) PlotSpan(int(l), y, int(r - l), colour);
}

void GameDisplay::DrawVLine(int x, int y, int length, uint16_t colour) {
  if (length < 0 || !target_ || alpha_ == 0) return;
  if (x < clip_.left || x >= clip_.right) return;
  const int64_t t = std::max<int64_t>(y, clip_.top),
                b = std::min<int64_t>(int64_t{y} + length + 1, clip_.bottom);
  // The pixels of a column are not adjacent in memory, so each becomes a span of one.
  for (int64_t yy = t; yy < b; ++yy) PlotSpan(x, int(yy), 1, colour);
}

void GameDisplay::DrawLine(int x1, int y1, int x2, int y2, uint16_t colour) {
  if (!target_ || alpha_ == 0 || clip_.Empty()) return;
  int64_t ax = x1, ay = y1, bx = x2, by = y2;
  // Walking the longer axis leaves no gaps, because the other coordinate then changes by at most
  // one per step.
  const bool steep = std::llabs(by - ay) > std::llabs(bx - ax);
  // Walk the major axis from the lower end; the minor coordinate of each
  // step is the exact line rounded half up, so the walk can start anywhere
  // and only the part inside the clip is visited.
  if (steep) {
    std::swap(ax, ay);
    std::swap(bx, by);
  }
  // Ordering the ends gives the same pixels whichever end is named first, and keeps d from being
  // negative.
  if (bx < ax) {
    std::swap(ax, bx);
    std::swap(ay, by);
  }
  const int64_t d = bx - ax, dm = by - ay;
  const int64_t majorLo = steep ? clip_.top : clip_.left, majorHi = steep ? clip_.bottom : clip_.right;
  const int64_t minorLo = steep ? clip_.left : clip_.top, minorHi = steep ? clip_.right : clip_.bottom;
  // to is inclusive while majorHi is exclusive, hence the - 1.
  const int64_t from = std::max(ax, majorLo), to = std::min(bx, majorHi - 1);
  for (int64_t m = from; m <= to; ++m) {
    // From (0, 0) to (4, 2), d is 4 and dm is 2, so the steps give 0, 1, 1, 2, 2. d is 0 only for
    // a single point, which must not reach the division. The product can approach 2 to the power
    // 65, too much for 64 bits.
    const int64_t n = d == 0 ? ay : ay + FloorDiv(2 * static_cast<__int128>(m - ax) * dm + d, 2 * d);
    if (n < minorLo || n >= minorHi) continue;
    if (steep) {
      PlotSpan(int(n), int(m), 1, colour);
    } else {
      PlotSpan(int(m), int(n), 1, colour);
    }
  }
}

}  // namespace platform
