// Colours of the game's own art, as 0xRRGGBB (red in the high byte, the
// order cairo and the bitmap writer use; not the platform's COLORREF order).
#pragma once

#include <cstdint>

namespace assets {

// The dark panel behind the toolbar and the top bar.
constexpr uint32_t kPlateTop = 0x3E4F63;
constexpr uint32_t kPlateBottom = 0x222E3B;
constexpr uint32_t kPlateHighlight = 0x62758A;

// Light faces of buttons and keys.
constexpr uint32_t kFaceTop = 0xFBFCFE;
constexpr uint32_t kFaceBottom = 0xD9E0E9;
constexpr uint32_t kFaceBorder = 0x6F7C8C;
constexpr uint32_t kFacePressedTop = 0xB8C7D9;
constexpr uint32_t kFacePressedBottom = 0xDCE5EF;
constexpr uint32_t kInk = 0x1E2630;
constexpr uint32_t kAccent = 0x2F6FB3;

// What keyed art is expected to sit on, so its anti-aliased edges blend
// toward the right colour.
constexpr uint32_t kLightGround = 0xF2F3F4;
constexpr uint32_t kDarkGround = 0x2C3A4A;
constexpr uint32_t kKeyboardKey = 0x9696F0;

// Text-button faces (nine-slice): first and second button image.
struct ButtonColours {
  uint32_t top, middle, bottom, border, highlight;
};
constexpr ButtonColours kButton1{0xF4F7FB, 0xDCE3EC, 0xC6D0DD, 0x6C7A8C, 0xFFFFFF};
constexpr ButtonColours kButton2{0xEAF4FD, 0xC9E0F5, 0xA9CBEB, 0x4D7CA8, 0xF6FBFF};

// Box background styles: fill, a slightly darker edge, and the thin cell lines.
struct BoxStyle {
  uint32_t fill, edge, line;
  int texture;  // 0 none, 1 fine diagonal, 2 linen weave
};
constexpr BoxStyle kBoxStyles[] = {
    {0xFCFBF7, 0xF1EFE8, 0xCFCBC0, 0},  // paper
    {0xF0F6FC, 0xE1ECF7, 0xB3C7DD, 0},  // sky
    {0xF0F8F2, 0xE0F0E5, 0xB5D5BF, 0},  // mint
    {0xFAF3E4, 0xF0E5CE, 0xD6C29C, 0},  // sand
    {0xF5F2FB, 0xE9E4F5, 0xC8BEE0, 0},  // lavender
    {0xF1F3F5, 0xE4E8EC, 0xBFC6CE, 1},  // slate
    {0xFCF1F0, 0xF4E2E0, 0xDDBDBA, 0},  // rose
    {0xF8F5EF, 0xEEE8DD, 0xD0C6B4, 2},  // linen
};

// Scramble tier tints, easy (green) to hard (red): hue in degrees.
constexpr double kTierHueEasy = 125.0;
constexpr double kTierHueHard = 2.0;
constexpr uint32_t kNoPointsTile = 0xE3E5E9;

// Level colours of the state buttons (Easy .. eXtreme), soft versions of the
// level label colours of the new-game dialog.
constexpr uint32_t kLevelTints[5] = {0xC9F2C9, 0xE2F5BE, 0xF8F0B4, 0xFAD9B0, 0xF7BDBD};
constexpr uint32_t kHintTint = 0xD6E6F8;
constexpr uint32_t kFileTint = 0xE6E9EE;

// The splash picture: a warm glow.
constexpr uint32_t kSplashDeep = 0x2A0804;
constexpr uint32_t kSplashMid = 0x8A2A0C;
constexpr uint32_t kSplashGlow = 0xF3A23A;
constexpr uint32_t kSplashCore = 0xFFE3A0;

// The title logo's badge.
constexpr uint32_t kBadgeTop = 0x9C3414;
constexpr uint32_t kBadgeBottom = 0x3E1006;
constexpr uint32_t kBadgeRim = 0xF0B060;
constexpr uint32_t kBadgeTile = 0xFFF3DC;
constexpr uint32_t kBadgeTileHot = 0xF6A83A;

}  // namespace assets
