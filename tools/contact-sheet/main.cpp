/*
 * Composes the generated pictures into preview images, once at normal size and once at double
 * size. Sheet loads the fonts first, because the mock screens, the captions and the sample texts
 * are drawn with them. Each picture then becomes a captioned Item, and the finished list is flowed
 * onto one large sheet. Colour keys, glyph markers and alpha levels are judged after reduction to
 * RGB565, so a preview shows what 16-bit pixels would give. The drawing helpers clip to their
 * target, which lets the layout code place things partly outside it.
 */
#include <cairo.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "assets/fonts.h"
#include "tools/asset-gen/bmp_read.h"
#include "tools/asset-gen/glyphs.h"
#include "tools/asset-gen/raster.h"

// jpeglib needs size_t and FILE declared before it.
#include <jpeglib.h>

namespace {

using namespace assetgen;

// right and bottom are exclusive, so a width is right - left.
struct Rect {
  int left, top, right, bottom;
};

// A value up to 32 counts as blank, which is one step of green alone or blue alone at up to 31.
// Passing fromRow 1 leaves the marker row out of the test.
bool BlankColumn(const Picture& p, int x, int fromRow) {
  for (int y = fromRow; y < p.height; ++y) {
    if (ToRgb565(p.at(x, y)) > 32) return false;
  }
  return true;
}

// The alpha image's rewriting of a glyph strip (narrow separators).
Picture Compact(Picture p) {
  // Row 0 marks the glyphs: white over a glyph's columns, another colour between them. The strip
  // is rewritten in place from left to right, with b as the write column and i as the read column,
  // and the first white run stays where it is.
  const int w = p.width, h = p.height;
  int i = 0;
  while (i < w && ToRgb565(p.at(i, 0)) != 0xFFFF) ++i;
  while (i < w && ToRgb565(p.at(i, 0)) == 0xFFFF) ++i;
  // If the first run covers columns 0 to 4, i is 5 here: column 5 stays as the separator, writing
  // goes on at 6 and reading at 7.
  int b = i + 1;
  i += 2;
  auto copy = [&](int to, int from) {
    for (int y = 1; y < h; ++y) p.at(to, y) = p.at(from, y);
    p.at(to, 0) = 0xFFFFFF;
  };
  while (i < w) {
    while (i < w - 1 && BlankColumn(p, i, 0)) ++i;
    // A glyph ends with its first column that is blank below the marker row, and that column is
    // kept as its spacing. A blank column inside a glyph would therefore split it in two and shift
    // the later characters.
    for (;;) {
      copy(b, i);
      bool blank = BlankColumn(p, i, 1);
      ++i;
      if (blank || i >= w) break;
      ++b;
    }
    // One black column separates this glyph from the next. Each glyph thus takes one column more
    // than was read for it, which the blank columns skipped before the next glyph make up for.
    if (b + 1 < w)
      for (int y = 0; y < h; ++y) p.at(b + 1, y) = 0;
    b += 2;
  }
  // b may have stepped past the last column, hence the limit.
  Picture out(std::min(b, w), h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < out.width; ++x) out.at(x, y) = p.at(x, y);
  return out;
}

// Finds the k-th white run of row 0 for the k-th character; the rectangles start at row 1 so that
// the markers are not drawn. The result has exactly count entries: when the runs give out, the
// last rectangle is repeated, or a zero-width one is used if there was none.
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

// rects runs parallel to set: a character's position in set is its index in rects. With glyph true
// the strip holds coverage to be tinted with the text colour; otherwise it holds finished colours
// keyed on magenta.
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
      // The lead byte tells how many bytes follow, and the mask removes its length bits. For C3
      // A9, extra is 1 and the mask 0x1F, so 3 shifted by 6 plus 0x29 gives U+00E9. The loop stops
      // at the terminator if a sequence is cut short.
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
    // A character outside the set is drawn as entry 10. TextWidth uses the same substitute, so
    // measured and drawn widths agree.
    if (idx == std::u32string::npos) idx = 10;
    if (idx >= f.rects.size()) continue;
    const Rect& r = f.rects[idx];
    for (int sy = r.top; sy < r.bottom; ++sy) {
      for (int sx = r.left; sx < r.right; ++sx) {
        int tx = x + sx - r.left, ty = y + sy - r.top;
        if (tx < 0 || ty < 0 || tx >= target->width || ty >= target->height) continue;
        uint32_t v = f.strip.at(sx, sy);
        if (f.glyph) {
          // Coverage is read from the six green bits and widened to eight by repeating the top
          // bits, so that 63 becomes 255 and 32 becomes 130.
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

// Two greys in squares of 4 * s pixels make transparent areas visible. At s = 1 the pixel (5, 2)
// adds 1 and 0, which is odd, and gets the darker grey.
Picture Checker(int w, int h, int s) {
  Picture p(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.at(x, y) = ((x / (4 * s) + y / (4 * s)) % 2) ? 0xD8D8D8 : 0xF0F0F0;
  return p;
}

// 0xF81F is magenta in RGB565. Comparing the reduced value also drops near-magenta pixels that
// fall on the key.
Picture ShowKeyed(const Picture& p, int s) {
  Picture out = Checker(p.width, p.height, s);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (ToRgb565(p.at(x, y)) != 0xF81F) out.at(x, y) = p.at(x, y);
  return out;
}

// A ground of 0 selects the checkerboard, so plain black cannot be asked for.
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

// False means that the file could not be opened. Decoding errors do not come back here: libjpeg's
// standard error handler prints a message and exits the program.
bool ReadJpegFile(const std::string& path, Picture* out) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_decompress(&cinfo);
  jpeg_stdio_src(&cinfo, f);
  jpeg_read_header(&cinfo, TRUE);
  // The colour space has to be set after the header is read, which fills in the defaults, and
  // before decompression starts. The output size is valid only after the start.
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  *out = Picture(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height));
  std::vector<JSAMPLE> row(static_cast<size_t>(out->width) * 3);
  while (cinfo.output_scanline < cinfo.output_height) {
    int y = static_cast<int>(cinfo.output_scanline);
    JSAMPROW rows[1] = {row.data()};
    jpeg_read_scanlines(&cinfo, rows, 1);
    for (int x = 0; x < out->width; ++x)
      out->at(x, y) = row[3 * x] << 16 | row[3 * x + 1] << 8 | row[3 * x + 2];
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  std::fclose(f);
  return true;
}

bool SavePng(const Picture& p, const std::string& path) {
  // RGB24 keeps each pixel in a native 32-bit word with the top byte unused, so a 0xRRGGBB value
  // is stored as it stands. Rows are found through the stride, which cairo chooses.
  cairo_surface_t* png = cairo_image_surface_create(CAIRO_FORMAT_RGB24, p.width, p.height);
  unsigned char* data = cairo_image_surface_get_data(png);
  int stride = cairo_image_surface_get_stride(png);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) *reinterpret_cast<uint32_t*>(data + y * stride + 4 * x) = p.at(x, y);
  // Cairo must be told that the pixels were changed behind its back before it reads the surface.
  cairo_surface_mark_dirty(png);
  bool ok = cairo_surface_write_to_png(png, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(png);
  return ok;
}

// --- a play screen put together from the pictures, as the game lays it out --

void Fill(Picture* t, int l, int tp, int r, int b, uint32_t colour, int alpha = 255) {
  // The rectangle is cut to the picture first. From 252 up an alpha counts as opaque; below that
  // it blends by (alpha + 1) / 256, so 125 gives about 0.49.
  for (int y = std::max(0, tp); y < std::min(t->height, b); ++y)
    for (int x = std::max(0, l); x < std::min(t->width, r); ++x)
      t->at(x, y) = alpha >= 252 ? colour : Mix(t->at(x, y), colour, (alpha + 1) / 256.0);
}

// Blits a source rectangle; keyed sources skip magenta; an alpha picture
// gives each pixel's opacity by the mask rule.
void Blit(Picture* t, const Picture& src, int sl, int st, int sr, int sb, int x, int y, int alpha, bool keyed,
          const Picture* mask = nullptr, int clipTop = 0, int clipBottom = 1 << 20) {
  for (int sy = st; sy < sb; ++sy) {
    for (int sx = sl; sx < sr; ++sx) {
      int tx = x + sx - sl, ty = y + sy - st;
      if (tx < 0 || ty < std::max(0, clipTop) || tx >= t->width || ty >= std::min(t->height, clipBottom))
        continue;
      // A source rectangle may reach beyond its picture; the surplus is skipped and the target
      // keeps its pixels.
      if (sx < 0 || sy < 0 || sx >= src.width || sy >= src.height) continue;
      uint32_t v = src.at(sx, sy);
      if (keyed && ToRgb565(v) == 0xF81F) continue;
      int a = alpha;
      if (mask) {
        int g = (ToRgb565(mask->at(sx, sy)) >> 5) & 63, m = (g << 2) | (g >> 4);
        // Both opacities are raised by one before they are multiplied, so a full mask changes
        // nothing: 256 * 126 >> 8, less 1, is 125 again. An empty mask gives -1, which the test
        // below skips.
        a = ((m + 1) * (alpha + 1) >> 8) - 1;
      }
      if (a <= 0) continue;
      t->at(tx, ty) = a >= 252 ? v : Mix(t->at(tx, ty), v, (a + 1) / 256.0);
    }
  }
}

int TextWidth(const Font& f, const std::u32string& text) {
  int w = 0;
  for (char32_t c : text) {
    size_t idx = f.set.find(c);
    if (idx == std::u32string::npos) idx = 10;
    if (idx < f.rects.size()) w += f.rects[idx].right - f.rects[idx].left;
  }
  return w;
}

// The text painter: centred both ways in the box.
void Painter(Picture* t, const Font& f, const char* text, int l, int tp, int r, int b, uint32_t colour,
             bool centreH = true) {
  std::u32string s = Utf32(text);
  int w = TextWidth(f, s), h = f.strip.height;
  // Box and text are halved separately, and the rounding depends on it: a text 9 wide in a box 26
  // wide starts at 13 - 4 = 9, where (26 - 9) / 2 would give 8. With centreH false only the height
  // is centred.
  int x = centreH ? l + (r - l) / 2 - w / 2 : l, y = tp + (b - tp) / 2 - h / 2;
  DrawText(t, f, s, x, y, colour);
}

// Looking up a name that was never loaded throws instead of adding an empty picture. References
// stay valid while more pictures are added, as std::map does not move its entries.
struct Pictures {
  std::map<std::string, Picture> p;
  const Picture& operator[](const std::string& name) const { return p.at(name); }
};

// Paints one play screen from back to front, so the order of the blocks matters: later ones cover
// earlier ones. s multiplies the layout units and wide selects the landscape arrangement. The font
// indices follow the order of assets::kFonts, which must have at least nine entries.
Picture MockScreen(const std::string& in, int s, const std::vector<Font>& fonts, bool wide) {
  const std::string dir = in + (s == 2 ? "/high/" : "/normal/");
  Pictures pics;
  for (const char* name :
       {"Skin_TILES.bmp", "Skin_BACKGROUND_SELECT.bmp", "Skin_MENUBUTTONS.bmp", "Skin_STATEBUTTONS.bmp",
        "Skin_SCRATCHTILES.bmp", "Skin_SCRATCHTILES2.bmp", "Skin_TASKBUTTONS.bmp", "Skin_SCRATCHSHADOWR.bmp",
        "Skin_SCRATCHSHADOWR_A.bmp", "Skin_SCRATCHSHADOWB.bmp", "Skin_SCRATCHSHADOWB_A.bmp"}) {
    ReadBmpFile(dir + name, &pics.p[name]);
  }
  Picture plate;
  ReadBmpFile(in + "/screen-" + (wide ? (s == 2 ? "640x480" : "320x240") : (s == 2 ? "480x640" : "240x320")) +
                  "/Skin_PLATE.bmp",
              &plate);
  const Font& regular = fonts[0];
  const Font& white = fonts[4];
  const Font& strip = fonts[6];
  const Font& blunt = fonts[7];
  const Font& pencil = fonts[8];
  const int W = (wide ? 320 : 240) * s, H = (wide ? 240 : 320) * s, P = 18 * s, cell = 26 * s, line = 3 * s;
  // At s = 1 the board is 241 wide, one more than its share of the screen. Upright, its right
  // border falls off the 240-pixel screen; wide, X = -1 pushes the left border off instead.
  const int X = wide ? -1 : 0, Y = wide ? 0 : P, BW = 9 * cell + 2 * line + 1, BH = 9 * cell + 2 * line;
  Picture t(W, H, 0x000000);
  // Top bar: the plate's top rows; help and options; battery and clock;
  // minimise and close.
  Blit(&t, plate, 0, 0, W, P, 0, 0, 255, true);
  const Picture& task = pics["Skin_TASKBUTTONS.bmp"];
  auto taskCell = [&](int c, int x) { Blit(&t, task, c * P, 0, (c + 1) * P, P, x, 0, 255, true); };
  taskCell(6, wide ? X + BW : 0);
  taskCell(4, wide ? X + BW + P : P);
  taskCell(2, W - 2 * P);
  taskCell(0, W - P);
  // The two boxes are centred on one third and two thirds of the width, but their texts start at
  // the left edge.
  int bx0 = W / 3 - 30 * s;
  Painter(&t, white, "\u00ac87%", bx0, 0, bx0 + 60 * s, 15 * s, 0, false);
  int cx0 = 2 * W / 3 - 49 * s / 2;
  Painter(&t, white, "12:34:56", cx0, 0, cx0 + 49 * s, 15 * s, 0, false);
  // The board.
  const Picture& boxes = pics["Skin_BACKGROUND_SELECT.bmp"];
  for (int b = 0; b < 9; ++b) {
    // A box and the line after it take 3 * cell + line, so at s = 1 the boxes start 81 pixels
    // apart.
    int ox = X + (b % 3) * (3 * cell + line), oy = Y + (b / 3) * (3 * cell + line);
    Blit(&t, boxes, 0, 0, 78 * s, 78 * s, ox, oy, 255, false);
  }
  const uint32_t lineColour = 0x646464;
  Fill(&t, X + 3 * cell, Y, X + 3 * cell + line, Y + BH, lineColour);
  Fill(&t, X + 6 * cell + line, Y, X + 2 * (3 * cell + line), Y + BH, lineColour);
  Fill(&t, X, Y + 3 * cell, X + BW, Y + 3 * cell + line, lineColour);
  Fill(&t, X, Y + 6 * cell + line, X + BW, Y + 2 * (3 * cell + line), lineColour);
  Fill(&t, X, Y, X + BW, Y + 1, lineColour);
  Fill(&t, X, Y + BH - 1, X + BW, Y + BH, lineColour);
  Fill(&t, X, Y, X + 1, Y + BH, lineColour);
  Fill(&t, X + BW - 1, Y, X + BW, Y + BH, lineColour);
  static const char* kBoard[9] = {"53..7....", "6..195...", ".98....6.", "8...6...3", "4..8.3..1",
                                  "7...2...6", ".6....28.", "...419..5", "....8..79"};
  static const char* kEntered[9] = {"..4.....2", ".7.......", "1........", ".5.......", "...",
                                    "",          "",          "",          ""};
  const Picture& tiles = pics["Skin_TILES.bmp"];
  for (int r = 0; r < 9; ++r) {
    for (int c = 0; c < 9; ++c) {
      // A thick line is added for each box already passed: column 4 at s = 1 lies at 4 * 26 + 3 =
      // 107 from the board's edge.
      int l = X + c * cell + (c / 3) * line, tp = Y + r * cell + (r / 3) * line;
      // A Scramble game: the empty cells of the lower boxes show their tier.
      int tier = 0;
      // The formula gives tiles 2 to 10; the single cell below is set to 1, which it cannot reach.
      if (r >= 6 && kBoard[r][c] == '.') tier = 2 + (c + r) % 9;
      if (r == 7 && c == 0) tier = 1;
      Blit(&t, tiles, tier * cell, 0, (tier + 1) * cell, cell, l, tp, 255, true);
      char given = kBoard[r][c];
      // Rows of kEntered may be shorter than nine, and a cell past the end counts as empty. A
      // given digit wins over an entered one.
      char entered = c < static_cast<int>(std::string(kEntered[r]).size()) ? kEntered[r][c] : '.';
      char text[2] = {given != '.' ? given : entered, 0};
      if (text[0] != '.') {
        Painter(&t, blunt, text, l, tp, l + cell, tp + cell, given != '.' ? 0x000000 : 0x0000FF);
      } else if (r >= 3 && r < 6) {
        // Pencil marks: three to a row.
        int w3 = cell / 3, ps = s;
        for (int d = 1; d <= 9; ++d) {
          // Leaves out three of the nine marks in each cell. The column term is a multiple of 3,
          // so the choice depends on the row alone: row 3 lacks 3, 6 and 9.
          if ((d * 7 + c * 3 + r) % 3 == 0) continue;
          // i is the mark's row and k its column in the cell; 5 gives 1 and 1, the middle.
          int i = (d - 1) / 3, k = (d - 1) % 3;
          char pm[2] = {static_cast<char>('0' + d), 0};
          Painter(&t, pencil, pm, l + k * w3 + ps, tp + i * w3 + ps + 1, l + k * w3 + ps + w3,
                  tp + (i + 1) * w3 + ps + 1, 0x0032FF);  // the default pencil colour
        }
      }
    }
  }
  // A few Greater/Less signs in the first box.
  for (int r = 0; r < 3; ++r) {
    // The first sign is centred in a box two cells wide and so lands on the border between columns
    // 0 and 1. The second box is two cells high, which puts its sign on the border below row r in
    // column 2.
    int l = X, tp = Y + r * cell;
    Painter(&t, regular, r % 2 ? ">" : "<", l, tp, l + 2 * cell, tp + cell, 0);
    Painter(&t, regular, r % 2 ? "}" : "{", l + 2 * cell, tp, l + 3 * cell, tp + 2 * cell, 0);
  }
  // The number pad beside a cell, with its shadows.
  const int padX = 150 * s, padY = 40 * s, kw = 20 * s;
  Blit(&t, pics["Skin_SCRATCHSHADOWR.bmp"], 0, 0, 16 * s, 80 * s, padX + 60 * s, padY, 255, false,
       &pics["Skin_SCRATCHSHADOWR_A.bmp"]);
  Blit(&t, pics["Skin_SCRATCHSHADOWB.bmp"], 0, 0, 76 * s, 16 * s, padX, padY + 80 * s, 255, false,
       &pics["Skin_SCRATCHSHADOWB_A.bmp"]);
  // Listed column by column: entry 7, the question mark, is in column 1 and row 3.
  static const char* kPad[12] = {"1", "4", "7", "", "2", "5", "8", "?", "3", "6", "9", "X"};
  for (int i = 0; i < 12; ++i) {
    int l = padX + kw * (i / 4), tp = padY + kw * (i % 4);
    Blit(&t, pics["Skin_SCRATCHTILES.bmp"], 0, 0, kw, kw, l, tp, 255, true);
    Painter(&t, blunt, kPad[i], l, tp, l + kw, tp + kw, 0);
  }
  // The play screen: under the board, or beside it on a wide screen.
  const int L = wide ? X + BW : 0, T = wide ? P : Y + BH, R = W, B = H;
  const int pageW = wide ? 80 * s : W, pageH = wide ? 240 * s : 61 * s;
  // The page is centred in the space above the last 15 * s rows and may be taller than that space.
  // Upright at s = 1, T is 258 and the page starts at 305 - 258 halved, less 30, which is 7 rows
  // above T.
  int pageLeft = L + (R - L) / 2 - pageW / 2, pageTop = T + ((B - 15 * s) - T) / 2 - pageH / 2;
  {
    // The page is drawn on a copy of its own area and pasted back, which cuts off the part that
    // would otherwise cover the board or the top bar.
    Picture clipped(R - L, B - T);
    clipped.Paste(t, -L, -T);
    Blit(&clipped, plate, 0, 0, pageW, pageH, pageLeft - L, pageTop - T, 255, true);
    t.Paste(clipped, L, T);
  }
  const Picture& small = pics["Skin_SCRATCHTILES2.bmp"];
  auto smallButton = [&](int c, int l, int tp, int alpha) {
    Blit(&t, small, c * 16 * s, 0, (c + 1) * 16 * s, 14 * s, l, tp, alpha, true);
  };
  auto barButton = [&](int face, int k, int l, int tp, bool down) {
    // Position 0 shows face 2 without a digit. Buttons that are not down are drawn with alpha 125,
    // about half transparent.
    smallButton(k == 0 ? 2 : face, l, tp, down ? 255 : 125);
    if (k > 0) {
      char d[2] = {static_cast<char>('0' + k), 0};
      Painter(&t, strip, d, l, tp, l + 16 * s, tp + 14 * s, 0, true);
    }
  };
  if (!wide) {
    // Ten buttons of 16 units end one unit before the right edge, so at s = 1 the row starts at
    // 79.
    const int x0 = W - s - 160 * s;
    for (int k = 0; k < 10; ++k) {
      barButton(0, k, x0 + k * 16 * s, B - 60 * s, k == 4);
      if (k > 0) barButton(1, k, x0 + k * 16 * s, B - 45 * s, k == 2 || k == 7);
    }
    smallButton(7, x0, B - 45 * s, 125);
    smallButton(8, x0 - 16 * s, B - 45 * s, 125);
    smallButton(4, s, B - 60 * s, 125);
    smallButton(5, s, B - 45 * s, 125);
    smallButton(3, 17 * s, B - 45 * s, 255);
    smallButton(6, 33 * s, B - 45 * s, 125);
    Painter(&t, white, "120", 26 * s, B - 45 * s, 75 * s, B - 30 * s, 0);
    Painter(&t, white, "03:25", 26 * s, B - 61 * s, 75 * s, B - 46 * s, 0);
  } else {
    // The gap between rows is one pixel at both scales, not one unit; y1 is the first line below
    // the five rows.
    const int y0 = T + 16 * s, y1 = y0 + 5 * (14 * s + 1);
    for (int k = 0; k < 10; ++k) {
      int c = k % 2, r = k / 2;
      barButton(0, k, L + c * 16 * s, y0 + r * (14 * s + 1), k == 4);
      if (k > 0) barButton(1, k, L + 32 * s + c * 16 * s, y0 + r * (14 * s + 1), k == 2 || k == 7);
    }
    smallButton(7, L + 32 * s, y0, 125);
    const int toggles[4] = {5, 6, 3, 8};
    for (int i = 0; i < 4; ++i)
      smallButton(toggles[i], L + 64 * s, y0 + i * (14 * s + 1), i == 2 ? 255 : 125);
    Painter(&t, white, "03:25", L, y1, R - 16 * s, y1 + 15 * s, 0);
    smallButton(4, R - 16 * s, y1, 125);
    Painter(&t, white, "120", L, y1 + 15 * s, R, y1 + 30 * s, 0);
  }
  // Only the upright layout uses step: six buttons of 40 units, the last one ending at the right
  // edge, so at s = 1 the step is 200 / 5 = 40.
  const int step = (R - 40 * s - L) / 5;
  for (int k = 0; k < 12; ++k) {
    int l = wide ? R - 80 * s + (k % 2) * 40 * s : (k % 6) * step;
    int tp = wide ? B - 90 * s + (k / 2) * 15 * s : B - 30 * s + (k / 6) * 15 * s;
    if (k < 6) {
      Blit(&t, pics["Skin_STATEBUTTONS.bmp"], (7 + k) * 40 * s, 0, (8 + k) * 40 * s, 15 * s, l, tp,
           k == 1 ? 125 : 255, true);
    } else {
      // Menu faces come in pairs, and the button at k = 9 shows the second of its pair, face 7
      // instead of 6.
      int c = 2 * (k - 6) + (k == 9 ? 1 : 0);
      Blit(&t, pics["Skin_MENUBUTTONS.bmp"], c * 40 * s, 0, (c + 1) * 40 * s, 15 * s, l, tp, 255, true);
    }
  }
  return t;
}

// Repeats each pixel k times in both directions without smoothing, so single pixels stay sharp.
Picture Zoom(const Picture& p, int k) {
  Picture out(p.width * k, p.height * k);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) out.at(x, y) = p.at(x / k, y / k);
  return out;
}

// The splash screen: the picture, the title logo centred, the version.
Picture MockSplash(const std::string& in, int s, const Font& regular, const std::string& screen) {
  Picture splash, logo, logoAlpha;
  std::vector<uint8_t> bytes;
  ReadBmpFile(in + (s == 2 ? "/high/" : "/normal/") + "Skin_SUDOKU.bmp", &logo);
  ReadBmpFile(in + (s == 2 ? "/high/" : "/normal/") + "Skin_SUDOKU_A.bmp", &logoAlpha);
  // std::stoi stops at the x, so "480x640" gives 480 first and 640 from the rest.
  const int W = std::stoi(screen), H = std::stoi(screen.substr(screen.find('x') + 1));
  // The JPEG is shown by the game; here a BMP copy is not kept, so decode
  // nothing and lay the logo on the splash's dominant warm colour instead
  // when the picture cannot be read.
  Picture t(W, H, 0x6A1E08);
  if (ReadJpegFile(in + "/screen-" + screen + "/Skin_LOGO_fire.jpg", &splash)) t = splash;
  int lx = (W - logo.width) / 2, ly = (H - logo.height) / 2;
  Blit(&t, logo, 0, 0, logo.width, logo.height, lx, ly, 255, false, &logoAlpha);
  int r = lx + logo.width, tp = ly;
  // The version starts 60 units left of the logo's right edge and is centred between 130 units
  // below its top and 20 units above its bottom.
  Painter(&t, regular, "V2.00", r - 60 * s, tp + 130 * s, r, ly + logo.height - 20 * s, 0xFFFFFF, false);
  return t;
}

// Builds and writes all previews for one scale. It returns false when a picture that it loads
// through load, or a plate for the sheet, cannot be read, or when the sheet itself cannot be
// written. The mock screens and splashes are saved on the way, so they may exist even after a
// failure.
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
    // Compact moves columns, so it has to run before Scan records where the glyphs are.
    if (f.glyph) f.strip = Compact(f.strip);
    f.set = CharacterSet(fc.set);
    f.rects = Scan(f.strip, f.set.size());
    fonts.push_back(f);
  }
  caption = fonts[0];
  {
    Picture mock = MockScreen(in, s, fonts, false);
    items.push_back({"Play screen (240x320)", mock});
    Picture wideMock = MockScreen(in, s, fonts, true);
    items.push_back({"Play screen (320x240)", wideMock});
    SavePng(wideMock, prefix + (s == 2 ? "-mock-wide-high.png" : "-mock-wide-normal.png"));
    WriteBmp24(prefix + (s == 2 ? "-mock-high.bmp" : "-mock-normal.bmp"), mock);
    SavePng(mock, prefix + (s == 2 ? "-mock-high.png" : "-mock-normal.png"));
    if (s == 1) SavePng(Zoom(mock, 3), prefix + "-mock-normal-x3.png");
    for (const char* screen : {"240x320", "320x240", "240x240", "320x320", "480x640", "640x480", "480x480"}) {
      // Widths that begin with 2 or 3 belong to the normal scale, the others to the high one.
      if ((screen[0] == '2' || screen[0] == '3') != (s == 1)) continue;
      Picture splash = MockSplash(in, s, fonts[0], screen);
      items.push_back({std::string("Splash ") + screen, splash});
      SavePng(splash, prefix + "-splash-" + screen + ".png");
    }
  }
  const int sheetWidth = 760 * s;
  for (size_t i = 0; i < fonts.size(); ++i) {
    const Font& f = fonts[i];
    const assets::FontChoice& fc = assets::kFonts[i];
    bool white = fc.ink == 0xFFFFFF;
    // White ink gets a dark ground to be readable; other fonts use their own ground, where 0
    // stands for white.
    uint32_t ground = white ? 0x2C3A4A : fc.ground ? fc.ground : 0xFFFFFF;
    const int lineH = f.strip.height + 2 * s;
    // Lay the set out in lines, then the sample.
    std::vector<std::u32string> lines;
    std::u32string line;
    int width = 0;
    for (char32_t c : f.set) {
      size_t idx = f.set.find(c);
      int w = f.rects[idx].right - f.rects[idx].left;
      // The line is closed before the character that would overflow it, and that character opens
      // the next one.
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
    // The suffix goes in front of the four characters of ".bmp": ButtonX01.bmp becomes
    // ButtonX01_A.bmp.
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
    // Magenta pixels along the first row or column cut the face into pieces and belong to none of
    // them. Cuts at 4, 10, 12 and 18 in a width of 23 give the starts 0, 5, 11, 13, 19 and the
    // sizes 4, 5, 1, 5, 4. The code below needs five pieces in each direction.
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
      // Pieces 0, 1, 3 and 4 keep their size and the middle one takes the rest. With those sizes
      // and a total of 70, the middle starts at 9 and is 52 long, and the last two start at 61 and
      // 66.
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
              // The modulo repeats the middle piece over its longer span, so that piece must not
              // be empty; in the fixed pieces it changes nothing.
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
  // The height of the sheet is known only after the last item is placed, so the positions are
  // collected first and the drawing follows.
  std::vector<std::pair<int, int>> at;
  for (const Item& it : items) {
    int itemWidth = std::max(it.picture.width, TextWidth(caption, Utf32(it.caption.c_str())));
    // An item that does not fit opens a new row, unless it is already the first in its row; one
    // that is too wide therefore does not leave an empty row behind.
    if (x + itemWidth > sheetWidth - gap && x > gap) x = gap, y += rowH + gap, rowH = 0;
    at.emplace_back(x, y);
    rowH = std::max(rowH, capH + it.picture.height);
    x += std::max(it.picture.width, TextWidth(caption, Utf32(it.caption.c_str()))) + gap;
  }
  Picture sheet(sheetWidth, y + rowH + gap, 0xA9B0B8);
  for (size_t i = 0; i < items.size(); ++i) {
    DrawText(&sheet, caption, Utf32(items[i].caption.c_str()), at[i].first, at[i].second, 0x10141A);
    sheet.Paste(items[i].picture, at[i].first, at[i].second + capH);
  }
  // Small pictures three times as large, to judge single pixels.
  if (s == 1) {
    // These pointers stay valid because items no longer changes from here on.
    std::vector<const Item*> small;
    int detailW = 0, detailH = gap;
    for (const Item& it : items) {
      if (it.picture.height > 40 || it.caption.find("FONT") != std::string::npos) continue;
      small.push_back(&it);
      // The width is limited to 300 pixels before enlarging, so this picture is at most 916 wide.
      // The drawing loop below has to use the same limit and the same row heights.
      detailW = std::max(detailW, std::min(it.picture.width, 300) * 3 + 2 * gap);
      detailH += capH + it.picture.height * 3 + gap;
    }
    Picture details(detailW, detailH, 0xA9B0B8);
    int dy = gap;
    for (const Item* it : small) {
      DrawText(&details, caption, Utf32(it->caption.c_str()), gap, dy, 0x10141A);
      Picture part(std::min(it->picture.width, 300), it->picture.height);
      part.Paste(it->picture, 0, 0);
      details.Paste(Zoom(part, 3), gap, dy + capH);
      dy += capH + it->picture.height * 3 + gap;
    }
    SavePng(details, prefix + "-details-normal.png");
  }
  const std::string name = prefix + (s == 2 ? "-high" : "-normal");
  if (!WriteBmp24(name + ".bmp", sheet)) return false;
  return SavePng(sheet, name + ".png");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: contact-sheet ASSETS_OUT PREFIX\n");
    return 2;
  }
  // The high scale is tried only when the normal one succeeded; the exit code is 1 if either fails
  // and 2 for wrong arguments.
  return Sheet(argv[1], argv[2], 1) && Sheet(argv[1], argv[2], 2) ? 0 : 1;
}
