/*
 * Implements a string that gets a new buffer when its text changes, and conversions between UTF-16
 * and UTF-8. An editing method builds the finished text in a fresh buffer and then hands it to
 * Take, which frees the old one; that order lets it read its own text, or an argument pointing
 * into it, while building. Edits that leave no text may store null, so code that reads the buffer
 * must allow for it. The converters work on code points and replace malformed input instead of
 * failing.
 */
#include "tessel/base/ts_string.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

char16_t* NewBuffer(int64_t units) {
  return new char16_t[static_cast<size_t>(units) + 1];
}

char16_t* CopyText(const char16_t* text, int64_t length) {
  char16_t* buffer = NewBuffer(length);
  std::copy(text, text + length, buffer);
  buffer[length] = 0;
  return buffer;
}

constexpr int kMaxNumberUnits = 19;

}  // namespace

int TsTextLength(const char16_t* text) {
  if (text == nullptr) return 0;
  int n = 0;
  while (text[n] != 0) ++n;
  return n;
}

CTsString::CTsString() : m_buffer(NewBuffer(0)) {
  m_buffer[0] = 0;
}

CTsString::CTsString(const char16_t* text) : m_buffer(nullptr) {
  AssignText(text);
}

CTsString::CTsString(const CTsString& other) : m_buffer(nullptr) {
  AssignString(other);
}

// The source is left with a null buffer, which counts as empty and can be assigned again.
CTsString::CTsString(CTsString&& other) noexcept : m_buffer(other.m_buffer) {
  other.m_buffer = nullptr;
}

CTsString& CTsString::operator=(const CTsString& other) {
  if (this != &other) AssignString(other);
  return *this;
}

CTsString& CTsString::operator=(CTsString&& other) noexcept {
  if (this != &other) {
    delete[] m_buffer;
    m_buffer = other.m_buffer;
    other.m_buffer = nullptr;
  }
  return *this;
}

CTsString::~CTsString() {
  delete[] m_buffer;
}

void CTsString::Take(char16_t* buffer) {
  delete[] m_buffer;
  m_buffer = buffer;
}

bool CTsString::Equals(const char16_t* text) const {
  if (m_buffer == nullptr || text == nullptr) return false;
  for (int i = 0;; ++i) {
    if (m_buffer[i] != text[i]) return false;
    if (m_buffer[i] == 0) return true;
  }
}

void CTsString::Assign(const char16_t* text) {
  AssignText(text);
}

void CTsString::AssignText(const char16_t* text) {
  // The copy is made before the old buffer goes, so that a text that points
  // into this string stays readable.
  Take(text == nullptr ? nullptr : CopyText(text, TsTextLength(text)));
}

void CTsString::AssignString(const CTsString& other) {
  if (&other != this) AssignText(other.m_buffer);
}

void CTsString::AssignString(const CTsString* other) {
  AssignText(other ? other->m_buffer : nullptr);
}

void CTsString::AppendText(const char16_t* text) {
  const int a = Length();
  const int b = TsTextLength(text);
  if (a + b == 0) {
    Take(nullptr);
    return;
  }
  char16_t* buffer = NewBuffer(int64_t{a} + b);
  if (a > 0) std::copy(m_buffer, m_buffer + a, buffer);
  if (b > 0) std::copy(text, text + b, buffer + a);
  buffer[a + b] = 0;
  Take(buffer);
}

void CTsString::Append(const CTsString& other) {
  AppendText(other.m_buffer);
}

void CTsString::Append(const CTsString* other) {
  AppendText(other ? other->m_buffer : nullptr);
}

void CTsString::FreeBuffer() {
  Take(nullptr);
}

int CTsString::Find(const char16_t* text) const {
  const int n = Length();
  const int m = TsTextLength(text);
  if (n == 0 || m == 0 || m > n) return 0;
  for (int i = 0; i + m <= n; ++i) {
    // Looking for cd in abcd matches at i = 2 and returns 3, which leaves 0 free for not found.
    if (std::equal(text, text + m, m_buffer + i)) return i + 1;
  }
  return 0;
}

void CTsString::InsertAt(int index, const char16_t* text) {
  const int n = Length();
  const int m = TsTextLength(text);
  // Positions outside the string become the nearest end: with 4 units, -1 inserts in front and 9
  // appends.
  index = std::clamp(index, 0, n);
  if (n + m == 0) {
    Take(nullptr);
    return;
  }
  char16_t* buffer = NewBuffer(int64_t{n} + m);
  std::copy(m_buffer, m_buffer + index, buffer);
  std::copy(text, text + m, buffer + index);
  std::copy(m_buffer + index, m_buffer + n, buffer + index + m);
  buffer[n + m] = 0;
  Take(buffer);
}

void CTsString::Mid(int start, int count) {
  const int64_t length = Length();
  int64_t s = start;
  int64_t c = count;
  // A negative start uses up part of the count: start -2 with count 5 keeps the first 3 units.
  if (s < 0) {
    c += s;
    s = 0;
  }
  // The 64-bit sum cannot overflow, where start + count as int could. A start at or past the end
  // leaves n below 1, which gives null.
  const int64_t n = length < s + c ? length - s : c;
  if (n < 1) {
    Take(nullptr);
    return;
  }
  Take(CopyText(m_buffer + s, n));
}

void CTsString::SetNumber(int value, int width) {
  char digits[32];
  const int w = std::clamp(width, 0, kMaxNumberUnits);
  // The width includes the sign: -42 with width 5 gives -0042.
  int n = std::snprintf(digits, sizeof digits, "%0*d", w, value);
  n = std::clamp(n, 0, kMaxNumberUnits);
  char16_t* buffer = NewBuffer(n);
  for (int i = 0; i < n; ++i) buffer[i] = static_cast<unsigned char>(digits[i]);
  buffer[n] = 0;
  Take(buffer);
}

int CTsString::Length() const {
  return TsTextLength(m_buffer);
}

void CTsString::Right(int n) {
  // An n above the length makes the start negative, and Mid cuts the count back: length 3 and n 5
  // become start -2, then 3 units, the whole string.
  Mid(Length() - n, n);
}

void CTsString::Trim() {
  // Each pass drops one space, from the back first, and allocates a new buffer; a string of spaces
  // alone ends as null.
  for (;;) {
    const int n = Length();
    if (n == 0) return;
    if (m_buffer[n - 1] == u' ') {
      Mid(0, n - 1);
    } else if (m_buffer[0] == u' ') {
      Mid(1, n - 1);
    } else {
      return;
    }
  }
}

std::string TsUtf16ToUtf8(const char16_t* text) {
  return TsUtf16ToUtf8(std::u16string_view(text ? text : u"", static_cast<size_t>(TsTextLength(text))));
}

std::string TsUtf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, and the extra step of i consumes the
      // second unit.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      // A surrogate without its partner is no character, so it comes out as the three bytes EF BF
      // BD.
      c = 0xFFFD;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::u16string TsUtf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t c = 0;
    char32_t min = 0;
    if (b < 0x80) {
      c = b;
    } else if ((b & 0xE0) == 0xC0) {
      // min is the smallest value that needs this many bytes, so overlong forms are rejected
      // below: C0 80 decodes to 0, which is under 0x80.
      extra = 1, c = b & 0x1F, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2, c = b & 0x0F, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3, c = b & 0x07, min = 0x10000;
    } else {
      out += u'\uFFFD';
      ++i;
      continue;
    }
    size_t j = 1;
    for (; j <= static_cast<size_t>(extra); ++j) {
      if (i + j >= text.size()) break;
      const unsigned char t = static_cast<unsigned char>(text[i + j]);
      if ((t & 0xC0) != 0x80) break;
      c = (c << 6) | (t & 0x3F);
    }
    if (j <= static_cast<size_t>(extra) || c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      out += u'\uFFFD';
      // j counts the lead byte and the continuation bytes accepted so far, so decoding resumes at
      // the byte that broke the sequence: E2 41 gives U+FFFD and then A. A complete sequence with
      // a forbidden value is skipped whole.
      i += j;
      continue;
    }
    i += j;
    if (c >= 0x10000) {
      c -= 0x10000;
      // 0x1F600 less 0x10000 is 0xF600, which splits into D83D and DE00.
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}
