// The framework's string of UTF-16 code units.
//
// The buffer may be null; null and a buffer holding only the 0 unit both
// count as empty. Every change allocates a new buffer of exactly the needed
// size, so no pointer into the buffer survives a change.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class CTsString {
 public:
  // A new string holds the one-unit empty buffer, not null.
  CTsString();
  explicit CTsString(const char16_t* text);
  CTsString(const CTsString& other);
  CTsString(CTsString&& other) noexcept;
  CTsString& operator=(const CTsString& other);
  CTsString& operator=(CTsString&& other) noexcept;
  virtual ~CTsString();

  // Exact comparison, unit by unit. A null buffer equals nothing, not even
  // the empty text.
  virtual bool Equals(const char16_t* text) const;
  // Copies text; a null text leaves the buffer null.
  virtual void Assign(const char16_t* text);
  virtual void AssignText(const char16_t* text);
  // Copies the other's buffer, null included.
  virtual void AssignString(const CTsString& other);
  virtual void AssignString(const CTsString* other);
  // When both sides are empty the result is a null buffer.
  virtual void AppendText(const char16_t* text);
  virtual void Append(const CTsString& other);
  virtual void Append(const CTsString* other);
  virtual void FreeBuffer();
  // 1-based position of the first occurrence; 0 when absent or either side
  // is empty.
  virtual int Find(const char16_t* text) const;
  // The first index units, then text, then the rest; index is clamped to
  // the string.
  virtual void InsertAt(int index, const char16_t* text);
  // Keeps at most count units from start on; nothing left gives null.
  virtual void Mid(int start, int count);
  // Decimal value padded with zeros to width digits, at most 19 units.
  virtual void SetNumber(int value, int width);

  int Length() const;
  void Right(int n);
  // Removes U+0020 (and nothing else) from both ends.
  void Trim();
  // May be null.
  const char16_t* Buffer() const { return m_buffer; }
  bool IsEmpty() const { return m_buffer == nullptr || m_buffer[0] == 0; }

 private:
  void Take(char16_t* buffer);

  char16_t* m_buffer;
};

// Length of a zero-terminated UTF-16 text; 0 for null.
int TsTextLength(const char16_t* text);

// Conversions for the host's byte-oriented interfaces. Malformed input
// becomes U+FFFD.
std::string TsUtf16ToUtf8(const char16_t* text);
std::string TsUtf16ToUtf8(std::u16string_view text);
std::u16string TsUtf8ToUtf16(std::string_view text);
