// The program's own version, 1.21.0.0.
#pragma once

inline constexpr int kVersionMajor = 1;
inline constexpr int kVersionMinor = 21;
inline constexpr int kVersionRelease = 0;
inline constexpr int kVersionBuild = 0;
