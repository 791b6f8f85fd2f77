// The about box: the game's logo, its version and a notice line, with OK,
// which closes it, and Help, which says in the dialog's message box where
// the manual is. In Greater/Less mode there is no Help, only OK.
//
// UI thread only.
#pragma once

#include <cstdint>

#include "tessel/base/event.h"
#include "tessel/ui/dialogs/dialog.h"

class CSplashLogo;
class CTsFrameLabel;
class CTsFrameNineSliceButton;

// The one line under the title.
inline constexpr char16_t kAboutNotice[] = u"Lattisphere V2.00: Sudoku by logic";

class CAboutDialog : public CTsFrameDialog {
 public:
  // Built hidden by the game screen: not movable, modal, with a message box.
  explicit CAboutDialog(const CTsDialogProps& props);
  ~CAboutDialog() override = default;

  // Shown: the focus is remembered and goes to OK; hidden: it goes back.
  bool OnVisibleChanging(bool on) override;
  void LayoutMessageBox(int32_t left, int32_t top, int32_t right, int32_t bottom) override;

  // A centred label in the regular font, added to the dialog.
  virtual CTsFrameLabel* CreateDialogLabel(const char16_t* text);
  // The logo at its own size, as the splash screen shows it.
  virtual CSplashLogo* CreateLogo();
  virtual int Close(const CTsEventArgs& args);
  virtual int ShowHelpNotice(const CTsEventArgs& args);

  CTsFrameLabel* m_notice = nullptr;
  CTsFrameLabel* m_version = nullptr;
  CTsFrameNineSliceButton* m_okButton = nullptr;
  CTsFrameNineSliceButton* m_helpButton = nullptr;
  CSplashLogo* m_logo = nullptr;
  CTsEventHandler* m_closeHandler = nullptr;
  CTsEventHandler* m_helpHandler = nullptr;
};
