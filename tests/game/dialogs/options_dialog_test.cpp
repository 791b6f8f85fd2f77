// The options dialog on the game screen's options page, driven by taps on the
// rows its layout gives: what each row's tap writes into g_options, the
// exclusive symmetry boxes, the linked eXtreme wheels that OK takes over, the
// sound switch and the board tile that OK applies, the colour previews, the
// tabs of Greater/Less mode, and a golden screenshot of every tab.
#include "game/dialogs/options_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/resources/game_resources.h"
#include "model/options.h"
#include "tessel/base/archive.h"
#include "tessel/ui/res/audio.h"
#include "tessel/ui/widgets/check_box.h"
#include "tessel/ui/widgets/colour_picker.h"
#include "tessel/ui/widgets/image_viewer.h"
#include "tessel/ui/widgets/label.h"
#include "tessel/ui/widgets/spin_digits.h"
#include "tessel/ui/widgets/tabs.h"
#include "tests/game/dialogs/game_screen_fixture.h"
#include "tests/tessel/ui/dialogs/golden.h"

namespace {

using screentest::kHigh;
using screentest::kLow;

// The record as the saved game state stores it.
std::vector<uint8_t> Bytes(const GameOptions& options) {
  std::vector<uint8_t> bytes(256);
  CTsArchive out;
  out.BeginWrite(bytes.data(), bytes.size());
  GameOptions copy = options;
  EXPECT_TRUE(copy.Serialize(out));
  bytes.resize(out.GetSize());
  return bytes;
}

enum Tab { kGame, kSym, kBoard, kPencil, kShapes, kExtreme };

class OptionsDialogTest : public screentest::GameScreenTest,
                          public testing::WithParamInterface<gametest::ScreenShape> {
 protected:
  // The game screen's options page as its options button shows it; a screen
  // that does not build one yet gets it as the screen would. OK runs the
  // screen's own handler after the dialog's.
  void Open(const gametest::ScreenShape& shape) {
    Boot(shape);
    page_ = dynamic_cast<COptionsPage*>(screen_->m_optionsPage);
    if (page_ == nullptr) {
      CTsFrameProps props;
      props.m_modal = true;
      props.m_clickThrough = true;
      props.m_visible = false;
      page_ = new COptionsPage(props, ScreenHandler<&CGameScreen::OnOptionsClosed>());
      screen_->AddChild(page_);
      screen_->m_optionsPage = page_;
      screen_->Relayout();
    }
    Tap(screen_->m_optionsButton);
    ASSERT_TRUE(page_->IsVisible());
    ASSERT_NE(Dialog(), nullptr);
    Draw();
  }
  COptionsDialog* Dialog() const { return page_->Dialog(); }
  int32_t S() const { return Scale(); }
  const TsRect& Rect() const { return Dialog()->GetBounds(); }

  // Row k of a page as the layout places it.
  TsRect Row(int k) const {
    const TsRect& d = Rect();
    const int32_t top = d.top + 10 * S() + 19 * S() * k;
    return TsRect{d.left + 10 * S(), top, d.right - 10 * S(), top + 17 * S()};
  }
  // The tick sits at the right end of its row.
  void TapRow(int k) {
    const TsRect r = Row(k);
    TapAt(r.right - 8 * S(), r.top + 8 * S());
  }
  // A tab the row has scrolled out of sight is dragged into it first, as
  // the player would.
  void ShowTab(Tab tab) {
    CTsFrameTabBar* bar = Dialog()->m_tabs->m_tabBar;
    const TsRect& row = bar->GetBounds();
    const TsRect& r = bar->Tab(tab)->GetBounds();
    const int32_t y = row.top + row.Height() / 2;
    if (r.right > row.right) {
      uitest::Drag(*screen_, {{row.right - 3, y}, {row.right - 3 - (r.right - row.right), y}});
    } else if (r.left < row.left) {
      uitest::Drag(*screen_, {{row.left + 3, y}, {row.left + 3 + (row.left - r.left), y}});
    }
    if (Dialog()->m_tabs->CurrentIndex() != tab) Tap(bar->Tab(tab));
    ASSERT_EQ(Dialog()->m_tabs->CurrentIndex(), tab);
    Draw();
  }
  void PressOk() { Tap(Dialog()->m_okButton); }

  COptionsPage* page_ = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Screens, OptionsDialogTest, testing::Values(kLow, kHigh),
                         [](const testing::TestParamInfo<gametest::ScreenShape>& info) {
                           return gametest::ShapeName(info.param);
                         });

struct RowTap {
  Tab tab;
  int row;
  std::function<void(GameOptions&)> change;
};

// Every check-box row of every tab, tapped once in turn (the symmetry rows
// in a sequence that walks the exclusive group), each tap changing exactly
// its option and the record otherwise staying as it was.
TEST_P(OptionsDialogTest, EveryRowWritesItsOption) {
  Open(GetParam());
  auto flip = [](uint8_t GameOptions::*field) { return [field](GameOptions& o) { o.*field ^= 1; }; };
  auto symmetry = [](int on) {
    return [on](GameOptions& o) {
      for (int k = 0; k < 4; ++k) o.symmetry[k] = k == on ? 1 : 0;
    };
  };
  auto hintKind = [](int k) { return [k](GameOptions& o) { o.showHintKinds[k] ^= 1; }; };
  const std::vector<RowTap> taps = {
      {kGame, 0, flip(&GameOptions::showSplash)},
      {kGame, 1, flip(&GameOptions::soundOn)},
      {kGame, 2, flip(&GameOptions::highlightMistakes)},
      {kGame, 3, flip(&GameOptions::highlightIncorrect)},
      {kGame, 4, flip(&GameOptions::ensurePureLogic)},
      {kGame, 5, flip(&GameOptions::numbersOverHighlights)},
      {kGame, 6, flip(&GameOptions::saveNameIsSeed)},
      {kGame, 7, flip(&GameOptions::showStatsAfterGeneration)},
      {kGame, 8, flip(&GameOptions::screenshotOnHelp)},
      {kSym, 1, symmetry(1)},
      {kSym, 2, symmetry(2)},
      {kSym, 3, symmetry(3)},
      {kSym, 3, symmetry(-1)},
      {kSym, 0, symmetry(0)},
      {kBoard, 0, flip(&GameOptions::tintRegions)},
      {kPencil, 0, flip(&GameOptions::autoPencil)},
      {kPencil, 1, flip(&GameOptions::autoPencilRemove)},
      {kPencil, 2, flip(&GameOptions::stickyPencil)},
      {kPencil, 3, flip(&GameOptions::autoComplete)},
      {kPencil, 4, flip(&GameOptions::pencilHintSolves)},
  };
  std::vector<RowTap> all = taps;
  for (int k = 0; k < COptionsDialog::kHintKindBoxes; ++k) all.push_back({kShapes, k, hintKind(k)});

  GameOptions expected = g_options;
  for (const RowTap& tap : all) {
    ShowTab(tap.tab);
    TapRow(tap.row);
    tap.change(expected);
    EXPECT_EQ(Bytes(g_options), Bytes(expected)) << "tab " << tap.tab << " row " << tap.row;
  }
  // The wheels are still the stored counts: nothing above wrote them.
  PressOk();
  EXPECT_EQ(Bytes(g_options), Bytes(expected));
}

TEST_P(OptionsDialogTest, TabsInTheirOrder) {
  Open(GetParam());
  const CTsFrameTabs* tabs = Dialog()->m_tabs;
  std::vector<std::string> captions;
  for (int i = 0; i < tabs->PageCount(); ++i) captions.push_back(screentest::Utf8(tabs->Page(i)->m_caption));
  EXPECT_EQ(captions, (std::vector<std::string>{"Game", "Sym", "Board", "Pencil", "Shapes", "Extreme"}));
  EXPECT_EQ(tabs->m_tabBar->ChildCount(), 6);
  EXPECT_EQ(tabs->m_tabBarHeight, 17 * S());
  // The first tab has the focus while the dialog shows.
  EXPECT_EQ(g_focusedFrame, tabs->m_tabBar->Tab(0));
}

TEST_P(OptionsDialogTest, GreaterLessModeHasNoExtremeTab) {
  g_options.glMode = 1;
  Open(GetParam());
  const CTsFrameTabs* tabs = Dialog()->m_tabs;
  ASSERT_EQ(tabs->PageCount(), 5);
  EXPECT_EQ(tabs->m_tabBar->ChildCount(), 5);
  for (int i = 0; i < tabs->PageCount(); ++i)
    EXPECT_NE(tabs->Page(i), Dialog()->PageFrame(COptionsDialog::kExtremePage));
  EXPECT_EQ(screentest::Utf8(tabs->Page(4)->m_caption), "Shapes");
  // The page's wheels are built all the same and OK still reads them.
  g_options.extremeMin[1] = 4;
  PressOk();
  EXPECT_EQ(g_options.extremeMin[1], 0);
}

// Ticking one symmetry releases the others; unticking the only one leaves
// no symmetry.
TEST_P(OptionsDialogTest, SymmetryBoxesAreExclusive) {
  Open(GetParam());
  ShowTab(kSym);
  ASSERT_EQ(g_options.symmetry[0], 1);
  TapRow(3);
  EXPECT_EQ(g_options.symmetry[0], 0);
  EXPECT_EQ(g_options.symmetry[3], 1);
  EXPECT_FALSE(Dialog()->m_symmetryBoxes[0]->m_tick->IsDown());
  EXPECT_TRUE(Dialog()->m_symmetryBoxes[3]->m_tick->IsDown());
  TapRow(3);
  for (uint8_t on : g_options.symmetry) EXPECT_EQ(on, 0);
}

TEST_P(OptionsDialogTest, ExtremeWheelsAreLinkedAndTakenOverByOk) {
  Open(GetParam());
  ShowTab(kExtreme);
  COptionsDialog& d = *Dialog();
  // Each row's wheels and label where the layout puts them.
  const int32_t s = S(), x0 = Rect().left + 10 * s, x1 = Rect().right - 10 * s, y0 = Rect().top + 10 * s;
  for (int k = 0; k < COptionsDialog::kExtremeRows; ++k) {
    const int32_t y = y0 + static_cast<int32_t>((0.8 + k) * 21 * s);
    EXPECT_EQ(d.m_minWheels[k]->GetBounds(), (TsRect{x0 + 5 * s, y, x0 + 45 * s, y + 20 * s})) << k;
    EXPECT_EQ(d.m_maxWheels[k]->GetBounds(), (TsRect{x1 - 45 * s, y, x1 - 5 * s, y + 20 * s})) << k;
    EXPECT_EQ(d.m_extremeLabels[k]->GetBounds(), (TsRect{x0 + 50 * s, y + 3 * s, x1 - 50 * s, y + 20 * s}))
        << k;
  }
  // Triples: the minimum up to 3, the maximum down as far as it goes.
  CTsFrameSpin* minimum = d.m_minWheels[0];
  CTsFrameSpin* maximum = d.m_maxWheels[0];
  for (int i = 0; i < 3; ++i) Tap(minimum->m_arrowA);
  for (int i = 0; i < 9; ++i) Tap(maximum->m_arrowB);
  EXPECT_EQ(minimum->m_value, 3);
  EXPECT_EQ(maximum->m_value, 3);
  Tap(minimum->m_arrowA);
  EXPECT_EQ(minimum->m_value, 3);
  // Nothing is stored before OK.
  EXPECT_EQ(g_options.extremeMin[0], 0);
  EXPECT_EQ(g_options.extremeMax[0], 9);
  PressOk();
  EXPECT_EQ(g_options.extremeMin[0], 3);
  EXPECT_EQ(g_options.extremeMax[0], 3);
  EXPECT_EQ(g_options.extremeMin[3], 1);
  EXPECT_EQ(g_options.extremeMax[3], 9);
}

// Counts stored with a minimum above its maximum (an older record) come back
// in order from OK.
TEST_P(OptionsDialogTest, OkKeepsEveryMinimumAtItsMaximum) {
  g_options.extremeMin[2] = 7;
  g_options.extremeMax[2] = 4;
  Open(GetParam());
  PressOk();
  EXPECT_EQ(g_options.extremeMin[2], 4);
  EXPECT_EQ(g_options.extremeMax[2], 4);
}

// Leaving without OK keeps the stored counts, and the next opening, a new
// dialog, shows them.
TEST_P(OptionsDialogTest, WheelsWithoutOkChangeNothing) {
  Open(GetParam());
  ShowTab(kExtreme);
  Tap(Dialog()->m_minWheels[4]->m_arrowA);
  EXPECT_EQ(Dialog()->m_minWheels[4]->m_value, 1);
  COptionsDialog* first = Dialog();
  page_->SetVisible(false);
  EndFrame();
  EXPECT_EQ(g_options.extremeMin[4], 0);
  g_options.extremeMax[5] = 6;
  page_->SetVisible(true);
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_NE(Dialog(), first);
  EXPECT_EQ(Dialog()->m_minWheels[4]->m_value, 0);
  EXPECT_EQ(Dialog()->m_maxWheels[5]->m_value, 6);
}

TEST_P(OptionsDialogTest, SoundSwitchAppliesOnOk) {
  Open(GetParam());
  ASSERT_EQ(g_soundMuted, 0);
  TapRow(1);
  EXPECT_EQ(g_options.soundOn, 0);
  EXPECT_EQ(g_soundMuted, 0);
  PressOk();
  EXPECT_EQ(g_soundMuted, 1);
}

// The chooser writes the style at once; OK closes the page through the game
// screen's handler, which puts the tile into the board's box picture, and the
// dialog goes at the end of the frame.
TEST_P(OptionsDialogTest, BoardTileAppliedOnOk) {
  Open(GetParam());
  ShowTab(kBoard);
  CTsFrameImageViewer* chooser = Dialog()->m_boardStyleChooser;
  const TsRect row1 = Row(1);
  EXPECT_EQ(chooser->GetBounds(), (TsRect{row1.left, row1.top, row1.right, row1.bottom + 78 * S()}));
  ASSERT_GE(chooser->PageCount(), 4);
  for (int i = 0; i < 3; ++i) Tap(chooser->m_pageForwardButton);
  EXPECT_EQ(g_options.boardStyle, 3);
  EXPECT_EQ(chooser->Page(), 3);

  CTsImage* box = g_gameResources->m_boardStyle.m_boxBackground.GetImage();
  CTsImage* strip = g_gameResources->m_boardBackgrounds.GetImage();
  ASSERT_NE(box, nullptr);
  ASSERT_NE(strip, nullptr);
  const int32_t size = box->GetWidth();
  auto boxShowsTile = [&](int32_t tile) {
    for (int32_t y = 0; y < box->m_surface->height; ++y)
      for (int32_t x = 0; x < size; ++x)
        if (box->m_surface->Row(y)[x] != strip->m_surface->Row(y)[tile * size + x]) return false;
    return true;
  };
  EXPECT_TRUE(boxShowsTile(0));
  PressOk();
  EXPECT_TRUE(boxShowsTile(3));
  EXPECT_FALSE(page_->IsVisible());
  EXPECT_EQ(page_->Dialog(), nullptr);
  EndFrame();
  EXPECT_EQ(page_->Content(), nullptr);
  g_gameResources->m_boardStyle.m_boxBackground.Release();
  g_gameResources->m_boardBackgrounds.Release();
}

// Picking a colour recolours its preview at once.
TEST_P(OptionsDialogTest, ColourPreviewsFollowThePick) {
  Open(GetParam());
  ShowTab(kPencil);
  COptionsDialog& d = *Dialog();
  const int32_t s = S();
  const TsRect digitRows{Row(5).left + 40 * s, Row(5).top, Row(5).right, Row(6).bottom};
  EXPECT_EQ(d.m_digitPicker->GetBounds(), digitRows);
  EXPECT_EQ(d.m_digitPreview->GetBounds(),
            (TsRect{Row(5).left, Row(5).top, Row(5).left + 30 * s, Row(6).bottom}));
  EXPECT_EQ(d.m_pencilPicker->GetBounds(),
            (TsRect{Row(7).left + 40 * s, Row(7).top, Row(7).right, Row(8).bottom}));

  struct Pick {
    CTsFrameColourPicker* picker;
    CTsFrameLabel* preview;
    int32_t GameOptions::*option;
  };
  for (const Pick& pick : {Pick{d.m_digitPicker, d.m_digitPreview, &GameOptions::digitColour},
                           Pick{d.m_pencilPicker, d.m_pencilPreview, &GameOptions::pencilColour}}) {
    const TsRect& r = pick.picker->GetBounds();
    const TsRect& p = pick.preview->GetBounds();
    // How near the preview's nearest pixel comes to a colour.
    auto nearest = [&](uint16_t colour) {
      auto channels = [](uint16_t c) { return std::array<int, 3>{c >> 11, (c >> 5) & 63, c & 31}; };
      const auto want = channels(colour);
      int best = 1 << 30;
      for (int32_t py = p.top; py < p.bottom; ++py)
        for (int32_t px = p.left; px < p.right; ++px) {
          const auto got = channels(Pixel(px, py));
          int d = 0;
          for (int k = 0; k < 3; ++k) d += (got[k] - want[k]) * (got[k] - want[k]);
          best = std::min(best, d);
        }
      return best;
    };
    for (int32_t x : {r.left + r.Width() / 5, r.left + 3 * r.Width() / 4}) {
      const int32_t y = r.top + r.Height() / 2;
      const uint16_t pixel = Pixel(x, y);
      const uint32_t colour = TsColourFromRGB565(pixel);
      const int before = nearest(pixel);
      TapAt(x, y);
      EXPECT_EQ(static_cast<uint32_t>(g_options.*pick.option), colour);
      EXPECT_EQ(pick.preview->m_skin.m_painter.m_colour, colour);
      // The next draw shows the "0" in that colour.
      Draw();
      EXPECT_LT(nearest(pixel), before) << x;
    }
  }
}

// Each tab as the player sees it, its rows over the board.
TEST_P(OptionsDialogTest, GoldenScreenshots) {
  Open(GetParam());
  const char* names[] = {"game", "sym", "board", "pencil", "shapes", "extreme"};
  for (Tab tab : {kGame, kSym, kBoard, kPencil, kShapes, kExtreme}) {
    ShowTab(tab);
    // The wheels roll a fifth of a digit per drawn frame to their counts.
    for (int frame = 0; frame < 10; ++frame) Draw();
    EXPECT_TRUE(uitest::MatchesGolden(
        BackBuffer(), std::string("options-") + names[tab] + "-" + gametest::ShapeName(GetParam())));
  }
}

}  // namespace
