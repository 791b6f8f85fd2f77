// The two small frames screens are built from: a plain container, and a
// page whose content exists only while it is shown.
#pragma once

#include "tessel/base/object.h"
#include "tessel/ui/core/frame.h"

class CTsFramePanel : public CTsFrame {
 public:
  explicit CTsFramePanel(const CTsFrameProps& props) : CTsFrame(props) {}

  // Called once by the panel's creator after construction.
  virtual void OnCreated(intptr_t argument);

  CTsObject m_member;
};

// The content is held as the page's background: it is drawn under the
// page's children with the page's bounds and receives stylus events after
// them. Showing creates a fresh content, hiding deletes it at the end of the
// frame, so large screens cost no memory while closed.
class CTsFramePage : public CTsFrame {
 public:
  explicit CTsFramePage(const CTsFrameProps& props) : CTsFrame(props) {}
  // The content is not a child; a page that goes away takes it along.
  ~CTsFramePage() override;

  bool SetVisible(bool on) override;
  void HandleStylus() override;

  virtual CTsFrame* CreateContent() = 0;
  // Runs just before the content is dropped; subclasses disconnect what
  // they connected to it.
  virtual void OnContentRemoved();

  CTsFrame* Content() const { return m_content; }

 private:
  CTsFrame* m_content = nullptr;
};
