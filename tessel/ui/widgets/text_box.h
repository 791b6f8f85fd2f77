// The text box: a wrapped, optionally centred or right-aligned text in a
// bitmap font, with an optional vertical scroll bar, that edits the text with
// a caret from hardware keys or the on-screen keyboard (both arrive through
// g_keyState). The layout does the cutting, wrapping and editing; the box adds
// the look, keys, stylus, scrolling and signals, and the choice of the one box
// that edits (g_stylusState.m_activeTextBox).
//
// Changed and Entered fire with (0, 0, the box, 0).
//
// UI thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "tessel/base/event.h"
#include "tessel/base/ts_string.h"
#include "tessel/ui/core/frame.h"
#include "tessel/ui/gfx/image_ref.h"
#include "tessel/ui/gfx/text_painter.h"
#include "tessel/ui/widgets/text_layout.h"

class CTsFrameScrollBar;

class CTsTextProps : public CTsFrameProps {
 public:
  CTsTextProps();
  ~CTsTextProps() override = default;

  CTsString m_label;  // kept by the box, never shown
  uint8_t m_centred = 0;
  uint8_t m_rightAligned = 0;
  uint8_t m_clearOnFirstEdit = 0;
  uint8_t m_spareA = 0;
  // Editable by the stylus; also becomes the frame's focusable flag.
  uint8_t m_textFocusable = 0;
  uint8_t m_spareB = 0;
  uint8_t m_scrollBar = 0;
  uint8_t m_singleLine = 1;
  CTsString m_text;
};

class CTsFrameText : public CTsFrame {
 public:
  explicit CTsFrameText(const CTsTextProps& props);
  // Gives up the editing record when it points here.
  ~CTsFrameText() override;

  // The font height times the number of lines.
  int32_t GetHeight() const override;
  // Only while editing; every key an editing box sees is consumed.
  void HandleKeys() override;
  void OnStylus() override { OnTap(); }
  // A box that is not drawn stops editing.
  void OnSkipDraw() override;
  void DrawSelf(CTsImage* target, const TsRect& clip, int32_t alpha) override;
  // The message box gets the box's rectangle, the scroll bar its right strip.
  void LayoutMessageBox(int32_t left, int32_t top, int32_t right, int32_t bottom) override;

  // Empties the text once, on the first edit, when the props asked for it.
  virtual void ClearInitialText();
  // Makes the edited text the source text.
  virtual void Commit();
  virtual const CTsString& GetSourceText() const;
  virtual CTsTextLayout* GetLayout() const;
  // The text as edited.
  virtual const CTsString& GetText();
  virtual void CaretLeft();
  virtual void CaretRight();
  // One line up or down by hit-testing just above or below the caret's word.
  virtual void CaretUp();
  virtual void CaretDown();
  virtual void InsertChar();
  // Deletes the character before the caret; nothing at the text's start.
  virtual void Backspace();
  virtual void Delete();
  // A line break (none in single-line mode), then Entered, then Changed.
  virtual void Enter();
  virtual void Space();
  virtual void OnCancel() {}
  // Starts editing (focusable boxes only) and puts the caret under the
  // stylus.
  virtual void CaretFromStylus();
  virtual void FireChanged();
  virtual int OnScrollBarChanged(const CTsEventArgs& args);
  virtual void SetTextRect(const TsRect& rect);
  virtual void SetCentred(bool on);
  virtual void SetRightAligned(bool on);
  virtual void SetFont(const CTsImageHandle& font);
  virtual void SetSingleLine(bool on);
  // Fires Changed every time; the same text is not cut again, so the caret
  // stays where it is.
  virtual void SetText(const char16_t* text);
  // Ends editing in the box recorded before, then edits here with the caret
  // at the start.
  virtual void BeginEditing();
  virtual void EndEditing();
  virtual CTsFrameScrollBar* CreateScrollBar();
  virtual void DrawBackground(CTsImage* target, const TsRect& clip, int32_t alpha);
  virtual void DrawText(CTsImage* target, const TsRect& clip, int32_t alpha);

  virtual void OnTap();

  CTsEvent* ChangedSignal() const { return m_changed; }
  CTsEvent* EnteredSignal() const { return m_entered; }
  bool IsEditing() const { return m_layout->m_editing != 0; }
  // The bounds inset by 2 pixels, where the text lies.
  TsRect TextArea() const;

  CTsTextBoxSkin m_skin;
  CTsEvent* m_entered = nullptr;
  CTsEvent* m_changed = nullptr;
  CTsEventHandler* m_scrollBarHandler = nullptr;
  uint8_t m_centred;
  uint8_t m_rightAligned;
  uint8_t m_clearOnFirstEdit;
  uint8_t m_spareA;
  uint8_t m_textFocusable;
  uint8_t m_spareB;
  uint8_t m_hasScrollBar;
  CTsFrameScrollBar* m_scrollBar = nullptr;
  std::unique_ptr<CTsTextLayout> m_layout;
  CTsString m_label;

 private:
  // The text area as the layout's rectangle, and the lines rebuilt when
  // anything changed.
  void UpdateLayout();
  void UpdateScrollBar();
};
