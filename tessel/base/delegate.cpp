/*
 * Carries out event calls: the wider forms build or pick an argument object and end in the
 * one-argument Invoke, where a concrete delegate calls its bound function, or returns 0 when that
 * function is null.
 */
#include "tessel/base/delegate.h"

const CTsEventArgs g_emptyEventArgs;

void CTsEventArgs::Set(int32_t code, intptr_t data, CTsObject* sender, int32_t extra) {
  m_code = code;
  m_data = data;
  m_sender = sender;
  m_extra = extra;
}

bool CTsEventArgs::Matches(const CTsObject* sender, int32_t code) const {
  return m_sender == sender && m_code == code;
}

int CTsDelegate::Invoke(const CTsEventArgs& args, int32_t) {
  return Invoke(args);
}

int CTsDelegate::InvokeWith(int32_t code, intptr_t data, CTsObject* sender, int32_t extra) {
  const CTsEventArgs args(code, data, sender, extra);
  return Invoke(args);
}

int CTsDelegate::InvokeEmpty() {
  return Invoke(g_emptyEventArgs);
}

int CTsMethodDelegate::Invoke(const CTsEventArgs& args) {
  return m_function != nullptr ? m_function(m_target, args) : 0;
}

int CTsOffsetDelegate::Invoke(const CTsEventArgs& args) {
  if (m_function == nullptr) return 0;
  // Byte arithmetic: target 0x1000 with offset 0x20 calls with 0x1020.
  return m_function(static_cast<char*>(m_target) + m_offset, args);
}
