/*
 * Builds the about box's frames once, in the constructor, and ties the OK and Help buttons to
 * handlers that are methods of the dialog itself. Showing and hiding also move the keyboard focus,
 * through OnVisibleChanging. LayoutMessageBox places the frames and, from the game mode, decides
 * whether Help is shown, so a change of mode reaches the buttons with the next layout.
 */
#include "game/dialogs/about_dialog.h"

#include "game/app/root_frame.h"
#include "game/dialogs/dialog_look.h"
#include "model/options.h"
#include "tessel/base/delegate.h"
#include "tessel/ui/core/screen.h"
#include "tessel/ui/gfx/image_set.h"
#include "tessel/ui/res/skin_manager.h"
#include "tessel/ui/widgets/button.h"
#include "tessel/ui/widgets/label.h"

namespace {

using dialoglook::ButtonHeight;
using dialoglook::ButtonWidth;
using dialoglook::Place;
using dialoglook::RegularFont;
using dialoglook::Scale;
using dialoglook::TextButtonPicture;

constexpr uint32_t kHelpColour = 0xC83232;
constexpr uint32_t kVersionColour = 0xFFFFFF;

}  // namespace

CAboutDialog::CAboutDialog(const CTsDialogProps& props) : CTsFrameDialog(props) {
  m_logo = CreateLogo();
  m_okButton = CreateTextButton(nullptr, u"OK", TextButtonPicture(), this);
  m_helpButton = CreateTextButton(nullptr, u"Help", TextButtonPicture(), this);
  m_notice = CreateDialogLabel(kAboutNotice);
  m_version = CreateDialogLabel(u"V2.00");
  // It stands on the logo's dark badge, as on the splash screen.
  m_version->m_skin.m_painter.SetColour(kVersionColour);
  m_closeHandler =
      CreateEventHandler(this, nullptr, nullptr, CTsMethodDelegate::Bind<&CAboutDialog::Close>(this).Clone());
  m_helpHandler = CreateEventHandler(this, nullptr, nullptr,
                                     CTsMethodDelegate::Bind<&CAboutDialog::ShowHelpNotice>(this).Clone());
  m_okButton->ClickedSignal()->Connect(m_closeHandler);
  m_helpButton->ClickedSignal()->Connect(m_helpHandler);
}

CTsFrameLabel* CAboutDialog::CreateDialogLabel(const char16_t* text) {
  return dialoglook::AddCentredLabel(this, text);
}

CSplashLogo* CAboutDialog::CreateLogo() {
  CTsFrameProps props;
  props.m_clickThrough = true;
  auto* logo = new CSplashLogo(props);
  AddChild(logo);
  return logo;
}

int CAboutDialog::Close(const CTsEventArgs&) {
  SetVisible(false);
  return 0;
}

int CAboutDialog::ShowHelpNotice(const CTsEventArgs&) {
  ShowMessageStyled(
      kHelpColour, RegularFont(),
      u"We are revising the way that we provide help files on your device, as we wish to minimise "
      u"storage requirements yet improve quality. An update will be made available shortly to "
      u"remedy this.\r\rYour PDF game manual is now installed in the Start menu on your PC.",
      false);
  return 0;
}

// A call that changes nothing returns early. Otherwise a second show would save the focus while OK
// already has it, and the place to go back to would be lost.
bool CAboutDialog::OnVisibleChanging(bool on) {
  if (on == IsVisible()) return true;
  if (on) {
    SaveFocusAndFocus(m_okButton);
  } else {
    RestoreFocus();
  }
  return true;
}

void CAboutDialog::LayoutMessageBox(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  CTsFrameDialog::LayoutMessageBox(left, top, right, bottom);
  const int32_t s = Scale();
  // The button sizes are screen pixels already, so only the fixed distances below are multiplied
  // by the scale.
  const int32_t W = ButtonWidth(), H = ButtonHeight();
  const int32_t L = left, T = top, R = right, B = bottom;

  Place(m_notice, L + 10 * s, T + 16 * s, R - 10 * s, T + 33 * s);
  const int32_t buttonTop = B - 10 * s - H, buttonBottom = B - 10 * s;
  if (g_options.glMode) {
    const int32_t x = L + (R - L - W) / 2;
    Place(m_okButton, x, buttonTop, x + W, buttonBottom);
    m_helpButton->SetVisible(false);
  } else {
    // The rounded-down gap stands left of, between and right of the buttons. With a box 240 wide
    // and buttons of 70 it is 100 / 3 = 33: Help spans 33 to 103, OK 136 to 206, and the odd pixel
    // stays at the right.
    const int32_t g = (R - L - 2 * W) / 3;
    Place(m_helpButton, L + g, buttonTop, L + g + W, buttonBottom);
    Place(m_okButton, L + 2 * g + W, buttonTop, L + 2 * g + 2 * W, buttonBottom);
    m_helpButton->SetVisible(true);
  }

  // With no picture loaded the size stays 0 by 0, and the logo gets an empty rectangle at the
  // centre of the box.
  int32_t w = 0, h = 0;
  if (CTsImage* picture = m_logo->m_logo.m_handle.GetImage()) {
    w = picture->GetWidth();
    h = picture->GetHeight();
  }
  // The logo is centred in the whole box, and the version is measured from the logo's edges, so
  // the two move together. At scale 2 the version's band starts 260 pixels below the logo's top.
  const int32_t x = L + (R - L - w) / 2, y = T + (B - T - h) / 2;
  Place(m_logo, x, y, x + w, y + h);
  Place(m_version, x + w - 60 * s, y + 130 * s, x + w, y + h - 20 * s);
}
