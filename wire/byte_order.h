// Explicit byte order for what both sides build and read: SCSI data and command blocks are
// big-endian, the controller's own structures little-endian. Every access is bounds
// checked by std::span; callers size their buffers for the fields they write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace wire {

inline std::uint16_t GetBe16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] << 8 | b[at + 1]);
}
inline std::uint32_t GetBe24(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) << 16 | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         b[at + 2];
}
inline std::uint32_t GetBe32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(GetBe16(b, at)) << 16 | GetBe16(b, at + 2);
}
inline std::uint64_t GetBe64(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint64_t>(GetBe32(b, at)) << 32 | GetBe32(b, at + 4);
}
inline std::uint16_t GetLe16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
inline std::uint32_t GetLe32(std::span<const std::uint8_t> b, std::size_t at) {
  return GetLe16(b, at) | static_cast<std::uint32_t>(GetLe16(b, at + 2)) << 16;
}
inline std::uint64_t GetLe64(std::span<const std::uint8_t> b, std::size_t at) {
  return GetLe32(b, at) | static_cast<std::uint64_t>(GetLe32(b, at + 4)) << 32;
}

inline void PutBe16(std::span<std::uint8_t> b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v >> 8);
  b[at + 1] = static_cast<std::uint8_t>(v);
}
inline void PutBe24(std::span<std::uint8_t> b, std::size_t at, std::uint32_t v) {
  b[at] = static_cast<std::uint8_t>(v >> 16);
  PutBe16(b, at + 1, static_cast<std::uint16_t>(v));
}
inline void PutBe32(std::span<std::uint8_t> b, std::size_t at, std::uint32_t v) {
  PutBe16(b, at, static_cast<std::uint16_t>(v >> 16));
  PutBe16(b, at + 2, static_cast<std::uint16_t>(v));
}
inline void PutBe48(std::span<std::uint8_t> b, std::size_t at, std::uint64_t v) {
  PutBe16(b, at, static_cast<std::uint16_t>(v >> 32));
  PutBe32(b, at + 2, static_cast<std::uint32_t>(v));
}
inline void PutBe64(std::span<std::uint8_t> b, std::size_t at, std::uint64_t v) {
  PutBe32(b, at, static_cast<std::uint32_t>(v >> 32));
  PutBe32(b, at + 4, static_cast<std::uint32_t>(v));
}
inline void PutLe16(std::span<std::uint8_t> b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
inline void PutLe32(std::span<std::uint8_t> b, std::size_t at, std::uint32_t v) {
  PutLe16(b, at, static_cast<std::uint16_t>(v));
  PutLe16(b, at + 2, static_cast<std::uint16_t>(v >> 16));
}
inline void PutLe64(std::span<std::uint8_t> b, std::size_t at, std::uint64_t v) {
  PutLe32(b, at, static_cast<std::uint32_t>(v));
  PutLe32(b, at + 4, static_cast<std::uint32_t>(v >> 32));
}

}  // namespace wire
