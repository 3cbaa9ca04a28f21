// The log facility's control record and its configuration reader.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

inline constexpr int kLogPathSize = 512;  // a full path holds at most 511 characters
inline constexpr int kLogNameSize = 256;  // client names hold at most 255 characters
inline constexpr int kLogLevelListSize = 6;

struct LogControl {
  char filePath[kLogPathSize];
  char clientName[kLogNameSize];
  std::int32_t enabled;         // 1 "ON", 0 "OFF", -1 anything else
  std::int32_t levelThreshold;  // 0 without a value
  std::int32_t levelList[kLogLevelListSize];
  std::int32_t maxSizeMB;
  std::int32_t levelCount;  // entries used in levelList
  std::int32_t appendMode;  // 1 for "OVER_WRITE", else 0
};

// Reads the five-line configuration file into the settings of `control`: true, or false when
// the file is missing, a line is longer than 511 characters, or line 1, 4 or 5 has no value.
// Only a regular file is read (never a link, FIFO or device), and no more of it than five lines
// can take.
bool ReadLogConfig(const char* path, LogControl& control);
// The same for the text of the file.
bool ParseLogConfig(std::string_view text, LogControl& control);

}  // namespace platform
