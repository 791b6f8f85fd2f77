// The game's pictures, drawn with cairo for a screen scale of 1 or 2.
#pragma once

#include <string>

#include "tools/asset-gen/raster.h"

namespace assetgen {

struct AlphaPicture {
  Picture colour;
  Picture alpha;
};

// Framework pictures.
Picture CheckBox(int s);
Picture SpinDigits(int s);
Picture SpinArrow(int s, bool vertical, bool up);
Picture SpinOverlay(int s);
Picture ColourPicker(int s);
AlphaPicture TextButton(int s, int which);  // 1 or 2

// Game pictures.
Picture Splash(int width, int height);
AlphaPicture TitleLogo(int s);
Picture Tiles(int s);
AlphaPicture PadShadow(int s, bool right);
Picture BoxBackgrounds(int s);
Picture MenuButtons(int s);
Picture StateButtons(int s);
Picture PadKeys(int s);
Picture SmallButtons(int s);
Picture TaskButtons(int s);
Picture Plate(int width, int height, int s);
// The window's icon, 32 x 32, with its alpha.
AlphaPicture Icon();

// Nine-slice grid of the text buttons (source pixels): column widths and row
// heights on a normal screen.
constexpr int kSliceColumns[5] = {3, 4, 6, 4, 3};
constexpr int kSliceRows[5] = {3, 8, 3, 8, 3};

}  // namespace assetgen
