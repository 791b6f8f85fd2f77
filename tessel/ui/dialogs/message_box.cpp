/*
 * Implements the modal message box and the four hooks through which the frame base creates, shows,
 * colours and sets the font of one. Show stores the text and the with-cancel choice and calls
 * SetVisible, which clears the answer flags, lays the box out and moves the focus to OK. A button
 * click reaches OnCancel or OnOk, which fires the matching signal and then hides the box, unless a
 * handler has shown it again in the meantime; m_shows is how they tell.
 */
#include "tessel/ui/dialogs/message_box.h"

#include <memory>

#include "tessel/base/delegate.h"
#include "tessel/ui/core/screen.h"
#include "tessel/ui/gfx/image_set.h"
#include "tessel/ui/res/skin_manager.h"
#include "tessel/ui/widgets/button.h"
#include "tessel/ui/widgets/text_box.h"

namespace {

// The picture every text button of the system uses ("ButtonX02.bmp").
constexpr int kTextButtonSlot = 8;

const CTsImageHandle* TextButtonPicture() {
  if (g_imageSet == nullptr) return nullptr;
  const CTsImageSlot* slot = g_imageSet->Slot(kTextButtonSlot);
  return slot != nullptr ? slot->GetHandle() : nullptr;
}

}  // namespace

CTsFrameMessage::CTsFrameMessage(const CTsCaptionProps& props)
    : CTsFrameDialog(props, props.m_down), m_caption(props.m_caption) {
  if (g_skinManager != nullptr) m_text = g_skinManager->m_plainTextC;
  m_cancelSignal = CreateNamedEvent(this, m_name.Buffer(), u"");
  m_okSignal = CreateNamedEvent(this, m_name.Buffer(), u"");
  m_cancelHandler =
      CreateEventHandler(this, u"", u"", CTsMethodDelegate::Bind<&CTsFrameMessage::OnCancel>(this).Clone());
  m_okHandler =
      CreateEventHandler(this, u"", u"", CTsMethodDelegate::Bind<&CTsFrameMessage::OnOk>(this).Clone());
  m_okButton = CreateTextButton(nullptr, u"OK", TextButtonPicture(), this);
  m_cancelButton = CreateTextButton(nullptr, u"Cancel", TextButtonPicture(), this);
  // During construction this runs CTsFrameMessage's own CreateTextBox, even for a derived object
  // whose class overrides it.
  m_textBox = CreateTextBox();
  m_cancelButton->ClickedSignal()->Connect(m_cancelHandler);
  m_okButton->ClickedSignal()->Connect(m_okHandler);
}

CTsFrameText* CTsFrameMessage::CreateTextBox() {
  auto props = std::make_unique<CTsTextProps>();
  props->m_centred = 1;
  props->m_rightAligned = 0;
  props->m_clearOnFirstEdit = 0;
  props->m_textFocusable = 0;
  props->m_scrollBar = 1;
  props->m_singleLine = 0;
  props->m_label.Assign(u"Message");
  props->m_text.Assign(u"Message");
  auto* box = new CTsFrameText(*props);
  box->m_skin.m_fillAlpha = 125;
  props.reset();
  AddChild(box);
  return box;
}

void CTsFrameMessage::Show(const CTsString& text, bool withCancel) {
  m_textBox->SetText(text.Buffer() != nullptr ? text.Buffer() : u"");
  // Stored before SetVisible, which reads it to show or hide Cancel and whose layout reads it to
  // place the buttons.
  m_withCancel = withCancel ? 1 : 0;
  SetVisible(true);
}

bool CTsFrameMessage::SetVisible(bool on) {
  // Taken before m_visible is written below, so that showing a visible box again can be told from
  // a first show.
  const bool again = on && IsVisible();
  CTsFrame* const remembered = m_savedFocus;
  if (again) RestoreFocus();
  const bool result = OnVisibleChanging(on);
  if (on != IsVisible()) Invalidate();
  m_props->m_visible = on;
  if (on) {
    ++m_shows;
    m_cancelled = 0;
    m_confirmed = 0;
    m_cancelButton->SetVisible(m_withCancel != 0);
    // Setting the same rectangle again makes the layout run, because the number of buttons may
    // differ from the last show.
    const TsRect bounds = GetBounds();
    SetBounds(bounds.left, bounds.top, bounds.right, bounds.bottom);
    SaveFocusAndFocus(m_okButton);
    // Saving again would remember the OK button when the first show found
    // no focused frame.
    if (again) m_savedFocus = remembered;
  } else {
    SetFillColour(-1);
    RestoreFocus();
  }
  return result;
}

// The signal goes out before the flag is set and the box hides. If a handler calls Show,
// SetVisible raises m_shows, say from 3 to 4; the counts then differ and the method returns at
// once, so the new question stays visible with both flags clear.
int CTsFrameMessage::OnCancel(const CTsEventArgs&) {
  const uint32_t shows = m_shows;
  m_cancelSignal->FireEmpty();
  if (m_shows != shows) return 0;
  m_cancelled = 1;
  SetVisible(false);
  return 0;
}

int CTsFrameMessage::OnOk(const CTsEventArgs&) {
  const uint32_t shows = m_shows;
  m_okSignal->FireEmpty();
  if (m_shows != shows) return 0;
  m_confirmed = 1;
  SetVisible(false);
  return 0;
}

void CTsFrameMessage::SetFillColour(int32_t colour) {
  if (colour == -1) {
    if (g_skinManager != nullptr) m_textBox->m_skin.m_fillColour = g_skinManager->m_textBox.m_fillColour;
  } else {
    m_textBox->m_skin.m_fillColour = static_cast<uint32_t>(colour);
  }
  m_textBox->Invalidate();
}

void CTsFrameMessage::SetFont(const CTsImageHandle* font) {
  if (font != nullptr) m_textBox->SetFont(*font);
}

void CTsFrameMessage::LayoutMessageBox(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  CTsFrame::LayoutMessageBox(left, top, right, bottom);
  const int32_t n = m_withCancel ? 2 : 1;
  const int32_t w = m_okButton->m_skin.m_buttonWidth;
  const int32_t h = m_okButton->m_skin.m_buttonHeight;
  const int32_t m = g_screen.m_metrics.m_hiRes ? 10 : 5;
  // The free width is split evenly beside and between the n buttons. With left 0, right 200 and
  // buttons 60 wide, two buttons give a gap of (200 - 120) / 3 = 26, so Cancel starts at 26 and OK
  // at 112. One button gives 70, so OK starts at 70, and the hidden Cancel lands at left - w =
  // -60.
  const int32_t gap = (right - left - n * w) / (n + 1);
  m_textBox->SetBounds(left + m, top + m, right - m, bottom - h - 2 * m);
  const int32_t okX = left + gap + (n - 1) * (gap + w);
  m_okButton->SetBounds(okX, bottom - m - h, okX + w, bottom - m);
  const int32_t cancelX = left + gap + (n - 2) * (gap + w);
  m_cancelButton->SetBounds(cancelX, bottom - m - h, cancelX + w, bottom - m);
}

CTsFrameMessage* TsMessageBox(const CTsFrame* owner) {
  return owner != nullptr ? dynamic_cast<CTsFrameMessage*>(owner->m_messageBox) : nullptr;
}

namespace {

CTsFrame* CreateBox(CTsFrame*) {
  CTsCaptionProps props;
  props.m_modal = true;
  props.m_caption.Assign(u"Message");
  props.m_down = 1;
  return new CTsFrameMessage(props);
}

// For a null box or one of another class the cast gives null and nothing happens; the two setters
// below work the same way.
void ShowBox(CTsFrame* box, const CTsString& text, bool withCancel) {
  if (auto* message = dynamic_cast<CTsFrameMessage*>(box)) message->Show(text, withCancel);
}

void SetBoxColour(CTsFrame* box, int32_t colour, int32_t) {
  if (auto* message = dynamic_cast<CTsFrameMessage*>(box)) message->SetFillColour(colour);
}

void SetBoxFont(CTsFrame* box, const CTsImageHandle* font) {
  if (auto* message = dynamic_cast<CTsFrameMessage*>(box)) message->SetFont(font);
}

// Frames built while the program's globals are constructed find the hooks
// in place.
[[maybe_unused]] const bool g_hooksInstalled = (TsInstallMessageBoxHooks(), true);

}  // namespace

void TsInstallMessageBoxHooks() {
  g_messageBoxHooks.create = &CreateBox;
  g_messageBoxHooks.show = &ShowBox;
  g_messageBoxHooks.setColour = &SetBoxColour;
  g_messageBoxHooks.setFont = &SetBoxFont;
}
