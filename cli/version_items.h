// The items of a version record (format 20). Item 0 is the program's own version.
#pragma once

#include <cstdint>

inline constexpr std::uint8_t kVersionItemCli = 225;      // application
inline constexpr std::uint8_t kVersionItemKadLib = 226;   // kadlibversion: never printed
inline constexpr std::uint8_t kVersionItemDriver = 227;   // driver
inline constexpr std::uint8_t kVersionItemUefi = 231;     // uefi
inline constexpr std::uint8_t kVersionItemBios = 80;      // bios
inline constexpr std::uint8_t kVersionItemFirmware = 16;  // firmware

// The program's version as the version display shows it.
inline constexpr char kCliVersionText[] = "1.21.0.0";
