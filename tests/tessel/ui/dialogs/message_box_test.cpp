// Message box: the owner's hidden modal child, its buttons laid out for one
// or two answers at both resolutions, and the answer protocol: one signal,
// once, fired before its flag is set, then the box hides and gives the
// focus back (unless the answer asked a follow-up question).
#include "tessel/ui/dialogs/message_box.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tessel/base/delegate.h"
#include "tessel/ui/core/input_state.h"
#include "tessel/ui/gfx/image_set.h"
#include "tessel/ui/widgets/button.h"
#include "tessel/ui/widgets/text_box.h"
#include "tests/tessel/ui/input.h"
#include "tests/tessel/ui/skin_fixture.h"

namespace {

// Each test works on a small frame tree: a root, a focused button, and an owner whose message box
// is the subject. Focus and stylus state are globals, so they are reset around each test.
class MessageBox : public uitest::SkinnedScreen {
 protected:
  void SetUp() override {
    // The skin has to exist before Build makes frames that take their pictures from it.
    uitest::SkinnedScreen::SetUp();
    uitest::ResetInput();
    Build({0, 0, 240, 320});
  }
  void TearDown() override {
    // The tree goes first, while the skin its frames release pictures into is still there. The
    // focus pointer is cleared next, so it cannot point into the destroyed tree.
    root_.reset();
    g_focusedFrame = nullptr;
    uitest::ResetInput();
    uitest::SkinnedScreen::TearDown();
  }
  // A click-through root holding a focusable button that has the focus and
  // an owner (with a message box) laid out over `owner`.
  void Build(TsRect owner) {
    // Build may run again within a test, so it drops the previous tree and the focus that may
    // point into it before making new frames.
    root_.reset();
    g_focusedFrame = nullptr;
    CTsFrameProps props;
    props.m_clickThrough = true;
    root_ = std::make_unique<CTsFrame>(props);
    // Large enough for the owners of both resolutions.
    root_->SetBounds(0, 0, 480, 640);
    CTsCaptionProps buttonProps;
    focused_ = new CTsFrameButton(buttonProps);
    root_->AddChild(focused_);
    focused_->SetBounds(0, 0, 1, 1);
    // The box must find a focused frame when it is first shown, so that the tests can check that
    // this frame gets the focus back.
    focused_->SetFocus();
    CTsFrameProps ownerProps;
    ownerProps.m_hasMessageBox = true;
    owner_ = new CTsFrame(ownerProps);
    root_->AddChild(owner_);
    owner_->SetBounds(owner.left, owner.top, owner.right, owner.bottom);
    box_ = TsMessageBox(owner_);
    ASSERT_NE(box_, nullptr);
  }
  // Taps the centre of the frame's rectangle through the root, so normal hit testing decides who
  // gets it. A frame at {85, 290, 155, 315} is tapped at (120, 302). Visibility is not checked, so
  // a hidden frame's place can be tapped too.
  void TapOn(CTsFrame* frame) {
    const TsRect& b = frame->GetBounds();
    uitest::Tap(*root_, (b.left + b.right) / 2, (b.top + b.bottom) / 2);
  }

  std::unique_ptr<CTsFrame> root_;
  CTsFrameButton* focused_ = nullptr;
  CTsFrame* owner_ = nullptr;
  CTsFrameMessage* box_ = nullptr;
};

TEST_F(MessageBox, OwnerGetsAHiddenModalMovableBox) {
  ASSERT_EQ(owner_->ChildCount(), 1);
  EXPECT_EQ(owner_->ChildAt(0), box_);
  EXPECT_FALSE(box_->IsVisible());
  EXPECT_TRUE(box_->IsModal());
  EXPECT_EQ(box_->m_movable, 1);
  EXPECT_EQ(box_->m_caption.Buffer(), std::u16string_view(u"Message"));
  EXPECT_EQ(box_->m_okButton->m_caption.Buffer(), std::u16string_view(u"OK"));
  EXPECT_EQ(box_->m_cancelButton->m_caption.Buffer(), std::u16string_view(u"Cancel"));
  // Both buttons must share the picture in the image set's slot, not merely look alike, hence the
  // comparison of references.
  EXPECT_EQ(box_->m_okButton->m_slice.m_handle.GetRef(), set_->Slot(8)->GetRef());
  EXPECT_EQ(box_->m_cancelButton->m_slice.m_handle.GetRef(), set_->Slot(8)->GetRef());
  CTsFrameText* text = box_->m_textBox;
  EXPECT_EQ(text->m_textFocusable, 0);
  EXPECT_FALSE(text->IsFocusable());
  EXPECT_EQ(text->m_centred, 1);
  EXPECT_NE(text->m_scrollBar, nullptr);
  EXPECT_EQ(text->m_skin.m_fillAlpha, 125);
  EXPECT_EQ(text->GetSourceText().Buffer(), std::u16string_view(u"Message"));
}

TEST_F(MessageBox, ButtonsSitInOneOrTwoGapsAtBothResolutions) {
  struct Case {
    bool hiRes;
    TsRect owner;
    bool withCancel;
    TsRect text, ok, cancel;
  };
  // At low resolution the buttons are 70 x 25 with margins of 5: the row starts at 320 - 5 - 25 =
  // 290 and the text ends 5 above it, at 285. High resolution doubles these sizes. With two
  // answers Cancel is on the left: 33 to 103, then another gap of 33 puts OK at 136 to 206. The
  // division's remainder stays at the right edge. The third case shifts the same columns by the
  // owner's left of 20.
  const Case cases[] = {
      // gap = (240 - 70) / 2 = 85
      {false, {0, 0, 240, 320}, false, {5, 5, 235, 285}, {85, 290, 155, 315}, {}},
      // gap = (240 - 140) / 3 = 33
      {false, {0, 0, 240, 320}, true, {5, 5, 235, 285}, {136, 290, 206, 315}, {33, 290, 103, 315}},
      {false, {20, 40, 260, 200}, true, {25, 45, 255, 165}, {156, 170, 226, 195}, {53, 170, 123, 195}},
      // gap = (480 - 140) / 2 = 170
      {true, {0, 0, 480, 640}, false, {10, 10, 470, 570}, {170, 580, 310, 630}, {}},
      // gap = (480 - 280) / 3 = 66
      {true, {0, 0, 480, 640}, true, {10, 10, 470, 570}, {272, 580, 412, 630}, {66, 580, 206, 630}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hiRes << " " << c.owner.left << " " << c.withCancel);
    // Frames release their pictures into the skin they were built with.
    root_.reset();
    UseSkin(LS_BIN_DIR, c.hiRes);
    // The new tree must be built after the skin is switched, since its frames take their pictures
    // and sizes from the current one.
    Build(c.owner);
    owner_->ShowMessage(u"Question", c.withCancel);
    EXPECT_TRUE(box_->IsVisible());
    EXPECT_EQ(box_->GetBounds(), c.owner);
    EXPECT_EQ(box_->m_textBox->GetBounds(), c.text);
    EXPECT_EQ(box_->m_okButton->GetBounds(), c.ok);
    EXPECT_EQ(box_->m_cancelButton->IsVisible(), c.withCancel);
    // With a single answer the Cancel button is hidden and its bounds are not specified, so the
    // empty rectangle in the table is not compared.
    if (c.withCancel) {
      EXPECT_EQ(box_->m_cancelButton->GetBounds(), c.cancel);
    }
  }
}

// A screen's two answer handlers: each disconnects both from both signals,
// then notes what it saw.
class Answers : public CTsEventOwner {
 public:
  // Both handlers are kept as members because Disconnect needs the same objects that were
  // connected.
  explicit Answers(CTsFrameMessage* box) : box_(box) {
    cancel_ = CreateEventHandler(this, u"", u"", CTsMethodDelegate::Bind<&Answers::OnCancel>(this).Clone());
    ok_ = CreateEventHandler(this, u"", u"", CTsMethodDelegate::Bind<&Answers::OnOk>(this).Clone());
    box->m_cancelSignal->Connect(cancel_);
    box->m_okSignal->Connect(ok_);
  }
  std::vector<std::string> log;
  // Asked from inside the OK handler when set.
  const char16_t* followUp = nullptr;
  Answers* followUpAnswers = nullptr;

 private:
  // Runs first in both handlers, while a signal is still firing. A follow-up question reuses the
  // same two signals, so without this the old object would also log the answer to the new
  // question. Each handler is taken off both signals, including the one it was never connected to.
  void Disconnect() {
    for (CTsEvent* e : {box_->m_cancelSignal, box_->m_okSignal}) {
      DisconnectHandler(e, cancel_);
      DisconnectHandler(e, ok_);
    }
  }
  // Records the box's state at the moment of firing, which is how the tests prove that the signal
  // comes before the flag and the hiding.
  std::string Seen(const char* what) {
    return std::string(what) + " cancelled " + std::to_string(box_->m_cancelled) + " confirmed " +
           std::to_string(box_->m_confirmed) + (box_->IsVisible() ? " shown" : " hidden");
  }
  int OnCancel(const CTsEventArgs&) {
    Disconnect();
    log.push_back(Seen("cancel"));
    return 0;
  }
  // The follow-up is shown from inside the OK signal's firing, and its handlers are connected to
  // that same signal. The test that sets followUp takes ownership of the new Answers object.
  int OnOk(const CTsEventArgs&) {
    Disconnect();
    log.push_back(Seen("ok"));
    if (followUp != nullptr) {
      box_->GetParent()->ShowMessage(followUp, true);
      followUpAnswers = new Answers(box_);
    }
    return 0;
  }
  CTsFrameMessage* box_;
  CTsEventHandler* cancel_;
  CTsEventHandler* ok_;
};

TEST_F(MessageBox, AnAnswerFiresOneSignalOnceBeforeItsFlagThenHidesAndRestoresTheFocus) {
  struct Case {
    bool cancel;
    const char* seen;
  };
  // Both passes use the same box. The first leaves m_cancelled at 1, so the "cancelled 0" expected
  // in the second also proves that ShowMessage clears the old answer.
  for (const Case& c : {Case{true, "cancel cancelled 0 confirmed 0 shown"},
                        Case{false, "ok cancelled 0 confirmed 0 shown"}}) {
    SCOPED_TRACE(c.seen);
    owner_->ShowMessage(u"Are you sure?", true);
    EXPECT_EQ(g_focusedFrame, box_->m_okButton);
    Answers answers(box_);
    // The cast gives both branches of the conditional the common type CTsFrame*.
    TapOn(c.cancel ? static_cast<CTsFrame*>(box_->m_cancelButton) : box_->m_okButton);
    EXPECT_EQ(answers.log, (std::vector<std::string>{c.seen}));
    EXPECT_EQ(box_->m_cancelled, c.cancel ? 1 : 0);
    EXPECT_EQ(box_->m_confirmed, c.cancel ? 0 : 1);
    EXPECT_FALSE(box_->IsVisible());
    EXPECT_EQ(g_focusedFrame, focused_);
    EXPECT_TRUE(focused_->HasFocus());
    // The question is answered: the buttons are gone with the box.
    TapOn(box_->m_okButton);
    TapOn(box_->m_cancelButton);
    EXPECT_EQ(answers.log.size(), 1u);
  }
}

TEST_F(MessageBox, AFollowUpAskedByTheAnswerKeepsTheBoxShownForTheNewQuestion) {
  owner_->ShowMessage(u"Start a new game?", false);
  Answers first(box_);
  first.followUp = u"Keep the statistics?";
  TapOn(box_->m_okButton);
  EXPECT_EQ(first.log, (std::vector<std::string>{"ok cancelled 0 confirmed 0 shown"}));
  ASSERT_NE(first.followUpAnswers, nullptr);
  // Frees the object that OnOk allocated when the test ends.
  std::unique_ptr<Answers> second(first.followUpAnswers);
  EXPECT_TRUE(box_->IsVisible());
  EXPECT_EQ(box_->m_textBox->GetSourceText().Buffer(), std::u16string_view(u"Keep the statistics?"));
  EXPECT_TRUE(box_->m_cancelButton->IsVisible());
  // The new question is not answered yet.
  EXPECT_EQ(box_->m_confirmed, 0);
  // The tap on OK belonged to the first question, so after the handler returns the box must
  // neither set a flag nor hide.
  EXPECT_EQ(box_->m_cancelled, 0);
  EXPECT_EQ(g_focusedFrame, box_->m_okButton);

  TapOn(box_->m_cancelButton);
  // A single entry also shows that the OK firing during which these handlers were connected did
  // not reach them.
  EXPECT_EQ(second->log, (std::vector<std::string>{"cancel cancelled 0 confirmed 0 shown"}));
  EXPECT_EQ(first.log.size(), 1u);
  EXPECT_FALSE(box_->IsVisible());
  EXPECT_EQ(box_->m_cancelled, 1);
  EXPECT_EQ(box_->m_confirmed, 0);
  EXPECT_EQ(g_focusedFrame, focused_);
}

TEST_F(MessageBox, AMessageWithoutAQuestionHidesOnOk) {
  owner_->ShowMessage(u"\r\rSolved", false);
  EXPECT_FALSE(box_->m_cancelButton->IsVisible());
  TapOn(box_->m_okButton);
  EXPECT_FALSE(box_->IsVisible());
  EXPECT_EQ(box_->m_confirmed, 1);
  EXPECT_EQ(g_focusedFrame, focused_);
}

TEST_F(MessageBox, ShowingAVisibleBoxAgainRemembersTheFirstFocus) {
  owner_->ShowMessage(u"One", false);
  // By now the focus is on the box's own OK button. Saving it again would lose the original frame,
  // and the answer would give the focus back to a button inside the hidden box.
  owner_->ShowMessage(u"Two", true);
  EXPECT_EQ(g_focusedFrame, box_->m_okButton);
  EXPECT_EQ(box_->m_textBox->GetSourceText().Buffer(), std::u16string_view(u"Two"));
  TapOn(box_->m_okButton);
  EXPECT_EQ(g_focusedFrame, focused_);

  // With no focus before the first show there is none to give back.
  focused_->m_props->m_hasFocus = false;
  g_focusedFrame = nullptr;
  owner_->ShowMessage(u"One", false);
  owner_->ShowMessage(u"Two", false);
  // A null saved focus must survive the second show too: it means that nothing had the focus, not
  // that nothing was saved yet.
  EXPECT_EQ(box_->m_savedFocus, nullptr);
}

TEST_F(MessageBox, TheOwnersOtherChildrenGetNoTapWhileTheBoxIsShown) {
  CTsCaptionProps props;
  auto* other = new CTsFrameButton(props);
  owner_->AddChild(other);
  other->SetBounds(100, 100, 140, 120);
  int clicks = 0;
  struct Counter : CTsEventOwner {
    int* n;
    int On(const CTsEventArgs&) { return ++*n; }
  } counter;
  counter.n = &clicks;
  other->ClickedSignal()->Connect(
      CreateEventHandler(&counter, u"", u"", CTsMethodDelegate::Bind<&Counter::On>(&counter).Clone()));
  owner_->ShowMessage(u"Wait", false);
  // The other button was added after the box, so the box is last only because showing it moved it
  // to the end of the children.
  EXPECT_EQ(owner_->ChildAt(owner_->ChildCount() - 1), box_);
  // This is the centre of the other button, which the shown box covers. The same tap after the
  // answer must get through, which proves that the box was what stopped it.
  uitest::Tap(*root_, 120, 110);
  EXPECT_EQ(clicks, 0);
  TapOn(box_->m_okButton);
  uitest::Tap(*root_, 120, 110);
  EXPECT_EQ(clicks, 1);
}

TEST_F(MessageBox, TheMessageColourLastsUntilTheBoxHides) {
  owner_->SetMessageColour(0x64FFFF);
  owner_->ShowMessage(u"Reset?", true);
  EXPECT_EQ(box_->m_textBox->m_skin.m_fillColour, 0x64FFFFu);
  // The text box's fill is translucent, so the ground shows through. Both drawings start from the
  // same black ground, which leaves the fill colour as the cause of a difference.
  Fill(0x0000);
  root_->Draw(screen_, kAll, 255);
  const TsRect& t = box_->m_textBox->GetBounds();
  // Sampled near the lower left corner, away from the short centred text, so that the fill is
  // measured.
  const uint16_t tinted = Pixel(t.left + 3, t.bottom - 4);
  TapOn(box_->m_okButton);
  EXPECT_EQ(box_->m_textBox->m_skin.m_fillColour, 0xE6E6E6u);
  owner_->ShowMessage(u"Reset?", true);
  EXPECT_EQ(box_->m_textBox->m_skin.m_fillColour, 0xE6E6E6u);
  Fill(0x0000);
  root_->Draw(screen_, kAll, 255);
  EXPECT_NE(Pixel(t.left + 3, t.bottom - 4), tinted);
}

TEST_F(MessageBox, TheMessageFontGoesToTheTextBox) {
  const CTsImageHandle& large = skin_->m_images[CTsSkinManager::kRegularFont + 3];
  owner_->SetMessageFont(&large);
  EXPECT_EQ(box_->m_textBox->m_skin.m_painter.m_font.GetRef(), large.GetRef());
  owner_->SetMessageFont(nullptr);
  // A null font leaves the one set before in place.
  EXPECT_EQ(box_->m_textBox->m_skin.m_painter.m_font.GetRef(), large.GetRef());
}

TEST_F(MessageBox, ADraggedBoxIsLaidOutWhereItWasMovedAtTheNextShow) {
  owner_->ShowMessage(u"Drag me", false);
  const TsRect ok = box_->m_okButton->GetBounds();
  // Between the text box and the buttons lies the box's own background.
  uitest::Drag(*root_, {{2, 300}, {12, 290}, {22, 280}});
  // The stylus went from (2, 300) to (22, 280), which moves the box by +20 and -20.
  EXPECT_EQ(box_->GetBounds(), (TsRect{20, -20, 260, 300}));
  // Dragging changes only the box's own rectangle; its children keep their places until the next
  // layout.
  EXPECT_EQ(box_->m_okButton->GetBounds(), ok);
  TapOn(box_->m_okButton);
  owner_->ShowMessage(u"Again", false);
  // Showing lays the children out from the moved rectangle, so a button at {85, 290, 155, 315}
  // would go to {105, 270, 175, 295}.
  EXPECT_EQ(box_->m_okButton->GetBounds(),
            (TsRect{ok.left + 20, ok.top - 20, ok.right + 20, ok.bottom - 20}));
  // The dragged position outlasts an answer and a new show, but a relayout of the owner puts the
  // box back over it.
  owner_->Relayout();
  EXPECT_EQ(box_->GetBounds(), (TsRect{0, 0, 240, 320}));
}

}  // namespace
