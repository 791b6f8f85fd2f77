// The game's resource set over the real packages: every picture and font it
// defines loads on each of the seven screens with the size its users cut it
// by, the style records carry the screen's sizes, the board background tile
// is copied (a stored style past the strip takes the last page), and the
// sound effects play through the speaker unless muted.
#include "game/resources/game_resources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/resources/sound_effects.h"
#include "platform/sound/sound_backend.h"
#include "tessel/ui/res/audio.h"
#include "tests/game/game_fixture.h"

namespace {

using gametest::kScreens;
using gametest::ShapeName;

// Shares the resource set and the screen switching of the game fixture; the sound tests build on
// it too.
class GameResources : public gametest::GameScreen {
 protected:
  // Reads the picture through the slot's own handle. Tests that care whether a picture is loaded
  // use GetRef instead, or release this handle after reading.
  CTsImage* Slot(int i) { return set_->GameSlot(i)->GetHandle()->GetImage(); }
};

// One strip of equal cells. Sizes are for a normal screen and are multiplied by the scale, so 11
// cell tiles need at least 286 pixels, or 572 in high resolution.
struct Cut {
  const char* what;
  int slot;
  int cellWidth, cellHeight;  // normal screen; the strip holds at least `cells` of them
  int cells;
};

TEST_F(GameResources, EveryPictureLoadsWithTheCellsItsUsersCutOnEveryScreen) {
  const Cut kCuts[] = {
      {"cell tiles", kCellTilesSlot, 26, 26, 11},        {"pad keys", kPadTilesSlot, 20, 20, 1},
      {"small buttons", kSmallButtonsSlot, 16, 14, 9},   {"menu buttons", kMenuButtonsSlot, 40, 15, 12},
      {"state buttons", kStateButtonsSlot, 40, 15, 19},  {"task buttons", kTaskButtonsSlot, 18, 18, 8},
      {"backgrounds", kBoardBackgroundsSlot, 78, 78, 2}, {"pad shadow R", kPadShadowRightSlot, 16, 80, 1},
      {"pad shadow B", kPadShadowBottomSlot, 76, 16, 1},
  };
  for (const auto& shape : kScreens) {
    SCOPED_TRACE(ShapeName(shape));
    // Choose the screen before reading the scale or a slot, as both depend on it.
    Use(shape);
    const int s = Scale();
    for (const Cut& cut : kCuts) {
      SCOPED_TRACE(cut.what);
      CTsImage* image = Slot(cut.slot);
      ASSERT_NE(image, nullptr);
      // The height must match exactly, but the width may be larger: a strip can hold more cells
      // than are listed here.
      EXPECT_EQ(image->GetHeight(), cut.cellHeight * s);
      EXPECT_GE(image->GetWidth(), cut.cells * cut.cellWidth * s);
      // The strip must end on a whole cell, or the last one would be cut short.
      EXPECT_EQ(image->GetWidth() % (cut.cellWidth * s), 0);
    }
    CTsImage* box = Slot(kBoxBackgroundSlot);
    ASSERT_NE(box, nullptr);
    // A box is three cells of 26 across, so 78, or 156 in high resolution.
    EXPECT_EQ(box->GetWidth(), 78 * s);
    EXPECT_EQ(box->GetHeight(), 78 * s);

    // The plate is a row under the board, or a column beside it on a wide screen.
    const bool wide = shape.width > shape.height;
    CTsImage* plate = Slot(kPlateSlot);
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->GetWidth(), shape.width);
    // The square 320 screen is not wide by this test, so it takes the 61-row plate.
    EXPECT_EQ(plate->GetHeight(), wide ? shape.height : 61 * s);
    CTsImage* logo = Slot(kSplashLogoSlot);
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->GetWidth(), shape.width);
    EXPECT_EQ(logo->GetHeight(), shape.height);
    // The title's exact size is left open; it only has to load and not be empty.
    ASSERT_NE(Slot(kSplashTitleSlot), nullptr);
    EXPECT_GT(Slot(kSplashTitleSlot)->GetWidth(), 0);

    // One glyph per character of each font's set.
    const std::pair<int, size_t> kFonts[] = {
        {kDigitBarFontSlot, 10}, {kBigDigitFontSlot, 13}, {kPencilFontSlot, 11}};
    for (const auto& [slot, glyphs] : kFonts) {
      // The cast fails for a plain picture, so this also proves that the slot was loaded as a
      // font.
      auto* font = dynamic_cast<CTsGlyphImage*>(Slot(slot));
      ASSERT_NE(font, nullptr);
      EXPECT_EQ(font->m_glyphRects.size(), glyphs) << "slot " << slot;
      EXPECT_EQ(font->GetHeight(), slot == kPencilFontSlot     ? 9 * s
                                   : slot == kBigDigitFontSlot ? 20 * s
                                                               : 12 * s);
    }
  }
}

TEST_F(GameResources, StyleRecordsCarryTheScreensSizes) {
  // One normal and one high-resolution screen are enough here, because the sizes depend on the
  // scale alone.
  for (const auto& shape : {kScreens[0], kScreens[4]}) {
    SCOPED_TRACE(ShapeName(shape));
    Use(shape);
    const int s = Scale();
    const CGameResources& r = *resources_;
    EXPECT_EQ(r.m_boardStyle.m_cellWidth, 26 * s);
    EXPECT_EQ(r.m_boardStyle.m_cellHeight, 26 * s);
    EXPECT_EQ(r.m_boardStyle.m_lineWidth, 3 * s);
    EXPECT_EQ(r.m_boardStyle.m_lineColour, 0x646464u);
    EXPECT_EQ(r.m_boardStyle.m_lineAlpha, 255);
    EXPECT_EQ(r.m_cellStyle.m_cellWidth, 26 * s);
    EXPECT_EQ(r.m_cellStyle.m_cellHeight, 26 * s);
    EXPECT_EQ(r.m_numberPadStyle.m_buttonWidth, 20 * s);
    EXPECT_EQ(r.m_numberPadStyle.m_buttonHeight, 20 * s);
    EXPECT_EQ(r.m_digitBarStyle.m_buttonWidth, 16 * s);
    EXPECT_EQ(r.m_digitBarStyle.m_buttonHeight, 14 * s);
    // Only the box background is made at load.
    EXPECT_TRUE(r.m_boardStyle.m_boxBackground.IsAcquired());
    // These two checks must come before anything reads the cell tiles through Slot, which would
    // load them and hide an early load.
    EXPECT_FALSE(r.m_cellStyle.m_tiles.IsAcquired());
    EXPECT_FALSE(set_->GameSlot(kCellTilesSlot)->GetRef()->IsLoaded());

    // Each handle reaches the picture its users expect.
    auto ref = [this](int slot) { return set_->GameSlot(slot)->GetRef(); };
    // Comparing references shows that a handle and a slot share one picture, without loading it.
    EXPECT_EQ(r.m_cellStyle.m_tiles.GetRef(), ref(kCellTilesSlot));
    EXPECT_EQ(r.m_cellStyle.m_pencilFont.GetRef(), ref(kPencilFontSlot));
    EXPECT_EQ(r.m_pencilFont.GetRef(), ref(kPencilFontSlot));
    EXPECT_EQ(r.m_bigDigitFont.GetRef(), ref(kBigDigitFontSlot));
    EXPECT_EQ(r.m_menuButtons.GetRef(), ref(kMenuButtonsSlot));
    EXPECT_EQ(r.m_stateButtons.GetRef(), ref(kStateButtonsSlot));
    EXPECT_EQ(r.m_smallButtons.GetRef(), ref(kSmallButtonsSlot));
    EXPECT_EQ(r.m_boardBackgrounds.GetRef(), ref(kBoardBackgroundsSlot));
    EXPECT_EQ(r.m_captionBar.m_buttons.GetRef(), ref(kTaskButtonsSlot));
    EXPECT_EQ(r.m_plate.m_handle.GetRef(), ref(kPlateSlot));
    EXPECT_EQ(r.m_splashLogo.m_handle.GetRef(), ref(kSplashLogoSlot));
    EXPECT_EQ(r.m_splashTitle.m_handle.GetRef(), ref(kSplashTitleSlot));
    EXPECT_EQ(r.m_numberPadStyle.m_tiles.GetRef(), ref(kPadTilesSlot));
    // A second handle of the pad style leads to the same strip as m_tiles.
    EXPECT_EQ(r.m_numberPadStyle.m_tilesAgain.GetRef(), ref(kPadTilesSlot));
    EXPECT_EQ(r.m_numberPadStyle.m_rightShadow.GetRef(), ref(kPadShadowRightSlot));
    EXPECT_EQ(r.m_numberPadStyle.m_bottomShadow.GetRef(), ref(kPadShadowBottomSlot));
    EXPECT_EQ(r.m_digitBarStyle.m_strip.GetRef(), ref(kSmallButtonsSlot));
    // The signs come from the framework's text font.
    EXPECT_EQ(r.m_boardStyle.m_signFont.GetRef(), set_->Slot(1)->GetRef());
  }
}

TEST_F(GameResources, BoardTileCopiesTheChosenPageAndClampsOneOutsideTheStrip) {
  for (const auto& shape : {kScreens[0], kScreens[4]}) {
    SCOPED_TRACE(ShapeName(shape));
    Use(shape);
    const int size = 78 * Scale();
    const int pages = resources_->BoardTileCount();
    // The cases below name page 1 and compare pages 0 and 1, so a strip of one page would make
    // them meaningless.
    ASSERT_GE(pages, 2);
    // The copy's target stays acquired, so the one pointer serves for the whole loop.
    CTsImage* box = Slot(kBoxBackgroundSlot);
    auto expectPage = [&](int page) {
      // Fetched anew for each page, because the strip is released at the end of every comparison.
      CTsImage* strip = Slot(kBoardBackgroundsSlot);
      int differences = 0;
      // Every third pixel in both directions is enough to tell pages apart: 26 by 26 samples on a
      // normal screen, 52 by 52 in high resolution. The page starts at page * size in the strip.
      for (int y = 0; y < size; y += 3)
        for (int x = 0; x < size; x += 3)
          differences += box->GetPixel(x, y) != strip->GetPixel(page * size + x, y);
      // Drop the test's own hold on the strip. Otherwise the IsLoaded check at the end would see
      // this handle and not what CopyBoardTile left.
      set_->GameSlot(kBoardBackgroundsSlot)->GetHandle()->Release();
      EXPECT_EQ(differences, 0) << "page " << page;
    };
    // A style and the page it must give. Out of range goes to the last page on both sides: -1 does
    // not become page 0.
    const std::pair<int, int> kCases[] = {
        {0, 0}, {1, 1}, {pages - 1, pages - 1}, {pages, pages - 1}, {1000000, pages - 1}, {-1, pages - 1}};
    for (const auto& [style, page] : kCases) {
      EXPECT_EQ(resources_->CopyBoardTile(style), page) << "style " << style;
      expectPage(page);
    }
    // Pages differ, so the copy is the page asked for and not a leftover.
    resources_->CopyBoardTile(0);
    // Kept by value, since the next copy overwrites the same picture.
    const uint16_t centre0 = box->GetPixel(size / 2, size / 2);
    resources_->CopyBoardTile(1);
    EXPECT_NE(box->GetPixel(size / 2, size / 2), centre0);
    // The strip is let go after each copy.
    EXPECT_FALSE(set_->GameSlot(kBoardBackgroundsSlot)->GetRef()->IsLoaded());
  }
}

class SoundEffects : public GameResources {
 protected:
  // The order matters: the base fixture and a screen come first, then the audio is opened, and the
  // log is cleared last so that a test sees only its own calls.
  void SetUp() override {
    GameResources::SetUp();
    Use(kScreens[0]);
    g_audio.Open(nullptr);
    ASSERT_NE(g_speaker, nullptr);
    platform::ClearSoundLog();
  }
  void Shutdown() override { GameResources::Shutdown(); }
  // Keeps the log lines that start with "play" and drops others, such as the resume line checked
  // separately.
  static std::vector<std::string> Plays() {
    std::vector<std::string> out;
    for (const std::string& line : platform::SoundLog())
      if (line.rfind("play", 0) == 0) out.push_back(line);
    return out;
  }
};

TEST_F(SoundEffects, EachPlayFunctionResumesAndPlaysItsEffect) {
  for (int id : CGameResources::kSoundIds) EXPECT_NE(resources_->Sound(id), nullptr) << id;
  // An id outside kSoundIds gives null and not some other sound.
  EXPECT_EQ(resources_->Sound(124), nullptr);

  // The four named functions log six lines between them, because 145 and 176 are each played
  // twice. The numbered calls log one line each.
  PlayCommandSound();
  PlayPlacementSound();
  PlayDecaySound();
  PlayFailureSound();
  PlaySoundEffect(132);
  PlaySoundEffect(133);
  PlaySoundEffect(123);
  // An unknown id is ignored: the expected list ends with 123.
  PlaySoundEffect(999);
  EXPECT_EQ(Plays(), (std::vector<std::string>{"play sound 122", "play sound 145", "play sound 145",
                                               "play sound 176", "play sound 176", "play sound 134",
                                               "play sound 132", "play sound 133", "play sound 123"}));
  const std::vector<std::string> log = platform::SoundLog();
  // Stop here if the log is too short, so that reading its first line is valid.
  ASSERT_GE(log.size(), 2u);
  // The speaker is resumed before the first sound is played.
  EXPECT_EQ(log[0], "resume");
}

TEST_F(SoundEffects, MutedPlaysDoNotTouchTheSpeaker) {
  g_soundMuted = 1;
  PlayCommandSound();
  PlayPlacementSound();
  PlayDecaySound();
  PlayFailureSound();
  PlaySoundEffect(132);
  // The entire log must be empty, not just its play lines, so muting has to be tested before the
  // speaker is resumed.
  EXPECT_TRUE(platform::SoundLog().empty());
}

}  // namespace
