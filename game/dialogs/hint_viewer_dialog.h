// The hint viewer: walks the player through the current hint steps one at a
// time. It shows one step's explanation in a scrolling text box, marks the
// board for that step in red and for the steps before it in grey, and offers
// ">" (towards the placement), "<" (back towards the oldest step) and "OK".
//
// g_hintList holds the placement first and the oldest step last; the viewer
// opens on the oldest one. The play screen builds the viewer hidden over its
// whole area and tells it at every toolbar update how many steps there are
// (LearnStepCount). The list may change while the viewer is open, so every
// use of the shown index is checked against the list as it stands then.
//
// UI thread only.
#pragma once

#include <cstdint>

#include "tessel/base/event.h"
#include "tessel/ui/dialogs/dialog.h"

class CTsFrameButton;
class CTsFrameSlider;
class CTsFrameText;

class CHintViewerDialog : public CTsFrameDialog {
 public:
  explicit CHintViewerDialog(const CTsDialogProps& props);
  ~CHintViewerDialog() override = default;

  // The text back at its first line on every change. Showing saves the focus,
  // gives it to OK and shows the current step; hiding gives the focus back
  // and puts every step's marks on the board again.
  bool OnVisibleChanging(bool on) override;
  // A wide landscape screen stacks the controls under the text; any other
  // puts them in a column to its right.
  void LayoutMessageBox(int32_t left, int32_t top, int32_t right, int32_t bottom) override;

  // ">": one step towards the placement, never past it.
  virtual int Next(const CTsEventArgs& args);
  // "<": one step back towards the oldest.
  virtual int Previous(const CTsEventArgs& args);
  virtual int Close(const CTsEventArgs& args);
  // Marks the board for the current step and the ones before it and shows
  // its text; with no steps, an empty text and neither arrow.
  virtual void ShowStep();

  // The play screen's toolbar update: the number of steps from g_hintList,
  // the oldest one current, and the slider's range.
  void LearnStepCount();
  void ScrollTextToTop();

  int32_t StepCount() const { return m_stepCount; }
  int32_t StepIndex() const { return m_stepIndex; }

  CTsEventHandler* m_nextHandler = nullptr;
  CTsEventHandler* m_previousHandler = nullptr;
  CTsEventHandler* m_closeHandler = nullptr;
  CTsFrameText* m_text = nullptr;
  CTsFrameButton* m_nextButton = nullptr;
  CTsFrameButton* m_previousButton = nullptr;
  CTsFrameButton* m_okButton = nullptr;
  CTsFrameSlider* m_slider = nullptr;

 private:
  // Reads the list's size and brings the index within it; false with no
  // steps.
  bool ClampToList();
  CTsFrameButton* CreateButton(const char16_t* caption);

  int32_t m_stepCount = 0;
  int32_t m_stepIndex = 0;
};
