/*
 * Draws and drags the plain dialog, and builds, places and paints the titled one. Stylus input to
 * the plain dialog goes through OnTap to DragBy, which shifts the bounds by the shared stylus
 * state's delta. In the titled dialog, either button's click runs its own handler and ends in
 * FireClosed, which raises the one closed signal if somebody has asked for it. Layout and
 * DrawTitle both use m_titleHeight, which keeps the buttons level with the painted title row.
 */
#include "tessel/ui/dialogs/dialog.h"

#include "tessel/base/delegate.h"
#include "tessel/ui/core/input_state.h"
#include "tessel/ui/core/screen.h"
#include "tessel/ui/widgets/button.h"
#include "tessel/ui/widgets/label.h"

namespace {

// Null stands for the back buffer, which may itself be null, so each drawing method tests the
// result and gives up quietly.
CTsImage* Target(CTsImage* target) {
  return target != nullptr ? target : g_screen.GetBackBufferImage();
}

}  // namespace

CTsFrameDialog::CTsFrameDialog(const CTsFrameProps& props, uint8_t movable)
    : CTsFrame(props), m_movable(movable) {
  if (g_skinManager != nullptr) m_style = g_skinManager->m_dialog;
}

void CTsFrameDialog::DrawSelf(CTsImage* target, const TsRect& clip, int32_t) {
  CTsImage* t = Target(target);
  if (t == nullptr) return;
  const TsRect& b = m_bounds;
  // The fill goes first so that it does not cover the outline.
  if (m_style.m_fill)
    t->FillRect(clip, m_style.m_fillAlpha, b.left, b.top, b.right, b.bottom, m_style.m_fillColour);
  if (m_style.m_border)
    t->FrameRect(clip, m_style.m_borderAlpha, b.left, b.top, b.right, b.bottom, m_style.m_borderColour);
}

void CTsFrameDialog::OnTap() {
  if (g_stylusState.m_move) DragBy();
}

void CTsFrameDialog::DragBy() {
  if (!m_movable) return;
  const CTsStylusState& s = g_stylusState;
  // All four edges move by the same delta, so the size is kept: (10, 20, 110, 80) with a delta of
  // (5, -3) becomes (15, 17, 115, 77).
  SetBoundsRaw(TsRect{m_bounds.left + s.m_deltaX, m_bounds.top + s.m_deltaY, m_bounds.right + s.m_deltaX,
                      m_bounds.bottom + s.m_deltaY});
  g_stylusState.m_capturedFrame = this;
}

CTsFrameTitledDialog::CTsFrameTitledDialog(const CTsLabelProps& props)
    : CTsFrameTitledDialog(props, props.m_text) {}

CTsFrameTitledDialog::CTsFrameTitledDialog(const CTsFrameProps& props, const CTsString& title)
    : CTsFrame(props), m_title(title) {
  if (g_skinManager != nullptr) {
    m_text = g_skinManager->m_dialogTitle;
    // The record is read by position, so its order must match these lines; colours are stored as
    // signed values and cast back. Without a skin manager the title height stays 0 and the title
    // row vanishes.
    const int32_t* v = m_text.m_values;
    m_borderColour = static_cast<uint32_t>(v[0]);
    m_borderAlpha = v[1];
    m_titleHeight = v[2];
    m_titleColour = static_cast<uint32_t>(v[3]);
    m_titleAlpha = v[4];
    m_spare[0] = v[5];
    m_spare[1] = v[6];
  }
  m_okHandler =
      CreateEventHandler(this, u"", u"", CTsMethodDelegate::Bind<&CTsFrameTitledDialog::OnOk>(this).Clone());
  m_cancelHandler = CreateEventHandler(
      this, u"", u"", CTsMethodDelegate::Bind<&CTsFrameTitledDialog::OnCancel>(this).Clone());
  // Both factories must return a button, because the Connect calls below use the results untested.
  m_okButton = CreateOkButton();
  m_closeButton = CreateCancelButton();
  m_okButton->ClickedSignal()->Connect(m_okHandler);
  m_closeButton->ClickedSignal()->Connect(m_cancelHandler);
}

namespace {

CTsFrameButton* TitleButton(CTsFrame* parent, const char16_t* name, const char16_t* caption) {
  auto* props = new CTsCaptionProps();
  props->m_name.Assign(name);
  props->m_caption.Assign(caption);
  auto* button = new CTsFrameButton(*props);
  // Zero border alphas in both states leave the title row's buttons without an outline.
  button->m_skin.m_borderAlphaUp = 0;
  button->m_skin.m_borderAlphaDown = 0;
  parent->AddChild(button);
  // The props can go once the button is built, since a frame keeps a clone of its base part.
  delete props;
  return button;
}

}  // namespace

CTsFrameButton* CTsFrameTitledDialog::CreateOkButton() {
  return TitleButton(this, u"ButtonOK", u"OK");
}

CTsFrameButton* CTsFrameTitledDialog::CreateCancelButton() {
  return TitleButton(this, u"ButtonCancel", u"X");
}

CTsEvent* CTsFrameTitledDialog::ClosedSignal() {
  if (m_closed == nullptr) m_closed = CreateNamedEvent(this, m_name.Buffer(), u"");
  return m_closed;
}

int CTsFrameTitledDialog::FireClosed() {
  // OK and cancel send identical arguments, so a listener cannot tell from them which button was
  // pressed.
  if (m_closed != nullptr) m_closed->Fire(CTsEventArgs(0, 0, this, 0));
  return 0;
}

int CTsFrameTitledDialog::OnOk(const CTsEventArgs&) {
  return FireClosed();
}

int CTsFrameTitledDialog::OnCancel(const CTsEventArgs&) {
  return FireClosed();
}

void CTsFrameTitledDialog::LayoutMessageBox(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  CTsFrame::LayoutMessageBox(left, top, right, bottom);
  const int32_t rowBottom = top + m_titleHeight;
  if (m_okButton != nullptr) {
    const int32_t w = m_okButton->m_skin.m_tickWidth;
    // With left 0, right 240, top 0, title height 24 and tick width 20, OK gets (220, 0, 240, 24)
    // and the close button (0, 0, 20, 24).
    m_okButton->SetBounds(right - w, top, right, rowBottom);
  }
  if (m_closeButton != nullptr) {
    const int32_t w = m_closeButton->m_skin.m_tickWidth;
    m_closeButton->SetBounds(left, top, left + w, rowBottom);
  }
}

void CTsFrameTitledDialog::DrawSelf(CTsImage* target, const TsRect& clip, int32_t alpha) {
  // The order matters: the border goes over the background, and the title row is then filled from
  // the outer edge, over the border's top part.
  DrawBackground(target, clip, alpha);
  DrawBorder(target, clip, alpha);
  DrawTitle(target, clip, alpha);
}

void CTsFrameTitledDialog::DrawBackground(CTsImage* target, const TsRect& clip, int32_t alpha) {
  CTsImage* t = Target(target);
  if (t == nullptr) return;
  const TsRect& b = m_bounds;
  t->FillRect(clip, TsCombineAlpha(alpha, m_text.m_backgroundAlpha), b.left, b.top, b.right, b.bottom,
              m_text.m_backgroundColour);
}

void CTsFrameTitledDialog::DrawBorder(CTsImage* target, const TsRect& clip, int32_t alpha) {
  CTsImage* t = Target(target);
  if (t == nullptr) return;
  const TsRect& b = m_bounds;
  t->FrameRect(clip, TsCombineAlpha(alpha, m_borderAlpha), b.left, b.top, b.right, b.bottom, m_borderColour);
}

void CTsFrameTitledDialog::DrawTitle(CTsImage* target, const TsRect& clip, int32_t alpha) {
  CTsImage* t = Target(target);
  if (t == nullptr) return;
  const TsRect& b = m_bounds;
  const int32_t rowBottom = b.top + m_titleHeight;
  t->FillRect(clip, TsCombineAlpha(alpha, m_titleAlpha), b.left, b.top, b.right, rowBottom, m_titleColour);
  // The text gets the full width of the row, including the parts where the two buttons sit.
  m_text.m_painter.Draw(m_title.Buffer(), clip, alpha, b.left, b.top, b.right, rowBottom, 0, 0,
                        TsFontScratch(), t, true, true);
}
