// The game's resource set: the framework's skin manager extended with the
// game's two packages, its pictures and fonts (in the game's image set), the
// style records the board, cells, digit bars and number pad copy, and the
// seven sound effects.
//
// Both sets are single globals, built before the program's entry (the image
// set first) and destroyed in reverse order at exit, so that no handle of the
// resource set outlives the image slot it points at. g_imageSet designates
// the game's image set and g_skinManager the resource set from the start.
//
// UI thread only.
#pragma once

#include <cstdint>

#include "game/resources/game_styles.h"
#include "tessel/ui/gfx/image_set.h"
#include "tessel/ui/res/skin_manager.h"

class CTsPackage;
class CTsSound;

// The game's pictures, in slots after the framework's.
enum GameImageSlot : int {
  kBoxBackgroundSlot = 0,  // blank, filled with the chosen board background
  kPlateSlot = 3,
  kMenuButtonsSlot = 4,
  kStateButtonsSlot = 5,
  kTaskButtonsSlot = 6,
  kSplashLogoSlot = 7,
  kPadTilesSlot = 8,
  kSmallButtonsSlot = 9,
  kCellTilesSlot = 10,
  kBoardBackgroundsSlot = 11,
  kPadShadowRightSlot = 12,
  kPadShadowBottomSlot = 13,
  kSplashTitleSlot = 14,
  kDigitBarFontSlot = 15,
  kBigDigitFontSlot = 16,
  kPencilFontSlot = 17,
};

class CGameImageSet : public CTsImageSet {
 public:
  static constexpr int kGameSlotCount = 19;

  CGameImageSet() = default;
  ~CGameImageSet() override = default;

  CTsImageSlot* GameSlot(int index) {
    return index >= 0 && index < kGameSlotCount ? &m_gameSlots[index] : nullptr;
  }

  // Slots 1, 2 and 18 stay empty.
  CTsImageSlot m_gameSlots[kGameSlotCount];
};

class CGameResources : public CTsSkinManager {
 public:
  // The sound effects, by resource number, in the order they are held.
  static constexpr int kSoundCount = 7;
  static constexpr int kSoundIds[kSoundCount] = {122, 132, 145, 133, 123, 176, 134};

  // The framework's packages, then "pkgs.vfs" and "pkgst.vfs" from the
  // program's folder; a missing package has no entries.
  CGameResources();
  ~CGameResources() override;

  // The framework's skin, the sounds, the game's pictures in g_imageSet (which
  // must be a CGameImageSet) and the style records, with the sizes of the
  // screen g_screen describes now. Only the box background is made here;
  // every other picture loads when first drawn. Called once: loading again
  // would delete image references that handles still point at.
  void LoadSkin() override;

  // The sound of resource number id, or null (not one of the seven, or
  // before LoadSkin).
  CTsSound* Sound(int id) const;

  // The board background page style (of the background strip) into the box
  // background. A style outside the strip's pages takes the last page. The
  // page copied, or -1 when the strip or the box picture cannot be had.
  int32_t CopyBoardTile(int32_t style);
  // Pages of the background strip; 0 when it cannot be loaded.
  int32_t BoardTileCount();

  CTsImageHandle m_menuButtons;
  CTsImageHandle m_stateButtons;
  CTsImageHandle m_smallButtons;
  CTsImageHandle m_boardBackgrounds;
  CTsImageHandle m_bigDigitFont;
  CTsImageHandle m_pencilFont;
  CTsSound* m_sounds[kSoundCount] = {};
  CBoardStyle m_boardStyle;
  CCellStyle m_cellStyle;
  CTsImageMember m_plate;
  CTsImageMember m_splashLogo;
  CTsImageMember m_splashTitle;
  CNumberPadStyle m_numberPadStyle;
  CDigitBarStyle m_digitBarStyle;
  CTsPackage* m_gamePackage = nullptr;      // "pkgs.vfs"
  CTsPackage* m_gameSkinPackage = nullptr;  // "pkgst.vfs"

 private:
  void DeleteSounds();
};

extern CGameImageSet g_gameImageSet;
extern CGameResources g_gameResourceSet;
// The same object as g_gameResourceSet (and as g_skinManager).
extern CGameResources* g_gameResources;
