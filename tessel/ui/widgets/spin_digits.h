// The spin digit: one decimal digit on a rolling wheel between two arrow
// buttons. The value changes at once; the wheel follows one digit per roll
// step, the short way round. Owners read m_value directly; links to other
// integers (typically another spin's value) bound the stepping.
//
// UI thread only.
#pragma once

#include <cstdint>

#include "tessel/base/event.h"
#include "tessel/ui/core/frame.h"
#include "tessel/ui/gfx/text_painter.h"
#include "tessel/ui/widgets/button.h"

class CTsSpinProps : public CTsFrameProps {
 public:
  uint8_t m_verticalLayout = 0;  // arrows above and below, else left and right
  float m_rollStep = 0.2f;       // fraction of a digit per drawn frame
  int32_t m_maximum = 9;
  int32_t m_minimum = 0;
};

class CTsFrameSpin : public CTsFrame {
 public:
  explicit CTsFrameSpin(const CTsSpinProps& props);
  ~CTsFrameSpin() override = default;

  void OnEnabledChanged(bool on) override;
  // Releases its six pictures and those of its arrows.
  void OnSkipDraw() override;
  void DrawSelf(CTsImage* target, const TsRect& clip, int32_t alpha) override;
  void LayoutMessageBox(int32_t left, int32_t top, int32_t right, int32_t bottom) override;

  virtual CTsFrameImageButton* CreateArrowB();
  virtual CTsFrameImageButton* CreateArrowA();
  // The arrows' Clicked handlers: A counts down in the vertical layout and
  // up in the horizontal one, B the other way.
  virtual int StepA(const CTsEventArgs& args);
  virtual int StepB(const CTsEventArgs& args);
  // v mod 10, or the minimum when disabled and `reset` is set; clamped to
  // the range.
  virtual void SetValue(int32_t v, bool reset);
  virtual void UpdateRollTarget();
  virtual void SetLowerLink(const int32_t* link);
  virtual void SetUpperLink(const int32_t* link);

  CTsEventHandler* m_stepAHandler = nullptr;
  CTsEventHandler* m_stepBHandler = nullptr;
  int32_t m_displayed = 0;   // the digit at rest on the wheel
  int32_t m_rollTarget = 0;  // displayed +- 1, or one past the range while wrapping
  int32_t m_value = 0;
  float m_progress = 0.0f;
  CTsFrameImageButton* m_arrowB = nullptr;  // top, or left
  CTsFrameImageButton* m_arrowA = nullptr;  // bottom, or right
  uint8_t m_verticalLayout;
  float m_rollStep;
  int32_t m_maximum;
  int32_t m_minimum;
  CTsSpinSkin m_skin;
  const int32_t* m_lowerLink = nullptr;
  const int32_t* m_upperLink = nullptr;

 private:
  CTsFrameImageButton* CreateArrow(const CTsImageHandle& image);
  void Increment();
  void Decrement();
  void Changed();
};
