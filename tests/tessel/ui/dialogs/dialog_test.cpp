// Dialog base and titled dialog: the base paints with its style's own
// alphas whatever it is drawn with, a movable dialog follows the stylus
// with its rectangle only, the titled dialog puts "X" and "OK" at the ends
// of its title row and reports both through one closed signal, and the
// file chooser has its own title and keeps its filter.
#include "tessel/ui/dialogs/dialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tessel/base/delegate.h"
#include "tessel/ui/core/input_state.h"
#include "tessel/ui/dialogs/file_chooser.h"
#include "tessel/ui/widgets/button.h"
#include "tessel/ui/widgets/label.h"
#include "tests/tessel/ui/input.h"
#include "tests/tessel/ui/skin_fixture.h"

namespace {

class Dialogs : public uitest::SkinnedScreen {
 protected:
  void SetUp() override {
    uitest::SkinnedScreen::SetUp();
    uitest::ResetInput();
    CTsFrameProps props;
    props.m_clickThrough = true;
    root_ = std::make_unique<CTsFrame>(props);
    root_->SetBounds(0, 0, 240, 320);
  }
  void TearDown() override {
    root_.reset();
    uitest::ResetInput();
    uitest::SkinnedScreen::TearDown();
  }
  // The pixel a fill of `colour` at `alpha` leaves on the screen's ground,
  // drawn in a spare corner.
  uint16_t Blended(uint32_t colour, int32_t alpha) {
    screen_->FillRect(kAll, alpha, 230, 310, 240, 320, colour);
    return Pixel(235, 315);
  }

  std::unique_ptr<CTsFrame> root_;
};

CTsFrameDialog* AddDialog(CTsFrame* parent, uint8_t movable, TsRect bounds) {
  CTsDialogProps props;
  props.m_movable = movable;
  auto* dialog = new CTsFrameDialog(props);
  parent->AddChild(dialog);
  dialog->SetBounds(bounds.left, bounds.top, bounds.right, bounds.bottom);
  return dialog;
}

TEST_F(Dialogs, BaseCopiesTheSkinsDialogStyle) {
  CTsDialogProps props;
  CTsFrameDialog dialog(props);
  EXPECT_EQ(dialog.m_movable, 1);
  EXPECT_EQ(dialog.m_style.m_fill, 1);
  EXPECT_EQ(dialog.m_style.m_fillColour, 0xFFFFFFu);
  EXPECT_EQ(dialog.m_style.m_fillAlpha, 200);
  EXPECT_EQ(dialog.m_style.m_border, 1);
  EXPECT_EQ(dialog.m_style.m_borderColour, 0u);
  EXPECT_EQ(dialog.m_style.m_borderAlpha, 200);
}

TEST_F(Dialogs, BasePaintsItsOwnAlphasWhateverItIsDrawnWith) {
  Fill(0x0000);
  const uint16_t fill = Blended(0xFFFFFF, 200);
  Fill(0x001F);
  const uint16_t borderOnBlue = Blended(0x000000, 200);
  for (int32_t alpha : {255, 128, 10}) {
    SCOPED_TRACE(alpha);
    Fill(0x0000);
    CTsDialogProps props;
    CTsFrameDialog dialog(props);
    dialog.SetBounds(10, 10, 60, 40);
    dialog.Draw(screen_, kAll, alpha);
    EXPECT_EQ(Pixel(30, 25), fill);
    EXPECT_EQ(Pixel(9, 25), 0x0000);
    // The outline: the edge pixels differ from the fill.
    EXPECT_NE(Pixel(10, 25), fill);
    EXPECT_NE(Pixel(59, 25), fill);
    EXPECT_EQ(Pixel(60, 25), 0x0000);
  }
  // The outline is black at 200 over the ground.
  Fill(0x001F);
  CTsDialogProps props;
  props.m_visible = true;
  CTsFrameDialog dialog(props);
  dialog.m_style.m_fill = 0;
  dialog.SetBounds(10, 10, 60, 40);
  dialog.Draw(screen_, kAll, 40);
  EXPECT_EQ(Pixel(10, 12), borderOnBlue);
  EXPECT_EQ(Pixel(30, 25), 0x001F);
}

TEST_F(Dialogs, DraggingMovesAMovableDialogsRectangleOnly) {
  struct Case {
    uint8_t movable;
    TsRect expected;
  };
  for (const Case& c : {Case{1, {90, 85, 150, 125}}, Case{0, {10, 10, 70, 50}}}) {
    SCOPED_TRACE(c.movable);
    CTsFrameDialog* dialog = AddDialog(root_.get(), c.movable, {10, 10, 70, 50});
    CTsFrameProps childProps;
    auto* child = new CTsFrame(childProps);
    dialog->AddChild(child);
    child->SetBounds(20, 20, 30, 30);
    // The second move lies outside the moved rectangle: the capture brings
    // it to the dialog all the same.
    uitest::Drag(*root_, {{15, 15}, {50, 40}, {95, 90}});
    EXPECT_EQ(dialog->GetBounds(), c.expected);
    EXPECT_EQ(child->GetBounds(), (TsRect{20, 20, 30, 30}));
    root_->DeleteChild(dialog);
  }
}

TEST_F(Dialogs, PressAndReleaseLeaveADialogWhereItIs) {
  CTsFrameDialog* dialog = AddDialog(root_.get(), 1, {10, 10, 70, 50});
  uitest::Tap(*root_, 20, 20);
  EXPECT_EQ(dialog->GetBounds(), (TsRect{10, 10, 70, 50}));
  EXPECT_EQ(g_stylusState.m_capturedFrame, nullptr);
}

// A titled dialog over the content area of a 240 x 320 or 480 x 640 screen.
class TitledDialogs : public Dialogs {
 protected:
  CTsFrameTitledDialog* Add(const char16_t* title) {
    CTsLabelProps props;
    props.m_text.Assign(title);
    props.m_clickThrough = false;
    auto* dialog = new CTsFrameTitledDialog(props);
    root_->AddChild(dialog);
    return dialog;
  }
};

TEST_F(TitledDialogs, ButtonsTakeTheEndsOfTheTitleRow) {
  struct Case {
    bool hiRes;
    TsRect bounds, ok, close;
  };
  const Case cases[] = {
      {false, {0, 20, 240, 295}, {223, 20, 240, 37}, {0, 20, 17, 37}},
      {false, {30, 50, 200, 100}, {183, 50, 200, 67}, {30, 50, 47, 67}},
      {true, {0, 40, 480, 590}, {446, 40, 480, 74}, {0, 40, 34, 74}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hiRes);
    UseSkin(LS_BIN_DIR, c.hiRes);
    CTsFrameTitledDialog* dialog = Add(u"Title");
    dialog->SetBounds(c.bounds.left, c.bounds.top, c.bounds.right, c.bounds.bottom);
    EXPECT_EQ(dialog->m_titleHeight, c.hiRes ? 34 : 17);
    EXPECT_EQ(dialog->m_okButton->GetBounds(), c.ok);
    EXPECT_EQ(dialog->m_closeButton->GetBounds(), c.close);
    EXPECT_EQ(dialog->m_okButton->m_caption.Buffer(), std::u16string_view(u"OK"));
    EXPECT_EQ(dialog->m_closeButton->m_caption.Buffer(), std::u16string_view(u"X"));
    EXPECT_EQ(dialog->m_okButton->m_skin.m_borderAlphaUp, 0);
    EXPECT_EQ(dialog->m_okButton->m_skin.m_borderAlphaDown, 0);
    root_->DeleteChild(dialog);
  }
}

// Counts the closed signal's firings and checks their arguments.
class ClosedLog : public CTsEventOwner {
 public:
  ClosedLog(CTsEvent* event, CTsFrame* dialog) : dialog_(dialog) {
    event->Connect(CreateEventHandler(this, u"", u"", CTsMethodDelegate::Bind<&ClosedLog::On>(this).Clone()));
  }
  int count = 0;

 private:
  int On(const CTsEventArgs& args) {
    EXPECT_EQ(args.m_code, 0);
    EXPECT_EQ(args.m_data, 0);
    EXPECT_EQ(args.m_sender, dialog_);
    EXPECT_EQ(args.m_extra, 0);
    ++count;
    return 0;
  }
  CTsFrame* dialog_;
};

TEST_F(TitledDialogs, BothButtonsFireTheClosedSignalOnceOnlyAfterItWasAskedFor) {
  CTsFrameTitledDialog* dialog = Add(u"Title");
  dialog->SetBounds(0, 20, 240, 295);
  // Nobody asked: the taps do nothing and make no signal.
  uitest::Tap(*root_, 230, 25);
  uitest::Tap(*root_, 5, 25);
  EXPECT_EQ(dialog->m_closed, nullptr);

  ClosedLog log(dialog->ClosedSignal(), dialog);
  EXPECT_EQ(dialog->ClosedSignal(), dialog->m_closed);
  uitest::Tap(*root_, 230, 25);
  EXPECT_EQ(log.count, 1);
  uitest::Tap(*root_, 5, 25);
  EXPECT_EQ(log.count, 2);
  // A tap on the title row between the buttons is no answer.
  uitest::Tap(*root_, 120, 25);
  EXPECT_EQ(log.count, 2);
}

TEST_F(TitledDialogs, DrawsBackgroundTitleRowAndBorderWithCombinedAlphas) {
  Fill(0x0000);
  const uint16_t white = Blended(0xFFFFFF, 255);
  const uint16_t title = Blended(0x969696, 255);
  const uint16_t border = Blended(0x3232, 255);
  Fill(0x0000);
  const uint16_t whiteHalf = Blended(0xFFFFFF, TsCombineAlpha(128, 255));
  Fill(0x0000);
  CTsFrameTitledDialog* dialog = Add(u"");
  dialog->SetBounds(20, 30, 200, 130);
  dialog->Draw(screen_, kAll, 255);
  EXPECT_EQ(Pixel(100, 100), white);
  EXPECT_EQ(Pixel(100, 40), title);
  EXPECT_EQ(Pixel(100, 46), title);
  EXPECT_EQ(Pixel(100, 47), white);
  EXPECT_EQ(Pixel(20, 100), border);
  EXPECT_EQ(Pixel(199, 100), border);
  EXPECT_EQ(Pixel(100, 129), border);
  Fill(0x0000);
  dialog->Draw(screen_, kAll, 128);
  EXPECT_EQ(Pixel(100, 100), whiteHalf);
}

TEST_F(TitledDialogs, TitleIsCentredInTheTitleRow) {
  Fill(0x0000);
  CTsFrameTitledDialog* dialog = Add(u"Options");
  dialog->SetBounds(0, 20, 240, 120);
  // Blank the buttons' faces so only the title's ink differs from the row.
  dialog->m_okButton->SetVisible(false);
  dialog->m_closeButton->SetVisible(false);
  dialog->Draw(screen_, kAll, 255);
  const uint16_t row = Pixel(2, 22);
  const auto [first, last] = InkColumns(20, 37, row);
  ASSERT_GE(first, 0);
  EXPECT_NEAR((first + last) / 2, 120, 2);
  // Nothing of the title leaves the row.
  for (int y = 37; y < 45; ++y)
    for (int x = 1; x < 239; ++x) ASSERT_EQ(Pixel(x, y), Pixel(120, 60)) << x << "," << y;
}

TEST_F(Dialogs, FileChooserHasItsOwnTitleAndKeepsItsFilter) {
  CTsFileChooserProps props;
  EXPECT_EQ(props.m_filter.Buffer(), std::u16string_view(u"*.*"));
  props.m_text.Assign(u"ignored");
  props.m_filter.Assign(u"*.sdk");
  CTsFrameFileChooser chooser(props);
  EXPECT_EQ(chooser.m_title.Buffer(), std::u16string_view(u"Select Document"));
  EXPECT_EQ(chooser.m_filter.Buffer(), std::u16string_view(u"*.sdk"));
  ASSERT_NE(chooser.m_okButton, nullptr);
  ASSERT_NE(chooser.m_closeButton, nullptr);
}

}  // namespace
