/*
 * Reads or writes small integers, low byte first, at aligned offsets in a buffer the caller owns
 * and must keep alive. BeginRead or BeginWrite sets the direction; the typed methods go through
 * Load or Store, which take their space from Claim. The first failure sets m_overrun, and from
 * then on reads give 0 and writes do nothing until the next Begin call.
 */
#include "tessel/base/archive.h"

namespace {
constexpr size_t kNoRoom = static_cast<size_t>(-1);
}

// A null buffer counts as empty, so the first read fails.
void CTsArchive::BeginRead(const void* buffer, size_t size) {
  m_loading = true;
  m_overrun = false;
  m_readStart = static_cast<const uint8_t*>(buffer);
  m_writeStart = nullptr;
  m_size = buffer != nullptr ? size : 0;
  m_cursor = 0;
}

void CTsArchive::BeginWrite(void* buffer, size_t size) {
  m_loading = false;
  m_overrun = false;
  m_readStart = nullptr;
  m_writeStart = static_cast<uint8_t*>(buffer);
  m_size = buffer != nullptr ? size : 0;
  m_cursor = 0;
}

// Aligns relative to the buffer's start, not to its address: at cursor 1, a 4-byte value goes to
// offset 4 and leaves the cursor at 8. On failure the cursor stays put.
size_t CTsArchive::Claim(size_t width, size_t align) {
  if (m_overrun) return kNoRoom;
  size_t offset = m_cursor;
  if (offset % align != 0) offset += align - offset % align;
  // Alignment alone can pass the end (5 rounds up to 8 in a 6-byte buffer), so this is tested
  // before the subtraction, which would wrap.
  if (offset > m_size || m_size - offset < width) {
    m_overrun = true;
    return kNoRoom;
  }
  m_cursor = offset + width;
  return offset;
}

// Writing while loading counts as an overrun. Bytes skipped for alignment keep their old contents.
void CTsArchive::Store(uint32_t value, size_t width, size_t align) {
  if (m_loading || m_writeStart == nullptr) {
    m_overrun = true;
    return;
  }
  const size_t offset = Claim(width, align);
  if (offset == kNoRoom) return;
  for (size_t i = 0; i < width; ++i) m_writeStart[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A failed read looks like a stored 0; only m_overrun tells them apart.
uint32_t CTsArchive::Load(size_t width, size_t align) {
  if (!m_loading || m_readStart == nullptr) {
    m_overrun = true;
    return 0;
  }
  const size_t offset = Claim(width, align);
  if (offset == kNoRoom) return 0;
  uint32_t value = 0;
  for (size_t i = 0; i < width; ++i) value |= uint32_t{m_readStart[offset + i]} << (8 * i);
  return value;
}

void CTsArchive::WriteInt16(const int16_t* value) {
  Store(static_cast<uint16_t>(*value), 2, 2);
}
void CTsArchive::WriteInt16(const uint16_t* value) {
  Store(*value, 2, 2);
}
void CTsArchive::WriteDword(const uint32_t* value) {
  Store(*value, 4, 4);
}
void CTsArchive::WriteDword(const int32_t* value) {
  Store(static_cast<uint32_t>(*value), 4, 4);
}
void CTsArchive::WriteByte(const bool* value) {
  Store(*value ? 1 : 0, 1, 1);
}
void CTsArchive::WriteByte(const uint8_t* value) {
  Store(*value, 1, 1);
}

// Going through uint16_t keeps the bit pattern, so 0xFFFE reads back as -2.
void CTsArchive::ReadInt16(int16_t* value) {
  *value = static_cast<int16_t>(static_cast<uint16_t>(Load(2, 2)));
}
void CTsArchive::ReadInt16(uint16_t* value) {
  *value = static_cast<uint16_t>(Load(2, 2));
}
void CTsArchive::ReadDword(uint32_t* value) {
  *value = Load(4, 4);
}
void CTsArchive::ReadDword(int32_t* value) {
  *value = static_cast<int32_t>(Load(4, 4));
}
// Any nonzero byte reads as true, though WriteByte stores only 0 or 1 for a bool.
void CTsArchive::ReadByte(bool* value) {
  *value = Load(1, 1) != 0;
}
void CTsArchive::ReadByte(uint8_t* value) {
  *value = static_cast<uint8_t>(Load(1, 1));
}
