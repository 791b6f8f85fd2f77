// What the game's dialogs take from the skin: the picture of every text
// button, the regular text font, the default button size and the pixel scale
// of the screen (2 at high resolution); and their centred text label.
//
// UI thread only.
#pragma once

#include <cstdint>

#include "tessel/ui/core/frame.h"
#include "tessel/ui/core/screen.h"
#include "tessel/ui/gfx/image_set.h"
#include "tessel/ui/res/skin_manager.h"
#include "tessel/ui/widgets/label.h"

namespace dialoglook {

// "ButtonX02.bmp" with its alpha picture, image-set slot 8.
inline const CTsImageHandle* TextButtonPicture() {
  if (g_imageSet == nullptr) return nullptr;
  const CTsImageSlot* slot = g_imageSet->Slot(8);
  return slot != nullptr ? slot->GetHandle() : nullptr;
}

// "Skin_FONT_FAC_18_CALIBRI_REGULAR.bmp".
inline const CTsImageHandle* RegularFont() {
  return g_skinManager != nullptr ? &g_skinManager->m_images[CTsSkinManager::kRegularFont] : nullptr;
}

inline int32_t Scale() {
  return g_screen.m_metrics.m_hiRes ? 2 : 1;
}

// The skin's default text button, already doubled at high resolution.
inline int32_t ButtonWidth() {
  return g_skinManager != nullptr ? g_skinManager->m_buttonText.m_buttonWidth : 70 * Scale();
}
inline int32_t ButtonHeight() {
  return g_skinManager != nullptr ? g_skinManager->m_buttonText.m_buttonHeight : 25 * Scale();
}

// A centred label in the regular font, added to the dialog.
inline CTsFrameLabel* AddCentredLabel(CTsFrame* dialog, const char16_t* text) {
  CTsLabelProps props;
  props.m_text.Assign(text);
  props.m_centre = 1;
  auto* label = new CTsFrameLabel(props);
  if (const CTsImageHandle* font = RegularFont()) label->m_skin.m_painter.SetFont(*font);
  dialog->AddChild(label);
  return label;
}

inline void Place(CTsFrame* frame, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (frame != nullptr) frame->SetBounds(left, top, right, bottom);
}

}  // namespace dialoglook
