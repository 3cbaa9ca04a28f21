// Copying text into callers' fixed-size buffers without ever overrunning them.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace platform {

// Copies `text` and its terminator into `buffer` when both fit; otherwise leaves it untouched.
inline bool CopyIfFits(std::string_view text, char* buffer, std::size_t size) {
  if (buffer == nullptr || text.size() >= size) return false;
  std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = '\0';
  return true;
}

// `dir` without trailing separators ('/' or '\\'), keeping at least its first character.
inline std::string_view WithoutTrailingSeparators(std::string_view dir) {
  while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.remove_suffix(1);
  return dir;
}

}  // namespace platform
