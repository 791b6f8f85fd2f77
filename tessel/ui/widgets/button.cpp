/*
 * Turns stylus input into button presses and paints the result. OnTap reads the shared stylus
 * state and passes it to Press, Drag, Cancel or Click; a click ends in Release for a push button
 * and in SetUp or SetDown for a toggle, which change m_down and fire the events. Painting follows
 * m_down through face, border and caption, parts of which the image, nine-slice and border
 * variants replace. A control group listens for members going down so that it can lift the others.
 */
#include "tessel/ui/widgets/button.h"

#include <memory>

#include "platform/gfx/types.h"
#include "tessel/base/delegate.h"
#include "tessel/ui/core/input_state.h"
#include "tessel/ui/core/screen.h"
#include "tessel/ui/res/audio.h"
#include "tessel/ui/res/skin_manager.h"

namespace {

bool Inside(const TsRect& r, int32_t x, int32_t y) {
  return platform::PtInRect(&r, platform::Point{x, y});
}

}  // namespace

CTsFrameButton::CTsFrameButton(const CTsCaptionProps& props) : CTsFrame(props) {
  if (g_skinManager != nullptr) m_skin = g_skinManager->m_buttonText;
  m_caption = props.m_caption;
  // Sets the starting state without firing an event, so a group is not told about a button that is
  // built down.
  m_down = props.m_down;
  m_toggle = props.m_toggle;
  m_inert = props.m_inert;
}

// Creates the event on the first request and stores it through the caller's pointer, so later
// calls return the same one. Fire skips null, so a button without listeners needs no events.
CTsEvent* CTsFrameButton::Signal(CTsEvent** event) {
  if (*event == nullptr) *event = CreateNamedEvent(this, m_name.Buffer(), u"");
  return *event;
}

void CTsFrameButton::Fire(CTsEvent* event) {
  // The button goes along as the sender, which lets a control group tell the pressed member from
  // the rest.
  if (event != nullptr) event->Fire(CTsEventArgs(0, 0, this, 0));
}

CTsImage* CTsFrameButton::Target(CTsImage* target) {
  return target != nullptr ? target : g_screen.GetBackBufferImage();
}

CTsEvent* CTsFrameButton::ClickedSignal() {
  return Signal(&m_clicked);
}
CTsEvent* CTsFrameButton::CancelledSignal() {
  return Signal(&m_cancelled);
}
CTsEvent* CTsFrameButton::PressedSignal() {
  return Signal(&m_pressed);
}
CTsEvent* CTsFrameButton::DraggedSignal() {
  return Signal(&m_dragged);
}
CTsEvent* CTsFrameButton::ToggledUpSignal() {
  return Signal(&m_toggledUp);
}
CTsEvent* CTsFrameButton::ToggledDownSignal() {
  return Signal(&m_toggledDown);
}

void CTsFrameButton::OnTap() {
  // Returning here also leaves m_capturedFrame alone, so an inert button does not take the
  // capture.
  if (m_inert) return;
  CTsStylusState& s = g_stylusState;
  // A push button mirrors whether the stylus is held, while a toggle waits for a click. When
  // m_down is 1 and m_held is 0, toggled-up fires here, before Click can fire the clicked event.
  if (!m_toggle) {
    const uint8_t was = m_down;
    m_down = s.m_held ? 1 : 0;
    if (was && !m_down && m_toggledUp != nullptr) m_toggledUp->FireEmpty();
    if (was != m_down) Invalidate();
  }
  // The order of the tests decides when several flags are set: a lift comes first, then a cancel,
  // and a move wins over a down.
  if (s.m_up) {
    if (s.m_cancel) {
      Cancel();
    } else {
      // Both ends of the stroke must lie inside the bounds: starting on the button and lifting
      // outside gives no click, and neither does sliding in from outside.
      if (!s.m_held && Inside(m_bounds, s.m_downX, s.m_downY) && Inside(m_bounds, s.m_currentX, s.m_currentY))
        Click();
      Invalidate();
    }
  } else if (s.m_cancel) {
    Cancel();
  } else if (s.m_move) {
    Drag();
  } else if (s.m_down) {
    Press();
  }
  // This runs after the listeners have been called, so a listener must not delete the button.
  s.m_capturedFrame = this;
}

void CTsFrameButton::HandleStylus() {
  CTsStylusState& s = g_stylusState;
  if (s.m_up && s.m_consumed && m_down) {
    m_down = 0;
    if (m_toggledUp != nullptr) m_toggledUp->FireEmpty();
  }
  CTsFrame::HandleStylus();
}

void CTsFrameButton::Press() {
  Fire(m_pressed);
  if (!m_toggle) {
    m_down = 1;
    Invalidate();
  }
}

// There is no bounds test, so a push button stays down wherever the drag goes; the place of the
// lift decides about the click.
void CTsFrameButton::Drag() {
  Fire(m_dragged);
  if (!m_toggle) {
    m_down = 1;
    Invalidate();
  }
}

void CTsFrameButton::Cancel() {
  Fire(m_cancelled);
  Invalidate();
}

// A toggle fires toggled-up or toggled-down here and not the clicked event, which comes from
// Release. Both kinds go on to the sound.
void CTsFrameButton::Click() {
  if (m_toggle) {
    if (m_down)
      SetUp();
    else
      SetDown();
  } else {
    Release();
  }
  AfterClick();
}

void CTsFrameButton::Release() {
  m_down = 0;
  Fire(m_clicked);
  Invalidate();
}

void CTsFrameButton::SetUp() {
  // A button that is already up fires nothing, so lifting a whole group reports just the members
  // that were down.
  if (!m_down) return;
  m_down = 0;
  Fire(m_toggledUp);
  Invalidate();
}

void CTsFrameButton::SetDown() {
  if (m_down) return;
  m_down = 1;
  Fire(m_toggledDown);
  Invalidate();
}

void CTsFrameButton::AfterClick() {
  if (m_skin.m_clickSound == nullptr || g_soundMuted || g_speaker == nullptr) return;
  g_speaker->Resume();
  g_speaker->PlaySound(m_skin.m_clickSound);
}

void CTsFrameButton::DrawSelf(CTsImage* target, const TsRect& clip, int32_t alpha) {
  // The alpha is lowered once for all three layers, so a disabled button fades as a whole.
  if (!IsEnabled()) alpha = TsCombineAlpha(alpha, 150);
  DrawFace(target, clip, alpha);
  DrawBorder(target, clip, alpha);
  DrawCaption(target, clip, alpha);
}

void CTsFrameButton::DrawFace(CTsImage* target, const TsRect& clip, int32_t alpha) {
  CTsImage* t = Target(target);
  if (t == nullptr) return;
  const uint32_t colour = m_down ? m_skin.m_faceColourDown : m_skin.m_faceColourUp;
  t->FillRect(clip, TsCombineAlpha(alpha, FaceAlpha()), m_bounds.left, m_bounds.top, m_bounds.right,
              m_bounds.bottom, colour);
}

void CTsFrameButton::DrawBorder(CTsImage* target, const TsRect& clip, int32_t alpha) {
  CTsImage* t = Target(target);
  if (!m_skin.m_border || t == nullptr) return;
  const uint32_t colour = m_down ? m_skin.m_borderColourDown : m_skin.m_borderColourUp;
  const int32_t a = m_down ? m_skin.m_borderAlphaDown : m_skin.m_borderAlphaUp;
  t->FrameRect(clip, TsCombineAlpha(alpha, a), m_bounds.left, m_bounds.top, m_bounds.right, m_bounds.bottom,
               colour);
}

void CTsFrameButton::DrawCaption(CTsImage* target, const TsRect& clip, int32_t alpha) {
  m_skin.m_painter.Draw(m_caption.Buffer(), clip, alpha, m_bounds.left, m_bounds.top, m_bounds.right,
                        m_bounds.bottom, 0, 0, TsFontScratch(), Target(target), true, true);
}

CTsFrameImageButton::CTsFrameImageButton(const CTsImageButtonProps& props)
    : CTsFrameButton(props),
      m_normalCell(props.m_normalCell),
      m_pressedCell(props.m_pressedCell),
      m_cellHeight(props.m_cellHeight),
      m_cellWidth(props.m_cellWidth),
      m_image(props.m_image) {}

void CTsFrameImageButton::DrawFace(CTsImage* target, const TsRect& clip, int32_t alpha) {
  CTsImage* image = m_image.GetImage();
  if (image == nullptr) {
    CTsFrameButton::DrawFace(target, clip, alpha);
    return;
  }
  // A pressed cell of -1 keeps the normal picture while down. Cells lie side by side in one row:
  // with width 40, cell 2 is read from x 80 to 120. The blit gets no right or bottom edge to fit
  // the cell to.
  const int32_t index = m_down && m_pressedCell != -1 ? m_pressedCell : m_normalCell;
  image->Blit(clip, TsCombineAlpha(alpha, FaceAlpha()), index * m_cellWidth, 0, (index + 1) * m_cellWidth,
              m_cellHeight, m_bounds.left, m_bounds.top, Target(target));
}

void CTsFrameImageButton::DrawCaption(CTsImage* target, const TsRect& clip, int32_t alpha) {
  CTsFrameButton::DrawCaption(target, clip, TsCombineAlpha(alpha, FaceAlpha()));
}

CTsFrameNineSliceButton::CTsFrameNineSliceButton(const CTsImageButtonProps& props,
                                                 const CTsImageHandle* slice)
    : CTsFrameImageButton(props) {
  if (slice != nullptr) m_slice.m_handle.Assign(*slice);
  ScanGrid();
}

// Finds up to five columns and five rows by walking the first pixel row and the first pixel
// column, where kSeparator pixels mark the cuts. Four pixels, a separator, two pixels and a
// separator give starts 0, 5 and 8, with sizes 4 and 2 for the first two.
void CTsFrameNineSliceButton::ScanGrid() {
  // Clearing first leaves sizes of 0 when the picture is missing or has fewer cuts, and DrawFace
  // skips such cells.
  for (int i = 0; i < 5; ++i) m_columnStart[i] = m_rowStart[i] = m_columnWidth[i] = m_rowHeight[i] = 0;
  CTsImage* image = m_slice.m_handle.GetImage();
  if (image == nullptr) return;
  auto walk = [image](int32_t length, bool across, int32_t* starts, int32_t* sizes) {
    int segment = 0;
    int32_t start = 0, count = 0;
    for (int32_t i = 0; i < length; ++i) {
      const uint16_t p = across ? image->GetPixel(i, 0) : image->GetPixel(0, i);
      if (p != kSeparator) {
        ++count;
        continue;
      }
      if (segment < 5) {
        starts[segment] = start;
        sizes[segment] = count;
      }
      ++segment;
      start = i + 1;
      count = 0;
    }
    if (segment < 5) {
      starts[segment] = start;
      sizes[segment] = count;
    }
  };
  walk(image->GetWidth(), true, m_columnStart, m_columnWidth);
  walk(image->GetHeight(), false, m_rowStart, m_rowHeight);
}

void CTsFrameNineSliceButton::DrawFace(CTsImage* target, const TsRect& clip, int32_t alpha) {
  CTsImage* image = m_slice.m_handle.GetImage();
  if (image == nullptr) {
    CTsFrameButton::DrawFace(target, clip, alpha);
    return;
  }
  CTsImage* t = Target(target);
  const int32_t a = TsCombineAlpha(alpha, FaceAlpha());
  const int32_t* w = m_columnWidth;
  const int32_t* h = m_rowHeight;
  const TsRect& b = m_bounds;
  // Where each column and row lands; the middle ones start here and span
  // to the fourth.
  const int32_t x[5] = {b.left, b.left + w[0], b.left + w[0] + w[1], b.right - w[4] - w[3], b.right - w[4]};
  // With top 0, bottom 50 and heights 4, 2, 10, 2, 4 the rows land at 0, 4, 6, 44 and 46, which
  // leaves 6 to 44 for the middle to tile.
  const int32_t y[5] = {b.top, b.top + h[0], b.top + h[0] + h[1], b.bottom - h[4] - h[3], b.bottom - h[4]};
  auto fixed = [&](int c, int r) {
    if (w[c] <= 0 || h[r] <= 0) return;
    image->Blit(clip, a, m_columnStart[c], m_rowStart[r], m_columnStart[c] + w[c], m_rowStart[r] + h[r], x[c],
                y[r], t);
  };
  auto tiled = [&](int c, int r) {
    const int32_t right = c == 2 ? x[3] : x[c] + w[c];
    const int32_t bottom = r == 2 ? y[3] : y[r] + h[r];
    // When the fixed parts use up the bounds, the middle has no room and is skipped.
    if (w[c] <= 0 || h[r] <= 0 || right <= x[c] || bottom <= y[r]) return;
    image->TileRectPart(
        clip, a, t, TsRect{x[c], y[r], right, bottom},
        TsRect{m_columnStart[c], m_rowStart[r], m_columnStart[c] + w[c], m_rowStart[r] + h[r]});
  };
  // The four corner blocks are copied at their own size. If the button is too small for them,
  // right blocks cover left ones and lower blocks cover upper ones.
  for (int r : {0, 1}) {
    fixed(0, r);
    fixed(1, r);
  }
  for (int r : {0, 1}) {
    fixed(4, r);
    fixed(3, r);
  }
  for (int r : {4, 3}) {
    fixed(0, r);
    fixed(1, r);
  }
  for (int r : {4, 3}) {
    fixed(4, r);
    fixed(3, r);
  }
  for (int r : {0, 1, 3, 4}) tiled(2, r);
  for (int c : {0, 1, 3, 4}) tiled(c, 2);
  tiled(2, 2);
}

// Keeps the text between the outermost rows: at 4 pixels each, bounds of 0 to 50 leave 4 to 46.
void CTsFrameNineSliceButton::DrawCaption(CTsImage* target, const TsRect& clip, int32_t alpha) {
  m_skin.m_painter.Draw(m_caption.Buffer(), clip, alpha, m_bounds.left, m_bounds.top + m_rowHeight[0],
                        m_bounds.right, m_bounds.bottom - m_rowHeight[4], 0, 0, TsFontScratch(),
                        Target(target), true, true);
}

CTsFrameBorderButton::CTsFrameBorderButton(const CTsBorderButtonProps& props)
    : CTsFrameButton(props), m_object(props.m_object) {
  if (g_skinManager == nullptr) return;
  const TsTabButtonStyle& s = g_skinManager->m_tabButton;
  m_faceColourUp = s.m_faceColourUp;
  m_faceAlphaUp = s.m_faceAlphaUp;
  m_faceColourDown = s.m_faceColourDown;
  m_faceAlphaDown = s.m_faceAlphaDown;
  m_outlineColourUp = s.m_outlineColourUp;
  m_outlineColourDown = s.m_outlineColourDown;
  m_outlineAlphaUp = s.m_outlineAlphaUp;
  m_outlineAlphaDown = s.m_outlineAlphaDown;
}

void CTsFrameBorderButton::DrawFace(CTsImage* target, const TsRect& clip, int32_t alpha) {
  CTsImage* t = Target(target);
  if (t == nullptr) return;
  t->FillRect(clip, TsCombineAlpha(alpha, m_down ? m_faceAlphaDown : m_faceAlphaUp), m_bounds.left,
              m_bounds.top, m_bounds.right, m_bounds.bottom, m_down ? m_faceColourDown : m_faceColourUp);
}

void CTsFrameBorderButton::DrawBorder(CTsImage* target, const TsRect& clip, int32_t alpha) {
  CTsImage* t = Target(target);
  if (t == nullptr) return;
  const int32_t a = TsCombineAlpha(alpha, m_down ? m_outlineAlphaDown : m_outlineAlphaUp);
  const uint32_t colour = m_down ? m_outlineColourDown : m_outlineColourUp;
  // Right and bottom lie one past the last pixel, so a right edge of 80 is drawn at 79.
  const int32_t l = m_bounds.left, tp = m_bounds.top, r = m_bounds.right - 1, btm = m_bounds.bottom - 1;
  t->DrawLine(clip, a, l, tp, l, btm, colour);
  t->DrawLine(clip, a, l, btm, r, btm, colour);
  t->DrawLine(clip, a, r, tp, r, btm, colour);
  if (!m_down) t->DrawLine(clip, a, l, tp, r, tp, colour);
}

CTsControlGroup::CTsControlGroup() {
  CTsMethodDelegate delegate = CTsMethodDelegate::Bind<&CTsControlGroup::OnMemberDown>(this);
  // One handler serves all members. The delegate is a local, so the handler is given a clone that
  // outlives the constructor.
  m_handler = CreateEventHandler(this, m_name.Buffer(), u"", delegate.Clone());
}

CTsFrameButton* CTsControlGroup::Member(int i) const {
  auto* link = static_cast<CTsLink*>(m_members.At(i));
  return link == nullptr ? nullptr : static_cast<CTsFrameButton*>(link->m_target);
}

void CTsControlGroup::Add(CTsFrameButton* button) {
  m_members.AddLink()->m_target = button;
  button->ToggledDownSignal()->Connect(m_handler);
}

void CTsControlGroup::ReleaseAll() {
  for (int i = 0; i < MemberCount(); ++i) Member(i)->SetUp();
}

// In an exclusive group each press lifts the others through OnMemberDown, so three members that
// start up end with just the last one down.
void CTsControlGroup::PressAll() {
  for (int i = 0; i < MemberCount(); ++i) Member(i)->SetDown();
}

int CTsControlGroup::OnMemberDown(const CTsEventArgs& args) {
  if (!m_exclusive && !m_oneShot) return 0;
  // Cleared before the loop, so one press uses it up. SetUp fires toggled-up, which the group does
  // not listen to, so the loop does not lead back here.
  m_oneShot = 0;
  for (int i = 0; i < MemberCount(); ++i) {
    CTsFrameButton* member = Member(i);
    if (member != args.m_sender) member->SetUp();
  }
  return 0;
}

CTsFrameImageButton* CreateImageButton(const void*, const CTsImageHandle* image, int32_t normalCell,
                                       int32_t pressedCell, int32_t cellHeight, int32_t cellWidth,
                                       bool toggle, CTsFrame* parent) {
  CTsImageButtonProps props;
  if (image != nullptr) props.m_image.Assign(*image);
  props.m_normalCell = normalCell;
  props.m_pressedCell = pressedCell;
  props.m_cellHeight = cellHeight;
  props.m_cellWidth = cellWidth;
  props.m_toggle = toggle ? 1 : 0;
  auto* button = new CTsFrameImageButton(props);
  if (parent != nullptr) parent->AddChild(button);
  return button;
}

CTsFrameNineSliceButton* CreateTextButton(const void*, const char16_t* caption, const CTsImageHandle* slice,
                                          CTsFrame* parent) {
  auto props = std::make_unique<CTsNineSliceButtonProps>();
  props->m_caption.Assign(caption);
  // Stores the pointer and not a copy, so the handle must stay valid until the button is
  // constructed.
  props->m_sliceImage = slice;
  auto* button = new CTsFrameNineSliceButton(*props);
  props.reset();
  if (parent != nullptr) parent->AddChild(button);
  return button;
}
