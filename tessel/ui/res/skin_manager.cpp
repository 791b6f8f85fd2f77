/*
 * Builds the default look of the framework's controls and the character lists of its fonts. The
 * constructor opens the packages; LoadSkin then defines the image-set slots from them, hooks the
 * style records to those slots and fills in colours, alphas and sizes. A slot has to be defined
 * before a record binds to it, and LoadSkin has to run before controls are built, because they
 * copy their record at construction.
 */
#include "tessel/ui/res/skin_manager.h"

#include <string>

#include "tessel/ui/core/screen.h"
#include "tessel/ui/gfx/image_set.h"
#include "tessel/ui/res/package.h"

CTsSkinManager* g_skinManager = nullptr;

namespace {

// Full red and blue with no green, handed to the keyed definitions below. It reads the same with
// red and blue swapped, so byte order does not matter.
constexpr uint32_t kKey = 0xFF00FF;

// Code page 1252 for the bytes 0x80 to 0x9F; the unassigned ones stand as
// their C1 code points.
constexpr char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

std::u16string Printable(bool doubleBackslash) {
  std::u16string s;
  for (char16_t c = 0x20; c <= 0x7E; ++c) {
    s += c;
    // The extra backslash takes a position of its own and moves what follows by one: the closing
    // square bracket sits at index 61 with one backslash and at 62 with two.
    if (c == u'\\' && doubleBackslash) s += c;
  }
  return s;
}

std::u16string UpperHalf() {
  // The length is given because the table has no terminating zero. The whole string comes to 32 +
  // 1 + 95 = 128 characters.
  std::u16string s(kCp1252High, 32);
  s += u' ';  // 0xA0 stands as a second plain space
  for (char16_t c = 0xA1; c <= 0xFF; ++c) s += c;
  return s;
}

}  // namespace

const char16_t* TsRegularFontCharacters() {
  // The static keeps the string alive after the return, so callers can hold the pointer. Printable
  // already contains the underscore, so this adds a second one at index 96, and the euro sign
  // follows at 97.
  static const std::u16string set = Printable(true) + u"_" + UpperHalf();
  return set.c_str();
}

const char16_t* TsLargeFontCharacters() {
  // One backslash fewer puts the euro sign at 96 here, so this list cannot stand in for the
  // regular one.
  static const std::u16string set = Printable(false) + u"_" + UpperHalf();
  return set.c_str();
}

const char16_t* TsWhiteFontCharacters() {
  static const std::u16string set = Printable(false) + u"_\u00AC\u00A6";
  return set.c_str();
}

CTsSkinManager::CTsSkinManager() {
  m_fontsPackage = new CTsPackage(u"fonts.vfs");
  m_buttonsPackage = new CTsPackage(u"buttonx.vfs");
  m_frameworkPackage = new CTsPackage(u"tessel.vfs");
}

CTsSkinManager::~CTsSkinManager() {
  delete m_fontsPackage;
  delete m_buttonsPackage;
  delete m_frameworkPackage;
}

void CTsSkinManager::LoadSkin() {
  CTsImageSet* set = g_imageSet;
  // Without an image set nothing is written, and the records keep their initial values.
  if (set == nullptr) return;
  const bool hi = g_screen.m_metrics.m_hiRes != 0;
  // Lengths are written for the low-resolution screen and doubled on a high-resolution one: 17
  // becomes 34. Colours, alphas and flags must not pass through it.
  auto px = [hi](int32_t v) { return hi ? 2 * v : v; };
  auto slot = [set](int i) { return set->Slot(i); };
  CTsPackage* fonts = m_fontsPackage;
  CTsPackage* tessel = m_frameworkPackage;

  // 1. The pictures, in the order the slots were always defined.
  set->DefineBlankImageKeyed(slot(0), px(1280), px(20), kKey);
  // The bindings below go by slot number and not by position in this list, so slot 3 may come
  // before 1 and 2.
  set->DefinePackageFontKeyed(slot(3), fonts, u"Skin_FONT_RGB_20_BLACK.bmp", kKey,
                              u" ./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz(),:'-");
  set->DefinePackageGlyphFont(slot(1), fonts, u"Skin_FONT_FAC_18_CALIBRI_REGULAR.bmp",
                              TsRegularFontCharacters());
  set->DefinePackageGlyphFont(slot(2), fonts, u"Skin_FONT_FAC_20_XCELSION_BOLD.bmp",
                              u" 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  set->DefinePackageFontKeyed(slot(4), fonts, u"Skin_FONT_RGB_26_BLACK.bmp", kKey, TsLargeFontCharacters());
  set->DefinePackageFontKeyed(slot(5), fonts, u"Skin_FONT_RGB_28_WHITE.bmp", kKey, TsWhiteFontCharacters());
  set->DefinePackageFontKeyed(slot(6), fonts, u"Skin_FONT_SIPSPECIAL.bmp", kKey, u"ABCD");
  // These two take a second bitmap for their alpha instead of a key colour.
  set->DefinePackageAlphaImage(slot(7), m_buttonsPackage, u"ButtonX01.bmp", u"ButtonX01_A.bmp");
  set->DefinePackageAlphaImage(slot(8), m_buttonsPackage, u"ButtonX02.bmp", u"ButtonX02_A.bmp");
  set->DefinePackageImageKeyed(slot(9), tessel, u"Skin_CHECKBOX.bmp", kKey);
  set->DefinePackageImageKeyed(slot(10), tessel, u"Skin_SPINDIGITS.bmp", kKey);
  set->DefinePackageImageKeyed(slot(11), tessel, u"Skin_SPINHUP.bmp", kKey);
  set->DefinePackageImageKeyed(slot(12), tessel, u"Skin_SPINHDOWN.bmp", kKey);
  set->DefinePackageImageKeyed(slot(13), tessel, u"Skin_SPINOVERLAY.bmp", kKey);
  set->DefinePackageImageKeyed(slot(14), tessel, u"Skin_SPINVUP.bmp", kKey);
  set->DefinePackageImageKeyed(slot(15), tessel, u"Skin_SPINVDOWN.bmp", kKey);
  set->DefinePackageImage(slot(16), tessel, u"Skin_COLOURPICKER.bmp");

  // 2. Bindings; only the scratch image and the colour picker load now.
  for (int i = 0; i < 6; ++i) m_images[3 + i].BindSlot(slot(1 + i), false);
  // The loop above puts slot n at m_images[n + 2], so slot 1 is also kRegularFont (3) and slot 6
  // ends at the last index, 8. The painters below share this handle, apart from the one for
  // special keys.
  const CTsImageHandle& regular = *slot(1)->GetHandle();
  m_buttonText.m_painter.SetFont(regular);
  m_checkBoxPicture.m_handle.BindSlot(slot(9), false);
  m_dialogTitle.m_painter.SetFont(regular);
  m_labelText.m_painter.SetFont(regular);
  m_listItemText.m_painter.SetFont(regular);
  m_plainTextB.m_painter.SetFont(regular);
  m_keyboard.m_keyPainter.SetFont(regular);
  m_keyboard.m_specialKeyPainter.SetFont(*slot(6)->GetHandle());
  m_spin.m_verticalUp.BindSlot(slot(14), false);
  m_spin.m_verticalDown.BindSlot(slot(15), false);
  m_spin.m_horizontalUp.BindSlot(slot(11), false);
  m_spin.m_horizontalDown.BindSlot(slot(12), false);
  m_spin.m_digits.BindSlot(slot(10), false);
  m_spin.m_overlay.BindSlot(slot(13), false);
  m_tabsText.m_painter.SetFont(regular);
  m_tabBarText.m_painter.SetFont(regular);
  m_textBox.m_painter.SetFont(regular);
  m_plainTextC.m_painter.SetFont(regular);
  m_images[kScratch].BindSlot(slot(0), true);
  m_images[kColourPicker].BindSlot(slot(16), true);

  // 3. The default look; every painter colour stays black.
  m_pressedHighlight.m_colour = 0x64FF64;

  // A push button copies this record whole in its constructor, so a later change reaches new
  // buttons but not those already built.
  CTsButtonTextSkin& b = m_buttonText;
  b.m_faceColourUp = 0xFF9696;
  b.m_faceAlphaUp = 220;
  b.m_faceColourDown = 0x78FF78;
  b.m_faceAlphaDown = 150;
  // With the flag at 0 the button's DrawBorder returns early, so the border colours and alphas
  // below stay unseen until it is set.
  b.m_border = 0;
  b.m_borderColourUp = 0;
  b.m_borderColourDown = 0x329632;
  b.m_borderAlphaUp = 220;
  b.m_borderAlphaDown = 150;
  b.m_tickHeight = px(17);
  b.m_tickWidth = px(17);
  b.m_buttonHeight = px(25);
  b.m_buttonWidth = px(70);
  // A null sound makes AfterClick return without touching the speaker.
  b.m_clickSound = nullptr;

  // CTsFrameBorderButton copies these eight values and still takes its caption painter from the
  // button record above.
  m_tabButton.m_faceColourUp = 0xC8C8C8;
  m_tabButton.m_faceAlphaUp = 255;
  m_tabButton.m_faceColourDown = 0xFFFFFF;
  m_tabButton.m_faceAlphaDown = 255;
  m_tabButton.m_outlineColourUp = 0;
  m_tabButton.m_outlineColourDown = 0;
  m_tabButton.m_outlineAlphaUp = 255;
  m_tabButton.m_outlineAlphaDown = 255;

  // None of these goes through px, so they are the same at both resolutions.
  const int32_t pictureValues[8] = {10, 20, 0, 1, 2, 3, 125, 255};
  for (int i = 0; i < 8; ++i) m_pictureValues[i] = pictureValues[i];

  m_dialogTitle.m_backgroundColour = 0xFFFFFF;
  m_dialogTitle.m_backgroundAlpha = 255;
  // The copy goes index by index, so the order of the table matters. The third entry alone scales,
  // to 17 or 34.
  const int32_t titleValues[7] = {0x3232, 255, px(17), 0x969696, 255, 0, 255};
  for (int i = 0; i < 7; ++i) m_dialogTitle.m_values[i] = titleValues[i];

  m_unnamedSize = px(17);
  m_unnamedValue = 0;

  m_imageViewer.m_border = 0;
  m_imageViewer.m_borderColour = 0;
  m_imageViewer.m_borderAlpha = 255;
  m_imageViewer.m_drawImageFirst = 1;
  m_imageViewer.m_background = 0;
  m_imageViewer.m_backgroundColour = 0xC8C8C8;
  m_imageViewer.m_backgroundAlpha = 255;
  m_imageViewer.m_imageAlpha = 255;

  m_labelText.m_background = 0;
  m_labelText.m_backgroundColour = 0xFFFFFF;
  m_labelText.m_backgroundAlpha = 255;
  m_labelText.m_border = 0;
  m_labelText.m_borderColour = 0;
  m_labelText.m_borderAlpha = 255;

  m_list.m_border = 1;
  m_list.m_borderColour = 0;
  m_list.m_borderAlpha = 255;
  m_list.m_fill = 1;
  m_list.m_fillColour = 0xC8C8C8;
  m_list.m_fillAlpha = 255;

  m_listItemText.m_border = 1;
  m_listItemText.m_borderColour = 0;
  m_listItemText.m_borderAlpha = 255;
  m_listItemText.m_fill = 1;
  m_listItemText.m_fillColour = 0x64FFFF;
  m_listItemText.m_fillAlpha = 255;
  m_listItemText.m_selectedFillColour = 0xFF6464;
  m_listItemText.m_selectedFillAlpha = 255;
  m_listItemText.m_rowHeight = px(16);

  m_appWindow.m_barColour = 0xFF0000;
  m_appWindow.m_lineColour = 0;
  m_appWindow.m_lineAlpha = 255;
  m_appWindow.m_topBarHeight = px(19);
  m_appWindow.m_bottomBarHeight = px(25);

  m_scrollBar.m_trackColour = 0xFFFFFF;
  m_scrollBar.m_thumbColour = 0x0000FF;
  m_scrollBar.m_alpha = 150;
  m_scrollBar.m_thickness = px(8);
  m_scrollBar.m_border = 1;
  m_scrollBar.m_borderColour = 0;
  m_scrollBar.m_borderAlpha = 100;

  m_keyboard.m_keyAlphaDown = 100;
  m_keyboard.m_keyAlphaUp = 255;
  m_keyboard.m_backgroundColour = 0x646464;
  m_keyboard.m_rowHeight = px(15);

  m_slider.m_trackColour = 0;
  m_slider.m_margin = 0;
  m_slider.m_trackAlpha = 150;
  m_slider.m_trackOutlineColour = 0;
  m_slider.m_emptyColour = 0xFFFFFF;
  m_slider.m_filledColour = 0x969696;
  m_slider.m_barOutlineColour = 0;
  m_slider.m_thickness = px(10);
  m_slider.m_floor = 0;
  m_slider.m_barAlpha = 150;
  m_slider.m_barOutline = 1;

  m_spin.m_arrowThickness = px(10);
  m_spin.m_unusedValue = 200;
  m_spin.m_unusedFlag = 0;
  m_spin.m_overlayAlpha = 100;

  m_tab.m_borderColour = 0;
  m_tab.m_borderAlpha = 200;
  m_tab.m_fillColour = 0xFFFFFF;
  m_tab.m_fillAlpha = 255;

  m_tabBarLineColour = 0;
  m_tabBarLineAlpha = 200;

  m_tabs.m_tabBarHeight = px(22);
  m_tabs.m_lineColour = 0;
  m_tabs.m_lineAlpha = 200;
  m_tabs.m_fillColour = 0xFFFFFF;
  m_tabs.m_fillAlpha = 255;

  m_captionBar.m_buttonSize = px(18);
  m_captionBar.m_closeCell = 0;
  m_captionBar.m_minimiseCell = 2;

  m_textBox.m_border = 1;
  m_textBox.m_borderColour = 0;
  m_textBox.m_borderAlpha = 255;
  m_textBox.m_caretColour = 0x966464;
  m_textBox.m_fill = 1;
  m_textBox.m_fillColour = 0xE6E6E6;
  m_textBox.m_fillAlpha = 255;
  m_textBox.m_size = px(17);
  m_textBox.m_textAlpha = 255;

  m_dialog.m_fill = 1;
  m_dialog.m_fillColour = 0xFFFFFF;
  m_dialog.m_fillAlpha = 200;
  m_dialog.m_border = 1;
  m_dialog.m_borderColour = 0;
  m_dialog.m_borderAlpha = 200;

  // The first entry is a scaled length; the other two are the same at both resolutions.
  m_imageRecord.m_values[0] = px(17);
  m_imageRecord.m_values[1] = 0xFFFFFF;
  m_imageRecord.m_values[2] = 0xFFFFFF;
}
