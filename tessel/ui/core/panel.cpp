/*
 * Creates a page's content when it is shown and drops it when hidden, keeping the background
 * pointer in step.
 */
#include "tessel/ui/core/panel.h"

void CTsFramePanel::OnCreated(intptr_t) {}

CTsFramePage::~CTsFramePage() {
  if (m_content != nullptr) {
    ClearBackground();
    delete m_content;
    m_content = nullptr;
  }
}

bool CTsFramePage::SetVisible(bool on) {
  const bool result = OnVisibleChanging(on);
  if (on != IsVisible()) Invalidate();
  m_props->m_visible = on;
  if (on) {
    if (m_content != nullptr) return result;
    m_content = CreateContent();
    if (m_content == nullptr) return result;
    SetBackground(m_content);
    Relayout();
    m_content->SetVisible(true);
  } else if (m_content != nullptr) {
    // OnContentRemoved still finds the content through Content(). Clearing m_content before the
    // deferred deletion keeps the destructor from deleting it a second time.
    CTsFrame* content = m_content;
    content->SetVisible(false);
    OnContentRemoved();
    ClearBackground();
    m_content = nullptr;
    DeleteLater(nullptr, content);
  }
  return result;
}

void CTsFramePage::HandleStylus() {
  CTsFrame::HandleStylus();
}

void CTsFramePage::OnContentRemoved() {}
