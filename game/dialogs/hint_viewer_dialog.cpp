/*
 * Walks the player through the steps of the global hint list, showing each step's text and marking
 * the board to match. The list runs against the solving order: the highest index is the first step
 * and index 0 the last, so Next counts down and Previous counts up. LearnStepCount sets the start
 * and the slider's range, and needs a filled list to do so. The handlers and ShowStep fit the
 * index to the list again before using it, since the list can change between clicks.
 */
#include "game/dialogs/hint_viewer_dialog.h"

#include <algorithm>

#include "engine/hints/hint_list.h"
#include "engine/hints/hint_step.h"
#include "game/controller/controller_view.h"
#include "game/controller/game_controller.h"
#include "tessel/base/delegate.h"
#include "tessel/base/ts_string.h"
#include "tessel/ui/core/screen.h"
#include "tessel/ui/res/skin_manager.h"
#include "tessel/ui/widgets/button.h"
#include "tessel/ui/widgets/scroll_bar.h"
#include "tessel/ui/widgets/slider.h"
#include "tessel/ui/widgets/text_box.h"

namespace {

// The skin's "Skin_FONT_RGB_20_BLACK.bmp".
constexpr int kExplanationFont = 5;

template <auto Method>
CTsEventHandler* Handler(CHintViewerDialog* dialog) {
  return CreateEventHandler(dialog, u"", u"", CTsMethodDelegate::Bind<Method>(dialog).Clone());
}

void Place(CTsFrame* frame, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (frame != nullptr) frame->SetBounds(left, top, right, bottom);
}

}  // namespace

CHintViewerDialog::CHintViewerDialog(const CTsDialogProps& props) : CTsFrameDialog(props) {
  m_nextHandler = Handler<&CHintViewerDialog::Next>(this);
  m_previousHandler = Handler<&CHintViewerDialog::Previous>(this);
  m_closeHandler = Handler<&CHintViewerDialog::Close>(this);

  CTsTextProps textProps;
  textProps.m_scrollBar = 1;
  textProps.m_textFocusable = 0;
  textProps.m_singleLine = 0;
  textProps.m_text.Assign(u"");
  m_text = new CTsFrameText(textProps);
  m_text->m_skin.m_fillAlpha = 50;
  m_text->m_skin.m_borderAlpha = 125;
  if (g_skinManager != nullptr) m_text->SetFont(g_skinManager->m_images[kExplanationFont]);
  AddChild(m_text);

  m_nextButton = CreateButton(u">");
  m_previousButton = CreateButton(u"<");
  m_okButton = CreateButton(u"OK");

  CTsSliderProps sliderProps;
  sliderProps.m_vertical = 0;
  sliderProps.m_maximum = 10.0f;
  m_slider = new CTsFrameSlider(sliderProps);
  m_slider->m_barAlpha = 125;
  // The slider only displays the position, so it takes no input. Its range of 10 is provisional
  // until LearnStepCount sets the real one.
  m_slider->SetEnabled(false);
  AddChild(m_slider);

  m_nextButton->ClickedSignal()->Connect(m_nextHandler);
  m_previousButton->ClickedSignal()->Connect(m_previousHandler);
  m_okButton->ClickedSignal()->Connect(m_closeHandler);
}

CTsFrameButton* CHintViewerDialog::CreateButton(const char16_t* caption) {
  CTsCaptionProps props;
  props.m_focusable = true;
  props.m_caption.Assign(caption);
  auto* button = new CTsFrameButton(props);
  AddChild(button);
  return button;
}

// Four steps give index 3 and a slider range of 0 to 3. An empty list gives index -1, which
// ClampToList raises to 0 before it is used, while the range stays at 0 to 0.
void CHintViewerDialog::LearnStepCount() {
  m_stepCount = g_hintList.Count();
  m_stepIndex = m_stepCount - 1;
  m_slider->m_minimum = 0.0f;
  m_slider->m_maximum = static_cast<float>(std::max(m_stepCount - 1, 0));
}

bool CHintViewerDialog::ClampToList() {
  m_stepCount = g_hintList.Count();
  // The upper bound is kept at 0 or more because std::clamp needs its bounds in order. For an
  // empty list the index becomes 0 although no such step exists, so callers must heed the result
  // before they call At.
  m_stepIndex = std::clamp(m_stepIndex, 0, std::max(m_stepCount - 1, 0));
  return m_stepCount > 0;
}

void CHintViewerDialog::ScrollTextToTop() {
  CTsFrameScrollBar* bar = m_text->m_scrollBar;
  if (bar == nullptr) return;
  // The thumb keeps its length: with a minimum of 0, one from 30 to 50 moves to 0 to 20. The
  // fields are written directly, so the change signal has to be fired by hand for the text to
  // follow.
  const float size = bar->m_thumbEnd - bar->m_thumbStart;
  bar->m_thumbStart = bar->m_minimum;
  bar->m_thumbEnd = bar->m_minimum + size;
  if (bar->m_changed != nullptr) bar->m_changed->FireWith(0, 0, bar, 0);
}

int CHintViewerDialog::Next(const CTsEventArgs&) {
  if (!ClampToList() || m_stepIndex == 0) return 0;
  // A placement ends the walk, even when the list has further entries below it.
  if (g_hintList.At(m_stepIndex)->kind == kHintPlacement) return 0;
  ScrollTextToTop();
  --m_stepIndex;
  ShowStep();
  return 0;
}

int CHintViewerDialog::Previous(const CTsEventArgs&) {
  if (!ClampToList() || m_stepIndex >= m_stepCount - 1) return 0;
  ScrollTextToTop();
  ++m_stepIndex;
  ShowStep();
  return 0;
}

int CHintViewerDialog::Close(const CTsEventArgs&) {
  SetVisible(false);
  return 0;
}

void CHintViewerDialog::ShowStep() {
  const bool any = ClampToList();
  const int32_t n = m_stepCount;
  const int32_t i = m_stepIndex;
  // The slider runs opposite to the index: of five steps, index 4 gives 0 and index 0 gives 4.
  m_slider->m_value = any ? static_cast<float>(n - i - 1) : 0.0f;
  m_slider->Invalidate();
  // The marks are cleared and built up afresh for each step, so going back leaves none from a
  // later one. The redraw comes before the test for an empty list, so that the board is seen
  // cleared in that case too.
  g_hintList.ClearCellMarks(1);
  RedrawBoardView();
  if (!any) {
    m_text->SetText(u"");
    m_nextButton->SetVisible(false);
    m_previousButton->SetVisible(false);
    return;
  }

  // The steps that come before this one in solving order, in grey.
  for (int32_t k = i + 1; k < n; ++k) {
    CHintStep* step = g_hintList.At(k);
    step->MarkPass(0);
    if (step->kind == kHintNRule) step->Explain(nullptr);
  }
  CHintStep* current = g_hintList.At(i);
  CTsString text;
  text.Assign(u"");
  // The current step is explained twice: here for its text, and again without a text after
  // MarkPass, so that what it shows on the board comes on top of the pass's marks.
  current->Explain(&text);
  m_text->SetText(text.Buffer() != nullptr ? text.Buffer() : u"");
  current->MarkPass(1);
  current->Explain(nullptr);

  // The hint's target cell and a pencil hint stay visible at every step.
  CHintStep* first = g_hintList.At(0);
  if (first->kind == kHintPlacement || first->kind == kHintPencil) first->Explain(nullptr);
  // In a list of one step, first, last and current are the same object, and the repeated calls
  // simply explain it again.
  CHintStep* last = g_hintList.At(n - 1);
  if (last->kind == kHintPencil) last->Explain(nullptr);

  m_nextButton->SetVisible(i != 0);
  m_previousButton->SetVisible(i != n - 1);
  RedrawBoardView();
}

bool CHintViewerDialog::OnVisibleChanging(bool on) {
  // Saving the focus again while shown would forget where it came from.
  const bool change = on != IsVisible();
  ScrollTextToTop();
  if (on) {
    if (change) SaveFocusAndFocus(m_okButton);
    // The step is shown again even if the viewer was already open, so a new hint replaces the old
    // one on the board. The focus is left alone in that case.
    ShowStep();
  } else if (change) {
    RestoreFocus();
    // The viewer has replaced the board's marks with its own, so the usual ones are worked out
    // again before the redraw.
    RefreshCellMarks(1);
    RedrawBoardView();
  }
  return true;
}

void CHintViewerDialog::LayoutMessageBox(int32_t l, int32_t t, int32_t r, int32_t b) {
  CTsFrameDialog::LayoutMessageBox(l, t, r, b);
  const CTsScreenMetrics& m = g_screen.m_metrics;
  const bool hi = m.m_hiRes != 0;
  auto v = [hi](int32_t low, int32_t high) { return hi ? high : low; };
  const int32_t e = v(5, 10);
  // A wide screen has the controls stacked across the bottom, any other screen in a column at the
  // right. The sizes come in pairs because not all of them double: the buttons grow from 10 to 20
  // pixels and their gaps from 5 to 10, but the margin below the slider shrinks from 15 to 10.
  if (m.m_landscape && !m.m_square) {
    Place(m_text, l + e, t + e, r - e, b - v(75, 130));
    Place(m_nextButton, l + e, b - v(70, 120), r - e, b - v(60, 100));
    Place(m_previousButton, l + e, b - v(55, 90), r - e, b - v(45, 70));
    Place(m_okButton, l + e, b - v(40, 60), r - e, b - v(30, 40));
    Place(m_slider, l + e, b - v(25, 30), r - e, b - v(15, 10));
  } else {
    // The column is 30 pixels wide at normal resolution, from r - 35 to r - 5, and the text ends 5
    // pixels before it. At high resolution these distances double.
    const int32_t column = r - v(35, 70);
    Place(m_text, l + e, t + e, r - v(40, 80), b - e);
    Place(m_nextButton, column, t + e, r - e, t + v(15, 30));
    Place(m_previousButton, column, t + v(20, 40), r - e, t + v(30, 60));
    Place(m_okButton, column, b - v(15, 30), r - e, b - e);
    Place(m_slider, column, b - v(25, 50), r - e, b - v(20, 40));
  }
}
