// Text and picture costs of the image layer with the build's real fonts:
// measuring and drawing a line of text in a keyed and in an alpha font, and
// loading an anti-aliased font (unpack, decode twice, compact, scan).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/os/files.h"
#include "tessel/ui/gfx/alpha_image.h"
#include "tessel/ui/res/package.h"

namespace {

// Times glyph text with fonts and surfaces that TheFonts builds once and then shares. The keyed
// and the alpha case differ only in the font they hand to Draw, which measures the line and draws
// it within the same timed pass. The loading case takes only the package from the shared set and
// builds a new font in every pass.
const char16_t* const kLine = u"Level 4: 27 givens, 3 hints";

// The range gives 95 characters, the closing underscore makes 96, and a doubled backslash 97.
std::u16string Printable(bool backslashTwice) {
  std::u16string s;
  for (char16_t c = 0x20; c <= 0x7E; ++c) {
    s += c;
    if (c == u'\\' && backslashTwice) s += c;
  }
  return s + u"_";
}

struct Fonts {
  Fonts() {
    platform::SetProgramFolderForTesting(LS_BIN_DIR);
    fonts = std::make_unique<CTsPackage>(u"fonts.vfs");
    keyed.LoadPackageEntry(fonts.get(), u"Skin_FONT_RGB_26_BLACK.bmp");
    keyed.SetColourKey(0xFF00FF);
    keyed.SetCharacterSet(Printable(false).c_str());
    alpha.LoadPackageEntry(fonts.get(), u"Skin_FONT_FAC_18_CALIBRI_REGULAR.bmp");
    alpha.CompactGlyphStrip(true);
    alpha.SetCharacterSet(Printable(true).c_str());
    alpha.SetFontColour(0x202020);
    target.CreateBlank(480, 640);
    scratch.CreateBlank(480, 40);
    scratch.SetColourKey(0xFF00FF);
  }
  // Declared first, so it is destroyed last, after the images loaded from it.
  std::unique_ptr<CTsPackage> fonts;
  CTsBitmapImage keyed;
  CTsAlphaImage alpha;
  CTsBitmapImage target;
  CTsBitmapImage scratch;
};

// Built on the first call. The benchmarks call this ahead of their loops, so the set-up is not
// timed.
Fonts& TheFonts() {
  static Fonts f;
  return f;
}

void Draw(benchmark::State& state, CTsGlyphImage& font) {
  Fonts& f = TheFonts();
  CTsRawPtrArray glyphs;
  const TsRect clip{0, 0, 480, 640};
  for (auto _ : state) {
    const int32_t w = font.GetTextWidth(kLine, &glyphs);
    font.DrawText(clip, 255, 10, 10, 470, 60, 0, 0, &f.scratch, &f.target, true, true, w,
                  font.GetTextHeight(kLine), &glyphs);
    benchmark::DoNotOptimize(f.target.m_surface->pixels);
  }
  // One item is one line of text, not a pixel or a glyph.
  state.SetItemsProcessed(state.iterations());
}

void BM_KeyedFontLine(benchmark::State& state) {
  Draw(state, TheFonts().keyed);
}
BENCHMARK(BM_KeyedFontLine);

void BM_AlphaFontLine(benchmark::State& state) {
  Draw(state, TheFonts().alpha);
}
BENCHMARK(BM_AlphaFontLine);

void BM_LoadAlphaFont(benchmark::State& state) {
  Fonts& f = TheFonts();
  const std::u16string set = Printable(true);
  for (auto _ : state) {
    // Declared inside the loop, so its construction and destruction count too; the character set
    // is built outside and does not.
    CTsAlphaImage font;
    font.LoadPackageEntry(f.fonts.get(), u"Skin_FONT_FAC_18_CALIBRI_REGULAR.bmp");
    font.CompactGlyphStrip(true);
    font.SetCharacterSet(set.c_str());
    benchmark::DoNotOptimize(font.GetGlyphRects());
  }
}
BENCHMARK(BM_LoadAlphaFont)->Unit(benchmark::kMicrosecond);

}  // namespace
