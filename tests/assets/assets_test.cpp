// The generated art measured the way the game reads it: every file decoded
// by the platform's loaders, every size and cell count the screens draw,
// every font strip scanned by the ruler rules (glyph strips after the alpha
// image's compaction), the text buttons' slice grid, the screen-shaped
// variants, and the embedded sounds and icon.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "assets/program_resources.h"
#include "platform/gfx/image.h"
#include "platform/os/resources.h"
#include "platform/sound/pcm.h"

namespace {

const std::string kOut = LS_ASSETS_OUT;
constexpr uint16_t kKey = 0xF81F;
constexpr uint16_t kWhite = 0xFFFF;

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// A decoded picture as the game holds it: RGB565 pixels.
struct Image {
  int width = 0, height = 0;
  std::vector<uint16_t> px;
  uint16_t at(int x, int y) const { return px[static_cast<size_t>(y) * width + x]; }
  uint16_t& at(int x, int y) { return px[static_cast<size_t>(y) * width + x]; }
};

bool Decode(const std::vector<uint8_t>& bytes, Image* out) {
  std::unique_ptr<platform::Surface> s(platform::LoadImageFromMemory(bytes.data(), bytes.size()));
  if (!s) return false;
  out->width = s->width;
  out->height = s->height;
  out->px.resize(static_cast<size_t>(s->width) * s->height);
  for (int y = 0; y < s->height; ++y)
    for (int x = 0; x < s->width; ++x) out->at(x, y) = s->Row(y)[x];
  return true;
}

Image Load(const std::string& name, int scale) {
  Image img;
  std::string path = kOut + (scale == 2 ? "/high/" : "/normal/") + name;
  EXPECT_TRUE(Decode(ReadFile(path), &img)) << path;
  return img;
}

struct ManifestEntry {
  std::string name;
  int kind = 0;
  bool hi = false, square = false, landscape = false;
  std::string path;
};

std::vector<ManifestEntry> Manifest(const std::string& package) {
  std::vector<ManifestEntry> out;
  std::ifstream f(kOut + "/" + package + ".manifest");
  std::string line;
  while (std::getline(f, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    ManifestEntry e;
    int hi, sq, la;
    std::getline(in, e.name, '\t');
    in >> e.kind >> hi >> sq >> la;
    in.ignore(1);
    std::getline(in, e.path);
    e.hi = hi, e.square = sq, e.landscape = la;
    out.push_back(e);
  }
  return out;
}

// --- the ruler and compaction rules of the glyph images -------------------

struct GlyphRun {
  int start, end;
};

// Runs of white in row 0, as the character-set scan finds them one by one.
std::vector<GlyphRun> RulerRuns(const Image& img) {
  std::vector<GlyphRun> runs;
  for (int x = 0; x < img.width;) {
    if (img.at(x, 0) != kWhite) {
      ++x;
      continue;
    }
    int e = x;
    while (e < img.width && img.at(e, 0) == kWhite) ++e;
    runs.push_back({x, e});
    x = e;
  }
  return runs;
}

bool BlankColumn(const Image& img, int x, int fromRow) {
  for (int y = fromRow; y < img.height; ++y)
    if (img.at(x, y) > 32) return false;
  return true;
}

// The rewriting of an anti-aliased font strip with narrow separators, done
// in place as the alpha image does it. Fails when an output column would
// overwrite an input column that has not been read yet.
bool Compact(Image* img) {
  const int w = img->width, h = img->height;
  int i = 0;
  while (i < w && img->at(i, 0) != kWhite) ++i;
  if (i >= w) return false;
  while (i < w && img->at(i, 0) == kWhite) ++i;
  int b = i + 1;
  i += 2;
  while (i < w) {
    while (i < w - 1 && BlankColumn(*img, i, 0)) ++i;
    for (;;) {
      if (b > i) return false;
      for (int y = 1; y < h; ++y) img->at(b, y) = img->at(i, y);
      img->at(b, 0) = kWhite;
      bool blank = BlankColumn(*img, b, 1);
      ++i;
      if (blank || i >= w) break;
      ++b;
    }
    if (b + 1 < w) {
      if (b + 1 >= i && i < w) return false;
      for (int y = 0; y < h; ++y) img->at(b + 1, y) = 0;
    }
    b += 2;
  }
  Image out;
  out.width = std::min(b, w);
  out.height = h;
  out.px.resize(static_cast<size_t>(out.width) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < out.width; ++x) out.at(x, y) = img->at(x, y);
  *img = out;
  return true;
}

// The mask rule: the green bits widened to an opacity 0..255.
int Opacity(uint16_t v) {
  int g = (v >> 5) & 63;
  return (g << 2) | (g >> 4);
}

std::u32string Printable(bool backslashTwice) {
  std::u32string s;
  for (char32_t c = 0x20; c <= 0x7E; ++c) {
    s += c;
    if (c == U'\\' && backslashTwice) s += c;
  }
  return s;
}

std::u32string Cp1252Upper() {
  static const char32_t high[32] = {0x20AC, 0x81,   0x201A, 0x192,  0x201E, 0x2026, 0x2020, 0x2021,
                                    0x2C6,  0x2030, 0x160,  0x2039, 0x152,  0x8D,   0x17D,  0x8F,
                                    0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x2DC,  0x2122, 0x161,  0x203A, 0x153,  0x9D,   0x17E,  0x178};
  std::u32string s(high, high + 32);
  s += U' ';  // 0xA0 stands as a second plain space
  for (char32_t c = 0xA1; c <= 0xFF; ++c) s += c;
  return s;
}

struct FontCase {
  const char* entry;
  bool keyed;
  std::u32string set;
};

std::vector<FontCase> Fonts() {
  return {
      {"Skin_FONT_FAC_18_CALIBRI_REGULAR.bmp", false, Printable(true) + U"_" + Cp1252Upper()},
      {"Skin_FONT_FAC_20_XCELSION_BOLD.bmp", false, U" 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
      {"Skin_FONT_RGB_20_BLACK.bmp", true,
       U" ./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz(),:'-"},
      {"Skin_FONT_RGB_26_BLACK.bmp", true, Printable(false) + U"_" + Cp1252Upper()},
      {"Skin_FONT_RGB_28_WHITE.bmp", true, Printable(false) + U"_\u00AC\u00A6"},
      {"Skin_FONT_SIPSPECIAL.bmp", true, U"ABCD"},
      {"Skin_FONT_STRIP.bmp", true, U" 123456789"},
      {"Skin_FONT_BLUNT_FAC.bmp", false, U" 0123456789?X"},
      {"Skin_FONT_SCRATCH_FAC.bmp", false, U" 0123456789"},
  };
}

bool HasInk(const Image& img, const GlyphRun& r, bool keyed) {
  for (int y = 1; y < img.height; ++y)
    for (int x = r.start; x < r.end; ++x)
      if (keyed ? img.at(x, y) != kKey : Opacity(img.at(x, y)) >= 96) return true;
  return false;
}

TEST(AssetFonts, EveryStripYieldsOneGlyphPerCharacter) {
  for (const FontCase& f : Fonts()) {
    for (int s = 1; s <= 2; ++s) {
      SCOPED_TRACE(std::string(f.entry) + " scale " + std::to_string(s));
      Image img = Load(f.entry, s);
      ASSERT_GT(img.width, 0);
      if (f.keyed) {
        // Keyed text is composed in the 20-row (40-row) scratch image at
        // row 2, so the strip must leave it room.
        EXPECT_LE(img.height, 18 * s);
      } else {
        ASSERT_TRUE(Compact(&img)) << "gaps too narrow for the in-place rewriting";
      }
      std::vector<GlyphRun> runs = RulerRuns(img);
      ASSERT_EQ(runs.size(), f.set.size());
      for (size_t k = 0; k < runs.size(); ++k) {
        if (f.set[k] == U' ') continue;
        EXPECT_TRUE(HasInk(img, runs[k], f.keyed))
            << "glyph " << k << " (U+" << std::hex << +f.set[k] << ") is blank";
      }
    }
  }
}

TEST(AssetFonts, RegularFontDrawsTheVerticalSignsAsUpAndDown) {
  for (int s = 1; s <= 2; ++s) {
    Image img = Load("Skin_FONT_FAC_18_CALIBRI_REGULAR.bmp", s);
    ASSERT_TRUE(Compact(&img));
    std::vector<GlyphRun> runs = RulerRuns(img);
    const std::u32string set = Printable(true) + U"_" + Cp1252Upper();
    ASSERT_EQ(runs.size(), set.size());
    // Ink width of the topmost and bottommost inked rows of a glyph.
    auto ends = [&](const GlyphRun& r, int* top, int* bottom) {
      std::vector<int> widths;
      for (int y = 1; y < img.height; ++y) {
        int l = -1, rr = -1;
        for (int x = r.start; x < r.end; ++x)
          if (Opacity(img.at(x, y)) >= 128) rr = x, l = l < 0 ? x : l;
        if (l >= 0) widths.push_back(rr - l + 1);
      }
      ASSERT_GE(widths.size(), 3u);
      *top = widths.front();
      *bottom = widths.back();
    };
    int top, bottom;
    ends(runs[set.find(U'{')], &top, &bottom);
    EXPECT_LT(top, bottom) << "\"{\" must point up";
    ends(runs[set.find(U'}')], &top, &bottom);
    EXPECT_GT(top, bottom) << "\"}\" must point down";
  }
}

// Width of a text by the glyph rectangles: the first glyph of each
// character, the eleventh for characters outside the set.
int TextWidth(const std::vector<GlyphRun>& runs, const std::u32string& set, const std::u32string& text) {
  int w = 0;
  for (char32_t c : text) {
    size_t k = set.find(c);
    const GlyphRun& r = runs[k == std::u32string::npos ? 10 : k];
    w += r.end - r.start;
  }
  return w;
}

TEST(AssetFonts, StatusTextsFitTheirLabels) {
  // The top bar's clock (49 wide) and battery (60 wide) labels and the play
  // screen's time and score labels (49 wide) use the white status font.
  const std::u32string set = Printable(false) + U"_\u00AC\u00A6";
  for (int s = 1; s <= 2; ++s) {
    Image img = Load("Skin_FONT_RGB_28_WHITE.bmp", s);
    std::vector<GlyphRun> runs = RulerRuns(img);
    ASSERT_EQ(runs.size(), set.size());
    EXPECT_LE(TextWidth(runs, set, U"23:58:48"), 49 * s);
    EXPECT_LE(TextWidth(runs, set, U"\u00A6100%"), 60 * s);
    EXPECT_LE(TextWidth(runs, set, U"\u00AC??%"), 60 * s);
    EXPECT_LE(TextWidth(runs, set, U"99999"), 49 * s);
  }
}

TEST(AssetFonts, DigitsFitTheBoxesTheyAreDrawnIn) {
  // Big digits fill the 20 x 20 (40 x 40) keys of the number pad as well as
  // the board's cells; pencil marks sit three to a row of a 26 (52) cell.
  struct Case {
    const char* entry;
    std::u32string set;
    int box;  // normal-screen size of the square each glyph is centred in
  };
  for (const Case& c : {Case{"Skin_FONT_BLUNT_FAC.bmp", U" 0123456789?X", 20},
                        Case{"Skin_FONT_SCRATCH_FAC.bmp", U" 0123456789", 8}}) {
    for (int s = 1; s <= 2; ++s) {
      SCOPED_TRACE(std::string(c.entry) + " scale " + std::to_string(s));
      Image img = Load(c.entry, s);
      ASSERT_TRUE(Compact(&img));
      std::vector<GlyphRun> runs = RulerRuns(img);
      ASSERT_EQ(runs.size(), c.set.size());
      const int box = c.box == 8 ? (26 * s) / 3 : c.box * s;
      for (size_t k = 1; k < runs.size(); ++k) {
        int top = img.height, bottom = -1, left = img.width, right = -1;
        for (int y = 1; y < img.height; ++y)
          for (int x = runs[k].start; x < runs[k].end; ++x)
            if (Opacity(img.at(x, y)) >= 64) {
              top = std::min(top, y), bottom = std::max(bottom, y);
              left = std::min(left, x), right = std::max(right, x);
            }
        EXPECT_LE(bottom - top + 1, box) << "glyph " << k;
        EXPECT_LE(right - left + 1, box) << "glyph " << k;
        // Centred: the ink's middle lies within a pixel or two of the strip's.
        EXPECT_NEAR((top + bottom) / 2.0, img.height / 2.0, 1.5 * s) << "glyph " << k;
      }
    }
  }
}

TEST(AssetFonts, CompactionRejectsAStripWithoutRoomBetweenGlyphs) {
  // The checker itself: a space, then two glyphs with no blank column to
  // skip between them, which the in-place rewriting would overrun.
  Image img;
  img.width = 9;
  img.height = 3;
  img.px.assign(27, 0);
  img.at(0, 0) = kWhite;
  for (int x : {3, 5, 7}) img.at(x, 2) = 0x8410;
  EXPECT_FALSE(Compact(&img));
}

// --- pictures and their cells -------------------------------------------

struct PictureCase {
  const char* name;
  int cellWidth, cellHeight;
  int cells;      // exact number of cells; negative: at least that many
  bool keyed;     // loaded with the magenta key
  int emptyCell;  // a cell that is meant to be all key, or -1
};

const PictureCase kPictures[] = {
    {"Skin_CHECKBOX.bmp", 17, 17, 2, true, -1},
    {"Skin_SPINDIGITS.bmp", 20, 20, 10, true, -1},
    {"Skin_SPINVUP.bmp", 20, 10, 1, true, -1},
    {"Skin_SPINVDOWN.bmp", 20, 10, 1, true, -1},
    {"Skin_SPINHUP.bmp", 10, 20, 1, true, -1},
    {"Skin_SPINHDOWN.bmp", 10, 20, 1, true, -1},
    {"Skin_SPINOVERLAY.bmp", 20, 20, 1, true, -1},
    {"Skin_TILES.bmp", 26, 26, 11, true, 0},
    {"Skin_BACKGROUND_SELECT.bmp", 78, 78, -6, false, -1},
    {"Skin_MENUBUTTONS.bmp", 40, 15, 12, true, -1},
    {"Skin_STATEBUTTONS.bmp", 40, 15, 19, true, -1},
    {"Skin_SCRATCHTILES.bmp", 20, 20, -1, true, -1},
    {"Skin_SCRATCHTILES2.bmp", 16, 14, 9, true, -1},
    {"Skin_TASKBUTTONS.bmp", 18, 18, 8, true, -1},
    {"Skin_SCRATCHSHADOWR.bmp", 16, 80, 1, false, -1},
    {"Skin_SCRATCHSHADOWB.bmp", 76, 16, 1, false, -1},
};

TEST(AssetPictures, CellSizesAndCountsAtBothResolutions) {
  for (const PictureCase& c : kPictures) {
    for (int s = 1; s <= 2; ++s) {
      SCOPED_TRACE(std::string(c.name) + " scale " + std::to_string(s));
      Image img = Load(c.name, s);
      const int cw = c.cellWidth * s, ch = c.cellHeight * s;
      EXPECT_EQ(img.height, ch);
      ASSERT_EQ(img.width % cw, 0);
      int cells = img.width / cw;
      if (c.cells > 0) {
        EXPECT_EQ(cells, c.cells);
      } else {
        EXPECT_GE(cells, -c.cells);
      }
      for (int k = 0; k < cells; ++k) {
        int keyPixels = 0;
        for (int y = 0; y < img.height; ++y)
          for (int x = k * cw; x < (k + 1) * cw; ++x) keyPixels += img.at(x, y) == kKey;
        if (!c.keyed) {
          EXPECT_EQ(keyPixels, 0) << "cell " << k;  // drawn or copied opaque: no key colour
        } else if (k == c.emptyCell) {
          EXPECT_EQ(keyPixels, cw * ch) << "cell " << k;
        } else {
          EXPECT_LT(keyPixels, cw * ch) << "cell " << k << " has no picture";
        }
      }
    }
  }
}

TEST(AssetPictures, AlphaPairsMatchAndFade) {
  for (const char* name :
       {"ButtonX01", "ButtonX02", "Skin_SUDOKU", "Skin_SCRATCHSHADOWR", "Skin_SCRATCHSHADOWB"}) {
    for (int s = 1; s <= 2; ++s) {
      SCOPED_TRACE(std::string(name) + " scale " + std::to_string(s));
      Image colour = Load(std::string(name) + ".bmp", s), alpha = Load(std::string(name) + "_A.bmp", s);
      EXPECT_EQ(colour.width, alpha.width);
      EXPECT_EQ(colour.height, alpha.height);
      int lo = 255, hi = 0, partial = 0;
      for (uint16_t v : alpha.px) {
        int o = Opacity(v);
        lo = std::min(lo, o), hi = std::max(hi, o), partial += o > 0 && o < 240;
      }
      EXPECT_EQ(lo, 0);
      EXPECT_GT(hi, 60);
      EXPECT_GT(partial, 0) << "edges should be anti-aliased";
    }
  }
}

TEST(AssetPictures, TitleLogoFitsTheAboutDialogWithRoomForTheVersion) {
  for (int s = 1; s <= 2; ++s) {
    Image logo = Load("Skin_SUDOKU.bmp", s);
    EXPECT_LE(logo.width, 241 * s);
    EXPECT_LE(logo.height, 240 * s);
    // The version label sits from 130 below the logo's top to 20 above its
    // bottom, at its right 60 pixels.
    EXPECT_GE(logo.height - 20 * s - 130 * s, 15 * s);
    EXPECT_GE(logo.width, 60 * s);
  }
}

// The nine-slice scan of the text button faces: separators 0xF81F in the
// first row and first column.
std::vector<int> Segments(const Image& img, bool across) {
  std::vector<int> sizes;
  int n = across ? img.width : img.height, count = 0;
  for (int k = 0; k < n; ++k) {
    uint16_t v = across ? img.at(k, 0) : img.at(0, k);
    if (v == kKey) {
      sizes.push_back(count);
      count = 0;
    } else {
      ++count;
    }
  }
  sizes.push_back(count);
  return sizes;
}

TEST(AssetPictures, TextButtonsCarryAFiveByFiveSliceGridThatTilesCleanly) {
  for (const char* name : {"ButtonX01", "ButtonX02"}) {
    for (int s = 1; s <= 2; ++s) {
      SCOPED_TRACE(std::string(name) + " scale " + std::to_string(s));
      Image colour = Load(std::string(name) + ".bmp", s), alpha = Load(std::string(name) + "_A.bmp", s);
      std::vector<int> cols = Segments(colour, true), rows = Segments(colour, false);
      ASSERT_EQ(cols.size(), 5u);
      ASSERT_EQ(rows.size(), 5u);
      for (int k = 0; k < 5; ++k) {
        EXPECT_GT(cols[k], 0);
        EXPECT_GT(rows[k], 0);
      }
      // The default button (70 x 25, doubled on a high-resolution screen)
      // holds the fixed pieces with the middle drawn at least once.
      EXPECT_LE(cols[0] + cols[1] + cols[3] + cols[4] + cols[2], 70 * s);
      EXPECT_EQ(rows[0] + rows[1] + rows[2] + rows[3] + rows[4], 25 * s);
      // Middle row and column repeat to fill any size: each must be flat.
      int y2 = rows[0] + rows[1] + 2, x2 = cols[0] + cols[1] + 2;
      for (int y = y2; y < y2 + rows[2]; ++y)
        for (int x = 0; x < colour.width; ++x) {
          if (colour.at(x, 0) == kKey) continue;
          EXPECT_EQ(colour.at(x, y), colour.at(x, y2));
          EXPECT_EQ(alpha.at(x, y), alpha.at(x, y2));
        }
      for (int x = x2; x < x2 + cols[2]; ++x)
        for (int y = 0; y < colour.height; ++y) {
          if (colour.at(0, y) == kKey) continue;
          EXPECT_EQ(colour.at(x, y), colour.at(x2, y));
          EXPECT_EQ(alpha.at(x, y), alpha.at(x2, y));
        }
    }
  }
}

// --- packages' manifests and the screen-shaped pictures --------------------

struct Screen {
  int width, height;
  bool hi, square, landscape;
};
const Screen kScreens[] = {{240, 320, false, false, false}, {320, 240, false, false, true},
                           {240, 240, false, true, false},  {320, 320, false, true, true},
                           {480, 640, true, false, false},  {640, 480, true, false, true},
                           {480, 480, true, true, false}};

TEST(AssetPackages, EveryEntryHasItsVariantsAndDecodes) {
  const std::map<std::string, std::vector<std::string>> expected = {
      {"fonts",
       {"Skin_FONT_FAC_18_CALIBRI_REGULAR.bmp", "Skin_FONT_FAC_20_XCELSION_BOLD.bmp",
        "Skin_FONT_RGB_20_BLACK.bmp", "Skin_FONT_RGB_26_BLACK.bmp", "Skin_FONT_RGB_28_WHITE.bmp",
        "Skin_FONT_SIPSPECIAL.bmp"}},
      {"buttonx", {"ButtonX01.bmp", "ButtonX01_A.bmp", "ButtonX02.bmp", "ButtonX02_A.bmp"}},
      {"tessel",
       {"Skin_CHECKBOX.bmp", "Skin_SPINDIGITS.bmp", "Skin_SPINVUP.bmp", "Skin_SPINVDOWN.bmp",
        "Skin_SPINHUP.bmp", "Skin_SPINHDOWN.bmp", "Skin_SPINOVERLAY.bmp", "Skin_COLOURPICKER.bmp"}},
      {"pkgs",
       {"Skin_LOGO_fire.jpg", "Skin_SUDOKU.bmp", "Skin_SUDOKU_A.bmp", "Skin_TILES.bmp",
        "Skin_SCRATCHSHADOWR.bmp", "Skin_SCRATCHSHADOWR_A.bmp", "Skin_SCRATCHSHADOWB.bmp",
        "Skin_SCRATCHSHADOWB_A.bmp"}},
      {"pkgst",
       {"Skin_FONT_STRIP.bmp", "Skin_FONT_BLUNT_FAC.bmp", "Skin_FONT_SCRATCH_FAC.bmp",
        "Skin_BACKGROUND_SELECT.bmp", "Skin_MENUBUTTONS.bmp", "Skin_STATEBUTTONS.bmp",
        "Skin_SCRATCHTILES.bmp", "Skin_SCRATCHTILES2.bmp", "Skin_TASKBUTTONS.bmp", "Skin_PLATE.bmp"}},
  };
  for (const auto& [package, names] : expected) {
    SCOPED_TRACE(package);
    std::vector<ManifestEntry> entries = Manifest(package);
    for (const std::string& name : names) {
      std::vector<ManifestEntry> variants;
      for (const ManifestEntry& e : entries)
        if (e.name == name) variants.push_back(e);
      bool shaped = name == "Skin_LOGO_fire.jpg" || name == "Skin_PLATE.bmp";
      ASSERT_EQ(variants.size(), shaped ? 7u : 2u) << name;
      for (const ManifestEntry& e : variants) {
        EXPECT_EQ(e.kind, shaped ? 3 : 2) << name;
        Image img;
        EXPECT_TRUE(Decode(ReadFile(e.path), &img)) << e.path;
      }
      if (!shaped) {
        EXPECT_NE(variants[0].hi, variants[1].hi) << name;
        // The normal entry comes first, so a lookup by name alone finds it.
        EXPECT_FALSE(variants[0].hi) << name;
      }
    }
    size_t total = 0;
    for (const std::string& name : names)
      total += (name == "Skin_LOGO_fire.jpg" || name == "Skin_PLATE.bmp") ? 7 : 2;
    EXPECT_EQ(entries.size(), total) << "the package holds entries no screen asks for";
  }
}

TEST(AssetPackages, ScreenShapedPicturesFitTheirScreens) {
  std::vector<ManifestEntry> pkgs = Manifest("pkgs"), pkgst = Manifest("pkgst");
  for (const Screen& sc : kScreens) {
    SCOPED_TRACE(std::to_string(sc.width) + "x" + std::to_string(sc.height));
    const int s = sc.hi ? 2 : 1;
    auto find = [&](const std::vector<ManifestEntry>& list, const std::string& name) {
      for (const ManifestEntry& e : list)
        if (e.name == name && e.hi == sc.hi && e.square == sc.square && e.landscape == sc.landscape) return e;
      ADD_FAILURE() << "no " << name;
      return ManifestEntry{};
    };
    Image splash, plate;
    ASSERT_TRUE(Decode(ReadFile(find(pkgs, "Skin_LOGO_fire.jpg").path), &splash));
    ASSERT_TRUE(Decode(ReadFile(find(pkgst, "Skin_PLATE.bmp").path), &plate));
    EXPECT_EQ(splash.width, sc.width);
    EXPECT_EQ(splash.height, sc.height);
    if (sc.landscape && !sc.square) {
      // A column of 80 (160) beside the board, the whole screen high; its
      // top rows are also the top bar across the screen.
      EXPECT_EQ(plate.height, sc.height);
      EXPECT_GE(plate.width, sc.width);
    } else {
      EXPECT_EQ(plate.width, sc.width);
      EXPECT_EQ(plate.height, 61 * s);
    }
    // The top bar is drawn from the plate's top 18 (36) rows.
    EXPECT_GE(plate.height, 18 * s);
  }
}

// --- sounds and icon ---------------------------------------------------

double Rms(const platform::Pcm& pcm) {
  double sum = 0;
  for (int16_t v : pcm.samples) sum += static_cast<double>(v) * v;
  return std::sqrt(sum / std::max<size_t>(1, pcm.samples.size()));
}

TEST(AssetSounds, EverySoundIsEmbeddedDecodesAndIsShortAndEvenlyLoud) {
  RegisterProgramResources();
  std::map<int, double> loudness;
  for (int id : {122, 123, 132, 133, 134, 145, 176}) {
    SCOPED_TRACE(id);
    platform::ResourceData data;
    ASSERT_TRUE(platform::FindResource(id, "WAVE", &data));
    const bool ogg = id == 132 || id == 134;
    ASSERT_GE(data.size, 4u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data.data), 4), ogg ? "OggS" : "RIFF");
    platform::Pcm pcm;
    ASSERT_TRUE(platform::DecodeSound(data.data, data.size, &pcm));
    const double seconds = static_cast<double>(pcm.Frames()) / pcm.rate;
    EXPECT_GT(seconds, 0.02);
    EXPECT_LT(seconds, 0.6);
    if (id == 145) {
      EXPECT_LT(seconds, 0.07) << "played twice in a row";
    }
    int peak = 0;
    for (int16_t v : pcm.samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_LT(peak, 32000) << "clipped";
    loudness[id] = 20 * std::log10(Rms(pcm));
  }
  double lo = 1e9, hi = -1e9;
  for (const auto& [id, db] : loudness) lo = std::min(lo, db), hi = std::max(hi, db);
  EXPECT_LT(hi - lo, 3.0) << "sounds differ in loudness by " << hi - lo << " dB";
}

TEST(AssetIcon, IconIsA32BitPictureWithAlpha) {
  RegisterProgramResources();
  platform::ResourceData data;
  ASSERT_TRUE(platform::FindResource(103, "ICON", &data));
  ASSERT_GE(data.size, 54u);
  EXPECT_EQ(data.data[28] | data.data[29] << 8, 32);
  Image img;
  ASSERT_TRUE(Decode(std::vector<uint8_t>(data.data, data.data + data.size), &img));
  EXPECT_EQ(img.width, 32);
  EXPECT_EQ(img.height, 32);
  // Transparent corners, opaque middle.
  const uint32_t offset = data.data[10] | data.data[11] << 8 | data.data[12] << 16;
  ASSERT_LE(offset + 32 * 32 * 4, data.size);
  EXPECT_EQ(data.data[offset + 3], 0);
  EXPECT_EQ(data.data[offset + 4 * (16 * 32 + 16) + 3], 255);
}

}  // namespace
