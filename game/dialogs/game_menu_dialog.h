// The game menu that the menu button opens: the two play variations,
// Blackout and Scramble, as check boxes on their option bytes, a note that
// they take effect with the next game, and the buttons Continue (close the
// menu) and Restart (restart the game in play mode, otherwise play the
// current board).
//
// UI thread only.
#pragma once

#include <cstdint>

#include "tessel/base/event.h"
#include "tessel/ui/dialogs/dialog.h"

class CTsFrameCheckbox;
class CTsFrameNineSliceButton;
class CTsFrameText;

class CGameMenuDialog : public CTsFrameDialog {
 public:
  // Built hidden by the game screen: not movable, modal, no message box.
  explicit CGameMenuDialog(const CTsDialogProps& props);
  ~CGameMenuDialog() override = default;

  // Shown: the ticks follow the option bytes, and the focus is remembered
  // and goes to Continue; hidden: it goes back.
  bool OnVisibleChanging(bool on) override;
  // The dialog's fill and border, then a thin black frame around the check
  // boxes and the note.
  void DrawSelf(CTsImage* target, const TsRect& clip, int32_t alpha) override;
  void LayoutMessageBox(int32_t left, int32_t top, int32_t right, int32_t bottom) override;

  virtual CTsFrameText* CreateNoteText();
  // A check box on the byte, its caption in the regular font, added to the
  // dialog. A tap writes the byte at once; the game reads it when the next
  // game starts.
  virtual CTsFrameCheckbox* CreateCheckbox(const char16_t* caption, uint8_t* value);
  virtual int Close(const CTsEventArgs& args);
  virtual int Restart(const CTsEventArgs& args);

  CTsEventHandler* m_closeHandler = nullptr;
  CTsEventHandler* m_restartHandler = nullptr;
  CTsFrameNineSliceButton* m_continueButton = nullptr;
  CTsFrameNineSliceButton* m_restartButton = nullptr;
  CTsFrameText* m_note = nullptr;
  CTsFrameCheckbox* m_blackout = nullptr;
  CTsFrameCheckbox* m_scramble = nullptr;
};
