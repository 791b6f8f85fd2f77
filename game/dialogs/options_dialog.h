// The options dialog: edits g_options on tabbed pages, "Game", "Sym",
// "Board", "Pencil", "Shapes" and, outside Greater/Less mode, "Extreme".
// Check boxes, the colour pickers and the board-style chooser write their
// option at once; the eXtreme counts are taken over by OK, which also
// applies the sound switch.
//
// The dialog is the content of the game screen's options page: the page
// builds it afresh from the current options each time it is shown and
// deletes it when it is hidden, so it costs nothing while closed.
//
//   auto* page = new COptionsPage(props, screen's OnOptionsClosed handler);
//   page->SetVisible(true);   // builds and shows the dialog
//   ... OK: the dialog hides, then the handler applies the board tile and
//       hides the page, which deletes the dialog at the end of the frame.
//
// UI thread only.
#pragma once

#include <cstdint>

#include "tessel/base/event.h"
#include "tessel/ui/core/panel.h"
#include "tessel/ui/dialogs/dialog.h"
#include "tessel/ui/widgets/button.h"

class CTsFrameCheckbox;
class CTsFrameColourPicker;
class CTsFrameImageViewer;
class CTsFrameLabel;
class CTsFrameNineSliceButton;
class CTsFrameSpin;
class CTsFrameTab;
class CTsFrameTabs;

class COptionsDialog : public CTsFrameDialog {
 public:
  static constexpr int kGameBoxes = 9;
  static constexpr int kSymmetryBoxes = 4;
  static constexpr int kPencilBoxes = 5;
  static constexpr int kHintKindBoxes = 9;
  static constexpr int kExtremeRows = 7;

  // The pages in the order of their tabs; the Extreme page is not among the
  // tabs in Greater/Less mode.
  enum Page : int { kGamePage, kSymPage, kBoardPage, kPencilPage, kShapesPage, kExtremePage, kPageCount };

  explicit COptionsDialog(const CTsDialogProps& props);
  // Deletes the Extreme page when the tabs never took it.
  ~COptionsDialog() override;

  // Showing sets every wheel to its stored count and gives the focus to the
  // first tab; hiding gives it back.
  bool OnVisibleChanging(bool on) override;
  // Rows of 19 pixels (38) from 10 (20) inside the dialog's top left; OK
  // centred along the bottom, the tabs above it.
  void LayoutMessageBox(int32_t left, int32_t top, int32_t right, int32_t bottom) override;

  // A check box that reads and writes the byte directly.
  virtual CTsFrameCheckbox* AddCheckbox(const char16_t* text, uint8_t* byte);
  virtual CTsFrameColourPicker* AddColourPicker();
  // Pages through the board tile strip; the style follows the page at once.
  virtual CTsFrameImageViewer* AddBoardStyleChooser(int32_t* style);
  // "0" in the game's digit font and in its pencil-mark font, in the colour
  // of the option.
  virtual CTsFrameLabel* AddDigitColourPreview();
  virtual CTsFrameLabel* AddPencilColourPreview();
  virtual CTsFrameLabel* AddLabel(const char16_t* text);
  // One digit, 0 to 9.
  virtual CTsFrameSpin* AddDigitWheel();
  virtual CTsFrameTab* AddTabPage(const char16_t* caption);
  virtual CTsFrameTabs* AddTabs();
  // Hides the dialog, takes over the eXtreme counts (a minimum above its
  // maximum is lowered to it) and applies the sound switch.
  virtual int OnOk(const CTsEventArgs& args);
  virtual int OnDigitColourPicked(const CTsEventArgs& args);
  virtual int OnPencilColourPicked(const CTsEventArgs& args);

  CTsFrameTab* PageFrame(Page page) const { return m_pages[page]; }

  // Its members are the four symmetry ticks; ticking one lifts the others.
  CTsControlGroup m_symmetryGroup;
  CTsEventHandler* m_okHandler = nullptr;
  CTsEventHandler* m_digitColourHandler = nullptr;
  CTsEventHandler* m_pencilColourHandler = nullptr;
  CTsFrameNineSliceButton* m_okButton = nullptr;
  CTsFrameTabs* m_tabs = nullptr;
  CTsFrameTab* m_pages[kPageCount] = {};
  // In the order of the page's rows.
  CTsFrameCheckbox* m_gameBoxes[kGameBoxes] = {};
  CTsFrameCheckbox* m_symmetryBoxes[kSymmetryBoxes] = {};
  CTsFrameCheckbox* m_tintRegionsBox = nullptr;
  CTsFrameCheckbox* m_pencilBoxes[kPencilBoxes] = {};
  CTsFrameCheckbox* m_hintKindBoxes[kHintKindBoxes] = {};
  CTsFrameLabel* m_minLabel = nullptr;
  CTsFrameLabel* m_maxLabel = nullptr;
  // Triples, Quads+, XWings, XYWings, Swordfish, Jellyfish, Colours.
  CTsFrameSpin* m_minWheels[kExtremeRows] = {};
  CTsFrameSpin* m_maxWheels[kExtremeRows] = {};
  CTsFrameLabel* m_extremeLabels[kExtremeRows] = {};
  CTsFrameLabel* m_digitPreview = nullptr;
  CTsFrameLabel* m_pencilPreview = nullptr;
  CTsFrameColourPicker* m_digitPicker = nullptr;
  CTsFrameColourPicker* m_pencilPicker = nullptr;
  CTsFrameImageViewer* m_boardStyleChooser = nullptr;
  bool m_extremePageAdded = false;
};

// The game screen's options page, whose content is the dialog.
class COptionsPage : public CTsFramePage {
 public:
  // closedHandler (the game screen's, not owned) runs after the dialog's own
  // OK handler each time OK is pressed.
  COptionsPage(const CTsFrameProps& props, CTsEventHandler* closedHandler);
  ~COptionsPage() override = default;

  CTsFrame* CreateContent() override;
  void OnContentRemoved() override;

  // The dialog on show, or null.
  COptionsDialog* Dialog() const { return m_dialog; }

  COptionsDialog* m_dialog = nullptr;
  CTsEventHandler* m_closedHandler;
};
