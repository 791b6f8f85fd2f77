// The check box: a caption and a two-state tick that keep a byte owned by
// the caller (an option of the game, say) in step with the tick. The check
// box writes the new value into the byte itself before it tells anybody.
//
// The byte is the state: an owner that changes it directly calls
// SetChecked for the tick to follow. The byte must outlive the check box.
//
// UI thread only.
#pragma once

#include <cstdint>

#include "tessel/base/event.h"
#include "tessel/base/ts_string.h"
#include "tessel/ui/core/frame.h"
#include "tessel/ui/gfx/image_ref.h"
#include "tessel/ui/widgets/button.h"
#include "tessel/ui/widgets/label.h"

class CTsCheckboxProps : public CTsFrameProps {
 public:
  CTsCheckboxProps() { m_caption.Assign(u"Checkbox"); }
  ~CTsCheckboxProps() override = default;

  // Set by the caller before construction.
  uint8_t* m_value = nullptr;
  CTsString m_caption;
};

class CTsFrameCheckbox : public CTsFrame {
 public:
  explicit CTsFrameCheckbox(const CTsCheckboxProps& props);
  ~CTsFrameCheckbox() override = default;

  void OnEnabledChanged(bool on) override;
  // Hidden check boxes let the tick picture unload.
  void OnSkipDraw() override;
  // The tick at the top-right corner, the caption to its left, both one
  // tick high.
  void LayoutMessageBox(int32_t left, int32_t top, int32_t right, int32_t bottom) override;

  virtual void CreateLabel(const CTsString& caption);
  virtual CTsEvent* ChangedSignal();
  virtual CTsEvent* CheckedSignal();
  virtual CTsEvent* UncheckedSignal();
  virtual uint8_t IsChecked() const;
  // Flips the value, fires Checked or Unchecked, then Changed with m_data
  // pointing at the new value (valid during the call only), and redraws.
  virtual void Toggle();
  // Writes the value and moves the tick; fires nothing.
  virtual void SetChecked(uint8_t value);

  CTsFrameImageButton* m_tick = nullptr;
  CTsFrameLabel* m_label = nullptr;
  CTsEventHandler* m_downHandler = nullptr;
  CTsEventHandler* m_upHandler = nullptr;
  // Not owned; a check box built without one keeps its own.
  uint8_t* m_value = nullptr;
  uint8_t m_ownValue = 0;
  CTsImageMember m_tickImage;
  CTsEvent* m_changed = nullptr;
  CTsEvent* m_checked = nullptr;
  CTsEvent* m_unchecked = nullptr;

 private:
  int OnTickToggled(const CTsEventArgs& args);
  CTsEvent* Signal(CTsEvent** event);
};
