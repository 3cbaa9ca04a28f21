// Text from the fixed-width character fields of the library's records: a field ends at its first
// NUL or at its width, whichever comes first.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

template <std::size_t N>
std::string_view fixed_field_text(const char (&field)[N]) {
  return {field, static_cast<std::size_t>(std::find(field, field + N, '\0') - field)};
}

template <std::size_t N>
std::string_view fixed_field_text(const std::uint8_t (&field)[N]) {
  return fixed_field_text(reinterpret_cast<const char(&)[N]>(field));
}
