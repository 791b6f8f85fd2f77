/*
 * Turns a font choice into one finished strip picture. MakeFont fits the text size to the glyph
 * rows, then makes one Glyph for each character of the set, rendered by FreeType or drawn with
 * cairo, and passes the list to one of two strip builders. Glyphs carry only coverage; the
 * builders decide colours and separators. The order of the character set is the order of the
 * glyphs in the strip, so a character that cannot be rendered still gets a blank glyph to hold its
 * place.
 */
#include "tools/asset-gen/glyphs.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <memory>

namespace assetgen {

namespace {

// Code page 1252, bytes 0x80 to 0x9F; the five unassigned bytes stand for
// themselves.
constexpr char32_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Gives 128 characters, one for each byte from 0x80. From 0xA0 on, the byte value equals the
// Unicode value; the no-break space 0xA0 is replaced by a plain space.
std::u32string Cp1252Upper() {
  std::u32string s;
  for (int b = 0x80; b <= 0xFF; ++b) {
    if (b < 0xA0) {
      s += kCp1252High[b - 0x80];
    } else {
      s += b == 0xA0 ? U' ' : static_cast<char32_t>(b);
    }
  }
  return s;
}

// Gives 95 characters, or 96 when the backslash is doubled. Doubling it moves each later character
// one place along in the strip.
std::u32string Printable(bool backslashTwice) {
  std::u32string s;
  for (char32_t c = 0x20; c <= 0x7E; ++c) {
    s += c;
    if (c == U'\\' && backslashTwice) s += c;
  }
  return s;
}

// The same five values that the table above maps to themselves; MakeFont draws a box for them.
bool Unassigned(char32_t c) {
  return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

struct FaceDeleter {
  void operator()(FT_Face f) const { FT_Done_Face(f); }
};
struct LibraryDeleter {
  void operator()(FT_Library l) const { FT_Done_FreeType(l); }
};

// Owns one FreeType library and one face opened from it. The constructor reports failure only
// through ok(), so check that before calling the other methods, which use the face without a test.
class Renderer {
 public:
  Renderer(const char* path, double pixelSize) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) return;
    library_.reset(lib);
    FT_Face face = nullptr;
    if (FT_New_Face(lib, path, 0, &face) != 0) return;
    face_.reset(face);
    SetSize(pixelSize);
  }
  bool ok() const { return face_ != nullptr; }
  // FreeType takes sizes in 1/64 point, and at 72 dpi a point is a pixel: 12.5 pixels become 800.
  void SetSize(double px) { FT_Set_Char_Size(face_.get(), 0, static_cast<FT_F26Dot6>(px * 64), 72, 72); }

  struct Raw {
    int left = 0, top = 0, width = 0, height = 0, advance = 0;
    std::vector<uint8_t> grey;
  };
  // Copies the rendered bitmap out, because the face's glyph slot is reused by the next load.
  bool Load(char32_t c, Raw* out) {
    if (FT_Load_Char(face_.get(), c, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) return false;
    FT_GlyphSlot g = face_->glyph;
    out->left = g->bitmap_left;
    out->top = g->bitmap_top;
    out->width = static_cast<int>(g->bitmap.width);
    out->height = static_cast<int>(g->bitmap.rows);
    // Rounds the advance from 1/64 pixel to whole pixels: 608 gives (608 + 32) >> 6 = 10.
    out->advance = static_cast<int>((g->advance.x + 32) >> 6);
    out->grey.assign(static_cast<size_t>(out->width) * out->height, 0);
    for (int y = 0; y < out->height; ++y) {
      for (int x = 0; x < out->width; ++x) {
        // The source steps by pitch, which may be larger than the width; the copy is packed
        // without gaps.
        out->grey[static_cast<size_t>(y) * out->width + x] = g->bitmap.buffer[y * g->bitmap.pitch + x];
      }
    }
    return true;
  }

  // The glyph placed with its baseline on glyph row `baseline`.
  Glyph Render(char32_t c, int rows, int baseline) {
    Raw raw;
    Glyph glyph;
    glyph.rows = rows;
    // The glyph returned here has width 0, which MakeFont takes as the sign to put a blank one in
    // its place.
    if (!Load(c, &raw)) return glyph;
    // Ink that starts left of the origin is moved right to column 0. With left -2, bitmap width 10
    // and advance 7, the shift is 2 and the glyph is max(9, 10, 1) = 10 columns wide.
    int shift = std::max(0, -raw.left);
    glyph.width = std::max({raw.advance + shift, shift + raw.left + raw.width, 1});
    glyph.coverage.assign(static_cast<size_t>(glyph.width) * rows, 0);
    for (int y = 0; y < raw.height; ++y) {
      int row = baseline - raw.top + y;
      // Ink above or below the glyph rows is cut off. This happens to characters that MakeFont
      // leaves out of its fitting, such as tall accented capitals.
      if (row < 0 || row >= rows) continue;
      for (int x = 0; x < raw.width; ++x) {
        glyph.at(shift + raw.left + x, row) = raw.grey[static_cast<size_t>(y) * raw.width + x];
      }
    }
    return glyph;
  }

 private:
  // Keep the library declared before the face: members are destroyed in reverse order, and the
  // face must be released while its library still exists.
  std::unique_ptr<FT_LibraryRec_, LibraryDeleter> library_;
  std::unique_ptr<FT_FaceRec_, FaceDeleter> face_;
};

// Coverage below 8 counts as nothing, so a faint antialiased fringe does not make a column inked.
bool Blank(const Glyph& g, int x) {
  for (int y = 0; y < g.rows; ++y) {
    if (g.at(x, y) >= 8) return false;
  }
  return true;
}

// A quarter turn clockwise of the glyph's ink, centred on the glyph rows.
Glyph TurnClockwise(const Glyph& g) {
  // Finds the box around the ink. The maxima start at -1, so x1 stays negative when there is no
  // ink, and the glyph is then returned unturned.
  int x0 = g.width, x1 = -1, y0 = g.rows, y1 = -1;
  for (int y = 0; y < g.rows; ++y) {
    for (int x = 0; x < g.width; ++x) {
      if (g.at(x, y) > 0)
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
  }
  Glyph out;
  out.rows = g.rows;
  if (x1 < 0) return g;
  int inkW = x1 - x0 + 1, inkH = y1 - y0 + 1;
  out.width = inkH + 2;
  out.coverage.assign(static_cast<size_t>(out.width) * out.rows, 0);
  // Negative when the ink is wider than the strip has rows; the row test below then crops both
  // ends.
  int top = (g.rows - inkW) / 2;
  for (int ny = 0; ny < inkW; ++ny) {
    for (int nx = 0; nx < inkH; ++nx) {
      // The old left column becomes the top row and the old bottom row the left column. Ink 6 wide
      // and 4 high becomes 4 wide and 6 high, in a glyph of 6 columns with a blank one at each
      // side.
      int oy = y0 + (inkH - 1 - nx), ox = x0 + ny;
      int row = top + ny;
      if (row >= 0 && row < out.rows) out.at(1 + nx, row) = g.at(ox, oy);
    }
  }
  return out;
}

// Draws the outline and the terminal at its right end, then either a bolt or a charge bar. The
// half-pixel offsets put one-pixel strokes in the middle of pixels, which keeps them sharp.
void Battery(cairo_t* cr, double w, double h, bool charging) {
  const double lw = std::max(1.0, h / 12);
  const double bh = std::round(h * 0.62), bw = w - 3.5, x = 0.5, y = std::round((h - bh) / 2) + 0.5;
  cairo_set_line_width(cr, lw);
  RoundedRect(cr, x, y, bw - 1, bh - 1, h / 12);
  cairo_stroke(cr);
  cairo_rectangle(cr, x + bw - 0.5, y + bh * 0.28, std::max(1.5, h / 7), bh * 0.44 - 1);
  cairo_fill(cr);
  if (charging) {
    // A lightning bolt across the body.
    const double cx = x + (bw - 1) / 2, top = y - lw * 0.5, bottom = y + bh - 1 + lw * 0.5, hh = bottom - top;
    cairo_move_to(cr, cx + hh * 0.22, top);
    cairo_line_to(cr, cx - hh * 0.34, top + hh * 0.56);
    cairo_line_to(cr, cx - hh * 0.02, top + hh * 0.56);
    cairo_line_to(cr, cx - hh * 0.22, bottom);
    cairo_line_to(cr, cx + hh * 0.34, top + hh * 0.44);
    cairo_line_to(cr, cx + hh * 0.02, top + hh * 0.44);
    cairo_close_path(cr);
    cairo_fill(cr);
  } else {
    // The inset leaves a gap between outline and bar; the bar fills 70 percent of the inner width.
    const double in = lw + std::max(1.0, h / 14);
    cairo_rectangle(cr, x + in - 0.5, y + in - 0.5, (bw - 1 - 2 * in + 1) * 0.7, bh - 1 - 2 * in + 1);
    cairo_fill(cr);
  }
}

// The letters A to D of the keyboard set are only selectors here. D has no case of its own and
// reaches the default. Sizes follow w and h, so the same code serves both screen scales.
void KeyboardSymbol(cairo_t* cr, double w, double h, char32_t which) {
  double lw = std::max(1.0, h / 11);
  cairo_set_line_width(cr, lw);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  double cx = w / 2, top = h * 0.14, bottom = h * 0.86;
  switch (which) {
    case U'A': {  // next layout: an outlined up arrow
      double aw = h * 0.36;
      cairo_move_to(cr, cx, top);
      cairo_line_to(cr, cx + aw, top + aw);
      cairo_line_to(cr, cx + aw * 0.45, top + aw);
      cairo_line_to(cr, cx + aw * 0.45, bottom);
      cairo_line_to(cr, cx - aw * 0.45, bottom);
      cairo_line_to(cr, cx - aw * 0.45, top + aw);
      cairo_line_to(cr, cx - aw, top + aw);
      cairo_close_path(cr);
      cairo_stroke(cr);
      break;
    }
    case U'B': {  // space: an open bracket lying down
      cairo_move_to(cr, w * 0.12, h * 0.5);
      cairo_line_to(cr, w * 0.12, h * 0.72);
      cairo_line_to(cr, w * 0.88, h * 0.72);
      cairo_line_to(cr, w * 0.88, h * 0.5);
      cairo_stroke(cr);
      break;
    }
    case U'C': {  // Enter: a return arrow
      double r = w * 0.8, y = h * 0.62, a = h * 0.2;
      cairo_move_to(cr, r, top + h * 0.05);
      cairo_line_to(cr, r, y);
      cairo_line_to(cr, w * 0.2, y);
      cairo_stroke(cr);
      cairo_move_to(cr, w * 0.2 + a, y - a);
      cairo_line_to(cr, w * 0.2, y);
      cairo_line_to(cr, w * 0.2 + a, y + a);
      cairo_stroke(cr);
      break;
    }
    default: {  // backspace: a key cap pointing left with a cross
      double l = w * 0.1, r = w * 0.9, t = h * 0.24, b = h * 0.76, m = (t + b) / 2;
      cairo_move_to(cr, l, m);
      cairo_line_to(cr, l + (b - t) * 0.5, t);
      cairo_line_to(cr, r, t);
      cairo_line_to(cr, r, b);
      cairo_line_to(cr, l + (b - t) * 0.5, b);
      cairo_close_path(cr);
      cairo_stroke(cr);
      // The cross is centred on the rectangular part of the cap, right of the point, not on the
      // whole glyph.
      double xc = (l + (b - t) * 0.5 + r) / 2 + w * 0.02, d = (b - t) * 0.26;
      cairo_move_to(cr, xc - d, m - d);
      cairo_line_to(cr, xc + d, m + d);
      cairo_move_to(cr, xc + d, m - d);
      cairo_line_to(cr, xc - d, m + d);
      cairo_stroke(cr);
      break;
    }
  }
}

}  // namespace

// The numbers in the set names are glyph counts, and the strings must keep them: the regular set
// is 96 + 1 + 128 = 225, the text set 95 + 1 + 128 = 224, the status set 95 + 1 + 2 = 98. The
// underscore after the printable characters is an extra glyph, although they already contain one.
std::u32string CharacterSet(assets::CharSet set) {
  using assets::CharSet;
  switch (set) {
    case CharSet::kRegular225:
      return Printable(true) + U"_" + Cp1252Upper();
    case CharSet::kBold37:
      return U" 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    case CharSet::kBlack70:
      return U" ./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz(),:'-";
    case CharSet::kText224:
      return Printable(false) + U"_" + Cp1252Upper();
    case CharSet::kStatus98:
      return Printable(false) + U"_\u00AC\u00A6";
    case CharSet::kKeyboard4:
      return U"ABCD";
    case CharSet::kDigitBar:
      return U" 123456789";
    case CharSet::kBigDigits:
      return U" 0123456789?X";
    case CharSet::kPencil:
      return U" 0123456789";
  }
  return U"";
}

// Only the alpha of the drawing is kept, as coverage from 0 to 255, so whatever colour the
// callback sets has no effect.
Glyph DrawnGlyph(int width, int rows, const std::function<void(cairo_t*, double, double)>& draw) {
  Canvas canvas(width, rows);
  cairo_set_source_rgba(canvas.cr(), 1, 1, 1, 1);
  draw(canvas.cr(), width, rows);
  Glyph g;
  g.width = width;
  g.rows = rows;
  g.coverage.resize(static_cast<size_t>(width) * rows);
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < width; ++x) {
      double r, gr, b, a;
      canvas.Pixel(x, y, &r, &gr, &b, &a);
      g.at(x, y) = static_cast<uint8_t>(std::lround(a * 255));
    }
  }
  return g;
}

// The first glyph must be the space: only its width is used, never its pixels. With a space 4 wide
// and one further glyph of 6 columns, that glyph starts at column 4 + 2 + 2 = 8 and the strip is
// 14 wide.
Picture BuildGlyphStrip(const std::vector<Glyph>& glyphs) {
  if (glyphs.empty()) return {};
  const int rows = glyphs[0].rows, height = rows + 1;
  // Each further glyph: two blank columns to skip, its columns, and a blank
  // column that ends it (copied with it). The two columns after the space's
  // run are kept and skipped by the rewriting.
  std::vector<Glyph> fixed(glyphs.begin() + 1, glyphs.end());
  int width = std::max(glyphs[0].width, 1) + 2;
  for (Glyph& g : fixed) {
    // Makes the columns that Blank accepts truly zero, so that a separator holds no faint remains.
    for (uint8_t& v : g.coverage) v = v < 8 ? 0 : v;
    // Adds empty columns until the glyph is at least two wide and ends in a blank one. A glyph
    // that already ends so is not widened.
    while (g.width < 2 || !Blank(g, g.width - 1)) {
      Glyph wider;
      wider.width = g.width + 1;
      wider.rows = rows;
      wider.coverage.assign(static_cast<size_t>(wider.width) * rows, 0);
      for (int y = 0; y < rows; ++y)
        for (int x = 0; x < g.width; ++x) wider.at(x, y) = g.at(x, y);
      g = wider;
    }
    width += 2 + g.width;
  }
  Picture strip(width, height, 0);
  for (int x = 0; x < std::max(glyphs[0].width, 1); ++x) strip.at(x, 0) = 0xFFFFFF;
  int x = std::max(glyphs[0].width, 1) + 2;
  for (const Glyph& g : fixed) {
    x += 2;
    for (int c = 0; c < g.width; ++c) {
      // A glyph without any ink, such as a second space, is blank in every column. It gets the
      // marker pixel in all but its last column and so keeps its width.
      bool blank = Blank(g, c);
      for (int y = 0; y < rows; ++y) {
        uint32_t v = g.at(c, y);
        strip.at(x + c, y + 1) = (v << 16) | (v << 8) | v;
      }
      // A blank column inside a glyph would split it: one pixel that reads
      // as not blank (RGB565 value 33) but is all but transparent as a mask.
      if (blank && c < g.width - 1) strip.at(x + c, height - 1) = 0x000408;
    }
    x += g.width;
  }
  return strip;
}

// Each glyph takes its width plus one column, so a magenta column also follows the last glyph. A
// glyph of width 0 still gets a ruler run of one column.
Picture BuildKeyedStrip(const std::vector<Glyph>& glyphs, uint32_t ink, uint32_t ground) {
  if (glyphs.empty()) return {};
  const int rows = glyphs[0].rows;
  int width = 0;
  for (const Glyph& g : glyphs) width += std::max(g.width, 1) + 1;
  Picture strip(width, rows + 1, kMagenta);
  int x = 0;
  for (const Glyph& g : glyphs) {
    int w = std::max(g.width, 1);
    for (int c = 0; c < w; ++c) {
      strip.at(x + c, 0) = 0xFFFFFF;
      for (int y = 0; y < rows && c < g.width; ++y) {
        uint8_t v = g.at(c, y);
        // Weak coverage stays magenta, since a keyed picture has no half-transparent pixels. From
        // 40 up the pixel is opaque: coverage 40 is about 16 percent ink over ground, 255 is pure
        // ink.
        if (v >= 40) strip.at(x + c, y + 1) = AvoidKey(Mix(ground, ink, v / 255.0));
      }
    }
    x += w + 1;
  }
  return strip;
}

Picture MakeFont(const assets::FontChoice& font, int scale, std::string* error) {
  // One row of the strip is the ruler, so glyphs get one row less than the font height.
  const int height = font.height * scale, rows = height - 1;
  Renderer renderer(font.face, font.pixelSize * scale);
  if (!renderer.ok()) {
    *error = std::string("cannot open font ") + font.face;
    return {};
  }
  const std::u32string set = CharacterSet(font.set);
  // Shrink the size until the printable characters fit the glyph rows.
  double size = font.pixelSize * scale;
  int baseline = 0;
  // Goes down half a pixel at a time until the tallest rise above the baseline and the deepest
  // drop below it fit together. At size 4 it stops even if they do not, and Render crops the rest.
  for (;; size -= 0.5) {
    renderer.SetSize(size);
    int top = 0, bottom = 0;
    for (char32_t c : set) {
      // Characters above 0x7E do not count, so accents cannot shrink the whole font. With centred
      // digits, the test further down leaves just 0 to 9 to decide the size.
      if (c > 0x7E && !(font.centreDigits)) continue;
      Renderer::Raw raw;
      if (c == U' ' || !renderer.Load(c, &raw)) continue;
      if (font.centreDigits && !(c >= U'0' && c <= U'9')) continue;
      top = std::max(top, raw.top);
      bottom = std::max(bottom, raw.height - raw.top);
    }
    if (top + bottom <= rows || size <= 4) {
      // Spare rows are shared above and below. With 15 rows, top 11 and bottom 3, the baseline is
      // 11; centred digits round the odd row the other way and get 12.
      baseline = top + (rows - top - bottom) / 2;
      if (font.centreDigits) baseline = top + (rows - top - bottom + 1) / 2;
      break;
    }
  }
  // Made after the fitting because it needs the final size. Only the regular set draws from this
  // face, so for other sets a failure to open it does not matter.
  Renderer signs(assets::kSignFace, size * assets::kSignScale);
  if (font.set == assets::CharSet::kRegular225 && !signs.ok()) {
    *error = std::string("cannot open font ") + assets::kSignFace;
    return {};
  }
  std::vector<Glyph> glyphs;
  for (char32_t c : set) {
    Glyph g;
    if (font.set == assets::CharSet::kRegular225 && (c == U'{' || c == U'}')) {
      // The board's vertical Greater/Less signs: "<" and ">" turned upright.
      g = TurnClockwise(signs.Render(c == U'{' ? U'<' : U'>', rows, baseline));
    } else if (font.set == assets::CharSet::kRegular225 && (c == U'<' || c == U'>')) {
      g = signs.Render(c, rows, baseline);
    } else if (Unassigned(c)) {
      // An outlined box standing on the baseline, about 55 percent of the rows high.
      int w = std::max(4, rows / 2);
      g = DrawnGlyph(w, rows, [&](cairo_t* cr, double gw, double) {
        double t = baseline - rows * 0.55;
        cairo_set_line_width(cr, std::max(1.0, rows / 14.0));
        cairo_rectangle(cr, 1.5, std::floor(t) + 0.5, gw - 3, std::floor(rows * 0.55) - 1);
        cairo_stroke(cr);
      });
    } else if (font.set == assets::CharSet::kStatus98 && (c == 0xAC || c == 0xA6)) {
      // 0xA6 is the charging battery, 0xAC the plain one.
      g = DrawnGlyph(static_cast<int>(rows * 1.6), rows,
                     [&](cairo_t* cr, double w, double h) { Battery(cr, w, h, c == 0xA6); });
    } else if (font.set == assets::CharSet::kKeyboard4) {
      g = DrawnGlyph(static_cast<int>(rows * 1.6), rows,
                     [&](cairo_t* cr, double w, double h) { KeyboardSymbol(cr, w, h, c); });
    } else {
      g = renderer.Render(c, rows, baseline);
    }
    // Catches glyphs that failed to load and gives them a third of the rows as blank width.
    // Leaving them out would shift each later glyph by one place.
    if (g.rows != rows || g.width == 0) {
      g.rows = rows;
      g.width = std::max(2, rows / 3);
      g.coverage.assign(static_cast<size_t>(g.width) * rows, 0);
    }
    glyphs.push_back(std::move(g));
  }
  if (font.kind == assets::StripKind::kGlyph) return BuildGlyphStrip(glyphs);
  return BuildKeyedStrip(glyphs, font.ink, font.ground);
}

}  // namespace assetgen
