// The three selector bars of the play screen, which decide what a tap on a
// board cell does: the pen bar picks the digit to place, the pencil bar the
// pencil digits to toggle, the colour bar the colour to mark a cell with or
// to scribble with on the board's canvas.
//
// A bar is a grid of ten toggle buttons: button 0 is the blank (erase)
// button, buttons 1 to 9 the digits or colours. The pen bar and the colour
// bar share one place; the play screen's bar switch shows one of them. The
// bars know each other (the pen bar the pencil bar, the pencil bar both
// others, the colour bar the pencil bar) and reach the play screen that holds
// them as their parent.
//
// UI thread only.
#pragma once

#include <cstdint>

#include "game/resources/game_styles.h"
#include "tessel/ui/core/frame.h"
#include "tessel/ui/widgets/button.h"

class CPlayScreen;
class CTsFrameCanvas;

class CDigitBarProps : public CTsFrameProps {
 public:
  ~CDigitBarProps() override = default;

  // The strip cell of the digit buttons.
  int32_t m_stripCell = 0;
  int32_t m_columns = 5;
  int32_t m_rows = 2;
  int32_t m_gapX = 0;
  int32_t m_gapY = 0;
};

class CDigitBar : public CTsFrame {
 public:
  static constexpr int kButtons = 10;
  static constexpr int kBlankCell = 2;
  static constexpr int32_t kAlphaUp = 125;
  static constexpr int32_t kAlphaDown = 255;

  // The bar without buttons: Create makes them.
  explicit CDigitBar(const CDigitBarProps& props);
  ~CDigitBar() override = default;

  void HandleKeys() override;
  // Lets the strip unload while the bar is hidden.
  void OnSkipDraw() override;
  // Button r x columns + c goes to row r, column c; buttons beyond the grid
  // keep their place.
  void LayoutMessageBox(int32_t left, int32_t top, int32_t right, int32_t bottom) override;

  // Called by nothing.
  virtual void Hook() {}
  virtual void CreateButtons();
  // Builds button index from props with the caption, makes it a child and
  // connects its toggles to the bar.
  virtual CTsFrameButton* CreateButton(CTsImageButtonProps& props, int index, const char16_t* caption);
  virtual void Create();
  // Any of the digits 1 to 9 down.
  virtual bool AnySelected() const;
  virtual bool IsBlankDown() const;
  virtual bool IsDown(int index) const;
  virtual int OnButtonDown(const CTsEventArgs& args);
  virtual int OnButtonUp(const CTsEventArgs& args);
  // Releases every button, then puts the one after digit down without a
  // signal; after 9 comes 1.
  virtual void SelectNext(int digit);
  // Every button up, each firing its toggled-up signal.
  virtual void ReleaseAll();

  // The lowest digit down, or 0.
  int SelectedDigit() const;
  // The digits down as a mask, bit d - 1 for digit d.
  uint16_t SelectedMask() const;
  int IndexOf(const CTsObject* button) const;
  CTsFrameButton* Button(int index) const {
    return index >= 0 && index < kButtons ? m_buttons[index] : nullptr;
  }

  CTsFrameButton* m_buttons[kButtons] = {};
  CTsEventHandler* m_downHandler = nullptr;
  CTsEventHandler* m_upHandler = nullptr;
  int32_t m_stripCell;
  int32_t m_columns;
  int32_t m_rows;
  int32_t m_gapX;
  int32_t m_gapY;
  CDigitBarStyle m_style;

 protected:
  // The play screen's move-trail and reveal-cell toggles go up without
  // signals, and the toolbar is refreshed.
  void CommonEnding();
  CPlayScreen* PlayScreen() const;
  // Every button but `keep` up without signals.
  void ClearOthers(int keep);
  // A click on the button (a toggle), as a tap would make.
  void ClickButton(int index);
};

class CPencilBar;

class CPenBar : public CDigitBar {
 public:
  using CDigitBar::CDigitBar;

  // "0" to "9" while shown: the button of that digit, or the pencil bar's
  // when it is already down.
  void HandleKeys() override;
  int OnButtonDown(const CTsEventArgs& args) override;
  int OnButtonUp(const CTsEventArgs& args) override;

  CPencilBar* m_pencilBar = nullptr;
};

class CColourBar;

class CPencilBar : public CDigitBar {
 public:
  using CDigitBar::CDigitBar;

  // Its blank button is hidden: only the keyboard reaches it.
  void Create() override;
  // F1 to F9, or Control with "0" to "9", visible or not.
  void HandleKeys() override;
  int OnButtonDown(const CTsEventArgs& args) override;
  int OnButtonUp(const CTsEventArgs& args) override;

  // Set by the board at every cell action: the next press starts a new
  // selection instead of adding to it.
  uint8_t m_restartSelection = 0;
  CPenBar* m_penBar = nullptr;
  CColourBar* m_colourBar = nullptr;
};

class CColourBar : public CDigitBar {
 public:
  using CDigitBar::CDigitBar;

  void CreateButtons() override;
  // As the pen bar's keys.
  void HandleKeys() override;
  int OnButtonDown(const CTsEventArgs& args) override;
  int OnButtonUp(const CTsEventArgs& args) override;
  // A colour swatch whose colour is the button's index.
  virtual CTsFrameButton* CreateSwatchButton(CTsImageButtonProps& props, int index, const char16_t* caption);
  // Puts down the swatch of the canvas's brush colour (colours 1 to 9).
  void SyncColourToCanvas();

  CPencilBar* m_pencilBar = nullptr;
};

// The board's scribble canvas, or null without a board.
CTsFrameCanvas* BoardCanvas();
