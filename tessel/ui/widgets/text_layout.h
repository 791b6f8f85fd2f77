// Word-wrapped text in one bitmap font: measured runs, the word list a text
// is cut into, the lines the words are wrapped onto, and the caret editing
// that keeps the word list in its anchor/token order.
//
// Only the space (32) and the carriage return (13) are special; a line feed
// is an ordinary character.
#pragma once

#include <cstdint>
#include <memory>

#include "tessel/base/object.h"
#include "tessel/base/ptr_array.h"
#include "tessel/base/ts_string.h"
#include "tessel/ui/gfx/image.h"
#include "tessel/ui/gfx/image_ref.h"

// A string that always knows its size in its font and the colour it is
// drawn in. Every change of the text measures it again.
class CTsTextRun : public CTsString {
 public:
  CTsTextRun() = default;
  ~CTsTextRun() override = default;
  CTsTextRun(const CTsTextRun&) = delete;
  CTsTextRun& operator=(const CTsTextRun&) = delete;

  void Assign(const char16_t* text) override;
  void AssignText(const char16_t* text) override;
  void AssignString(const CTsString& other) override;
  void AssignString(const CTsString* other) override;
  void AppendText(const char16_t* text) override;
  void Append(const CTsString& other) override;
  void Append(const CTsString* other) override;
  void FreeBuffer() override;
  void InsertAt(int index, const char16_t* text) override;
  void Mid(int start, int count) override;
  void SetNumber(int value, int width) override;

  // Draws the measured text inside the box, shifted by the offsets; the
  // font image takes the run's colour first.
  virtual void Draw(const TsRect& clip, int32_t alpha, int32_t left, int32_t top, int32_t right,
                    int32_t bottom, int32_t xOffset, int32_t yOffset, CTsImage* scratch, CTsImage* target,
                    bool centreHorizontally, bool centreVertically);
  // Forwarded to the font image's spare operation, which draws nothing.
  virtual void DrawAlternate(const TsRect& clip, int32_t alpha, int32_t left, int32_t top, int32_t right,
                             int32_t bottom, int32_t xOffset, int32_t yOffset, CTsImage* scratch,
                             CTsImage* target, bool centreHorizontally, bool centreVertically);
  virtual void Measure();
  virtual void SetFont(const CTsImageHandle& font);
  virtual void SetColour(uint32_t colour) { m_colour = colour; }
  virtual int32_t GetWidth() { return m_width; }
  virtual int32_t GetHeight() { return m_height; }

  CTsImageHandle m_font;
  int32_t m_height = 0;
  int32_t m_width = 0;
  CTsRawPtrArray m_glyphs;
  uint32_t m_colour = 0;
};

// One element of a layout's word list. Exactly one kind flag is set once
// the layout has filled it in.
class CTsTextWord : public CTsObject {
 public:
  CTsTextWord() : m_run(std::make_unique<CTsTextRun>()) {}
  ~CTsTextWord() override = default;

  bool IsToken() const { return m_text || m_space || m_lineBreak; }

  TsRect m_rect;  // layout coordinates: from the text rectangle's left, the first line's top
  std::unique_ptr<CTsTextRun> m_run;
  int32_t m_width = 0;  // the run's width for text and space words, else 0
  uint8_t m_lineBreak = 0;
  uint8_t m_wrapMarker = 0;
  uint8_t m_space = 0;
  uint8_t m_anchor = 0;
  uint8_t m_unused = 0;
  uint8_t m_text = 0;
};

// Links to the words placed on one line, left to right; deleting the line
// never deletes a word.
class CTsTextLine : public CTsObject, public CTsPtrArray {
 public:
  ~CTsTextLine() override = default;

  CTsTextWord* WordAt(int i) const {
    auto* link = static_cast<CTsLink*>(At(i));
    return link != nullptr ? static_cast<CTsTextWord*>(link->m_target) : nullptr;
  }
};

class CTsTextLayout {
 public:
  CTsTextLayout();
  virtual ~CTsTextLayout() = default;
  CTsTextLayout(const CTsTextLayout&) = delete;
  CTsTextLayout& operator=(const CTsTextLayout&) = delete;

  // Cuts the source text into anchors and tokens; only while dirty.
  virtual void Split();
  // Wraps the words into lines; only while dirty, and clears it.
  virtual void Reflow();
  // The text as edited, gathered from the words.
  virtual const CTsString& GetText();
  virtual void SetFont(const CTsImageHandle& font);
  // (x, y) from the text rectangle's top left in view coordinates.
  virtual void HitTest(int32_t x, int32_t y);
  virtual int32_t CaretOffset();
  virtual int32_t CaretLeft();
  virtual int32_t CaretRight();
  virtual void InsertChar(char16_t c);
  virtual void InsertSpace();
  virtual void InsertLineBreak();
  virtual int32_t DeleteForward();
  virtual CTsTextWord* NextWord();
  virtual CTsTextWord* PreviousWord();
  virtual CTsTextWord* InsertWordAfter(CTsTextWord* word);
  virtual void RemoveNextWord();

  CTsTextWord* WordAt(int i) const { return static_cast<CTsTextWord*>(m_words.At(i)); }
  CTsTextLine* LineAt(int i) const { return static_cast<CTsTextLine*>(m_lines.At(i)); }

  int32_t m_scrollOffset = 0;
  uint8_t m_dirty = 1;
  uint8_t m_centred = 0;
  uint8_t m_rightAligned = 0;
  uint8_t m_singleLine = 1;
  CTsPtrArray m_lines;
  // m_current serves the word searches as a scratch cursor.
  CTsPtrArray m_words;
  uint8_t m_editing = 0;
  CTsTextWord* m_caretWord = nullptr;
  int32_t m_caretIndex = 0;
  int32_t m_overflow = 0;
  TsRect m_textRect{0, 0, 0, 0};
  CTsString m_sourceText;
  CTsString m_gatheredText;
  CTsImageHandle m_font;

 private:
  int IndexOf(const CTsTextWord* word) const;
  bool CaretInsideText() const;
  // Keeps the caret word's characters before the caret and puts `separator`
  // (a space or line break) and the rest behind it, each between anchors;
  // returns the anchor after the separator.
  CTsTextWord* SplitCaretWord(bool lineBreak);
  CTsTextWord* InsertAt(int index);
};

// A new word with an empty run and no flag set, placed right before `word`;
// none when `word` is not in the list.
CTsTextWord* TextLayoutInsertWordBefore(CTsPtrArray* words, CTsTextWord* word);
CTsTextWord* TextLayoutAppendWord(CTsPtrArray* words);
CTsTextLine* TextLayoutAppendLine(CTsPtrArray* lines);
