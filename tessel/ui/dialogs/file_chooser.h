// The file chooser: a titled dialog "Select Document" that remembers a
// file filter. The application window always builds one and shows it when
// it is given no content of its own.
//
// UI thread only.
#pragma once

#include "tessel/base/object.h"
#include "tessel/base/ts_string.h"
#include "tessel/ui/core/frame.h"
#include "tessel/ui/dialogs/dialog.h"

class CTsFileChooserProps : public CTsFrameProps {
 public:
  CTsFileChooserProps() : m_filter(u"*.*") {}
  ~CTsFileChooserProps() override = default;

  // Where a label record keeps its text, so that the titled dialog reads it
  // the same way; the chooser replaces it with its own title.
  CTsString m_text;
  CTsString m_filter;
};

class CTsFrameFileChooser : public CTsFrameTitledDialog {
 public:
  explicit CTsFrameFileChooser(const CTsFileChooserProps& props);
  ~CTsFrameFileChooser() override = default;

  CTsObject m_member;
  CTsString m_filter;
};
