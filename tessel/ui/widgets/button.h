// The button family: plain push and toggle buttons, image-strip buttons,
// nine-slice text buttons and the flat border button of the tab bar, the
// radio-style control group, and the two factories screens build buttons
// through.
//
// A button copies the skin manager's button record when it is built and
// reports what the stylus did through six signals made on first request;
// they fire with (0, 0, the button, 0), so a handler finds the sender in
// the arguments' m_sender.
//
// UI thread only.
#pragma once

#include <cstdint>

#include "tessel/base/event.h"
#include "tessel/base/ptr_array.h"
#include "tessel/base/ts_string.h"
#include "tessel/ui/core/frame.h"
#include "tessel/ui/gfx/image_ref.h"
#include "tessel/ui/gfx/text_painter.h"

class CTsCaptionProps : public CTsFrameProps {
 public:
  // Buttons take the focus by default.
  CTsCaptionProps() { m_focusable = true; }
  ~CTsCaptionProps() override = default;

  uint8_t m_down = 0;
  uint8_t m_toggle = 0;
  uint8_t m_inert = 0;
  CTsString m_caption;
};

class CTsImageButtonProps : public CTsCaptionProps {
 public:
  int32_t m_normalCell = 0;
  int32_t m_pressedCell = -1;  // -1: the normal cell
  int32_t m_cellHeight = 24;
  int32_t m_cellWidth = 24;
  CTsImageHandle m_image;
};

class CTsNineSliceButtonProps : public CTsImageButtonProps {
 public:
  const CTsImageHandle* m_sliceImage = nullptr;
};

class CTsBorderButtonProps : public CTsCaptionProps {
 public:
  CTsObject* m_object = nullptr;  // what the button stands for (a tab page)
};

class CTsFrameButton : public CTsFrame {
 public:
  explicit CTsFrameButton(const CTsCaptionProps& props);
  ~CTsFrameButton() override = default;

  // In toggle mode the click flips the state; otherwise it releases.
  virtual void Click();
  virtual void Cancel();
  virtual void Press();
  virtual void Drag();
  virtual void Release();
  virtual void SetUp();
  virtual void SetDown();
  virtual CTsEvent* ClickedSignal();
  virtual CTsEvent* CancelledSignal();
  virtual CTsEvent* PressedSignal();
  virtual CTsEvent* DraggedSignal();
  virtual CTsEvent* ToggledUpSignal();
  virtual CTsEvent* ToggledDownSignal();
  virtual void DrawFace(CTsImage* target, const TsRect& clip, int32_t alpha);
  virtual void DrawBorder(CTsImage* target, const TsRect& clip, int32_t alpha);
  virtual void DrawCaption(CTsImage* target, const TsRect& clip, int32_t alpha);
  // Plays the record's click sound unless sound is muted.
  virtual void AfterClick();

  // The stylus event of g_stylusState, with the button as its target.
  virtual void OnTap();
  void OnStylus() override { OnTap(); }
  // An up event another frame consumed lifts a button left down.
  void HandleStylus() override;
  // A disabled button draws at ((alpha + 1) * 151 >> 8) - 1.
  void DrawSelf(CTsImage* target, const TsRect& clip, int32_t alpha) override;

  bool IsDown() const { return m_down != 0; }
  int32_t FaceAlpha() const { return m_down ? m_skin.m_faceAlphaDown : m_skin.m_faceAlphaUp; }

  CTsButtonTextSkin m_skin;
  uint8_t m_down = 0;
  uint8_t m_toggle = 0;
  uint8_t m_inert = 0;
  CTsString m_caption;
  CTsEvent* m_clicked = nullptr;
  CTsEvent* m_cancelled = nullptr;
  CTsEvent* m_pressed = nullptr;
  CTsEvent* m_dragged = nullptr;
  CTsEvent* m_toggledUp = nullptr;
  CTsEvent* m_toggledDown = nullptr;

 protected:
  CTsEvent* Signal(CTsEvent** event);
  // Fires with the button as sender; a signal nobody asked for stays unmade.
  void Fire(CTsEvent* event);
  static CTsImage* Target(CTsImage* target);
};

class CTsFrameImageButton : public CTsFrameButton {
 public:
  explicit CTsFrameImageButton(const CTsImageButtonProps& props);
  ~CTsFrameImageButton() override = default;

  // The state's cell of the strip at the top-left corner; the plain face
  // without an image.
  void DrawFace(CTsImage* target, const TsRect& clip, int32_t alpha) override;
  void DrawCaption(CTsImage* target, const TsRect& clip, int32_t alpha) override;

  int32_t m_normalCell;
  int32_t m_pressedCell;
  int32_t m_cellHeight;
  int32_t m_cellWidth;
  CTsImageHandle m_image;
};

class CTsFrameNineSliceButton : public CTsFrameImageButton {
 public:
  static constexpr uint16_t kSeparator = 0xF81F;

  explicit CTsFrameNineSliceButton(const CTsImageButtonProps& props, const CTsImageHandle* slice);
  explicit CTsFrameNineSliceButton(const CTsNineSliceButtonProps& props)
      : CTsFrameNineSliceButton(props, props.m_sliceImage) {}
  ~CTsFrameNineSliceButton() override = default;

  // Reads the grid from the separators of the slice image's first row and
  // column; segments past the fifth are not kept.
  void ScanGrid();
  void DrawFace(CTsImage* target, const TsRect& clip, int32_t alpha) override;
  // Centred between the top and bottom slices.
  void DrawCaption(CTsImage* target, const TsRect& clip, int32_t alpha) override;

  CTsImageMember m_slice;
  int32_t m_columnStart[5] = {};
  int32_t m_rowStart[5] = {};
  int32_t m_columnWidth[5] = {};
  int32_t m_rowHeight[5] = {};
};

class CTsFrameBorderButton : public CTsFrameButton {
 public:
  explicit CTsFrameBorderButton(const CTsBorderButtonProps& props);
  ~CTsFrameBorderButton() override = default;

  void DrawFace(CTsImage* target, const TsRect& clip, int32_t alpha) override;
  // Open at the top while down: a selected tab joins its page.
  void DrawBorder(CTsImage* target, const TsRect& clip, int32_t alpha) override;

  uint32_t m_faceColourUp = 0;
  int32_t m_faceAlphaUp = 0;
  uint32_t m_faceColourDown = 0;
  int32_t m_faceAlphaDown = 0;
  uint32_t m_outlineColourUp = 0;
  uint32_t m_outlineColourDown = 0;
  int32_t m_outlineAlphaUp = 0;
  int32_t m_outlineAlphaDown = 0;
  CTsObject* m_object = nullptr;
};

// Members are not owned and must outlive the group's use of them.
class CTsControlGroup : public CTsEventOwner {
 public:
  CTsControlGroup();
  ~CTsControlGroup() override = default;

  virtual void Add(CTsFrameButton* button);
  virtual void ReleaseAll();
  // Run when a member goes down: lifts every other member while the group
  // is exclusive (or once, with the one-shot flag).
  virtual int OnMemberDown(const CTsEventArgs& args);
  virtual void PressAll();

  CTsFrameButton* Member(int i) const;
  int MemberCount() const { return m_members.Count(); }

  // The owner sets it after construction.
  uint8_t m_exclusive = 0;
  uint8_t m_oneShot = 0;
  CTsEventHandler* m_handler = nullptr;
  CTsPtrArray m_members;  // links
};

// Builds an image-strip button, added to `parent` when one is given. The
// context is not read.
CTsFrameImageButton* CreateImageButton(const void* context, const CTsImageHandle* image, int32_t normalCell,
                                       int32_t pressedCell, int32_t cellHeight, int32_t cellWidth,
                                       bool toggle, CTsFrame* parent);
// Builds a nine-slice text button with empty bounds (the caller lays it
// out), added to `parent` when one is given. The context is not read.
CTsFrameNineSliceButton* CreateTextButton(const void* context, const char16_t* caption,
                                          const CTsImageHandle* slice, CTsFrame* parent);
