// Device contexts lent by surfaces, and text drawn on them with FreeType in
// DejaVu Sans (whatever face a font asks for).
//
// Text is drawn in opaque mode: each line's box is filled with the background
// colour and the glyphs' coverage blends the text colour over it. When the
// background is magenta (0xFF00FF, the key the framework draws text on),
// coverage is thresholded at one half instead, so that no half-blended pixel
// spoils the key. Lines break at '\n' ("\r\n" counts as one break); text is
// cut to the rectangle and to the surface.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gfx/surface.h"
#include "platform/gfx/types.h"

namespace platform {

// The font request: height in pixels (negative: character height; positive:
// cell height; 0: the default of 16), average character width (0: natural).
struct LogFont {
  int height = 0;
  int width = 0;
  std::u16string faceName;
};

struct Font;

struct DeviceContext {
  Surface* surface = nullptr;
  Font* font = nullptr;  // null: the default font
  uint32_t backgroundColour = 0xFFFFFF;
  uint32_t textColour = 0x000000;
};

// The surface's device context; the same one until it is released.
DeviceContext* SurfaceGetDC(Surface* surface);
void SurfaceReleaseDC(Surface* surface, DeviceContext* dc);

// Null when the font file cannot be loaded.
Font* CreateFontIndirect(const LogFont* logFont);
// Selects `font` (null: the default) and returns the one selected before.
Font* SelectObject(DeviceContext* dc, Font* font);
bool DeleteObject(Font* font);
uint32_t SetBkColor(DeviceContext* dc, uint32_t colour);
uint32_t SetTextColor(DeviceContext* dc, uint32_t colour);

// Format flags: 0 draws at the rectangle's top left; DT_CALCRECT measures
// only, setting right and bottom to the text's extent. Returns the text's
// height in pixels (0 on failure). `count` -1 means up to the terminator.
constexpr unsigned DT_CALCRECT = 1024;
int DrawText(DeviceContext* dc, const char16_t* text, int count, Rect* rect, unsigned format);

// Where the kit finds its font.
constexpr const char* kDefaultFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

}  // namespace platform
