// The memory archive through which every saved record is written and read.
//
// Values are little-endian; 16-bit values sit at even offsets and 32-bit
// values at offsets that are multiples of 4, counted from the start of the
// buffer. Skipped padding is neither written nor read. The archive adds no
// header; each record starts with its own version.
//
// The archive knows the size of its buffer: a read that does not fit yields
// 0, a write that does not fit is dropped, and either sets the overrun flag,
// after which every further read yields 0 and every write is dropped.
#pragma once

#include <cstddef>
#include <cstdint>

class CTsArchive {
 public:
  CTsArchive() = default;
  virtual ~CTsArchive() = default;

  virtual void WriteInt16(const int16_t* value);
  virtual void WriteInt16(const uint16_t* value);
  virtual void WriteDword(const uint32_t* value);
  virtual void WriteDword(const int32_t* value);
  // A bool is stored as 0 or 1.
  virtual void WriteByte(const bool* value);
  virtual void WriteByte(const uint8_t* value);

  virtual void ReadInt16(int16_t* value);
  virtual void ReadInt16(uint16_t* value);
  virtual void ReadDword(uint32_t* value);
  virtual void ReadDword(int32_t* value);
  // Any non-zero byte reads as true.
  virtual void ReadByte(bool* value);
  virtual void ReadByte(uint8_t* value);

  virtual bool IsLoading() const { return m_loading; }
  virtual void BeginRead(const void* buffer, size_t size);
  virtual void BeginWrite(void* buffer, size_t size);
  // Bytes consumed or produced so far, padding included.
  virtual size_t GetSize() const { return m_cursor; }

  bool HasOverrun() const { return m_overrun; }

 private:
  // Aligns the cursor and reserves width bytes; on overrun sets the flag
  // and returns a value past any buffer.
  size_t Claim(size_t width, size_t align);
  void Store(uint32_t value, size_t width, size_t align);
  uint32_t Load(size_t width, size_t align);

  bool m_loading = false;
  bool m_overrun = false;
  const uint8_t* m_readStart = nullptr;
  uint8_t* m_writeStart = nullptr;
  size_t m_size = 0;
  size_t m_cursor = 0;
};
