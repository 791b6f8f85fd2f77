// Font choices for the bitmap fonts: which face renders each strip, at what
// pixel size, and how high the strip is on a normal screen (a high-resolution
// strip is twice as high, rendered at twice the size).
#pragma once

#include <cstdint>

namespace assets {

constexpr const char* kCarlitoRegular = "/usr/share/fonts/truetype/crosextra/Carlito-Regular.ttf";
// The board's Greater/Less signs ("<", ">" and the upright "{", "}") of the
// regular font, a little larger and bolder than its letters so they read on
// the board.
constexpr const char* kSignFace = "/usr/share/fonts/truetype/crosextra/Carlito-Bold.ttf";
constexpr double kSignScale = 1.25;
constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kDejaVuSansBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kDejaVuSansCondensedBold =
    "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf";

enum class StripKind { kGlyph, kKeyed };
enum class CharSet {
  kRegular225,  // the interface font
  kBold37,      // space, digits, capitals
  kBlack70,     // " ./0-9A-Za-z(),:'-"
  kText224,     // printable ASCII, underscore, code page 1252 upper half
  kStatus98,    // printable ASCII, underscore, battery, charging
  kKeyboard4,   // "ABCD": next layout, space, Enter, backspace
  kDigitBar,    // " 123456789"
  kBigDigits,   // " 0123456789?X"
  kPencil,      // " 0123456789"
};

struct FontChoice {
  const char* entry;  // package entry name
  const char* package;
  const char* face;
  StripKind kind;
  CharSet set;
  int height;         // strip height including the ruler row (normal screen)
  double pixelSize;   // FreeType pixel size (normal screen)
  uint32_t ink;       // keyed strips: text colour
  uint32_t ground;    // keyed strips: the colour edges blend toward
  bool centreDigits;  // centre the digits' ink in the strip rather than the line
};

constexpr FontChoice kFonts[] = {
    {"Skin_FONT_FAC_18_CALIBRI_REGULAR.bmp", "fonts", kCarlitoRegular, StripKind::kGlyph,
     CharSet::kRegular225, 16, 14.0, 0, 0, false},
    {"Skin_FONT_FAC_20_XCELSION_BOLD.bmp", "fonts", kDejaVuSansBold, StripKind::kGlyph, CharSet::kBold37, 18,
     14.0, 0, 0, false},
    {"Skin_FONT_RGB_20_BLACK.bmp", "fonts", kDejaVuSans, StripKind::kKeyed, CharSet::kBlack70, 14, 11.0,
     0x101418, 0xF4F4F4, false},
    {"Skin_FONT_RGB_26_BLACK.bmp", "fonts", kDejaVuSans, StripKind::kKeyed, CharSet::kText224, 17, 13.0,
     0x101418, 0xF4F4F4, false},
    {"Skin_FONT_RGB_28_WHITE.bmp", "fonts", kDejaVuSansCondensedBold, StripKind::kKeyed, CharSet::kStatus98,
     15, 10.0, 0xFFFFFF, 0x2C3A4A, false},
    {"Skin_FONT_SIPSPECIAL.bmp", "fonts", kDejaVuSans, StripKind::kKeyed, CharSet::kKeyboard4, 14, 11.0,
     0x141820, 0x9696F0, false},
    {"Skin_FONT_STRIP.bmp", "pkgst", kDejaVuSansBold, StripKind::kKeyed, CharSet::kDigitBar, 12, 10.5,
     0x1E2630, 0xE4E9EF, true},
    {"Skin_FONT_BLUNT_FAC.bmp", "pkgst", kDejaVuSansBold, StripKind::kGlyph, CharSet::kBigDigits, 20, 18.0, 0,
     0, true},
    {"Skin_FONT_SCRATCH_FAC.bmp", "pkgst", kDejaVuSans, StripKind::kGlyph, CharSet::kPencil, 9, 9.0, 0, 0,
     true},
};

// Button labels (the narrow cut, so that "eXtreme" fits a 40-pixel button at
// the size of the others) and the logo's lettering.
constexpr const char* kLabelFace = kDejaVuSansCondensedBold;
constexpr const char* kTitleFace = kDejaVuSansBold;
constexpr const char* kSubtitleFace = kDejaVuSans;

}  // namespace assets
