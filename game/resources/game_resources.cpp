/*
 * Loads the game's skin and sounds and hands them out through the resource set. At start-up the
 * file makes its own image set and resource set the framework's current ones. LoadSkin then renews
 * the sounds, defines the game's image slots from two packages and binds the style handles to
 * those slots, with sizes doubled on high-resolution screens. The board background works apart
 * from this: LoadSkin only makes a blank box image, and CopyBoardTile fills it from a strip of
 * tiles that is released after each use.
 */
#include "game/resources/game_resources.h"

#include <algorithm>
#include <cstring>

#include "tessel/ui/core/screen.h"
#include "tessel/ui/res/audio.h"
#include "tessel/ui/res/package.h"

// Defined in this order so that the resource set, whose handles point into
// the image set's slots, is destroyed first.
CGameImageSet g_gameImageSet;
CGameResources g_gameResourceSet;
CGameResources* g_gameResources = &g_gameResourceSet;

namespace {

// Full red and blue with no green; every keyed image and font below uses this one key colour.
constexpr uint32_t kKey = 0xFF00FF;
// The framework's 18-point text font, which holds the board's signs.
constexpr int kFrameworkTextFontSlot = 1;

// Statics of one file are built in order of definition, so this constructor runs after the two
// sets above and publishes pointers to finished objects.
struct DesignateGameSets {
  DesignateGameSets() {
    g_imageSet = &g_gameImageSet;
    g_skinManager = &g_gameResourceSet;
  }
} g_designateGameSets;

}  // namespace

// Both packages are created once and kept for the object's lifetime; each LoadSkin reads from them
// again.
CGameResources::CGameResources() {
  m_gamePackage = new CTsPackage(u"pkgs.vfs");
  m_gameSkinPackage = new CTsPackage(u"pkgst.vfs");
}

CGameResources::~CGameResources() {
  DeleteSounds();
  delete m_gamePackage;
  delete m_gameSkinPackage;
}

// Entries are nulled after deletion, so a further call, such as the destructor's after a reload,
// deletes nothing twice.
void CGameResources::DeleteSounds() {
  for (CTsSound*& sound : m_sounds) {
    delete sound;
    sound = nullptr;
  }
}

// kSoundIds and m_sounds run in parallel, so the index of the id is the index of the sound. An
// unknown id gives null. The set keeps ownership, and the next LoadSkin deletes the sound, so
// callers shouldn't hold the pointer across a reload.
CTsSound* CGameResources::Sound(int id) const {
  for (int i = 0; i < kSoundCount; ++i)
    if (kSoundIds[i] == id) return m_sounds[i];
  return nullptr;
}

void CGameResources::LoadSkin() {
  CTsSkinManager::LoadSkin();

  // The old sounds must go before the loop overwrites their pointers, or a reload would leak them.
  DeleteSounds();
  for (int i = 0; i < kSoundCount; ++i) {
    auto* sound = new CTsHssSound();
    sound->Load(kSoundIds[i]);
    m_sounds[i] = sound;
  }

  // With another kind of image set, or none, the method ends here: the sounds are loaded, but no
  // slot is defined and no handle bound.
  auto* set = dynamic_cast<CGameImageSet*>(g_imageSet);
  if (set == nullptr) return;
  const bool hi = g_screen.m_metrics.m_hiRes != 0;
  // Sizes are written for the low resolution; 26 stays 26 there and becomes 52 on a
  // high-resolution screen.
  auto px = [hi](int32_t v) { return hi ? 2 * v : v; };
  auto slot = [set](int i) { return set->GameSlot(i); };
  CTsPackage* pkgs = m_gamePackage;
  CTsPackage* pkgst = m_gameSkinPackage;

  // 78 is three cells of 26, the cell size set below, so the two have to change together. The
  // image stays blank until CopyBoardTile fills it.
  set->DefineBlankImage(slot(kBoxBackgroundSlot), px(78), px(78));
  set->DefinePackageImage(slot(kSplashLogoSlot), pkgs, u"Skin_LOGO_fire.jpg");
  set->DefinePackageImageKeyed(slot(kCellTilesSlot), pkgs, u"Skin_TILES.bmp", kKey);
  set->DefinePackageAlphaImage(slot(kPadShadowRightSlot), pkgs, u"Skin_SCRATCHSHADOWR.bmp",
                               u"Skin_SCRATCHSHADOWR_A.bmp");
  set->DefinePackageAlphaImage(slot(kPadShadowBottomSlot), pkgs, u"Skin_SCRATCHSHADOWB.bmp",
                               u"Skin_SCRATCHSHADOWB_A.bmp");
  set->DefinePackageAlphaImage(slot(kSplashTitleSlot), pkgs, u"Skin_SUDOKU.bmp", u"Skin_SUDOKU_A.bmp");
  set->DefinePackageFontKeyed(slot(kDigitBarFontSlot), pkgst, u"Skin_FONT_STRIP.bmp", kKey, u" 123456789");
  set->DefinePackageGlyphFont(slot(kBigDigitFontSlot), pkgst, u"Skin_FONT_BLUNT_FAC.bmp", u" 0123456789?X");
  set->DefinePackageGlyphFont(slot(kPencilFontSlot), pkgst, u"Skin_FONT_SCRATCH_FAC.bmp", u" 0123456789");
  set->DefinePackageImageKeyed(slot(kBoardBackgroundsSlot), pkgst, u"Skin_BACKGROUND_SELECT.bmp", kKey);
  set->DefinePackageImageKeyed(slot(kMenuButtonsSlot), pkgst, u"Skin_MENUBUTTONS.bmp", kKey);
  set->DefinePackageImageKeyed(slot(kPlateSlot), pkgst, u"Skin_PLATE.bmp", kKey);
  set->DefinePackageImageKeyed(slot(kStateButtonsSlot), pkgst, u"Skin_STATEBUTTONS.bmp", kKey);
  set->DefinePackageImageKeyed(slot(kPadTilesSlot), pkgst, u"Skin_SCRATCHTILES.bmp", kKey);
  set->DefinePackageImageKeyed(slot(kSmallButtonsSlot), pkgst, u"Skin_SCRATCHTILES2.bmp", kKey);
  set->DefinePackageImageKeyed(slot(kTaskButtonsSlot), pkgst, u"Skin_TASKBUTTONS.bmp", kKey);

  m_captionBar.m_buttons.BindSlot(slot(kTaskButtonsSlot), false);
  m_menuButtons.BindSlot(slot(kMenuButtonsSlot), false);
  m_stateButtons.BindSlot(slot(kStateButtonsSlot), false);
  m_smallButtons.BindSlot(slot(kSmallButtonsSlot), false);
  m_boardBackgrounds.BindSlot(slot(kBoardBackgroundsSlot), false);
  m_bigDigitFont.BindSlot(slot(kBigDigitFontSlot), false);
  m_pencilFont.BindSlot(slot(kPencilFontSlot), false);

  CBoardStyle& board = m_boardStyle;
  board.m_boxBackground.BindSlot(slot(kBoxBackgroundSlot), true);
  board.m_cellWidth = px(26);
  board.m_cellHeight = px(26);
  board.m_lineWidth = px(3);
  board.m_lineColour = 0x646464;
  board.m_lineAlpha = 255;
  // This slot comes from the framework's own numbering through Slot, not from GameSlot like the
  // others.
  board.m_signFont.BindSlot(set->Slot(kFrameworkTextFontSlot), false);

  m_plate.m_handle.BindSlot(slot(kPlateSlot), false);
  m_splashLogo.m_handle.BindSlot(slot(kSplashLogoSlot), false);
  m_splashTitle.m_handle.BindSlot(slot(kSplashTitleSlot), false);

  m_cellStyle.m_tiles.BindSlot(slot(kCellTilesSlot), false);
  m_cellStyle.m_pencilFont.BindSlot(slot(kPencilFontSlot), false);
  m_cellStyle.m_cellWidth = px(26);
  m_cellStyle.m_cellHeight = px(26);

  CNumberPadStyle& pad = m_numberPadStyle;
  pad.m_tiles.BindSlot(slot(kPadTilesSlot), false);
  pad.m_rightShadow.BindSlot(slot(kPadShadowRightSlot), false);
  pad.m_bottomShadow.BindSlot(slot(kPadShadowBottomSlot), false);
  pad.m_tilesAgain.BindSlot(slot(kPadTilesSlot), false);
  pad.m_buttonWidth = px(20);
  pad.m_buttonHeight = px(20);

  // The digit bars draw from the same strip as the small buttons, so a change to that image
  // affects both.
  m_digitBarStyle.m_strip.BindSlot(slot(kSmallButtonsSlot), false);
  m_digitBarStyle.m_buttonWidth = px(16);
  m_digitBarStyle.m_buttonHeight = px(14);
}

// The number of whole tiles in the strip, each as wide as the box image: a strip of 624 with a box
// of 78 gives 8, and a partial tile at the end isn't counted. If either image is missing the
// result is 0.
int32_t CGameResources::BoardTileCount() {
  CTsImage* strip = m_boardBackgrounds.GetImage();
  CTsImage* box = m_boardStyle.m_boxBackground.GetImage();
  const int32_t size = box != nullptr ? box->GetWidth() : 0;
  const int32_t count = strip != nullptr && size > 0 ? strip->GetWidth() / size : 0;
  m_boardBackgrounds.Release();
  return count;
}

// Copies tile number style into the box image and returns the tile really used, or -1 if nothing
// was copied and the box is unchanged.
int32_t CGameResources::CopyBoardTile(int32_t style) {
  CTsImage* box = m_boardStyle.m_boxBackground.GetImage();
  CTsImage* strip = m_boardBackgrounds.GetImage();
  int32_t page = -1;
  if (box != nullptr && strip != nullptr && box->m_surface != nullptr && strip->m_surface != nullptr) {
    platform::Surface* to = box->m_surface;
    const platform::Surface* from = strip->m_surface;
    const int32_t size = to->width;
    const int32_t pages = size > 0 ? from->width / size : 0;
    // A strip lower than the box is refused, since the copy reads one strip row for each box row.
    if (pages > 0 && from->height >= to->height) {
      // A style out of range, negative or too large, falls back to the last tile: with 8 tiles,
      // both -1 and 9 give 7. Tile 2 of width 78 starts at column 156. The copy counts two bytes a
      // pixel, so both surfaces must be 16-bit.
      page = style >= 0 && style < pages ? style : pages - 1;
      // A plain row copy: the tile goes in opaque, key colour or not.
      for (int32_t y = 0; y < to->height; ++y)
        std::memcpy(to->Row(y), from->Row(y) + page * size, sizeof(uint16_t) * static_cast<size_t>(size));
    }
  }
  // The strip is wanted again only when another style is chosen.
  m_boardBackgrounds.Release();
  return page;
}
