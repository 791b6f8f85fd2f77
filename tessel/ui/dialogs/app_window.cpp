/*
 * Builds the application window and the caption bar out of child frames, then places and paints
 * them. The window's constructor copies skin and props first, creates its children through factory
 * methods and finally picks the background frame. At layout, LayoutMessageBox puts the row,
 * keyboard and toggle button along the bottom edge, while LayoutBackground gives the background
 * what is left. These two and DrawBars work from the same bar heights and must be changed
 * together. The caption bar wires its buttons to application handlers once, during construction.
 */
#include "tessel/ui/dialogs/app_window.h"

#include "tessel/base/delegate.h"
#include "tessel/ui/core/panel.h"
#include "tessel/ui/core/screen.h"
#include "tessel/ui/dialogs/file_chooser.h"
#include "tessel/ui/res/skin_manager.h"
#include "tessel/ui/widgets/button.h"
#include "tessel/ui/widgets/keyboard.h"

namespace {

// A null target means the back buffer. That is null too while no display is attached, so callers
// test the result.
CTsImage* Target(CTsImage* target) {
  return target != nullptr ? target : g_screen.GetBackBufferImage();
}

}  // namespace

CTsFrameAppWindow::CTsFrameAppWindow(const CTsAppWindowProps& props) : CTsFrame(props) {
  // Without a skin manager the colours and bar heights stay 0, and the bars have no height.
  if (g_skinManager != nullptr) {
    const TsAppWindowStyle& s = g_skinManager->m_appWindow;
    m_barColour = s.m_barColour;
    m_lineColour = s.m_lineColour;
    m_lineAlpha = s.m_lineAlpha;
    m_topBarHeight = s.m_topBarHeight;
    m_bottomBarHeight = s.m_bottomBarHeight;
  }
  // Both signals lead to the same method, which reads the button's state instead of being told the
  // direction.
  m_toggleDownHandler = CreateEventHandler(
      this, u"", u"", CTsMethodDelegate::Bind<&CTsFrameAppWindow::OnKeyboardToggle>(this).Clone());
  m_toggleUpHandler = CreateEventHandler(
      this, u"", u"", CTsMethodDelegate::Bind<&CTsFrameAppWindow::OnKeyboardToggle>(this).Clone());
  // These copies must come before the factory calls: CreateKeyboard reads m_keyboardOn and
  // m_keyboardShown, and ShowContent reads the content fields.
  m_keyboardOn = props.m_keyboard;
  m_keyboardShown = props.m_keyboardShown;
  m_bars = props.m_bars;
  m_useGivenContent = props.m_useGivenContent;
  m_content = props.m_content;
  if (m_useGivenContent) {
    if (m_content != nullptr) {
      m_content->SetParent(this);
    } else {
      // Use flag 1 with null content becomes 0 here, so ShowContent falls back to the chooser.
      m_useGivenContent = 0;
    }
  }
  // The chooser is built even when given content is shown. Virtual calls made in a constructor
  // reach this class's own versions, so a derived window's factory overrides do not take part
  // here.
  m_fileChooser = CreateFileChooser();
  m_row = CreateRow();
  m_keyboard = CreateKeyboard();
  // CreateKeyboard sets m_keyboardButton as a side effect, so this test has to follow it.
  if (m_keyboardButton != nullptr) {
    m_keyboardButton->ToggledDownSignal()->Connect(m_toggleDownHandler);
    m_keyboardButton->ToggledUpSignal()->Connect(m_toggleUpHandler);
  }
  m_corner = CreateCornerFrame();
  // Runs last because it may need the chooser made above.
  ShowContent();
}

CTsFrameAppWindow::~CTsFrameAppWindow() {
  // The background must stop pointing at the chooser before the chooser is deleted, since the base
  // destructor still runs afterwards. Given content is left alone.
  if (m_background == m_fileChooser) ClearBackground();
  delete m_fileChooser;
  m_fileChooser = nullptr;
}

CTsFrameFileChooser* CTsFrameAppWindow::CreateFileChooser() {
  CTsFileChooserProps props;
  props.m_filter.Assign(u"*.*");
  return new CTsFrameFileChooser(props);
}

CTsFrameRow* CTsFrameAppWindow::CreateRow() {
  CTsFrameProps props;
  auto* row = new CTsFrameRow(props);
  AddChild(row);
  return row;
}

CTsFrameKeyboard* CTsFrameAppWindow::CreateKeyboard() {
  // With the keyboard off, m_keyboardButton stays null as well; the toggle and layout code test
  // both pointers.
  if (!m_keyboardOn) return nullptr;
  CTsFrameProps props;
  auto* keyboard = new CTsFrameKeyboard(props);
  AddChild(keyboard);
  keyboard->SetVisible(m_keyboardShown != 0);
  CTsCaptionProps buttonProps;
  buttonProps.m_name.Assign(u"SIPButton");
  buttonProps.m_caption.Assign(u"K");
  buttonProps.m_toggle = 1;
  m_keyboardButton = new CTsFrameButton(buttonProps);
  AddChild(m_keyboardButton);
  return keyboard;
}

CTsFrame* CTsFrameAppWindow::CreateCornerFrame() {
  CTsFrameProps props;
  props.m_clickThrough = true;
  props.m_redrawCountdown = kCornerRedrawCountdown;
  auto* corner = new CTsFrame(props);
  AddChild(corner);
  return corner;
}

int CTsFrameAppWindow::OnKeyboardToggle(const CTsEventArgs&) {
  if (m_keyboard != nullptr && m_keyboardButton != nullptr)
    m_keyboard->SetVisible(m_keyboardButton->IsDown());
  return 0;
}

void CTsFrameAppWindow::ShowContent() {
  SetBackground(m_useGivenContent ? m_content : m_fileChooser);
}

void CTsFrameAppWindow::ForwardToContent() {
  // The cast gives null for missing content and for a frame that is not a panel, and then nothing
  // runs. The file chooser is not considered, even when it is the one shown.
  if (auto* panel = dynamic_cast<CTsFramePanel*>(m_content)) panel->OnCreated(0);
}

void CTsFrameAppWindow::DrawSelf(CTsImage* target, const TsRect& clip, int32_t alpha) {
  DrawBars(target, clip, alpha);
}

// For bounds 0 to 640 high and bars of 40, the top fill covers 0 to 40 with its line at y 40, and
// the bottom fill covers 600 to 640 with its line at y 600. The bottom line lies inside its bar,
// so it must be drawn after the fill.
void CTsFrameAppWindow::DrawBars(CTsImage* target, const TsRect& clip, int32_t alpha) {
  CTsImage* t = Target(target);
  if (!m_bars || t == nullptr) return;
  const TsRect& b = m_bounds;
  const int32_t top = b.top + m_topBarHeight;
  const int32_t bottom = b.bottom - m_bottomBarHeight;
  t->FillRect(clip, alpha, b.left, b.top, b.right, top, m_barColour);
  t->DrawLine(clip, alpha, b.left, top, b.right - 1, top, m_lineColour);
  t->FillRect(clip, alpha, b.left, bottom, b.right, b.bottom, m_barColour);
  t->DrawLine(clip, alpha, b.left, bottom, b.right - 1, bottom, m_lineColour);
}

void CTsFrameAppWindow::LayoutMessageBox(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  CTsFrame::LayoutMessageBox(left, top, right, bottom);
  const int32_t barHeight = m_bottomBarHeight;
  if (m_corner != nullptr) {
    const int32_t w = g_screen.m_metrics.m_width, h = g_screen.m_metrics.m_height;
    // Placed by the screen size, not by the window's rectangle: on a 480 x 640 screen it gets
    // (365, 605, 480, 640).
    m_corner->SetBounds(w - 115, h - 35, w, h);
  }
  if (m_row != nullptr) {
    if (m_bars) {
      m_row->SetBounds(left, bottom - barHeight, right, bottom);
    } else {
      // Without bars the row collapses to zero height at the bottom edge, and so do the children
      // it lays out.
      m_row->SetBounds(left, bottom, right, bottom);
    }
  }
  if (m_keyboardButton != nullptr) {
    const int32_t k = g_screen.m_metrics.m_hiRes ? 48 : 24;
    // The bottom bar height is used even when the bars are off. With right 480, bottom 640, height
    // 40 and a high-resolution screen, the button gets (432, 600, 480, 640).
    m_keyboardButton->SetBounds(right - k, bottom - barHeight, right, bottom);
  }
  if (m_keyboard != nullptr) {
    // The keyboard keeps its own height and is only moved and widened. It is placed while hidden
    // too, so it already has its position when the toggle shows it.
    const int32_t h = m_keyboard->GetHeight();
    if (m_bars) {
      m_keyboard->SetBounds(left, bottom - barHeight - h, right, bottom - barHeight);
    } else {
      m_keyboard->SetBounds(left, bottom - h, right, bottom);
    }
  }
}

void CTsFrameAppWindow::LayoutBackground(const TsRect& rect) {
  if (m_background == nullptr) return;
  int32_t bottom = rect.bottom;
  // A hidden keyboard takes no room from the content.
  if (m_keyboard != nullptr && m_keyboard->IsVisible()) bottom -= m_keyboard->GetHeight();
  if (m_bars) {
    // The extra 1 keeps the content off the top bar's line. With a rectangle 0 to 640 high, bars
    // of 40 and a visible keyboard of 160, the content runs from 41 to 440, exactly where the
    // keyboard begins.
    m_background->SetBounds(rect.left, rect.top + m_topBarHeight + 1, rect.right, bottom - m_bottomBarHeight);
  } else {
    m_background->SetBounds(rect.left, rect.top, rect.right, bottom);
  }
}

CTsFrameCaptionBar::CTsFrameCaptionBar(const CTsCaptionBarProps& props)
    : CTsFrame(props),
      m_closeShown(props.m_closeShown),
      m_minimiseShown(props.m_minimiseShown),
      m_centred(props.m_centred) {
  // The skin must be copied before CreateButtons, which takes the strip, button size and cells
  // from it.
  if (g_skinManager != nullptr) m_skin = g_skinManager->m_captionBar;
  CreateButtons();
  m_showShutdownHandler = CreateEventHandler(
      this, u"", u"", CTsMethodDelegate::Bind<&CTsFrameCaptionBar::ShowShutdown>(this).Clone());
  m_showMinimiseHandler = CreateEventHandler(
      this, u"", u"", CTsMethodDelegate::Bind<&CTsFrameCaptionBar::ShowMinimise>(this).Clone());
  // The lookup happens only here, so the application's handlers must be registered before the bar
  // is built.
  if (CTsEventHandler* minimise = FindApplicationHandler(u"Minimise"))
    m_minimiseButton->ClickedSignal()->Connect(minimise);
  if (CTsEventHandler* shutdown = FindApplicationHandler(u"Shutdown"))
    m_closeButton->ClickedSignal()->Connect(shutdown);
}

namespace {

CTsFrameImageButton* CaptionButton(CTsFrame* bar, CTsImageButtonProps* props, const char16_t* name,
                                   int32_t cell, bool shown) {
  // The same props serve both buttons, so the name and both cells are set anew on each call. The
  // pressed picture has to follow the normal one in the strip: cell 2 means 2 up and 3 down.
  props->m_name.Assign(name);
  props->m_normalCell = cell;
  props->m_pressedCell = cell + 1;
  auto* button = new CTsFrameImageButton(*props);
  button->m_skin.m_faceAlphaUp = 255;
  button->m_skin.m_faceAlphaDown = 255;
  bar->AddChild(button);
  button->SetVisible(shown);
  return button;
}

}  // namespace

void CTsFrameCaptionBar::CreateButtons() {
  CTsImageButtonProps props;
  props.m_image.Assign(m_skin.m_buttons);
  props.m_cellHeight = m_skin.m_buttonSize;
  props.m_cellWidth = m_skin.m_buttonSize;
  m_closeButton = CaptionButton(this, &props, u"ButtonShutdown", m_skin.m_closeCell, m_closeShown != 0);
  m_minimiseButton =
      CaptionButton(this, &props, u"ButtonMinimise", m_skin.m_minimiseCell, m_minimiseShown != 0);
}

namespace {

void ShowByFlag(CTsFrame* button, const CTsEventArgs& args) {
  const auto* flag = reinterpret_cast<const uint8_t*>(args.m_data);
  // Arguments without data leave the button's visibility as it was.
  if (flag == nullptr || button == nullptr) return;
  button->SetVisible(*flag != 0);
}

}  // namespace

int CTsFrameCaptionBar::ShowShutdown(const CTsEventArgs& args) {
  ShowByFlag(m_closeButton, args);
  Invalidate();
  return 0;
}

int CTsFrameCaptionBar::ShowMinimise(const CTsEventArgs& args) {
  ShowByFlag(m_minimiseButton, args);
  Invalidate();
  return 0;
}

void CTsFrameCaptionBar::OnSkipDraw() {
  m_skin.m_background.Release();
  m_skin.m_buttons.Release();
  // The buttons keep handles of their own on the same strip.
  if (m_closeButton != nullptr) m_closeButton->m_image.Release();
  if (m_minimiseButton != nullptr) m_minimiseButton->m_image.Release();
}

void CTsFrameCaptionBar::DrawSelf(CTsImage* target, const TsRect& clip, int32_t alpha) {
  CTsImage* image = m_skin.m_background.GetImage();
  CTsImage* t = Target(target);
  if (image == nullptr || t == nullptr) return;
  image->Blit(clip, alpha, 0, 0, m_bounds.right - m_bounds.left, m_bounds.bottom - m_bounds.top,
              m_bounds.left, m_bounds.top, t);
}

void CTsFrameCaptionBar::LayoutMessageBox(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  CTsFrame::LayoutMessageBox(left, top, right, bottom);
  const int32_t w = right - left, h = bottom - top;
  const int32_t e = m_skin.m_buttonSize, half = e / 2;
  int32_t closeX, closeY, minimiseX, minimiseY;
  // A square bar counts as upright, because the test is strict.
  if (w > h) {
    if (m_centred) {
      // Centres the buttons on the quarter points: with left 0, width 480 and size 32, close
      // starts at 344 (centre 360) and minimise at 104 (centre 120). Not centred, they start at
      // 448 and 416.
      closeX = left + 3 * (w / 4) - half;
      minimiseX = left + w / 4 - half;
      closeY = minimiseY = top + h / 2 - half;
    } else {
      closeX = left + w - e;
      minimiseX = left + w - 2 * e;
      closeY = minimiseY = top;
    }
  } else if (m_centred) {
    closeX = minimiseX = left + w / 2 - half;
    // Upright, close is the upper button: with top 0, height 480 and size 32 it starts at 104 and
    // minimise at 344.
    closeY = top + h / 4 - half;
    minimiseY = top + 3 * (h / 4) - half;
  } else {
    closeX = minimiseX = left + w - e;
    closeY = top;
    minimiseY = top + e;
  }
  if (m_closeButton != nullptr) m_closeButton->SetBounds(closeX, closeY, closeX + e, closeY + e);
  if (m_minimiseButton != nullptr)
    m_minimiseButton->SetBounds(minimiseX, minimiseY, minimiseX + e, minimiseY + e);
}

void CTsFrameRow::LayoutMessageBox(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  CTsFrame::LayoutMessageBox(left, top, right, bottom);
  for (int i = 0; i < ChildCount(); ++i) {
    CTsFrame* child = ChildAt(i);
    // The message box is skipped so that the row's rectangle does not overwrite its own. The other
    // children all get the same rectangle and overlap if there are several.
    if (child != nullptr && child != m_messageBox) child->SetBounds(left, top, right, bottom);
  }
}
