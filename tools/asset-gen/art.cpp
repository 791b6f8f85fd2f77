/*
 * Draws the game's artwork with cairo or pixel by pixel and returns it as colour pictures, some
 * paired with an alpha picture. A typical function makes a canvas, draws in small design units
 * that `s` scales up, and flattens the result; soft shading such as the drum, picker, box
 * backgrounds and pad shadow is computed straight into pixels. Strips put equal cells side by
 * side, so a cell's index fixes its x position and its meaning. Face3D, VerticalGradient and
 * CentredText carry the shared look, and change the canvas's source and line or font settings as
 * they go. The public functions don't depend on each other's order; the font cache in Face is what
 * lasts between calls.
 */
#include "tools/asset-gen/art.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>

#include "assets/fonts.h"
#include "assets/palette.h"

namespace assetgen {

namespace {

using namespace assets;

// Faces for lettering drawn into pictures, kept for the whole run.
cairo_font_face_t* Face(const char* path) {
  // The library and the map are function statics, so FreeType starts on the first call and each
  // path is opened once however many labels use it.
  static FT_Library library = nullptr;
  static std::map<std::string, cairo_font_face_t*> faces;
  if (!library && FT_Init_FreeType(&library) != 0) return nullptr;
  auto it = faces.find(path);
  if (it != faces.end()) return it->second;
  FT_Face face = nullptr;
  // A face that fails to open is not stored, so the next request for the same path tries the file
  // again. The nullptr goes on to UseFace, where cairo takes a null face to mean its default font.
  if (FT_New_Face(library, path, 0, &face) != 0) return nullptr;
  // The cairo face only refers to the FT_Face, so the FT_Face must stay open as long as the cairo
  // face is in use. That is why it is not closed here.
  cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(face, 0);
  faces[path] = cf;
  return cf;
}

// Sets face, size and rendering options together. CentredText calls this again for each size it
// tries, so measuring and drawing happen under the same settings.
void UseFace(cairo_t* cr, const char* path, double size) {
  cairo_set_font_face(cr, Face(path));
  cairo_set_font_size(cr, size);
  cairo_font_options_t* o = cairo_font_options_create();
  cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_SLIGHT);
  // With metric hinting off, advances are not rounded to whole pixels. Widths then shrink smoothly
  // as the size drops, which the fitting loop in CentredText relies on.
  cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, o);
  cairo_font_options_destroy(o);
}

// Centred text, shrunk to fit `maxWidth`; centred on the capitals' height.
void CentredText(cairo_t* cr, const char* text, double cx, double cy, double maxWidth, double size,
                 const char* face = kLabelFace) {
  // Steps the size down by a quarter unit until the text fits. A label starting at 8.5 is tried at
  // 8.25, 8.0 and so on; the first size below 5, here 4.75, is drawn even if it is still too wide,
  // so the loop ends for text of any length.
  for (;; size -= 0.25) {
    UseFace(cr, face, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text, &e);
    if (e.x_advance <= maxWidth || size < 5) {
      cairo_text_extents_t cap;
      // The height of "H" is used for every string, so labels with descenders or only small
      // letters share one baseline. For a capital 6 units high centred on cy = 10, the baseline
      // lands at 13.
      cairo_text_extents(cr, "H", &cap);
      cairo_move_to(cr, cx - e.x_advance / 2, cy + cap.height / 2);
      cairo_show_text(cr, text);
      return;
    }
  }
}

// Makes a top-to-bottom gradient the current source; the caller still has to fill or paint.
// Colours are 0xRRGGBB, split into channels from 0 to 1. Above y0 and below y1 cairo extends the
// end colours.
void VerticalGradient(cairo_t* cr, double y0, double y1, uint32_t top, uint32_t bottom) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  auto stop = [&](double t, uint32_t c) {
    cairo_pattern_add_color_stop_rgb(p, t, ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0,
                                     (c & 255) / 255.0);
  };
  stop(0, top);
  stop(1, bottom);
  cairo_set_source(cr, p);
  // cairo_set_source holds its own reference, so dropping this one does not take the gradient away
  // from the canvas.
  cairo_pattern_destroy(p);
}

// A rounded face with a light gradient and a thin border, in normal units.
void Face3D(cairo_t* cr, double x, double y, double w, double h, double r, uint32_t top, uint32_t bottom,
            uint32_t border) {
  // The half-unit inset puts the middle of the one-unit border on the path, so the stroke covers
  // exactly the outermost unit. With x = 2 and w = 13 the border's outer edges are at 2 and 15.
  RoundedRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, r);
  VerticalGradient(cr, y, y + h, top, bottom);
  // The path is kept after the fill so the border follows the same outline.
  cairo_fill_preserve(cr);
  SetSource(cr, border);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // A soft highlight along the top inside edge.
  RoundedRect(cr, x + 1.5, y + 1.5, w - 3, h - 3, std::max(0.0, r - 1));
  // This leaves a translucent white source and a 0.7 line width behind, so callers set their own
  // colour and width before drawing a symbol on the face.
  cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
  cairo_set_line_width(cr, 0.7);
  cairo_stroke(cr);
}

// Light face colours tinted toward `tint`.
uint32_t Tinted(uint32_t base, uint32_t tint, double t) {
  return Mix(base, tint, t);
}

// The cumulative normal distribution, not the bell curve itself: 0.5 at x = 0, approaching 0 far
// to the left and 1 far to the right. PadShadow takes differences of it to get a blurred edge.
double Gauss(double x) {
  return 0.5 * (1 + std::erf(x / std::sqrt(2.0)));
}

}  // namespace

// Two 17-unit cells: the empty box, then the same box with a tick. The 13-unit box starts 2 units
// in, which leaves a 2-unit margin on all four sides.
Picture CheckBox(int s) {
  Canvas c(34 * s, 17 * s, s);
  cairo_t* cr = c.cr();
  for (int cell = 0; cell < 2; ++cell) {
    double x = cell * 17;
    Face3D(cr, x + 2, 2, 13, 13, 2.5, 0xFFFFFF, 0xE3E8EE, 0x59687A);
    if (cell == 1) {
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_set_line_width(cr, 2.2);
      SetSource(cr, kAccent);
      cairo_move_to(cr, x + 5.0, 8.8);
      cairo_line_to(cr, x + 7.6, 11.4);
      cairo_line_to(cr, x + 12.2, 5.2);
      cairo_stroke(cr);
    }
  }
  return FlattenKeyed(c, kLightGround);
}

// Digit d is centred in its own 20-unit cell, so 7 sits at x = 150 in the cell from 140 to 160.
// The ground is painted first and also passed to FlattenKeyed, so the soft edges of the digits
// blend into that same colour.
Picture SpinDigits(int s) {
  const uint32_t ground = 0xFAFAF6;
  Canvas c(200 * s, 20 * s, s);
  cairo_t* cr = c.cr();
  SetSource(cr, ground);
  cairo_paint(cr);
  SetSource(cr, kInk);
  for (int d = 0; d < 10; ++d) {
    char text[2] = {static_cast<char>('0' + d), 0};
    CentredText(cr, text, d * 20 + 10, 10, 18, 14, kDejaVuSansBold);
  }
  return FlattenKeyed(c, ground, 0.0);
}

// One triangle serves four arrows. The axis follows `vertical`, and the sign of dy or dx turns the
// tip: `up` points up on a vertical spinner and right on a horizontal one, since y grows
// downwards.
Picture SpinArrow(int s, bool vertical, bool up) {
  const int w = vertical ? 20 : 10, h = vertical ? 10 : 20;
  Canvas c(w * s, h * s, s);
  cairo_t* cr = c.cr();
  Face3D(cr, 0, 0, w, h, 2.5, kFaceTop, kFaceBottom, kFaceBorder);
  SetSource(cr, kInk);
  // The base lies 0.55a behind the centre and the tip 0.6a ahead of it, so the triangle sits
  // nearly centred on the button.
  double cx = w / 2.0, cy = h / 2.0, a = 3.2;
  if (vertical) {
    double dy = up ? -1 : 1;
    cairo_move_to(cr, cx - a, cy - dy * a * 0.55);
    cairo_line_to(cr, cx + a, cy - dy * a * 0.55);
    cairo_line_to(cr, cx, cy + dy * a * 0.6);
  } else {
    double dx = up ? 1 : -1;
    cairo_move_to(cr, cx - dx * a * 0.55, cy - a);
    cairo_line_to(cr, cx - dx * a * 0.55, cy + a);
    cairo_line_to(cr, cx + dx * a * 0.6, cy);
  }
  cairo_close_path(cr);
  cairo_fill(cr);
  return FlattenKeyed(c, kLightGround);
}

Picture SpinOverlay(int s) {
  // Rows darken toward the top and bottom edges like a turning drum; the
  // middle stays clear (keyed) so the digit shows untouched.
  Picture p(20 * s, 20 * s, kMagenta);
  for (int y = 0; y < p.height; ++y) {
    double t = std::abs((y + 0.5) / p.height * 2 - 1);  // 0 middle, 1 edge
    // These rows keep the key colour the picture was filled with. At s = 1 rows 7 to 12 are among
    // them, while row 0 has t = 0.95 and is shaded.
    if (t < 0.35) continue;
    // Rescales t from 0.35..1 to 0..1, then bends it so the darkening starts gently and steepens
    // at the rim.
    double k = std::pow((t - 0.35) / 0.65, 1.6);
    uint32_t colour = Mix(0xFAFAF6, 0x10141A, k);
    // Only in the upper half, the first shaded rows get a highlight instead, running from white at
    // t = 0.35 to the drum colour at 0.5. At s = 1 row 5, with t = 0.45, is one of them.
    if (t < 0.5 && y < p.height / 2) colour = Mix(0xFFFFFF, 0xFAFAF6, (t - 0.35) / 0.15);
    // AvoidKey is applied to the shaded rows only; running it over the middle as well would
    // disturb the key colour that marks it clear.
    for (int x = 0; x < p.width; ++x) p.at(x, y) = AvoidKey(colour);
  }
  return p;
}

// Hue runs across and lightness down, with a strip of greys at the right. The upper half blends
// from white to the pure hue and the lower half from there to black, so the strongest colours lie
// in the middle rows.
Picture ColourPicker(int s) {
  const int w = 180 * s, h = 36 * s, greys = 14 * s;
  Picture p(w, h);
  for (int y = 0; y < h; ++y) {
    double v = (y + 0.5) / h;  // 0 top (light) .. 1 bottom (dark)
    for (int x = 0; x < w - greys; ++x) {
      // Dividing by the column count keeps the last hue just short of 360, so red is not repeated
      // at the right end. At s = 1 there are 166 hue columns, and column 83 gives 180 degrees.
      double hue = 360.0 * x / (w - greys);
      uint32_t pure = FromHsv(hue, 1, 1);
      p.at(x, y) = v < 0.5 ? Mix(0xFFFFFF, pure, v * 2) : Mix(pure, 0x000000, (v - 0.5) * 2);
    }
    for (int x = w - greys; x < w; ++x) p.at(x, y) = Mix(0xFFFFFF, 0x000000, v);
  }
  return p;
}

// Builds a button as a five-by-five grid of slices whose middle row and column can be repeated. A
// `which` of 1 selects kButton1 and any other value kButton2. The face is drawn whole, evened out
// in the middle, then copied slice by slice with separators between.
AlphaPicture TextButton(int s, int which) {
  const ButtonColours& k = which == 1 ? kButton1 : kButton2;
  int widths[5], heights[5], fw = 0, fh = 0;
  for (int i = 0; i < 5; ++i) {
    widths[i] = kSliceColumns[i] * s;
    heights[i] = kSliceRows[i] * s;
    fw += widths[i];
    fh += heights[i];
  }
  // The face at its default size (the middle row and column are flat, so
  // repeating them keeps the picture whole at any size).
  Canvas c(fw, fh);
  cairo_t* cr = c.cr();
  // This canvas is made without a scale, so lengths are in pixels and each one is multiplied by S
  // by hand.
  double S = s, r = 4.0 * s;
  RoundedRect(cr, 0.5 * S, 0.5 * S, fw - S, fh - S, r);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, fh);
  auto stop = [&](double t, uint32_t v) {
    cairo_pattern_add_color_stop_rgb(g, t, ((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0,
                                     (v & 255) / 255.0);
  };
  double m0 = static_cast<double>(heights[0] + heights[1]) / fh,
         m1 = m0 + static_cast<double>(heights[2]) / fh;
  stop(0, k.top);
  // Two stops of the same colour at the bounds of slice row 2 keep the gradient flat across it.
  // The shading is confined to the rows above and below, which are not the repeated ones.
  stop(m0, k.middle);
  stop(m1, k.middle);
  stop(1, k.bottom);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  SetSource(cr, k.border);
  cairo_set_line_width(cr, S);
  cairo_stroke(cr);
  RoundedRect(cr, 1.5 * S, 1.5 * S, fw - 3 * S, fh - 3 * S, r - S);
  SetSource(cr, k.highlight, 0.6);
  cairo_set_line_width(cr, 0.8 * S);
  cairo_stroke(cr);
  Picture faceColour, faceAlpha;
  FlattenAlpha(c, &faceColour, &faceAlpha);
  // Flatten the middle band and column exactly, so repeats join seamlessly.
  int midY = heights[0] + heights[1], midX = widths[0] + widths[1];
  // Copies the first row of the middle band over the rest of it, in colour and alpha alike. The
  // column pass below then does the same sideways, so the centre slice ends up as one uniform
  // value.
  for (int y = midY; y < midY + heights[2]; ++y) {
    for (int x = 0; x < fw; ++x) {
      faceColour.at(x, y) = faceColour.at(x, midY);
      faceAlpha.at(x, y) = faceAlpha.at(x, midY);
    }
  }
  for (int y = 0; y < fh; ++y) {
    for (int x = midX; x < midX + widths[2]; ++x) {
      faceColour.at(x, y) = faceColour.at(midX, y);
      faceAlpha.at(x, y) = faceAlpha.at(midX, y);
    }
  }
  // Lay the face out with a magenta separator column after each of the
  // first four columns and a separator row after each of the first four rows.
  AlphaPicture out{Picture(fw + 4, fh + 4, kMagenta), Picture(fw + 4, fh + 4, 0)};
  int sy = 0;
  // x0 and y0 walk the face, while sx and sy walk the output and gain one extra pixel per slice.
  // Column 2 is therefore read from x0 but written starting at x0 + 2.
  for (int row = 0, y0 = 0; row < 5; y0 += heights[row], ++row) {
    int sx = 0;
    for (int col = 0, x0 = 0; col < 5; x0 += widths[col], ++col) {
      for (int y = 0; y < heights[row]; ++y) {
        for (int x = 0; x < widths[col]; ++x) {
          // Keeps face pixels off the key colour, so that magenta in the output marks separators
          // only. The separators stay one pixel wide at every scale and keep alpha 0.
          uint32_t colour = AvoidKey(faceColour.at(x0 + x, y0 + y));
          out.colour.at(sx + x, sy + y) = colour;
          out.alpha.at(sx + x, sy + y) = faceAlpha.at(x0 + x, y0 + y);
        }
      }
      sx += widths[col] + 1;
    }
    sy += heights[row] + 1;
  }
  return out;
}

// Layers are painted back to front: glow, flames, lattice, embers, vignette. Sizes follow the
// shorter side, so a 480 x 640 screen gets s = 2, while positions follow the full width and
// height.
Picture Splash(int width, int height) {
  const double s = std::min(width, height) / 240.0;
  Canvas c(width, height);
  cairo_t* cr = c.cr();
  // R reaches past every corner: the farthest is at most 0.56 of the diagonal from the centre,
  // against 0.62 here. At 240 x 320 the diagonal is 400 and R is 248.
  double cx = width / 2.0, cy = height * 0.56, R = std::hypot(width, height) * 0.62;
  cairo_pattern_t* bg = cairo_pattern_create_radial(cx, cy, 0, cx, cy, R);
  auto stop = [&](cairo_pattern_t* p, double t, uint32_t v, double a = 1) {
    cairo_pattern_add_color_stop_rgba(p, t, ((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0,
                                      (v & 255) / 255.0, a);
  };
  stop(bg, 0, kSplashCore);
  stop(bg, 0.16, kSplashGlow);
  stop(bg, 0.52, kSplashMid);
  stop(bg, 1, kSplashDeep);
  cairo_set_source(cr, bg);
  cairo_paint(cr);
  cairo_pattern_destroy(bg);
  // Soft rising flames: translucent tongues from the bottom edge.
  uint32_t seed = 12345;
  // A fixed seed makes each run draw the same picture. Flames and embers share the one sequence,
  // four draws apiece, so an extra draw in the flame loop would move every later flame and ember.
  // Keep to one draw per expression, as the order of draws between function arguments is not
  // fixed. Results run from 0 to 1, both included.
  auto rnd = [&]() {
    seed = seed * 1103515245u + 12345u;
    return ((seed >> 8) & 0xFFFF) / 65535.0;
  };
  for (int i = 0; i < 14; ++i) {
    // Flames are spaced evenly, then shifted by up to 10 * s either way. Heights vary from 0.28 to
    // 0.58 of the picture, and w, from 26 to 50 times s, is half the width at the base.
    double x = width * (i + 0.5) / 14 + (rnd() - 0.5) * 20 * s;
    double h = height * (0.28 + 0.3 * rnd()), w = (26 + 24 * rnd()) * s;
    cairo_pattern_t* f = cairo_pattern_create_linear(0, height, 0, height - h);
    stop(f, 0, 0xFFB347, 0.42);
    stop(f, 0.5, 0xF06A1C, 0.22);
    // Alpha falls to zero at the tip, so a tongue fades out instead of ending in a hard point.
    // Where tongues overlap, their colours build up.
    stop(f, 1, 0xB02A08, 0.0);
    cairo_move_to(cr, x - w, height);
    cairo_curve_to(cr, x - w * 0.9, height - h * 0.45, x + w * 0.4, height - h * 0.6, x + (rnd() - 0.5) * w,
                   height - h);
    cairo_curve_to(cr, x + w * 0.2, height - h * 0.55, x + w * 1.1, height - h * 0.4, x + w, height);
    cairo_close_path(cr);
    cairo_set_source(cr, f);
    cairo_fill(cr);
    cairo_pattern_destroy(f);
  }
  // A faint lattice far behind the glow.
  cairo_save(cr);
  // Moving the origin to the glow's centre makes the lattice turn about that point. The
  // surrounding save and restore keep the shift and rotation away from the embers and vignette.
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, -0.18);
  double cell = 30 * s;
  for (int i = -9; i <= 9; ++i) {
    // Every third line is wider and stronger, like the box borders of a Sudoku grid. Comparing the
    // remainder with 0 also works for negative i.
    double a = (i % 3 == 0) ? 0.10 : 0.045;
    cairo_set_source_rgba(cr, 1, 0.85, 0.55, a);
    cairo_set_line_width(cr, (i % 3 == 0 ? 1.6 : 0.8) * s);
    cairo_move_to(cr, i * cell, -R);
    cairo_line_to(cr, i * cell, R);
    cairo_move_to(cr, -R, i * cell);
    cairo_line_to(cr, R, i * cell);
    // The upright and level line of one index are stroked together, so their crossing is not
    // painted twice.
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  // Embers drifting up.
  for (int i = 0; i < 60; ++i) {
    double x = rnd() * width, y = height * (0.2 + 0.8 * rnd()), r = (0.6 + 1.8 * rnd()) * s;
    // The gradient reaches three times the ember's own radius, giving a small bright core with a
    // halo that fades to nothing.
    cairo_pattern_t* e = cairo_pattern_create_radial(x, y, 0, x, y, r * 3);
    stop(e, 0, 0xFFF0C0, 0.9 * (0.4 + 0.6 * rnd()));
    stop(e, 0.35, 0xFFA040, 0.5);
    stop(e, 1, 0xFF6010, 0);
    cairo_set_source(cr, e);
    cairo_arc(cr, x, y, r * 3, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(e);
  }
  // Vignette.
  cairo_pattern_t* v =
      cairo_pattern_create_radial(cx, height * 0.5, std::min(width, height) * 0.35, cx, height * 0.5, R);
  // The arguments are position, colour and alpha: black with alpha 0 at the inner circle, rising
  // to 0.55 at R. Everything inside the inner circle stays as painted.
  stop(v, 0, 0, 0);
  stop(v, 1, 0, 0.55);
  cairo_set_source(cr, v);
  cairo_paint(cr);
  cairo_pattern_destroy(v);
  return Flatten(c, 0);
}

// Draws the badge in a 200 x 170 unit space, from the shadow up to the lettering. The space around
// the badge is left undrawn, so it comes out of FlattenAlpha through the alpha picture.
AlphaPicture TitleLogo(int s) {
  const int W = 200, H = 170;
  Canvas c(W * s, H * s, s);
  cairo_t* cr = c.cr();
  const double bx = 6, by = 4, bw = 188, bh = 156, r = 16;
  // Soft shadow under the badge.
  for (int i = 6; i >= 1; --i) {
    // Six nested shapes, largest first, each add 6 percent black. Where all of them overlap the
    // shadow reaches 1 - 0.94^6, about 0.31, and it thins out towards the rim. The largest spans x
    // 2.4 to 197.6 and y 5.2 to 167.2, so it just fits the canvas; a wider shadow needs a larger W
    // and H.
    RoundedRect(cr, bx - i * 0.6, by + 3 - i * 0.3, bw + i * 1.2, bh + i * 1.0, r + i);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.06);
    cairo_fill(cr);
  }
  RoundedRect(cr, bx, by, bw, bh, r);
  VerticalGradient(cr, by, by + bh, kBadgeTop, kBadgeBottom);
  cairo_fill(cr);
  // Warm glow behind the emblem.
  cairo_pattern_t* glow = cairo_pattern_create_radial(100, 46, 4, 100, 46, 80);
  cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.72, 0.3, 0.55);
  cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.5, 0.2, 0);
  RoundedRect(cr, bx, by, bw, bh, r);
  cairo_set_source(cr, glow);
  cairo_fill(cr);
  cairo_pattern_destroy(glow);
  RoundedRect(cr, bx + 1.5, by + 1.5, bw - 3, bh - 3, r - 1.5);
  SetSource(cr, kBadgeRim, 0.85);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  // The emblem: a three-by-three lattice of tiles, one glowing.
  const double tile = 17, gap = 3, ex = 100 - (3 * tile + 2 * gap) / 2, ey = 17;
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      double x = ex + i * (tile + gap), y = ey + j * (tile + gap);
      RoundedRect(cr, x, y + 1.2, tile, tile, 3.5);
      cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
      cairo_fill(cr);
      // The hot tiles form the diagonal from top right to bottom left. The digits further down are
      // placed on these same three tiles, so the two have to change together.
      bool hot = (i == 2 && j == 0) || (i == 1 && j == 1) || (i == 0 && j == 2);
      RoundedRect(cr, x, y, tile, tile, 3.5);
      VerticalGradient(cr, y, y + tile, hot ? 0xFFD27A : 0xFFFFFF, hot ? kBadgeTileHot : kBadgeTile);
      cairo_fill(cr);
    }
  }
  SetSource(cr, 0x7A2A0E);
  // The centre of a tile is its index times the 20-unit pitch plus 8.5. With ex = 71.5 and ey = 17
  // the digits land at (120, 25.5), (100, 45.5) and (80, 65.5).
  CentredText(cr, "9", ex + 2 * (tile + gap) + tile / 2, ey + tile / 2, tile, 12.5, kDejaVuSansBold);
  CentredText(cr, "5", ex + (tile + gap) + tile / 2, ey + (tile + gap) + tile / 2, tile, 12.5,
              kDejaVuSansBold);
  CentredText(cr, "1", ex + tile / 2, ey + 2 * (tile + gap) + tile / 2, tile, 12.5, kDejaVuSansBold);
  // Lettering.
  cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
  // The dark copy goes down first, 1.2 units lower, as a drop shadow. It uses the same size and
  // width limit as the light copy, so both shrink alike and stay aligned.
  CentredText(cr, "Lattisphere", 100, 100 + 1.2, 176, 25, kTitleFace);
  SetSource(cr, 0xFFF6E6);
  CentredText(cr, "Lattisphere", 100, 100, 176, 25, kTitleFace);
  SetSource(cr, kBadgeRim);
  CentredText(cr, "S U D O K U", 100, 121, 150, 10.5, kSubtitleFace);
  cairo_set_line_width(cr, 0.8);
  SetSource(cr, kBadgeRim, 0.7);
  // Two short rules mirrored about x = 100, on the same height as the subtitle's centre.
  cairo_move_to(cr, 30, 121);
  cairo_line_to(cr, 52, 121);
  cairo_move_to(cr, 148, 121);
  cairo_line_to(cr, 170, 121);
  cairo_stroke(cr);
  AlphaPicture out;
  FlattenAlpha(c, &out.colour, &out.alpha);
  return out;
}

// Eleven 26-unit cells, of which cell 0 is left undrawn so that a cell's number is also its index.
// Cell 1 takes the no-points colour and cells 2 to 10 run from the easy hue to the hard one.
Picture Tiles(int s) {
  Canvas c(11 * 26 * s, 26 * s, s);
  cairo_t* cr = c.cr();
  for (int cell = 1; cell <= 10; ++cell) {
    uint32_t fill;
    if (cell == 1) {
      fill = kNoPointsTile;
    } else {
      // Maps cells 2..10 to 0..1. Cell 6 gives t = 0.5: the hue halfway between the two ends,
      // saturation 0.37 and value 0.96.
      double t = (cell - 2) / 8.0;
      fill = FromHsv(kTierHueEasy + (kTierHueHard - kTierHueEasy) * t, 0.30 + 0.14 * t, 0.98 - 0.04 * t);
    }
    double x = cell * 26;
    // A rounded chip inside the cell, clear of its first row and column,
    // where the box background's cell lines show.
    RoundedRect(cr, x + 2, 2, 23, 23, 3.5);
    VerticalGradient(cr, 2, 25, Mix(fill, 0xFFFFFF, 0.45), fill);
    cairo_fill_preserve(cr);
    SetSource(cr, Mix(fill, 0x000000, 0.22));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
  }
  return FlattenKeyed(c, kLightGround, 0.5);
}

AlphaPicture PadShadow(int s, bool right) {
  // The shadow of the 60 x 80 pad, moved 3 right and 4 down and blurred;
  // the right piece covers x 60..76, y 0..80, the bottom one x 0..76, y 80..96.
  const int x0 = right ? 60 : 0, y0 = right ? 0 : 80, w = right ? 16 : 76, h = right ? 80 : 16;
  AlphaPicture out{Picture(w * s, h * s, 0x141A22), Picture(w * s, h * s, 0)};
  const double sigma = 2.4, ox = 3, oy = 4, strength = 0.5;
  for (int y = 0; y < h * s; ++y) {
    for (int x = 0; x < w * s; ++x) {
      // The pixel's centre in pad units, offset to where this piece lies. Both pieces evaluate the
      // same shadow in the same coordinates, so the shading carries on across their joint at y =
      // 80.
      double px = x0 + (x + 0.5) / s, py = y0 + (y + 0.5) / s;
      // A blurred rectangle is the product of two blurred intervals, so no real blur pass is
      // needed. On the shadow's right edge, px = 63, fx is 0.5; halfway down fy is about 1, which
      // gives an alpha of 255 * 0.5 * 0.5, about 64.
      double fx = Gauss((px - ox) / sigma) - Gauss((px - ox - 60) / sigma);
      double fy = Gauss((py - oy) / sigma) - Gauss((py - oy - 80) / sigma);
      int a = static_cast<int>(std::lround(255 * strength * fx * fy));
      // The alpha is stored as a grey, with the same value in all three channels.
      out.alpha.at(x, y) = (static_cast<uint32_t>(a) << 16) | (a << 8) | a;
    }
  }
  return out;
}

// One 78-unit square per entry of kBoxStyles, made of three 26-unit cells each way. The strip
// grows with the table, and an entry's index is its position in it.
Picture BoxBackgrounds(int s) {
  const int n = static_cast<int>(std::size(kBoxStyles)), box = 78 * s;
  Picture p(n * box, box);
  for (int i = 0; i < n; ++i) {
    const BoxStyle& st = kBoxStyles[i];
    for (int y = 0; y < box; ++y) {
      for (int x = 0; x < box; ++x) {
        // A soft pillow: the fill in the middle, the edge colour at the rim.
        double dx = (x + 0.5) / box * 2 - 1, dy = (y + 0.5) / box * 2 - 1;
        // The cubed term keeps the middle flat and rises steeply near the sides, and the squared
        // term rounds off the corners. In the limit t is 0 at the centre, 0.9 at the middle of a
        // side and 1 in a corner.
        double t = std::pow(std::max(std::abs(dx), std::abs(dy)), 3.0) * 0.8 + (dx * dx + dy * dy) * 0.1;
        uint32_t v = Mix(st.fill, st.edge, std::min(1.0, t));
        // Texture 1 gives diagonal stripes and texture 2 a grid every third unit; other values
        // stay plain. Dividing by s first makes each step s pixels wide, so the pattern looks the
        // same at every scale.
        if (st.texture == 1 && ((x / s + y / s) % 4 == 0)) v = Mix(v, st.edge, 0.5);
        if (st.texture == 2 && ((x / s) % 3 == 0 || (y / s) % 3 == 0)) v = Mix(v, st.edge, 0.35);
        // The thin lines between the cells: the first column and row of the
        // second and third cell.
        int lx = x / s, ly = y / s;
        // Set last, so the cell lines replace both the pillow shading and any texture.
        if (lx == 26 || lx == 52 || ly == 26 || ly == 52) v = st.line;
        p.at(i * box + x, y) = AvoidKey(v);
      }
    }
  }
  return p;
}

namespace {

// One strip of 40 x 15 command buttons drawn on the dark plate.
Picture ButtonStrip(int s, int count, const std::function<void(cairo_t*, int, double)>& cell) {
  Canvas c(count * 40 * s, 15 * s, s);
  cairo_t* cr = c.cr();
  // The callback receives the cell index and its left edge in units, and draws within x to x + 40.
  // Cell 3, for example, starts at 120.
  for (int i = 0; i < count; ++i) cell(cr, i, i * 40.0);
  return FlattenKeyed(c, kDarkGround, 0.5);
}

// Draws one key and its label for MenuButtons and StateButtons. A null or empty label gives a bare
// face.
void CommandFace(cairo_t* cr, double x, uint32_t tint, bool pressed, const char* label) {
  // Pressed: sunk in, darker at the top, in the accent's blue.
  uint32_t top = pressed ? Mix(kFacePressedTop, kAccent, 0.35) : Tinted(kFaceTop, tint, 0.25);
  uint32_t bottom = pressed ? Tinted(kFacePressedBottom, tint, 0.3) : Tinted(kFaceBottom, tint, 0.6);
  Face3D(cr, x + 1, 0.5, 38, 14, 3.5, top, bottom, pressed ? 0x3C4858 : kFaceBorder);
  if (label && *label) {
    SetSource(cr, kInk);
    // A pressed label moves half a unit right and down to follow the sunken look. The limit of 35
    // keeps long words inside the 38-unit face by shrinking them.
    CentredText(cr, label, x + 20 + (pressed ? 0.5 : 0), 7.5 + (pressed ? 0.5 : 0), 35, 8.5);
  }
}

}  // namespace

// Each label takes two neighbouring cells, normal then pressed, so i / 2 picks the word and i % 2
// the state: cell 5 is "Play" pressed. The labels are static because the lambda captures nothing.
Picture MenuButtons(int s) {
  static const char* kLabels[6] = {"File", "New", "Play", "Solve", "Menu", "Check"};
  return ButtonStrip(
      s, 12, [](cairo_t* cr, int i, double x) { CommandFace(cr, x, kFileTint, i % 2 == 1, kLabels[i / 2]); });
}

// Unlike the menu strip, each cell here is a separate button in its normal state only. The table's
// order is the strip's order, so inserting an entry shifts all those after it. Cells 14 and 15
// have empty labels and stay bare; "Regular" and "Hard" stand at 16 and 17, away from the other
// levels.
Picture StateButtons(int s) {
  struct Cell {
    const char* label;
    uint32_t tint;
  };
  static const Cell kCells[19] = {{"Load", kFileTint},
                                  {"Save", kFileTint},
                                  {"Clear", kFileTint},
                                  {"Check", kFileTint},
                                  {"Easy", kLevelTints[0]},
                                  {"Medium", kLevelTints[2]},
                                  {"eXtreme", kLevelTints[4]},
                                  {"3x3", kHintTint},
                                  {"Digit", kHintTint},
                                  {"Cell", kHintTint},
                                  {"Tech", kHintTint},
                                  {"Pencil", kHintTint},
                                  {"Full", kHintTint},
                                  {"Back", kFileTint},
                                  {"", kFileTint},
                                  {"", kFileTint},
                                  {"Regular", kLevelTints[1]},
                                  {"Hard", kLevelTints[3]},
                                  {"New", kFileTint}};
  return ButtonStrip(s, 19, [](cairo_t* cr, int i, double x) {
    CommandFace(cr, x, kCells[i].tint, false, kCells[i].label);
  });
}

// Six 20-unit keys without symbols, differing only in tint. The tint is mixed more strongly into
// the bottom colour (0.6) than the top (0.35), so the keys keep a light upper edge.
Picture PadKeys(int s) {
  // Key faces of the number pad: 0 the key every button shows, then a
  // pressed key and the accents of the bottom row (close, pencil).
  static const uint32_t kTints[6] = {0xFFFFFF, 0xB8C7D9, 0xF4C2BC, 0xE6E9EE, 0xCFE0F4, 0xF6E7B0};
  Canvas c(6 * 20 * s, 20 * s, s);
  cairo_t* cr = c.cr();
  for (int i = 0; i < 6; ++i) {
    uint32_t top = Mix(0xFFFFFF, kTints[i], 0.35), bottom = Mix(kFaceBottom, kTints[i], 0.6);
    Face3D(cr, i * 20 + 0.5, 0.5, 19, 19, 3.5, top, bottom, kFaceBorder);
  }
  return FlattenKeyed(c, kLightGround, 0.5);
}

// Nine 16 x 14 unit buttons, each a face with a symbol in ink. Cells 0 and 1 fall through to the
// default case and stay bare.
Picture SmallButtons(int s) {
  Canvas c(9 * 16 * s, 14 * s, s);
  cairo_t* cr = c.cr();
  // Round caps and joins are set once and hold for all nine symbols, as nothing in the loop
  // changes them.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (int i = 0; i < 9; ++i) {
    double x = i * 16, cx = x + 8, cy = 7;
    uint32_t top = kFaceTop, bottom = kFaceBottom;
    if (i == 1) top = 0xFFFDF0, bottom = 0xEDE3BC;  // pencil bar keys
    Face3D(cr, x + 0.5, 0.5, 15, 13, 3, top, bottom, kFaceBorder);
    SetSource(cr, kInk);
    // Needed in every round, because Face3D leaves 0.7 behind and some of the symbols set a width
    // of their own.
    cairo_set_line_width(cr, 1.2);
    switch (i) {
      case 2: {  // erase: a tilted eraser
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, -0.6);
        RoundedRect(cr, -4.5, -2.2, 9, 4.4, 1);
        cairo_stroke(cr);
        // Fills the left 3.5 of the 9 units inside the outline, so the eraser shows a dark end and
        // a light one. Both shapes are drawn in the tilted coordinates.
        cairo_rectangle(cr, -4.5, -2.2, 3.5, 4.4);
        cairo_fill(cr);
        cairo_restore(cr);
        break;
      }
      case 3: {  // move trail: dots along a path with an arrow
        for (int k = 0; k < 3; ++k) {
          // The dots climb to the right, from (3.5, 10) to (8.7, 5.6) within the cell, towards the
          // arrowhead.
          cairo_arc(cr, x + 3.5 + k * 2.6, 10 - k * 2.2, 0.95, 0, 2 * M_PI);
          cairo_fill(cr);
        }
        cairo_move_to(cr, x + 10.5, 4.2);
        cairo_line_to(cr, x + 12.8, 3.2);
        cairo_line_to(cr, x + 12.2, 5.6);
        cairo_stroke(cr);
        break;
      }
      case 4:  // pause
        cairo_rectangle(cr, cx - 3, cy - 3.5, 2.2, 7);
        cairo_rectangle(cr, cx + 0.8, cy - 3.5, 2.2, 7);
        cairo_fill(cr);
        break;
      case 5: {  // reveal a cell: an eye
        cairo_move_to(cr, cx - 5.5, cy);
        cairo_curve_to(cr, cx - 3, cy - 4, cx + 3, cy - 4, cx + 5.5, cy);
        cairo_curve_to(cr, cx + 3, cy + 4, cx - 3, cy + 4, cx - 5.5, cy);
        cairo_close_path(cr);
        cairo_stroke(cr);
        cairo_arc(cr, cx, cy, 1.7, 0, 2 * M_PI);
        cairo_fill(cr);
        break;
      }
      case 6: {  // hint viewer: a light bulb
        // The arc starts at the lower left, passes over the top and ends at the lower right. That
        // leaves the bottom open for the two points of the neck.
        cairo_arc(cr, cx, cy - 1.2, 3.3, M_PI * 0.8, M_PI * 2.2);
        cairo_line_to(cr, cx + 1.4, cy + 3.2);
        cairo_line_to(cr, cx - 1.4, cy + 3.2);
        cairo_close_path(cr);
        SetSource(cr, 0xF2C84B);
        cairo_fill_preserve(cr);
        SetSource(cr, kInk);
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
        cairo_move_to(cr, cx - 1.3, cy + 4.6);
        cairo_line_to(cr, cx + 1.3, cy + 4.6);
        cairo_stroke(cr);
        break;
      }
      case 7: {  // switch between the pen and colour bars: two arrows
        cairo_move_to(cr, cx - 4.5, cy - 2);
        cairo_line_to(cr, cx + 4.5, cy - 2);
        cairo_line_to(cr, cx + 2.5, cy - 4);
        cairo_move_to(cr, cx + 4.5, cy + 2);
        cairo_line_to(cr, cx - 4.5, cy + 2);
        cairo_line_to(cr, cx - 2.5, cy + 4);
        cairo_stroke(cr);
        break;
      }
      case 8: {  // scribble: a pencil over a squiggle
        cairo_set_line_width(cr, 1.0);
        cairo_move_to(cr, x + 3, 10.5);
        cairo_curve_to(cr, x + 5, 7.5, x + 6.5, 12.5, x + 8.5, 9.5);
        cairo_stroke(cr);
        cairo_save(cr);
        cairo_translate(cr, x + 10.5, 6);
        cairo_rotate(cr, -0.8);
        // The pencil is drawn upright around its own origin and then turned, which leaves its tip
        // pointing down to the right.
        cairo_rectangle(cr, -1.2, -4, 2.4, 6.5);
        cairo_fill(cr);
        cairo_move_to(cr, -1.2, 2.5);
        cairo_line_to(cr, 0, 4.3);
        cairo_line_to(cr, 1.2, 2.5);
        cairo_fill(cr);
        cairo_restore(cr);
        break;
      }
      default:
        break;
    }
  }
  return FlattenKeyed(c, kDarkGround, 0.5);
}

// Four round buttons, each as a normal and a pressed cell: i / 2 is the kind and i % 2 the state,
// so cell 5 is the pressed options button.
Picture TaskButtons(int s) {
  Canvas c(8 * 18 * s, 18 * s, s);
  cairo_t* cr = c.cr();
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 8; ++i) {
    bool pressed = i % 2 == 1;
    int kind = i / 2;  // close, minimise, options, help
    double cx = i * 18 + 9, cy = 9, r = 7.2;
    uint32_t base = kind == 0 ? 0xD9503F : 0x5C7A99;
    // Pressing swaps the shading, darker at the top and lighter at the bottom, and the offset `o`
    // below nudges the symbol with it.
    uint32_t top = pressed ? Mix(base, 0x000000, 0.25) : Mix(base, 0xFFFFFF, 0.35);
    uint32_t bottom = pressed ? Mix(base, 0xFFFFFF, 0.1) : Mix(base, 0x000000, 0.15);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    VerticalGradient(cr, cy - r, cy + r, top, bottom);
    cairo_fill_preserve(cr);
    SetSource(cr, Mix(base, 0x000000, 0.45));
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
    SetSource(cr, 0xFFFFFF);
    cairo_set_line_width(cr, 1.7);
    double o = pressed ? 0.4 : 0;
    switch (kind) {
      case 0:
        cairo_move_to(cr, cx - 2.8 + o, cy - 2.8 + o);
        cairo_line_to(cr, cx + 2.8 + o, cy + 2.8 + o);
        cairo_move_to(cr, cx + 2.8 + o, cy - 2.8 + o);
        cairo_line_to(cr, cx - 2.8 + o, cy + 2.8 + o);
        cairo_stroke(cr);
        break;
      case 1:
        cairo_move_to(cr, cx - 3.2 + o, cy + 2.2 + o);
        cairo_line_to(cr, cx + 3.2 + o, cy + 2.2 + o);
        cairo_stroke(cr);
        break;
      case 2: {  // options: a gear
        cairo_save(cr);
        cairo_translate(cr, cx + o, cy + o);
        for (int k = 0; k < 8; ++k) {
          cairo_save(cr);
          // The inner save and restore make each turn start from the unrotated gear. Teeth reach
          // from 2.4 to 4.6 units out and the body has radius 3.3, so the two overlap without a
          // gap.
          cairo_rotate(cr, k * M_PI / 4);
          cairo_rectangle(cr, -1.1, -4.6, 2.2, 2.2);
          cairo_fill(cr);
          cairo_restore(cr);
        }
        cairo_arc(cr, 0, 0, 3.3, 0, 2 * M_PI);
        cairo_fill(cr);
        // The hub is painted over in the button's top colour rather than cut out, so it looks like
        // a hole.
        SetSource(cr, top);
        cairo_arc(cr, 0, 0, 1.3, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_restore(cr);
        break;
      }
      default:
        CentredText(cr, "?", cx + o, cy + o, 12, 11, kDejaVuSansBold);
        break;
    }
  }
  return FlattenKeyed(c, kDarkGround, 0.5);
}

// Width and height are in pixels here; `s` only sets the highlight's thickness and the grain's
// spacing. It must be at least 1, or the grain loop would not advance.
Picture Plate(int width, int height, int s) {
  Canvas c(width, height);
  cairo_t* cr = c.cr();
  // The gradient runs down the whole plate: one page on portrait and square
  // screens, the full column beside the board on wide landscape ones.
  VerticalGradient(cr, 0, height, kPlateTop, kPlateBottom);
  cairo_paint(cr);
  cairo_rectangle(cr, 0, 0, width, s);
  SetSource(cr, kPlateHighlight);
  cairo_fill(cr);
  // A fine horizontal grain, barely visible, so the panel reads as a surface.
  for (int y = 2 * s; y < height; y += 3 * s) {
    // Grain lines are one pixel high at every scale, and only their distance grows: with s = 2
    // they lie at y = 4, 10, 16 and so on.
    cairo_rectangle(cr, 0, y, width, 1);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.025);
    cairo_fill(cr);
  }
  Picture p = Flatten(c, kPlateBottom);
  // The plate goes through plain Flatten, so the step that keeps its colours off the key is done
  // here, pixel by pixel.
  for (uint32_t& v : p.pixels) v = AvoidKey(v);
  return p;
}

// A 32-pixel version of the badge with the same hot diagonal as TitleLogo. At this size the tiles
// are flat colours, with no digits, shadow or rim.
AlphaPicture Icon() {
  Canvas c(32, 32);
  cairo_t* cr = c.cr();
  RoundedRect(cr, 1, 1, 30, 30, 6);
  VerticalGradient(cr, 1, 31, kBadgeTop, kBadgeBottom);
  cairo_fill(cr);
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      bool hot = i + j == 2;
      RoundedRect(cr, 5 + i * 8, 5 + j * 8, 6.5, 6.5, 1.5);
      SetSource(cr, hot ? kBadgeTileHot : kBadgeTile);
      cairo_fill(cr);
    }
  }
  AlphaPicture out;
  FlattenAlpha(c, &out.colour, &out.alpha);
  return out;
}

}  // namespace assetgen
