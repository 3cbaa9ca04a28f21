// Small helpers for building answers: fixed-width text fields and copies of byte strings.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "emulator/state.h"

namespace emu {

// `text` in a field of `width` bytes, space padded (as SCSI identity fields are).
inline void PutText(std::span<std::uint8_t> b, std::size_t at, std::size_t width,
                    std::string_view text) {
  std::span<std::uint8_t> field = b.subspan(at, width);
  std::fill(field.begin(), field.end(), ' ');
  std::copy_n(text.begin(), std::min(width, text.size()), field.begin());
}

// `bytes` in a field of `width` bytes, zero padded.
inline void PutBytes(std::span<std::uint8_t> b, std::size_t at, std::size_t width,
                     std::span<const std::uint8_t> bytes) {
  std::span<std::uint8_t> field = b.subspan(at, width);
  std::fill(field.begin(), field.end(), 0);
  std::copy_n(bytes.begin(), std::min(width, bytes.size()), field.begin());
}

// Upper-case hexadecimal digits, two per byte, first byte first.
inline std::string HexString(std::span<const std::uint8_t> bytes) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (std::uint8_t b : bytes) {
    text += kDigits[b >> 4];
    text += kDigits[b & 0x0F];
  }
  return text;
}

}  // namespace emu
