/*
 * Cuts a source text into words, lays them out in lines inside a rectangle and edits them at a
 * caret. The word list alternates anchors, zero-width places for the caret, with tokens: text,
 * space, line break or wrap marker. Split builds the list from m_sourceText, Reflow places it on
 * lines, and the edit methods change it in place and set m_dirty for the next Reflow. Until that
 * Reflow, rectangles and lines are out of date, and a Split would throw the edit away. GetText
 * joins the words back into one string.
 */
#include "tessel/ui/widgets/text_layout.h"

#include <string>

namespace {

constexpr char16_t kSpace = u' ';
constexpr char16_t kLineBreak = u'\r';

CTsTextWord* NewWord() {
  return new CTsTextWord();
}

}  // namespace

// --- CTsTextRun ------------------------------------------------------------

void CTsTextRun::Assign(const char16_t* text) {
  CTsString::Assign(text);
  // Draw uses the stored width, height and glyph list, so a method that changes the buffer has to
  // end with Measure, as the overrides here do.
  Measure();
}

void CTsTextRun::AssignText(const char16_t* text) {
  CTsString::AssignText(text);
  Measure();
}

void CTsTextRun::AssignString(const CTsString& other) {
  CTsString::AssignString(other);
  Measure();
}

void CTsTextRun::AssignString(const CTsString* other) {
  CTsString::AssignString(other);
  Measure();
}

void CTsTextRun::AppendText(const char16_t* text) {
  CTsString::AppendText(text);
  Measure();
}

void CTsTextRun::Append(const CTsString& other) {
  CTsString::Append(other);
  Measure();
}

void CTsTextRun::Append(const CTsString* other) {
  CTsString::Append(other);
  Measure();
}

void CTsTextRun::FreeBuffer() {
  CTsString::FreeBuffer();
  Measure();
}

void CTsTextRun::InsertAt(int index, const char16_t* text) {
  CTsString::InsertAt(index, text);
  Measure();
}

void CTsTextRun::Mid(int start, int count) {
  CTsString::Mid(start, count);
  Measure();
}

void CTsTextRun::SetNumber(int value, int width) {
  CTsString::SetNumber(value, width);
  Measure();
}

void CTsTextRun::Measure() {
  CTsImage* image = m_font.GetImage();
  if (image == nullptr || IsEmpty()) {
    m_width = 0;
    m_height = 0;
    // No stale glyphs for a draw to pick up.
    m_glyphs.FreeAll();
    return;
  }
  m_width = image->GetTextWidth(Buffer(), &m_glyphs);
  m_height = image->GetTextHeight(Buffer());
}

void CTsTextRun::SetFont(const CTsImageHandle& font) {
  m_font.Assign(font);
  Measure();
}

void CTsTextRun::Draw(const TsRect& clip, int32_t alpha, int32_t left, int32_t top, int32_t right,
                      int32_t bottom, int32_t xOffset, int32_t yOffset, CTsImage* scratch, CTsImage* target,
                      bool centreHorizontally, bool centreVertically) {
  CTsImage* image = m_font.GetImage();
  if (image == nullptr) return;
  // The colour is set on the font image rather than passed to DrawText, so it has to be set again
  // before each draw; runs sharing the image may differ in colour.
  image->SetFontColour(m_colour);
  // DrawText takes the vertical flag before the horizontal one, the reverse of this method's own
  // parameters.
  image->DrawText(clip, alpha, left, top, right, bottom, xOffset, yOffset, scratch, target, centreVertically,
                  centreHorizontally, m_width, m_height, &m_glyphs);
}

void CTsTextRun::DrawAlternate(const TsRect&, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                               CTsImage*, CTsImage*, bool, bool) {
  CTsImage* image = m_font.GetImage();
  if (image != nullptr) image->Spare();
}

// --- word and line lists ---------------------------------------------------

CTsTextWord* TextLayoutInsertWordBefore(CTsPtrArray* words, CTsTextWord* word) {
  // The new word takes the found word's index and pushes that word back by one. Its run has no
  // font yet, so the caller sets one before the width can count.
  const int index = words->Find(word);
  if (index < 0) return nullptr;
  CTsTextWord* created = NewWord();
  words->Add(created);
  words->MoveTo(created, index);
  return created;
}

CTsTextWord* TextLayoutAppendWord(CTsPtrArray* words) {
  CTsTextWord* created = NewWord();
  words->Add(created);
  return created;
}

CTsTextLine* TextLayoutAppendLine(CTsPtrArray* lines) {
  auto* line = new CTsTextLine();
  lines->Add(line);
  return line;
}

// --- CTsTextLayout ---------------------------------------------------------

CTsTextLayout::CTsTextLayout() {
  m_sourceText.Assign(nullptr);
  Split();
}

int CTsTextLayout::IndexOf(const CTsTextWord* word) const {
  return word != nullptr ? m_words.Find(word) : -1;
}

// The caret has two forms: on an anchor with index 0, or inside a text word with index 1 to length
// - 1. The positions before the first and after the last character belong to the neighbouring
// anchors.
bool CTsTextLayout::CaretInsideText() const {
  return m_caretWord != nullptr && m_caretWord->m_text && m_caretIndex >= 1;
}

CTsTextWord* CTsTextLayout::InsertAt(int index) {
  CTsTextWord* created = NewWord();
  // The font comes first, so that a later Assign on the run measures with it.
  created->m_run->SetFont(m_font);
  m_words.Add(created);
  m_words.MoveTo(created, index);
  return created;
}

void CTsTextLayout::Split() {
  // Only tested here, not cleared: Reflow clears the flag, so Split has to run before Reflow.
  if (!m_dirty) return;
  m_words.DeleteAll();
  m_lines.DeleteAll();
  m_overflow = 0;
  // Even an empty text keeps this one anchor, so the caret has a place to stand and typing has a
  // word to insert after.
  CTsTextWord* first = TextLayoutAppendWord(&m_words);
  first->m_anchor = 1;
  m_caretWord = first;
  m_caretIndex = 0;

  const char16_t* text = m_sourceText.Buffer();
  if (text == nullptr || m_font.GetImage() == nullptr) return;
  const int length = TsTextLength(text);
  // "ab c" becomes anchor, "ab", anchor, space, anchor, "c", anchor: seven words for three tokens.
  for (int i = 0; i < length;) {
    CTsTextWord* token = TextLayoutAppendWord(&m_words);
    token->m_run->SetFont(m_font);
    if (text[i] == kSpace) {
      token->m_space = 1;
      token->m_run->Assign(u" ");
      ++i;
    } else if (text[i] == kLineBreak) {
      token->m_lineBreak = 1;
      // The "a" only fills the run: Reflow gives a break zero width and GetText writes the break
      // character instead.
      token->m_run->Assign(u"a");
      ++i;
    } else {
      int end = i;
      while (end < length && text[end] != kSpace && text[end] != kLineBreak) ++end;
      // Measured once for the whole word rather than per character.
      const std::u16string part(text + i, text + end);
      token->m_text = 1;
      token->m_run->Assign(part.c_str());
      i = end;
    }
    TextLayoutAppendWord(&m_words)->m_anchor = 1;
  }
}

void CTsTextLayout::Reflow() {
  if (!m_dirty) return;
  // The lines go first because their links point at words that are removed below.
  m_lines.DeleteAll();
  m_overflow = 0;
  m_dirty = 0;

  // The wrap marker and anchor pairs of the previous reflow go again; the
  // anchor the caret stands on survives in place of its twin.
  for (int i = 0; i < m_words.Count(); ++i) {
    while (i < m_words.Count() && WordAt(i)->m_wrapMarker) {
      if (m_caretWord == WordAt(i)) {
        m_caretWord = WordAt(i + 1);
        m_caretIndex = 0;
      }
      m_words.RemoveAt(i);
      if (i >= m_words.Count()) break;
      // After the marker is gone, i is the anchor that started the wrapped line. If the caret
      // stands there, the anchor before it is removed instead, so m_caretWord stays valid and one
      // anchor remains between the tokens.
      if (m_caretWord == WordAt(i) && i > 0) {
        m_words.RemoveAt(i - 1);
        --i;
      } else {
        m_words.RemoveAt(i);
      }
    }
    if (i >= m_words.Count()) break;
    CTsTextWord* w = WordAt(i);
    w->m_width = (w->m_text || w->m_space) ? w->m_run->GetWidth() : 0;
  }

  CTsImage* font = m_font.GetImage();
  const int32_t width = m_textRect.Width();
  // m_dirty is already 0 here, so a box without a font or area keeps no lines until something sets
  // the flag again.
  if (m_sourceText.Buffer() == nullptr || font == nullptr || width <= 0 || m_textRect.Height() <= 0) return;
  const int32_t h = font->GetHeight();
  int32_t x = 0, y = 0;
  CTsTextLine* line = TextLayoutAppendLine(&m_lines);

  for (int i = 0; i < m_words.Count(); ++i) {
    CTsTextWord* w = WordAt(i);
    if (w->m_anchor) {
      w->m_rect = TsRect{x, y, x, y + h};
      line->AddLink()->m_target = w;
      continue;
    }
    // A line break ends its line wherever it stands; wrapping before it
    // would add an empty line nobody typed.
    if (!w->m_lineBreak && x + w->m_width >= width && x > 0) {
      // A word that would exactly fill the line wraps too: in a width of 100 at x = 60, a word of
      // 40 moves down and one of 39 stays. A word wider than the box is not cut; at x = 0 it gets
      // placed as it is.
      CTsTextWord* marker = InsertAt(i);
      marker->m_wrapMarker = 1;
      marker->m_rect = TsRect{x, y, x, y + h};
      line->AddLink()->m_target = marker;
      x = 0;
      y += h;
      line = TextLayoutAppendLine(&m_lines);
      // The marker closes the old line and this anchor opens the new one, so the caret can stand
      // at either side of the wrap and anchors and tokens still alternate.
      CTsTextWord* anchor = InsertAt(i + 1);
      anchor->m_anchor = 1;
      anchor->m_rect = TsRect{0, y, 0, y + h};
      line->AddLink()->m_target = anchor;
      // Two words now stand in front of w, so i moves along with it; otherwise w would be placed
      // twice.
      i += 2;
    }
    if (w->m_space && x == 0) {
      // Not drawn and not on any line; an empty rectangle on this line keeps
      // an old one from catching hit tests.
      w->m_rect = TsRect{0, y, 0, y};
      continue;
    }
    w->m_rect = TsRect{x, y, x + w->m_width, y + h};
    line->AddLink()->m_target = w;
    x += w->m_width;
    if (w->m_lineBreak) {
      x = 0;
      y += h;
      // The new line is added even when the break ends the text, so the last anchor has a line for
      // the caret, and that line counts in the overflow.
      line = TextLayoutAppendLine(&m_lines);
    }
  }

  // With a font height of 12, five lines and a rectangle 40 high, 60 - 40 = 20 pixels overflow.
  m_overflow = h * m_lines.Count() - m_textRect.Height();
  if (m_overflow < 0) m_overflow = 0;

  if (!m_centred && !m_rightAligned) return;
  for (int l = 0; l < m_lines.Count(); ++l) {
    CTsTextLine* current = LineAt(l);
    int32_t used = 0;
    for (int k = 0; k < current->Count(); ++k) used += current->WordAt(k)->m_rect.Width();
    const int32_t free = width - used;
    // Centring wins when both flags are set. A line of 60 in a width of 100 moves by 20 when
    // centred and by 40 when right-aligned; a line wider than the box gets a negative shift.
    const int32_t shift = m_centred ? free / 2 : free;
    for (int k = 0; k < current->Count(); ++k) {
      TsRect& r = current->WordAt(k)->m_rect;
      r.left += shift;
      r.right += shift;
    }
  }
}

const CTsString& CTsTextLayout::GetText() {
  // Anchors and wrap markers are passed over, so wrapping never adds characters to the text. The
  // result is a reference to a member that the next call overwrites.
  m_gatheredText.Assign(u"");
  for (int i = 0; i < m_words.Count(); ++i) {
    const CTsTextWord* w = WordAt(i);
    if (w->m_text)
      m_gatheredText.Append(*w->m_run);
    else if (w->m_lineBreak)
      m_gatheredText.AppendText(u"\r");
    else if (w->m_space)
      m_gatheredText.AppendText(u" ");
  }
  return m_gatheredText;
}

void CTsTextLayout::SetFont(const CTsImageHandle& font) {
  if (font.GetRef() == m_font.GetRef()) return;
  m_font.Assign(font);
  for (int i = 0; i < m_words.Count(); ++i) WordAt(i)->m_run->SetFont(m_font);
  m_dirty = 1;
  Reflow();
}

CTsTextWord* CTsTextLayout::NextWord() {
  // The caret word's index is left in m_current on purpose: CaretRight, CaretLeft and
  // DeleteForward count on from it after calling NextWord or PreviousWord.
  m_words.m_current = IndexOf(m_caretWord);
  if (m_words.m_current < 0) return nullptr;
  return WordAt(m_words.m_current + 1);
}

CTsTextWord* CTsTextLayout::PreviousWord() {
  m_words.m_current = IndexOf(m_caretWord);
  if (m_words.m_current < 1) return nullptr;
  return WordAt(m_words.m_current - 1);
}

CTsTextWord* CTsTextLayout::InsertWordAfter(CTsTextWord* word) {
  const int index = IndexOf(word);
  if (index < 0) return nullptr;
  return InsertAt(index + 1);
}

void CTsTextLayout::RemoveNextWord() {
  const int index = IndexOf(m_caretWord);
  if (index >= 0) m_words.RemoveAt(index + 1);
  m_dirty = 1;
}

int32_t CTsTextLayout::CaretRight() {
  if (!m_editing || m_caretWord == nullptr) return 0;
  if (CaretInsideText()) {
    // Stepping past the last character leaves the word for the anchor behind it, as index ==
    // length is not a caret position.
    if (++m_caretIndex >= m_caretWord->m_run->Length()) {
      CTsTextWord* behind = NextWord();
      if (behind != nullptr) m_caretWord = behind;
      m_caretIndex = 0;
    }
    return 1;
  }
  CTsTextWord* next = NextWord();
  if (next == nullptr) return 0;
  if (next->m_text && next->m_run->Length() > 1) {
    m_caretWord = next;
    m_caretIndex = 1;
    return 1;
  }
  // A space, a break, a wrap marker or a one-letter word has no position inside, so the caret
  // jumps to the anchor behind it. In "ab c" the steps are: inside "ab", behind "ab", behind the
  // space, behind "c".
  CTsTextWord* after = WordAt(m_words.m_current + 2);
  if (after == nullptr) return 0;
  m_caretWord = after;
  m_caretIndex = 0;
  return 1;
}

int32_t CTsTextLayout::CaretLeft() {
  if (!m_editing || m_caretWord == nullptr) return 0;
  if (CaretInsideText()) {
    // From index 1 the caret goes to the anchor in front, which stands for index 0.
    if (m_caretIndex-- == 1) {
      CTsTextWord* front = PreviousWord();
      if (front != nullptr) m_caretWord = front;
      m_caretIndex = 0;
    }
    return 1;
  }
  CTsTextWord* previous = PreviousWord();
  if (previous == nullptr) return 0;
  if (previous->m_text && previous->m_run->Length() > 1) {
    m_caretWord = previous;
    m_caretIndex = previous->m_run->Length() - 1;
    return 1;
  }
  CTsTextWord* before = WordAt(m_words.m_current - 2);
  if (before == nullptr) return 0;
  m_caretWord = before;
  m_caretIndex = 0;
  return 1;
}

int32_t CTsTextLayout::CaretOffset() {
  if (m_caretIndex < 1 || m_caretWord == nullptr) return 0;
  CTsImage* font = m_font.GetImage();
  if (font == nullptr) return 0;
  CTsString prefix;
  prefix.AssignString(*m_caretWord->m_run);
  // Only the characters before the caret are measured; on an anchor the offset is 0, as the
  // anchor's rectangle already gives the place.
  prefix.Mid(0, m_caretIndex);
  if (prefix.IsEmpty()) return 0;
  CTsRawPtrArray glyphs;
  return font->GetTextWidth(prefix.Buffer(), &glyphs);
}

void CTsTextLayout::HitTest(int32_t x, int32_t y) {
  // Word rectangles ignore scrolling, so the offset turns the visible y into a layout y.
  y += m_scrollOffset;
  if (y < 0 || !m_editing || m_words.Count() == 0) return;
  CTsTextWord* taken = nullptr;
  for (int i = 0; i < m_words.Count(); ++i) {
    CTsTextWord* w = WordAt(i);
    const TsRect& r = w->m_rect;
    if (r.left <= x && x < r.right && r.top <= y && y < r.bottom) {
      taken = w;
      break;
    }
    // Nothing on the point's own line contained it, and w is the first word of a lower line. One
    // step left from there crosses the wrap marker or break and lands on the anchor at the end of
    // the line that was hit.
    if (r.top > y) {
      m_caretWord = w;
      m_caretIndex = 0;
      CaretLeft();
      return;
    }
  }
  // A point below the text or beyond the end of the last line takes the last word, the closing
  // anchor.
  if (taken == nullptr) taken = WordAt(m_words.Count() - 1);

  const int index = IndexOf(taken);
  if (taken->m_anchor) {
    m_caretWord = taken;
    m_caretIndex = 0;
    return;
  }
  if (taken->m_text) {
    CTsImage* font = m_font.GetImage();
    const int length = taken->m_run->Length();
    int k = 0;
    if (font != nullptr) {
      CTsString prefix;
      CTsRawPtrArray glyphs;
      // The caret goes to the last character edge not beyond x. With characters 8 wide and x 17
      // pixels into the word, the prefixes measure 8, 16 and 24, so k becomes 2.
      for (int n = 1; n < length; ++n) {
        prefix.AssignString(*taken->m_run);
        prefix.Mid(0, n);
        if (font->GetTextWidth(prefix.Buffer(), &glyphs) > x - taken->m_rect.left) break;
        k = n;
      }
    }
    if (k > 0) {
      m_caretWord = taken;
      m_caretIndex = k;
      return;
    }
  }
  // A hit on a space or on a word's first character puts the caret on the anchor in front.
  if (index > 0) {
    m_caretWord = WordAt(index - 1);
    m_caretIndex = 0;
  }
}

void CTsTextLayout::InsertChar(char16_t c) {
  if (!m_editing || m_caretWord == nullptr) return;
  m_dirty = 1;
  const char16_t text[2] = {c, 0};
  if (CaretInsideText()) {
    m_caretWord->m_run->InsertAt(m_caretIndex, text);
    CaretRight();
    return;
  }
  CTsTextWord* previous = PreviousWord();
  if (previous != nullptr && previous->m_text) {
    // The caret stays on its anchor, which is already behind the added character.
    previous->m_run->AppendText(text);
    return;
  }
  CTsTextWord* next = NextWord();
  if (next != nullptr && next->m_text) {
    next->m_run->InsertAt(0, text);
    CaretRight();
    return;
  }
  // With no text on either side, a new word is needed, and an anchor behind it unless one is
  // there. Both go in right after the caret, so the anchor is inserted first and the word then
  // pushes it back.
  if (next == nullptr || !next->m_anchor) InsertWordAfter(m_caretWord)->m_anchor = 1;
  CTsTextWord* word = InsertWordAfter(m_caretWord);
  word->m_text = 1;
  word->m_run->Assign(text);
  CaretRight();
}

CTsTextWord* CTsTextLayout::SplitCaretWord(bool lineBreak) {
  CTsTextWord* word = m_caretWord;
  CTsString rest;
  rest.AssignString(*word->m_run);
  // "hello" with the caret at 2 becomes "he", anchor, separator, anchor, "llo". The caret is left
  // on the first anchor and the second is returned. The caret must be inside the word, or one part
  // would be empty.
  rest.Mid(m_caretIndex, rest.Length() - m_caretIndex);
  word->m_run->Mid(0, m_caretIndex);

  const int index = IndexOf(word);
  CTsTextWord* first = InsertAt(index + 1);
  first->m_anchor = 1;
  CTsTextWord* separator = InsertAt(index + 2);
  if (lineBreak) {
    separator->m_lineBreak = 1;
    separator->m_run->Assign(u"a");
  } else {
    separator->m_space = 1;
    separator->m_run->Assign(u" ");
  }
  CTsTextWord* second = InsertAt(index + 3);
  second->m_anchor = 1;
  CTsTextWord* tail = InsertAt(index + 4);
  tail->m_text = 1;
  tail->m_run->AssignString(rest);
  m_caretWord = first;
  m_caretIndex = 0;
  return second;
}

void CTsTextLayout::InsertSpace() {
  if (!m_editing || m_caretWord == nullptr) return;
  m_dirty = 1;
  if (CaretInsideText() && m_caretIndex < m_caretWord->m_run->Length()) {
    SplitCaretWord(false);
    CaretRight();
    return;
  }
  // Anchor first, then the space in front of it, so the list reads caret, space, anchor.
  InsertWordAfter(m_caretWord)->m_anchor = 1;
  CTsTextWord* space = InsertWordAfter(m_caretWord);
  space->m_space = 1;
  space->m_run->Assign(u" ");
  CaretRight();
}

void CTsTextLayout::InsertLineBreak() {
  // Single-line mode only stops breaks inserted here; Split still makes them from the source text.
  if (!m_editing || m_singleLine || m_caretWord == nullptr) return;
  m_dirty = 1;
  if (CaretInsideText() && m_caretIndex < m_caretWord->m_run->Length()) {
    m_caretWord = SplitCaretWord(true);
    m_caretIndex = 0;
    return;
  }
  CTsTextWord* anchor = InsertWordAfter(m_caretWord);
  anchor->m_anchor = 1;
  CTsTextWord* lineBreak = InsertWordAfter(m_caretWord);
  lineBreak->m_lineBreak = 1;
  lineBreak->m_run->Assign(u"a");
  m_caretWord = anchor;
  m_caretIndex = 0;
}

int32_t CTsTextLayout::DeleteForward() {
  while (m_editing && m_caretWord != nullptr) {
    m_dirty = 1;
    if (CaretInsideText()) {
      CTsTextRun* run = m_caretWord->m_run.get();
      if (run->Length() == 1) {
        CTsTextWord* word = m_caretWord;
        CTsTextWord* next = NextWord();
        m_caretWord = next;
        m_caretIndex = 0;
        m_words.RemoveAt(IndexOf(word));
        return 1;
      }
      CTsString tail;
      tail.AssignString(*run);
      // Skips the one character at the caret: "hello" at 2 keeps "he" and "lo".
      tail.Mid(m_caretIndex + 1, tail.Length() - m_caretIndex - 1);
      run->Mid(0, m_caretIndex);
      run->Append(tail);
      // The last character went, so the index would equal the length; the caret moves to the
      // anchor behind to keep its range.
      if (m_caretIndex == run->Length()) {
        CTsTextWord* behind = NextWord();
        if (behind != nullptr) m_caretWord = behind;
        m_caretIndex = 0;
      }
      return 1;
    }
    CTsTextWord* next = NextWord();
    if (next == nullptr) return 0;
    // A wrap marker is not part of the text, so the caret hops over it and the loop tries again;
    // otherwise the key would delete nothing visible.
    if (next->m_wrapMarker) {
      CTsTextWord* behind = WordAt(m_words.m_current + 2);
      if (behind == nullptr) return 0;
      m_caretWord = behind;
      m_caretIndex = 0;
      continue;
    }
    if (next->m_text && next->m_run->Length() > 1) {
      next->m_run->Mid(1, next->m_run->Length() - 1);
      return 1;
    }
    const int index = m_words.m_current + 1;
    m_words.RemoveAt(index);
    // The token's own anchor goes with it, or two anchors would stand side by side. Removing the
    // space of "ab c" leaves two text words with the caret's anchor between them, which GetText
    // joins as "abc".
    if (WordAt(index) != nullptr && WordAt(index)->m_anchor) m_words.RemoveAt(index);
    return 1;
  }
  return 0;
}
