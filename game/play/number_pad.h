// The number pad: a small 3 x 4 pad that pops up beside a board cell that was
// tapped with nothing selected in the bars. The digits 1 to 9, then the clear
// button, the pen/pencil mode button and the close button. In pen mode a
// digit places itself in the cell, in pencil mode it toggles that pencil mark.
//
// Its keys are cell controls, so in pencil mode they show their digit as a
// pencil mark in its place of the 3 x 3 grid.
//
// UI thread only.
#pragma once

#include <cstdint>

#include "game/resources/game_styles.h"
#include "model/cell_display.h"
#include "tessel/ui/core/frame.h"

class CCellControl;

class CNumberPad : public CTsFrame {
 public:
  static constexpr int kButtons = 12;
  static constexpr int kColumns = 3;
  static constexpr int kRows = 4;
  static constexpr int32_t kPressedAlpha = 200;

  explicit CNumberPad(const CTsFrameProps& props);
  ~CNumberPad() override = default;

  // Showing starts the pad in pen mode.
  bool SetVisible(bool on) override;
  // Shown: the mode key reads "X" in edit mode and "?" otherwise, and the
  // focus goes to the "5"; hidden: the focus goes back.
  bool OnVisibleChanging(bool on) override;
  // A tap beside the keys closes the pad.
  void StylusToChildren() override;
  void OnSkipDraw() override;
  // The right and bottom shadows, under the keys.
  void DrawSelf(CTsImage* target, const TsRect& clip, int32_t alpha) override;
  void LayoutMessageBox(int32_t left, int32_t top, int32_t right, int32_t bottom) override;

  virtual void CreateButtons();
  virtual int OnClear(const CTsEventArgs& args);
  virtual int OnDigit(const CTsEventArgs& args);
  virtual int Close(const CTsEventArgs& args);
  virtual int OnModeButton(const CTsEventArgs& args);
  virtual void SetPenMode();
  virtual void SetPencilMode();

  bool InPenMode() const { return m_penMode != 0; }
  // Key i stands at column i / 4, row i % 4.
  CCellControl* Button(int column, int row) const;

  int32_t m_targetColumn = 0;
  int32_t m_targetRow = 0;
  uint8_t m_penMode = 1;
  CCellDisplayState m_records[kButtons];
  CCellControl* m_buttons[kButtons] = {};
  CCellControl* m_modeButton = nullptr;
  CTsEvent* m_closeShow = nullptr;
  CTsEvent* m_minimiseShow = nullptr;
  CTsEventHandler* m_clearHandler = nullptr;
  CTsEventHandler* m_digitHandler = nullptr;
  CTsEventHandler* m_closeHandler = nullptr;
  CTsEventHandler* m_modeHandler = nullptr;
  CNumberPadStyle m_style;

 private:
  bool TargetOnBoard() const;
};

// The pad's visible size (without the room its shadows take).
int32_t NumberPadWidth(const CNumberPadStyle& style);
int32_t NumberPadHeight(const CNumberPadStyle& style);
// The pad's bounds when it opens for the cell whose centre is (cellX, cellY)
// on the board `board`: its visible centre 80 % of the way from the board's
// centre to the cell horizontally and 70 % vertically; the bounds include the
// shadow room (16 pixels, 32 on a high-resolution screen).
TsRect NumberPadBounds(const TsRect& board, int32_t cellX, int32_t cellY, const CNumberPadStyle& style,
                       bool hiRes);
