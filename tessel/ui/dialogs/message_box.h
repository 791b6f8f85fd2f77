// The message box: every frame whose props ask for one owns a hidden,
// modal message box child (m_messageBox), and asks the user a question
// through it:
//
//   1. optionally owner->SetMessageColour (the fill behind the text) and
//      owner->SetMessageFont;
//   2. owner->ShowMessage(text, withCancel): the box goes on top of the
//      owner's children, shows the text, lays itself out over its rectangle
//      and gives the focus to OK;
//   3. connect one handler to the box's m_cancelSignal and one to its
//      m_okSignal (TsMessageBox(owner) finds the box);
//   4. each handler first disconnects both handlers from both signals, so
//      that the question is answered once, then acts on the answer.
//
// An answer fires its signal (with empty arguments), then sets its flag
// (m_cancelled or m_confirmed), then hides the box, which restores the fill
// colour and the focus saved at the show. A handler that shows the box
// again (a follow-up question) keeps it shown with the new text, and its
// flags then belong to the new question. A message without a question is
// shown without Cancel and without handlers; OK simply hides it.
//
// UI thread only.
#pragma once

#include <cstdint>

#include "tessel/base/event.h"
#include "tessel/base/ts_string.h"
#include "tessel/ui/dialogs/dialog.h"
#include "tessel/ui/gfx/text_painter.h"

class CTsCaptionProps;
class CTsFrameNineSliceButton;
class CTsFrameText;
class CTsImageHandle;

class CTsFrameMessage : public CTsFrameDialog {
 public:
  // Reads the caption record's first option byte (m_down) as movable; the
  // frame base builds every box movable.
  explicit CTsFrameMessage(const CTsCaptionProps& props);
  ~CTsFrameMessage() override = default;

  // Showing clears both answer flags, shows Cancel only with a question,
  // lays the box out again on its rectangle and moves the focus to OK,
  // remembering where it was (a box shown again while visible keeps the
  // frame remembered the first time). Hiding restores the skin's fill and
  // that focus.
  bool SetVisible(bool on) override;
  // The text box above a row of one or two buttons, with a margin of 5
  // pixels (10 at high resolution): OK centred alone, or Cancel on the left
  // and OK on the right.
  void LayoutMessageBox(int32_t left, int32_t top, int32_t right, int32_t bottom) override;

  // A read-only, centred, multi-line text box with a scroll bar.
  virtual CTsFrameText* CreateTextBox();
  virtual int OnCancel(const CTsEventArgs& args);
  virtual int OnOk(const CTsEventArgs& args);
  // The fill behind the message text until the box hides; -1 restores the
  // skin's text-box fill.
  virtual void SetFillColour(int32_t colour);
  // Null keeps the current font.
  virtual void SetFont(const CTsImageHandle* font);

  // Puts the text in the text box, stores with-cancel and shows the box.
  void Show(const CTsString& text, bool withCancel);

  uint8_t m_withCancel = 0;
  uint8_t m_cancelled = 0;
  uint8_t m_confirmed = 0;
  CTsFrameNineSliceButton* m_cancelButton = nullptr;
  CTsFrameNineSliceButton* m_okButton = nullptr;
  CTsFrameText* m_textBox = nullptr;
  CTsEvent* m_cancelSignal = nullptr;
  CTsEvent* m_okSignal = nullptr;
  CTsEventHandler* m_cancelHandler = nullptr;
  CTsEventHandler* m_okHandler = nullptr;
  // The props' caption ("Message"); never shown.
  CTsString m_caption;
  // Copied from the skin; the text box draws the message with its own.
  CTsTextSkin m_text;

 private:
  // Counts shows, so that an answer can tell whether its handler asked a
  // follow-up question.
  uint32_t m_shows = 0;
};

// The owner's message box, or null when its props asked for none.
CTsFrameMessage* TsMessageBox(const CTsFrame* owner);

// Lets the frame base build and drive message boxes. Installed when the
// program starts; installing again does nothing more.
void TsInstallMessageBoxHooks();
