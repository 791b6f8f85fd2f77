// The about box: its buttons in classic and Greater/Less mode, the help
// notice over it, the notice line that fits its label, and the logo centred.
#include "game/dialogs/about_dialog.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "game/app/root_frame.h"
#include "model/options.h"
#include "tessel/ui/widgets/button.h"
#include "tessel/ui/widgets/label.h"
#include "tests/game/dialogs/dialog_fixture.h"

namespace {

// Each test boots a screen, puts a new about box on the board's rectangle and compares the frames
// with positions worked out from the box's own bounds. Distances are written for the smallest
// scale and multiplied by Scale(), so the same sums serve both screen shapes. The layout tests
// call Relayout after changing the mode, while the help test drives the box by taps and follows
// the focus from box to notice and back.
class About : public dialogtest::DialogTest {
 protected:
  // May be called again in one test: Boot replaces the root, so about_ has to be set anew and
  // pointers taken from the earlier box are stale.
  void Build(const gametest::ScreenShape& shape = gametest::kScreens[0]) {
    Boot(shape);
    about_ = Add(new CAboutDialog(dialogtest::GameDialogProps()));
  }

  CAboutDialog* about_ = nullptr;
};

TEST_F(About, GreaterLessModeHasOnlyOk) {
  for (const gametest::ScreenShape& shape : {gametest::kScreens[0], gametest::kScreens[4]}) {
    Build(shape);
    const int s = Scale();
    const TsRect b = about_->GetBounds();
    // The button row is 25 units high and ends 10 units above the box's lower edge.
    const int32_t top = b.bottom - 35 * s, bottom = b.bottom - 10 * s;
    g_options.glMode = 1;
    about_->Relayout();
    EXPECT_FALSE(about_->m_helpButton->IsVisible());
    // One button 70 wide is centred: in a box 200 wide at scale 1 it starts 65 from the left.
    const int32_t x = b.left + (b.Width() - 70 * s) / 2;
    EXPECT_EQ(about_->m_okButton->GetBounds(), (TsRect{x, top, x + 70 * s, bottom}));

    g_options.glMode = 0;
    about_->Relayout();
    // Two buttons leave three equal gaps. In a box 200 wide at scale 1 the gap is 20, with Help
    // from 20 to 90 and OK from 110 to 180.
    const int32_t g = (b.Width() - 140 * s) / 3;
    EXPECT_TRUE(about_->m_helpButton->IsVisible());
    EXPECT_EQ(about_->m_helpButton->GetBounds(), (TsRect{b.left + g, top, b.left + g + 70 * s, bottom}));
    EXPECT_EQ(about_->m_okButton->GetBounds(),
              (TsRect{b.left + 2 * g + 70 * s, top, b.left + 2 * g + 140 * s, bottom}));
  }
}

TEST_F(About, HelpNoticeOverTheOpenDialog) {
  Build();
  about_->SetVisible(true);
  EXPECT_EQ(g_focusedFrame, about_->m_okButton);
  Tap(about_->m_helpButton);
  CTsFrameMessage* box = TsMessageBox(about_);
  ASSERT_TRUE(box->IsVisible());
  EXPECT_FALSE(box->m_withCancel);
  EXPECT_FALSE(box->m_cancelButton->IsVisible());
  EXPECT_EQ(box->m_textBox->m_skin.m_fillColour, 0xC83232u);
  // Only the first 38 characters are compared, so the expected text stops inside a word.
  EXPECT_EQ(BoxText(about_).substr(0, 38), "We are revising the way that we provid");
  EXPECT_NE(BoxText(about_).find("\r\rYour PDF game manual is now installed in the Start menu on your PC."),
            std::string::npos);
  // The first OK closes just the notice and gives the focus back to the about box, whose own OK
  // then closes it.
  Tap(box->m_okButton);
  EXPECT_FALSE(box->IsVisible());
  EXPECT_TRUE(about_->IsVisible());
  EXPECT_EQ(g_focusedFrame, about_->m_okButton);
  Tap(about_->m_okButton);
  EXPECT_FALSE(about_->IsVisible());
}

TEST_F(About, NoticeFitsOnItsLineAndTheLogoIsCentred) {
  for (const gametest::ScreenShape& shape : {gametest::kScreens[0], gametest::kScreens[4]}) {
    Build(shape);
    const int s = Scale();
    const TsRect b = about_->GetBounds();
    CTsFrameLabel* notice = about_->m_notice;
    EXPECT_EQ(notice->GetBounds(),
              (TsRect{b.left + 10 * s, b.top + 16 * s, b.right - 10 * s, b.top + 33 * s}));
    EXPECT_EQ(Text(notice->m_text), "Lattisphere V2.00: Sudoku by logic");
    // The width is measured with the label's own painter, so the check follows the font in use at
    // each scale.
    EXPECT_LE(notice->m_skin.m_painter.TextWidth(kAboutNotice), notice->TextRect().Width());
    EXPECT_EQ(Text(about_->m_version->m_text), "V2.00");

    CTsImage* logo = about_->m_logo->m_logo.m_handle.GetImage();
    // Stops the test here, since the image is dereferenced below.
    ASSERT_NE(logo, nullptr);
    const TsRect l = about_->m_logo->GetBounds();
    EXPECT_EQ(l.Width(), logo->GetWidth());
    EXPECT_EQ(l.Height(), logo->GetHeight());
    // An odd remainder cannot be halved: 101 spare pixels split into 50 and 51, hence the
    // tolerance of one.
    EXPECT_LE(std::abs((l.left - b.left) - (b.right - l.right)), 1);
    EXPECT_LE(std::abs((l.top - b.top) - (b.bottom - l.bottom)), 1);
    EXPECT_EQ(about_->m_version->GetBounds(),
              (TsRect{l.right - 60 * s, l.top + 130 * s, l.right, l.bottom - 20 * s}));
  }
}

}  // namespace
