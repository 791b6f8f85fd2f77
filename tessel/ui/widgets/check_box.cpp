/*
 * Joins a toggle image button and a label into one control whose state lives in the byte m_value
 * points at. Both toggle signals of the tick lead through OnTickToggled to Toggle, which writes
 * the byte and then fires the check box's own signals. SetChecked is the silent way in: it writes
 * the byte and the tick's state directly.
 */
#include "tessel/ui/widgets/check_box.h"

#include <memory>

#include "tessel/base/delegate.h"
#include "tessel/ui/res/skin_manager.h"

CTsFrameCheckbox::CTsFrameCheckbox(const CTsCheckboxProps& props)
    : CTsFrame(props), m_value(props.m_value != nullptr ? props.m_value : &m_ownValue) {
  int32_t tickHeight = 0, tickWidth = 0;
  if (g_skinManager != nullptr) {
    m_tickImage.m_handle.Assign(g_skinManager->m_checkBoxPicture.m_handle);
    tickHeight = g_skinManager->m_buttonText.m_tickHeight;
    tickWidth = g_skinManager->m_buttonText.m_tickWidth;
  }
  const CTsMethodDelegate toggle = CTsMethodDelegate::Bind<&CTsFrameCheckbox::OnTickToggled>(this);
  // The bound delegate is a local of this constructor, so each handler gets its own clone.
  m_downHandler = CreateEventHandler(this, u"", u"", toggle.Clone());
  m_upHandler = CreateEventHandler(this, u"", u"", toggle.Clone());
  m_tick = CreateImageButton(nullptr, &m_tickImage.m_handle, 0, 1, tickHeight, tickWidth, true, this);
  CreateLabel(props.m_caption);
  // Written to the field before the handlers are connected, so building the box cannot reach
  // Toggle and flip the caller's byte.
  m_tick->m_down = *m_value != 0 ? 1 : 0;
  m_tick->ToggledDownSignal()->Connect(m_downHandler);
  m_tick->ToggledUpSignal()->Connect(m_upHandler);
}

void CTsFrameCheckbox::CreateLabel(const CTsString& caption) {
  auto props = std::make_unique<CTsLabelProps>();
  props->m_text = caption;
  m_label = new CTsFrameLabel(*props);
  props.reset();
  AddChild(m_label);
}

void CTsFrameCheckbox::OnEnabledChanged(bool on) {
  if (m_tick != nullptr) m_tick->SetEnabled(on);
  if (m_label != nullptr) m_label->SetEnabled(on);
}

void CTsFrameCheckbox::OnSkipDraw() {
  m_tickImage.m_handle.Release();
  // The tick draws through its own copy of the handle; while hidden that
  // acquisition would keep the picture loaded too.
  if (m_tick != nullptr) m_tick->m_image.Release();
}

void CTsFrameCheckbox::LayoutMessageBox(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  CTsFrame::LayoutMessageBox(left, top, right, bottom);
  if (m_tick == nullptr || m_label == nullptr) return;
  const int32_t w = m_tick->m_cellWidth, h = m_tick->m_cellHeight;
  // With right at 200 and a 24-wide cell the tick spans 176 to 200 and the label ends at 176. The
  // height comes from the cell; bottom plays no part.
  m_tick->SetBounds(right - w, top, right, top + h);
  m_label->SetBounds(left, top, right - w, top + h);
}

CTsEvent* CTsFrameCheckbox::Signal(CTsEvent** event) {
  if (*event == nullptr) *event = CreateNamedEvent(this, m_name.Buffer(), u"");
  return *event;
}

CTsEvent* CTsFrameCheckbox::ChangedSignal() {
  return Signal(&m_changed);
}
CTsEvent* CTsFrameCheckbox::CheckedSignal() {
  return Signal(&m_checked);
}
CTsEvent* CTsFrameCheckbox::UncheckedSignal() {
  return Signal(&m_unchecked);
}

uint8_t CTsFrameCheckbox::IsChecked() const {
  return *m_value;
}

void CTsFrameCheckbox::SetChecked(uint8_t value) {
  *m_value = value;
  // Asks for no redraw; Toggle does that itself once the signals have fired.
  if (m_tick != nullptr) m_tick->m_down = value != 0 ? 1 : 0;
}

void CTsFrameCheckbox::Toggle() {
  // The direction comes from the byte, not from the tick. If an owner set the byte to 1 without
  // SetChecked, the next toggle writes 0 and lifts the tick.
  const bool was = IsChecked() != 0;
  SetChecked(was ? 0 : 1);
  CTsEvent* first = was ? m_unchecked : m_checked;
  if (first != nullptr) first->Fire(CTsEventArgs(0, 0, this, 0));
  if (m_changed != nullptr) {
    uint8_t value = was ? 0 : 1;
    m_changed->Fire(CTsEventArgs(0, reinterpret_cast<intptr_t>(&value), this, 0));
  }
  Invalidate();
}

int CTsFrameCheckbox::OnTickToggled(const CTsEventArgs&) {
  Toggle();
  return 0;
}
