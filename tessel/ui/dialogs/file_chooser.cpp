/*
 * Builds the titled dialog, keeping the props' filter and a fixed title.
 */
#include "tessel/ui/dialogs/file_chooser.h"

CTsFrameFileChooser::CTsFrameFileChooser(const CTsFileChooserProps& props)
    : CTsFrameTitledDialog(props, props.m_text), m_filter(props.m_filter) {
  m_title.Assign(u"Select Document");
}
