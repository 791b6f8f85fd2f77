// The application window, the root of everything drawn: it shows one
// content frame (a file chooser when it is given none) between an optional
// top and bottom bar, docks the on-screen keyboard above the bottom bar with
// a toggle button "K", and keeps a corner frame at the screen's bottom-right
// corner. Also here: the caption bar with the close and minimise buttons,
// and the plain row panel of the bottom bar.
//
// UI thread only.
#pragma once

#include <cstdint>

#include "tessel/base/event.h"
#include "tessel/base/object.h"
#include "tessel/base/ts_string.h"
#include "tessel/ui/core/frame.h"
#include "tessel/ui/gfx/text_painter.h"

class CTsFrameButton;
class CTsFrameFileChooser;
class CTsFrameImageButton;
class CTsFrameKeyboard;
class CTsFrameRow;

class CTsAppWindowProps : public CTsFrameProps {
 public:
  CTsAppWindowProps() = default;
  ~CTsAppWindowProps() override = default;

  uint8_t m_useGivenContent = 0;
  // Switches the top and the bottom bar together.
  uint8_t m_bars = 1;
  uint8_t m_keyboard = 1;
  uint8_t m_keyboardShown = 0;
  // Not owned by the window.
  CTsFrame* m_content = nullptr;
};

// Redraws the corner frame forces after start-up. Each forces a draw and
// its repeat, so the corner is painted for about a second at 30 frames per
// second; then the loop draws only when something changed.
constexpr int32_t kCornerRedrawCountdown = 15;

class CTsFrameAppWindow : public CTsFrame {
 public:
  explicit CTsFrameAppWindow(const CTsAppWindowProps& props);
  // Deletes the file chooser; the content belongs to whoever built it.
  ~CTsFrameAppWindow() override;

  void DrawSelf(CTsImage* target, const TsRect& clip, int32_t alpha) override;
  // The corner frame, the row panel, the toggle button and the keyboard.
  void LayoutMessageBox(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  // The content (or the chooser) between the bars, above the keyboard
  // while it is shown.
  void LayoutBackground(const TsRect& rect) override;

  // Both bars in the bar colour with a line along their inner edge, at the
  // alpha passed in.
  virtual void DrawBars(CTsImage* target, const TsRect& clip, int32_t alpha);
  // The content when the window uses it, else the file chooser.
  virtual void ShowContent();
  // A content panel's created hook, run with 0.
  virtual void ForwardToContent();
  // A new chooser with the filter "*.*", returned and not kept.
  virtual CTsFrameFileChooser* CreateFileChooser();
  virtual CTsFrame* CreateCornerFrame();
  // Only with the keyboard byte: the keyboard and its toggle button.
  virtual CTsFrameKeyboard* CreateKeyboard();
  virtual CTsFrameRow* CreateRow();
  // The keyboard shows while the toggle button is down. The room the
  // content gets follows at the next layout.
  virtual int OnKeyboardToggle(const CTsEventArgs& args);

  CTsObject m_member;
  uint32_t m_barColour = 0;
  uint32_t m_lineColour = 0;
  int32_t m_lineAlpha = 0;  // not read: the bars draw at the alpha passed in
  int32_t m_topBarHeight = 0;
  int32_t m_bottomBarHeight = 0;
  CTsEventHandler* m_toggleDownHandler = nullptr;
  CTsEventHandler* m_toggleUpHandler = nullptr;
  CTsString m_unusedText;
  uint8_t m_keyboardOn = 0;
  uint8_t m_keyboardShown = 0;
  uint8_t m_bars = 0;
  uint8_t m_unusedByte = 0;
  CTsFrame* m_content = nullptr;
  CTsFrameRow* m_row = nullptr;
  CTsFrameKeyboard* m_keyboard = nullptr;
  CTsFrame* m_corner = nullptr;
  CTsFrameFileChooser* m_fileChooser = nullptr;
  CTsFrameButton* m_keyboardButton = nullptr;
  // Cleared when the props ask for given content but give none.
  uint8_t m_useGivenContent = 0;
};

class CTsCaptionBarProps : public CTsFrameProps {
 public:
  CTsCaptionBarProps() = default;
  ~CTsCaptionBarProps() override = default;

  uint8_t m_closeShown = 1;
  uint8_t m_minimiseShown = 1;
  uint8_t m_centred = 0;
};

class CTsFrameCaptionBar : public CTsFrame {
 public:
  // The close button requests the quit and the minimise button minimises
  // the application, through the handlers ("Application", "Shutdown") and
  // ("Application", "Minimise"); without them the buttons do nothing.
  explicit CTsFrameCaptionBar(const CTsCaptionBarProps& props);
  ~CTsFrameCaptionBar() override = default;

  // Releases the bar's two pictures and the buttons' strip while the bar is
  // not drawn; they load again at the next draw.
  void OnSkipDraw() override;
  // The background picture's top-left part, as large as the bar, when the
  // skin has one; otherwise the bar itself draws nothing.
  void DrawSelf(CTsImage* target, const TsRect& clip, int32_t alpha) override;
  // Along the top right, or down the right edge when the bar is taller than
  // wide; centred mode spreads the two buttons over the bar.
  void LayoutMessageBox(int32_t left, int32_t top, int32_t right, int32_t bottom) override;

  virtual void CreateButtons();
  // m_data of the arguments points to a byte: the button shows while it is
  // not 0.
  virtual int ShowShutdown(const CTsEventArgs& args);
  virtual int ShowMinimise(const CTsEventArgs& args);

  CTsFrameImageButton* m_closeButton = nullptr;
  CTsFrameImageButton* m_minimiseButton = nullptr;
  CTsEventHandler* m_showShutdownHandler = nullptr;
  CTsEventHandler* m_showMinimiseHandler = nullptr;
  uint8_t m_closeShown;
  uint8_t m_minimiseShown;
  uint8_t m_centred;
  // The pictures, the button size and the two buttons' strip cells.
  CTsCaptionBarSkin m_skin;
};

// The plain panel of the bottom bar: every child gets the row's rectangle.
class CTsFrameRow : public CTsFrame {
 public:
  explicit CTsFrameRow(const CTsFrameProps& props) : CTsFrame(props) {}
  ~CTsFrameRow() override = default;

  void LayoutMessageBox(int32_t left, int32_t top, int32_t right, int32_t bottom) override;

  CTsObject m_member;
};
