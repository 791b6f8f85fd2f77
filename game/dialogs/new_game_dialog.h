// The new-game dialog: the level the player chose with a level button, that
// level's statistics, and the six-digit board seed on six rolling wheels that
// the player turns or fills with a random seed. OK starts a classic board and
// GL a Greater/Less board from that seed and level: the game screen connects
// its own handlers to both buttons' Clicked signals. Cancel closes the
// dialog. The sixth button resets the level's statistics after a question,
// or, where the registry value "HTML" exists, generates the daily boards.
//
// While a generation runs OK and GL refuse (sound 134, no click): they would
// write the Greater/Less mode option and ask for a second board while the
// first is still on its way.
//
// UI thread only.
#pragma once

#include <cstdint>
#include <string>

#include "tessel/base/event.h"
#include "tessel/ui/dialogs/dialog.h"
#include "tessel/ui/widgets/button.h"

class CTsFrameLabel;
class CTsFrameSpin;

// A text button whose click does nothing but sound 134 while a board is
// being generated.
class CNewBoardButton : public CTsFrameNineSliceButton {
 public:
  CNewBoardButton(const CTsImageButtonProps& props, const CTsImageHandle* slice)
      : CTsFrameNineSliceButton(props, slice) {}
  ~CNewBoardButton() override = default;

  void Click() override;
};

// A time of the statistics, "hh:mm:ss"; the hours are not wrapped, so a day
// and more shows all of its hours ("25:00:00").
std::u16string FormatStatsTime(uint32_t ms);

class CNewGameDialog : public CTsFrameDialog {
 public:
  static constexpr int kWheels = 6;

  // Built hidden by the game screen: not movable, modal, with a message box.
  explicit CNewGameDialog(const CTsDialogProps& props);
  ~CNewGameDialog() override = default;

  // Shown: the focus is remembered and goes to Random; hidden: it goes back.
  bool OnVisibleChanging(bool on) override;
  void LayoutMessageBox(int32_t left, int32_t top, int32_t right, int32_t bottom) override;

  // A centred label in the regular font, added to the dialog.
  virtual CTsFrameLabel* CreateDialogLabel(const char16_t* text);
  // A vertical digit wheel 0 to 9, added to the dialog.
  virtual CTsFrameSpin* AddDigitWheel();
  virtual int32_t GetLevel() const;
  // The wheels' values as one number; right after SetSeedDigits, before the
  // wheels have rolled.
  virtual int32_t GetSeed() const;
  virtual int Close(const CTsEventArgs& args);
  // A seed from the tick count, through one step of the board generator's
  // random generator; sound 132.
  virtual int Random(const CTsEventArgs& args);
  // Empty: the game screen acts on OK and GL.
  virtual int OnOk(const CTsEventArgs& args);
  virtual int OnGl(const CTsEventArgs& args);
  virtual int AskResetStats(const CTsEventArgs& args);
  virtual int GenerateDaily(const CTsEventArgs& args);
  virtual int OnResetConfirmed(const CTsEventArgs& args);
  virtual int OnResetCancelled(const CTsEventArgs& args);
  // The seed's six decimal digits onto the wheels, which roll to them.
  virtual void SetSeedDigits(int32_t seed);
  // The level's name in its colour and its statistics; 1 to 5, any other
  // level shows "Unsolved" with the Custom record.
  virtual void ShowStats(int32_t level);

  int32_t m_level = 1;
  CTsFrameLabel* m_levelLabel = nullptr;
  CTsFrameLabel* m_seedPrompt = nullptr;
  CTsFrameLabel* m_gamesLabel = nullptr;
  CTsFrameLabel* m_averageLabel = nullptr;
  CTsFrameLabel* m_bestLabel = nullptr;
  CTsFrameLabel* m_worstLabel = nullptr;
  CTsFrameLabel* m_scoreLabel = nullptr;
  CTsFrameNineSliceButton* m_cancelButton = nullptr;
  CTsFrameNineSliceButton* m_randomButton = nullptr;
  CTsFrameNineSliceButton* m_okButton = nullptr;
  CTsFrameNineSliceButton* m_glButton = nullptr;
  // "Reset Stats", or "Generate Daily" where "HTML" exists.
  CTsFrameNineSliceButton* m_resetButton = nullptr;
  // Units first.
  CTsFrameSpin* m_wheels[kWheels] = {};
  CTsEventHandler* m_closeHandler = nullptr;
  CTsEventHandler* m_randomHandler = nullptr;
  CTsEventHandler* m_okHandler = nullptr;
  CTsEventHandler* m_glHandler = nullptr;
  CTsEventHandler* m_resetHandler = nullptr;
  CTsEventHandler* m_resetConfirmedHandler = nullptr;
  CTsEventHandler* m_resetCancelledHandler = nullptr;

 private:
  // Takes both answers of the reset question off the message box.
  void DisconnectResetAnswers();
};
