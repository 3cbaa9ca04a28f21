// The library's own identity: version 1.20.0.0, built on "May  7 2010" (the month name, the day
// and the year as the compiler's date macro writes them), named "Raid Management Library".
#pragma once

#include <cstdint>

namespace kad {

inline constexpr char kLibraryBuildDate[] = "May  7 2010";
inline constexpr char kLibraryName[] = "Raid Management Library";
inline constexpr std::uint32_t kLibraryVersionWord = 0x01140000;  // 1, 20, 0, 0 from the top

}  // namespace kad
