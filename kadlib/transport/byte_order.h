// Explicit byte order for command blocks and SCSI data (big-endian) and for the controller's own
// structures read from raw bytes (little-endian).
#pragma once

#include <cstdint>

namespace kad {

// Storing single bytes gives the same layout on any host and needs no alignment of `p`.
inline void StoreBe16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v >> 8);
  p[1] = static_cast<std::uint8_t>(v);
}
// Bits 24 to 31 of `v` are dropped, so values must stay below 0x1000000.
inline void StoreBe24(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v >> 16);
  p[1] = static_cast<std::uint8_t>(v >> 8);
  p[2] = static_cast<std::uint8_t>(v);
}
inline void StoreBe32(std::uint8_t* p, std::uint32_t v) {
  StoreBe16(p, static_cast<std::uint16_t>(v >> 16));
  StoreBe16(p + 2, static_cast<std::uint16_t>(v));
}
inline void StoreBe64(std::uint8_t* p, std::uint64_t v) {
  StoreBe32(p, static_cast<std::uint32_t>(v >> 32));
  StoreBe32(p + 4, static_cast<std::uint32_t>(v));
}

inline std::uint16_t LoadBe16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}
inline std::uint32_t LoadBe32(const std::uint8_t* p) {
  // Widened before the shift: a 16-bit value would be promoted to signed int, and 0x8000 or more
  // shifted by 16 would not fit.
  return (std::uint32_t{LoadBe16(p)} << 16) | LoadBe16(p + 2);
}
inline std::uint64_t LoadBe64(const std::uint8_t* p) {
  return (std::uint64_t{LoadBe32(p)} << 32) | LoadBe32(p + 4);
}

inline std::uint16_t LoadLe16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t LoadLe32(const std::uint8_t* p) {
  return LoadLe16(p) | (std::uint32_t{LoadLe16(p + 2)} << 16);
}

// Each term moves one byte: 0x11223344 gives 0x11, 0x2200, 0x330000 and 0x44000000, together
// 0x44332211.
inline std::uint32_t ByteSwap32(std::uint32_t v) {
  return (v >> 24) | ((v >> 8) & 0xFF00) | ((v << 8) & 0xFF0000) | (v << 24);
}

}  // namespace kad
