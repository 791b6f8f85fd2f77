#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "assets/fonts.h"
#include "tools/asset-gen/bmp_read.h"
#include "tools/asset-gen/glyphs.h"
#include "tools/asset-gen/raster.h"

namespace {

using namespace assetgen;

struct Rect {
  int left, top, right, bottom;
};

bool BlankColumn(const Picture& p, int x, int fromRow) {
  for (int y = fromRow; y < p.height; ++y) {
    if (ToRgb565(p.at(x, y)) > 32) return false;
  }
  return true;
}

// The alpha image's rewriting of a glyph strip (narrow separators).
Picture Compact(Picture p) {
  const int w = p.width, h = p.height;
  int i = 0;
  while (i < w && ToRgb565(p.at(i, 0)) != 0xFFFF) ++i;
  while (i < w && ToRgb565(p.at(i, 0)) == 0xFFFF) ++i;
  int b = i + 1;
  i += 2;
  auto copy = [&](int to, int from) {
    for (int y = 1; y < h; ++y) p.at(to, y) = p.at(from, y);
    p.at(to, 0) = 0xFFFFFF;
  };
  while (i < w) {
    while (i < w - 1 && BlankColumn(p, i, 0)) ++i;
    for (;;) {
      copy(b, i);
      bool blank = BlankColumn(p, i, 1);
      ++i;
      if (blank || i >= w) break;
      ++b;
    }
    if (b + 1 < w)
      for (int y = 0; y < h; ++y) p.at(b + 1, y) = 0;
    b += 2;
  }
  Picture out(std::min(b, w), h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < out.width; ++x) out.at(x, y) = p.at(x, y);
  return out;
}

std::vector<Rect> Scan(const Picture& p, size_t count) {
  std::vector<Rect> rects;
  int x = 0;
  for (size_t k = 0; k < count; ++k) {
    while (x < p.width && ToRgb565(p.at(x, 0)) != 0xFFFF) ++x;
    if (x >= p.width) {
      rects.push_back(rects.empty() ? Rect{0, 1, 0, p.height} : rects.back());
      continue;
    }
    int e = x;
    while (e < p.width && ToRgb565(p.at(e, 0)) == 0xFFFF) ++e;
    rects.push_back({x, 1, e, p.height});
    x = e;
  }
  return rects;
}

struct Font {
  Picture strip;
  bool glyph = false;
  std::u32string set;
  std::vector<Rect> rects;
};

std::u32string Utf32(const char* s) {
  std::u32string out;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(s); *p;) {
    char32_t c = *p++;
    if (c >= 0xC0) {
      int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
      c &= 0x3F >> extra;
      while (extra-- > 0 && *p) c = (c << 6) | (*p++ & 0x3F);
    }
    out += c;
  }
  return out;
}

// Draws text as the game's fonts draw it; returns the width.
int DrawText(Picture* target, const Font& f, const std::u32string& text, int x, int y, uint32_t colour) {
  int start = x;
  for (char32_t c : text) {
    size_t idx = f.set.find(c);
    if (idx == std::u32string::npos) idx = 10;
    if (idx >= f.rects.size()) continue;
    const Rect& r = f.rects[idx];
    for (int sy = r.top; sy < r.bottom; ++sy) {
      for (int sx = r.left; sx < r.right; ++sx) {
        int tx = x + sx - r.left, ty = y + sy - r.top;
        if (tx < 0 || ty < 0 || tx >= target->width || ty >= target->height) continue;
        uint32_t v = f.strip.at(sx, sy);
        if (f.glyph) {
          int g = (ToRgb565(v) >> 5) & 63, m = (g << 2) | (g >> 4);
          target->at(tx, ty) = Mix(target->at(tx, ty), colour, m / 255.0);
        } else if (ToRgb565(v) != 0xF81F) {
          target->at(tx, ty) = v;
        }
      }
    }
    x += r.right - r.left;
  }
  return x - start;
}

struct Item {
  std::string caption;
  Picture picture;
};

Picture Checker(int w, int h, int s) {
  Picture p(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.at(x, y) = ((x / (4 * s) + y / (4 * s)) % 2) ? 0xD8D8D8 : 0xF0F0F0;
  return p;
}

Picture ShowKeyed(const Picture& p, int s) {
  Picture out = Checker(p.width, p.height, s);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (ToRgb565(p.at(x, y)) != 0xF81F) out.at(x, y) = p.at(x, y);
  return out;
}

Picture ShowAlpha(const Picture& colour, const Picture& alpha, int s, uint32_t ground = 0) {
  Picture out =
      ground ? Picture(colour.width, colour.height, ground) : Checker(colour.width, colour.height, s);
  for (int y = 0; y < colour.height; ++y) {
    for (int x = 0; x < colour.width; ++x) {
      int g = (ToRgb565(alpha.at(x, y)) >> 5) & 63, m = (g << 2) | (g >> 4);
      out.at(x, y) = Mix(out.at(x, y), colour.at(x, y), m / 255.0);
    }
  }
  return out;
}

bool Sheet(const std::string& in, const std::string& prefix, int s) {
  const std::string dir = in + (s == 2 ? "/high/" : "/normal/");
  std::vector<Item> items;
  Font caption;
  auto load = [&](const char* name, Picture* p) {
    if (!ReadBmpFile(dir + name, p)) {
      std::fprintf(stderr, "contact-sheet: cannot read %s%s\n", dir.c_str(), name);
      return false;
    }
    return true;
  };
  // Fonts, each with its whole set and a sample text.
  static const char* kSamples[] = {
      "Pick a cell: 0123456789 <> {} \"Solved!\" caf\u00e9 \u20ac5 \u00a0\\",
      "LATTISPHERE 2 0 0",
      "Naked pair (3,7): remove 5 from row 8.",
      "Pencil marks \u2013 na\u00efve caf\u00e9 \u00a312 \u201cquoted\u201d",
      "\u00ac87% \u00a6100% 12:34:56",
      "ABCD",
      " 123456789",
      "0123456789?X",
      "0123456789",
  };
  std::vector<Font> fonts;
  for (const assets::FontChoice& fc : assets::kFonts) {
    Font f;
    if (!load(fc.entry, &f.strip)) return false;
    f.glyph = fc.kind == assets::StripKind::kGlyph;
    if (f.glyph) f.strip = Compact(f.strip);
    f.set = CharacterSet(fc.set);
    f.rects = Scan(f.strip, f.set.size());
    fonts.push_back(f);
  }
  caption = fonts[0];
  const int sheetWidth = 760 * s;
  for (size_t i = 0; i < fonts.size(); ++i) {
    const Font& f = fonts[i];
    const assets::FontChoice& fc = assets::kFonts[i];
    bool white = fc.ink == 0xFFFFFF;
    uint32_t ground = white ? 0x2C3A4A : fc.ground ? fc.ground : 0xFFFFFF;
    const int lineH = f.strip.height + 2 * s;
    // Lay the set out in lines, then the sample.
    std::vector<std::u32string> lines;
    std::u32string line;
    int width = 0;
    for (char32_t c : f.set) {
      size_t idx = f.set.find(c);
      int w = f.rects[idx].right - f.rects[idx].left;
      if (width + w > sheetWidth - 20 * s) lines.push_back(line), line.clear(), width = 0;
      line += c;
      width += w;
    }
    lines.push_back(line);
    lines.push_back(Utf32(kSamples[i]));
    Picture p(sheetWidth - 8 * s, static_cast<int>(lines.size()) * lineH + 4 * s, ground);
    for (size_t l = 0; l < lines.size(); ++l)
      DrawText(&p, f, lines[l], 4 * s, 2 * s + static_cast<int>(l) * lineH, white ? 0xFFFFFF : 0x101418);
    items.push_back({fc.entry, p});
  }
  struct Plain {
    const char* name;
    int kind;  // 0 keyed, 1 opaque
  };
  for (Plain pl : {Plain{"Skin_CHECKBOX.bmp", 0},
                   {"Skin_SPINDIGITS.bmp", 0},
                   {"Skin_SPINVUP.bmp", 0},
                   {"Skin_SPINVDOWN.bmp", 0},
                   {"Skin_SPINHUP.bmp", 0},
                   {"Skin_SPINHDOWN.bmp", 0},
                   {"Skin_SPINOVERLAY.bmp", 0},
                   {"Skin_COLOURPICKER.bmp", 1},
                   {"Skin_TILES.bmp", 0},
                   {"Skin_BACKGROUND_SELECT.bmp", 1},
                   {"Skin_MENUBUTTONS.bmp", 0},
                   {"Skin_STATEBUTTONS.bmp", 0},
                   {"Skin_SCRATCHTILES.bmp", 0},
                   {"Skin_SCRATCHTILES2.bmp", 0},
                   {"Skin_TASKBUTTONS.bmp", 0}}) {
    Picture p;
    if (!load(pl.name, &p)) return false;
    items.push_back({pl.name, pl.kind == 0 ? ShowKeyed(p, s) : p});
  }
  for (const char* name : {"ButtonX01.bmp", "ButtonX02.bmp", "Skin_SUDOKU.bmp", "Skin_SCRATCHSHADOWR.bmp",
                           "Skin_SCRATCHSHADOWB.bmp"}) {
    Picture colour, alpha;
    std::string alphaName = std::string(name).insert(std::string(name).size() - 4, "_A");
    if (!load(name, &colour) || !load(alphaName.c_str(), &alpha)) return false;
    items.push_back({name, ShowAlpha(colour, alpha, s)});
  }
  // A text button drawn the way the nine-slice button draws it, 70 x 25 and
  // 120 x 25, with its caption, to judge the face as the player sees it.
  for (const char* name : {"ButtonX01.bmp", "ButtonX02.bmp"}) {
    Picture colour, alpha;
    std::string alphaName = std::string(name).insert(std::string(name).size() - 4, "_A");
    if (!load(name, &colour) || !load(alphaName.c_str(), &alpha)) return false;
    std::vector<int> cs, ws, rs, hs;
    auto walk = [&](bool across, std::vector<int>* starts, std::vector<int>* sizes) {
      int n = across ? colour.width : colour.height, start = 0;
      for (int k = 0; k < n; ++k) {
        uint32_t v = across ? colour.at(k, 0) : colour.at(0, k);
        if (ToRgb565(v) == 0xF81F) starts->push_back(start), sizes->push_back(k - start), start = k + 1;
      }
      starts->push_back(start);
      sizes->push_back(n - start);
    };
    walk(true, &cs, &ws);
    walk(false, &rs, &hs);
    for (int bw : {70, 120}) {
      int W = bw * s, H = 25 * s;
      Picture face(W, H), fa(W, H, 0);
      auto span = [](int i, int total, const std::vector<int>& sz, int* from, int* len) {
        if (i < 2)
          *from = i == 0 ? 0 : sz[0], *len = sz[i];
        else if (i > 2)
          *from = i == 3 ? total - sz[4] - sz[3] : total - sz[4], *len = sz[i];
        else
          *from = sz[0] + sz[1], *len = total - sz[0] - sz[1] - sz[3] - sz[4];
      };
      for (int ci = 0; ci < 5; ++ci) {
        for (int ri = 0; ri < 5; ++ri) {
          int dx, dw, dy, dh;
          span(ci, W, ws, &dx, &dw);
          span(ri, H, hs, &dy, &dh);
          for (int y = 0; y < dh; ++y)
            for (int x = 0; x < dw; ++x) {
              int sx = cs[ci] + x % ws[ci], sy = rs[ri] + y % hs[ri];
              face.at(dx + x, dy + y) = colour.at(sx, sy);
              fa.at(dx + x, dy + y) = alpha.at(sx, sy);
            }
        }
      }
      Picture shown = ShowAlpha(face, fa, s, 0xFFFFFF);
      const char* text = bw == 70 ? "OK" : "Generate Daily";
      std::u32string t = Utf32(text);
      int tw = 0;
      for (char32_t c : t) {
        size_t idx = caption.set.find(c);
        tw += caption.rects[idx].right - caption.rects[idx].left;
      }
      DrawText(&shown, caption, t, (W - tw) / 2, (H - caption.strip.height) / 2, 0);
      items.push_back({std::string(name) + " as a button", shown});
    }
  }
  for (const char* screen : {"240x320", "320x240", "240x240", "320x320", "480x640", "640x480", "480x480"}) {
    bool high = std::string(screen)[0] != '2' && std::string(screen)[0] != '3';
    if (high != (s == 2)) continue;
    Picture plate;
    if (!ReadBmpFile(in + "/screen-" + screen + "/Skin_PLATE.bmp", &plate)) return false;
    items.push_back({std::string("Skin_PLATE.bmp ") + screen, plate});
  }

  // Flow the items onto the sheet, captions above.
  const int gap = 8 * s, capH = caption.strip.height + 2 * s;
  int x = gap, y = gap, rowH = 0;
  std::vector<std::pair<int, int>> at;
  for (const Item& it : items) {
    if (x + it.picture.width > sheetWidth - gap && x > gap) x = gap, y += rowH + gap, rowH = 0;
    at.emplace_back(x, y);
    rowH = std::max(rowH, capH + it.picture.height);
    x += std::max(it.picture.width, 120 * s) + gap;
  }
  Picture sheet(sheetWidth, y + rowH + gap, 0xA9B0B8);
  for (size_t i = 0; i < items.size(); ++i) {
    DrawText(&sheet, caption, Utf32(items[i].caption.c_str()), at[i].first, at[i].second, 0x10141A);
    sheet.Paste(items[i].picture, at[i].first, at[i].second + capH);
  }
  const std::string name = prefix + (s == 2 ? "-high" : "-normal");
  if (!WriteBmp24(name + ".bmp", sheet)) return false;
  cairo_surface_t* png = cairo_image_surface_create(CAIRO_FORMAT_RGB24, sheet.width, sheet.height);
  unsigned char* data = cairo_image_surface_get_data(png);
  int stride = cairo_image_surface_get_stride(png);
  for (int yy = 0; yy < sheet.height; ++yy)
    for (int xx = 0; xx < sheet.width; ++xx)
      *reinterpret_cast<uint32_t*>(data + yy * stride + 4 * xx) = sheet.at(xx, yy);
  cairo_surface_mark_dirty(png);
  bool ok = cairo_surface_write_to_png(png, (name + ".png").c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(png);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: contact-sheet ASSETS_OUT PREFIX\n");
    return 2;
  }
  return Sheet(argv[1], argv[2], 1) && Sheet(argv[1], argv[2], 2) ? 0 : 1;
}
