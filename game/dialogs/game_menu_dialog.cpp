/*
 * Builds the game menu and lets its two check boxes work directly on the global option bytes, so
 * there is no step that applies or cancels a choice. Both buttons hide the menu, and Restart then
 * hands over to a game command chosen by the current mode. OnVisibleChanging brings the ticks up
 * to date and moves the focus, and DrawSelf adds a frame whose lower edge depends on where
 * LayoutMessageBox put the buttons.
 */
#include "game/dialogs/game_menu_dialog.h"

#include "game/controller/game_commands.h"
#include "game/dialogs/dialog_look.h"
#include "model/game_flags.h"
#include "model/options.h"
#include "tessel/base/delegate.h"
#include "tessel/ui/core/screen.h"
#include "tessel/ui/gfx/image_set.h"
#include "tessel/ui/res/skin_manager.h"
#include "tessel/ui/widgets/button.h"
#include "tessel/ui/widgets/check_box.h"
#include "tessel/ui/widgets/label.h"
#include "tessel/ui/widgets/text_box.h"

namespace {

using dialoglook::ButtonHeight;
using dialoglook::ButtonWidth;
using dialoglook::Place;
using dialoglook::Scale;
using dialoglook::TextButtonPicture;

}  // namespace

CGameMenuDialog::CGameMenuDialog(const CTsDialogProps& props) : CTsFrameDialog(props) {
  m_closeHandler = CreateEventHandler(this, nullptr, nullptr,
                                      CTsMethodDelegate::Bind<&CGameMenuDialog::Close>(this).Clone());
  m_restartHandler = CreateEventHandler(this, nullptr, nullptr,
                                        CTsMethodDelegate::Bind<&CGameMenuDialog::Restart>(this).Clone());
  m_continueButton = CreateTextButton(nullptr, u"Continue", TextButtonPicture(), this);
  m_restartButton = CreateTextButton(nullptr, u"Restart", TextButtonPicture(), this);
  m_note = CreateNoteText();
  // The boxes keep the addresses of these bytes, which must therefore outlive the dialog; as part
  // of a global they do.
  m_blackout = CreateCheckbox(u"Blackout", &g_options.blackout);
  m_scramble = CreateCheckbox(u"Scramble", &g_options.scramble);
  m_continueButton->ClickedSignal()->Connect(m_closeHandler);
  m_restartButton->ClickedSignal()->Connect(m_restartHandler);
}

CTsFrameText* CGameMenuDialog::CreateNoteText() {
  CTsTextProps props;
  props.m_label.Assign(u"Message");
  props.m_centred = 1;
  props.m_singleLine = 0;
  props.m_scrollBar = 1;
  props.m_textFocusable = 0;
  // The leading line breaks push the message down inside its box.
  props.m_text.Assign(u"\r\r\rGame options will be applied\rwhen you start a new game.");
  auto* note = new CTsFrameText(props);
  note->m_skin.m_fillAlpha = 125;
  AddChild(note);
  return note;
}

CTsFrameCheckbox* CGameMenuDialog::CreateCheckbox(const char16_t* caption, uint8_t* value) {
  CTsCheckboxProps props;
  props.m_caption.Assign(caption);
  props.m_value = value;
  auto* box = new CTsFrameCheckbox(props);
  if (g_skinManager != nullptr)
    box->m_label->m_skin.m_painter.SetFont(g_skinManager->m_images[CTsSkinManager::kRegularFont]);
  AddChild(box);
  return box;
}

int CGameMenuDialog::Close(const CTsEventArgs&) {
  SetVisible(false);
  return 0;
}

int CGameMenuDialog::Restart(const CTsEventArgs&) {
  // The menu is hidden first, so the focus is back where it came from before the command starts to
  // change the game.
  SetVisible(false);
  if (g_gameMode == 3) {
    RestartCommand();
  } else {
    PlayCommand();
  }
  return 0;
}

bool CGameMenuDialog::OnVisibleChanging(bool on) {
  if (on == IsVisible()) return true;
  if (on) {
    // The bytes may have changed since the boxes were built (a stored game
    // state read later, say).
    m_blackout->SetChecked(*m_blackout->m_value);
    m_scramble->SetChecked(*m_scramble->m_value);
    SaveFocusAndFocus(m_continueButton);
  } else {
    RestoreFocus();
  }
  return true;
}

void CGameMenuDialog::DrawSelf(CTsImage* target, const TsRect& clip, int32_t alpha) {
  // The base call comes first, because its fill would otherwise cover the frame drawn below.
  CTsFrameDialog::DrawSelf(target, clip, alpha);
  // Without a target the drawing goes to the back buffer, and if there is none either, the frame
  // is left out.
  CTsImage* t = target != nullptr ? target : g_screen.GetBackBufferImage();
  if (t == nullptr) return;
  // Five pixels on every screen.
  const TsRect& b = m_bounds;
  // The lower edge follows the Continue button. With a button 25 high at normal resolution its top
  // is at B - 30, so the frame ends at B - 35; with 50 at high resolution the two are B - 60 and B
  // - 65.
  t->FrameRect(clip, alpha, b.left + 5, b.top + 5, b.right - 5, m_continueButton->GetBounds().top - 5, 0);
}

void CGameMenuDialog::LayoutMessageBox(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  CTsFrameDialog::LayoutMessageBox(left, top, right, bottom);
  const int32_t s = Scale();
  const int32_t W = ButtonWidth(), H = ButtonHeight();
  const int32_t L = left, T = top, R = right, B = bottom;
  // The space beside the buttons is split into three gaps. A box 200 wide with buttons of 70 gives
  // 60 / 3 = 20, so Continue spans 20 to 90 and Restart 110 to 180.
  const int32_t g = (R - L - 2 * W) / 3;
  Place(m_blackout, L + 10 * s, T + 10 * s, R - 10 * s, T + 27 * s);
  Place(m_scramble, L + 10 * s, T + 30 * s, R - 10 * s, T + 47 * s);
  Place(m_note, L + 10 * s, T + 90 * s, R - 10 * s, T + 187 * s);
  Place(m_continueButton, L + g, B - 5 * s - H, L + g + W, B - 5 * s);
  Place(m_restartButton, L + 2 * g + W, B - 5 * s - H, L + 2 * g + 2 * W, B - 5 * s);
}
