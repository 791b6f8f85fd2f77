// The skin manager: the framework's three resource packages, the pictures
// and bitmap fonts of its controls (defined into g_imageSet) and one default
// style record per control class, which every control copies when it is
// built and never reads again.
#pragma once

#include <cstdint>

#include "tessel/base/object.h"
#include "tessel/ui/gfx/image_ref.h"
#include "tessel/ui/gfx/text_painter.h"

class CTsPackage;

struct TsColourStyle : CTsObject {
  uint32_t m_colour = 0;
};

struct TsTabButtonStyle : CTsObject {
  uint32_t m_faceColourUp = 0;
  int32_t m_faceAlphaUp = 0;
  uint32_t m_faceColourDown = 0;
  int32_t m_faceAlphaDown = 0;
  uint32_t m_outlineColourUp = 0;
  uint32_t m_outlineColourDown = 0;
  int32_t m_outlineAlphaUp = 0;
  int32_t m_outlineAlphaDown = 0;
};

struct TsImageViewerStyle : CTsObject {
  uint8_t m_border = 0;
  uint32_t m_borderColour = 0;
  int32_t m_borderAlpha = 0;
  uint8_t m_drawImageFirst = 0;
  uint8_t m_background = 0;
  uint32_t m_backgroundColour = 0;
  int32_t m_backgroundAlpha = 0;
  int32_t m_imageAlpha = 0;
};

struct TsListStyle : CTsObject {
  uint8_t m_border = 0;
  uint32_t m_borderColour = 0;
  int32_t m_borderAlpha = 0;
  uint8_t m_fill = 0;
  uint32_t m_fillColour = 0;
  int32_t m_fillAlpha = 0;
};

struct TsAppWindowStyle : CTsObject {
  uint32_t m_barColour = 0;
  uint32_t m_lineColour = 0;
  int32_t m_lineAlpha = 0;
  int32_t m_topBarHeight = 0;
  int32_t m_bottomBarHeight = 0;
};

struct TsScrollBarStyle : CTsObject {
  uint32_t m_trackColour = 0;
  uint32_t m_thumbColour = 0;
  int32_t m_alpha = 0;
  int32_t m_thickness = 0;
  uint8_t m_border = 0;
  uint32_t m_borderColour = 0;
  int32_t m_borderAlpha = 0;
};

struct TsSliderStyle : CTsObject {
  uint32_t m_trackColour = 0;
  int32_t m_margin = 0;
  int32_t m_trackAlpha = 0;
  uint32_t m_trackOutlineColour = 0;
  uint32_t m_emptyColour = 0;
  uint32_t m_filledColour = 0;
  uint32_t m_barOutlineColour = 0;
  int32_t m_thickness = 0;
  uint8_t m_floor = 0;
  int32_t m_barAlpha = 0;
  uint8_t m_barOutline = 0;
};

struct TsTabStyle : CTsObject {
  uint32_t m_borderColour = 0;
  int32_t m_borderAlpha = 0;
  uint32_t m_fillColour = 0;
  int32_t m_fillAlpha = 0;
};

struct TsTabsStyle : CTsObject {
  int32_t m_tabBarHeight = 0;
  uint32_t m_lineColour = 0;
  int32_t m_lineAlpha = 0;
  uint32_t m_fillColour = 0;
  int32_t m_fillAlpha = 0;
};

struct TsDialogStyle : CTsObject {
  uint8_t m_fill = 0;
  uint32_t m_fillColour = 0;
  int32_t m_fillAlpha = 0;
  uint8_t m_border = 0;
  uint32_t m_borderColour = 0;
  int32_t m_borderAlpha = 0;
};

struct TsImageRecord : CTsObject {
  int32_t m_values[3] = {};
  uint8_t m_reserved[16] = {};
  CTsImageHandle m_image;
};

class CTsSkinManager {
 public:
  // Image-handle indices.
  enum { kScratch = 0, kColourPicker = 2, kRegularFont = 3 };

  // Opens "fonts.vfs", "buttonx.vfs" and "tessel.vfs" (in that order) from
  // the program's folder; a missing package simply has no entries.
  CTsSkinManager();
  CTsSkinManager(const CTsSkinManager&) = delete;
  CTsSkinManager& operator=(const CTsSkinManager&) = delete;
  // Deletes the packages, then the members release their acquisitions.
  virtual ~CTsSkinManager();

  // Defines the framework's pictures (image-set slots 0 to 16), binds the
  // records to them and writes the default look. Needs g_imageSet and the
  // screen's metrics; only the font scratch image and the colour picker
  // load here, every other picture on first use.
  virtual void LoadSkin();

  CTsPackage* m_fontsPackage = nullptr;
  CTsPackage* m_buttonsPackage = nullptr;
  CTsPackage* m_frameworkPackage = nullptr;
  // Scratch, (unused), colour picker, then the six framework fonts.
  CTsImageHandle m_images[9];
  TsColourStyle m_pressedHighlight;
  CTsButtonTextSkin m_buttonText;
  TsTabButtonStyle m_tabButton;
  CTsImageMember m_checkBoxPicture;
  CTsPicture m_picture;
  int32_t m_pictureValues[8] = {};
  CTsDialogTextSkin m_dialogTitle;
  int32_t m_unnamedSize = 0;
  int32_t m_unnamedValue = 0;
  TsImageViewerStyle m_imageViewer;
  CTsLabelTextSkin m_labelText;
  TsListStyle m_list;
  CTsListitemTextSkin m_listItemText;
  CTsTextSkin m_plainTextA;
  TsAppWindowStyle m_appWindow;
  CTsTextSkin m_plainTextB;
  TsScrollBarStyle m_scrollBar;
  CTsKeyboardSkin m_keyboard;
  TsSliderStyle m_slider;
  CTsSpinSkin m_spin;
  TsTabStyle m_tab;
  CTsTextSkin m_tabBarText;
  uint32_t m_tabBarLineColour = 0;
  int32_t m_tabBarLineAlpha = 0;
  CTsImageMember m_secondImage;
  CTsTextSkin m_tabsText;
  TsTabsStyle m_tabs;
  CTsCaptionBarSkin m_captionBar;
  CTsTextBoxSkin m_textBox;
  TsDialogStyle m_dialog;
  CTsTextSkin m_plainTextC;
  TsImageRecord m_imageRecord;
  CTsImageMember m_thirdImage;
};

// The one skin manager (the base of the game's resource set).
extern CTsSkinManager* g_skinManager;

// Character sets of the framework's fonts.
// The regular font: space to tilde with the backslash twice, the
// underscore, then code page 1252's upper half with 0xA0 as a plain space
// (225). The large black font: the same with one backslash (224).
const char16_t* TsRegularFontCharacters();
const char16_t* TsLargeFontCharacters();
// Space to tilde, the underscore, U+00AC and U+00A6 (98).
const char16_t* TsWhiteFontCharacters();
