// MODE SENSE(10) and MODE SELECT(10) of the controller's pages. Their mode parameter header is
// 8 bytes: the mode data length in bytes 0-1, the block descriptor length in bytes 6-7 (always 0
// on this controller). The controller keeps the mode data length little-endian, like its other
// own structures (the SCSI standard has it big-endian); both directions are handled so here and
// in the emulator. The command blocks themselves are big-endian as always.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "kadlib/kadlib.h"

namespace kad {

inline constexpr std::size_t kModeSense10Length = 2048;
inline constexpr std::size_t kModeHeader10Size = 8;
inline constexpr std::uint8_t kAllModePages = 0x3F;

// MODE SENSE(10) of the default values of `pageCode` (kAllModePages for every page) into the
// first 2048 bytes of `data`.
StatusCode KadModeSense10Defaults(std::uint8_t ctlrId, std::uint8_t pageCode,
                                  std::span<std::uint8_t> data);
// MODE SELECT(10) (page format, save pages) of `data`, header included.
StatusCode KadModeSelect10(std::uint8_t ctlrId, std::span<std::uint8_t> data);

std::uint16_t ModeDataLength10(std::span<const std::uint8_t> header);
void SetModeDataLength10(std::uint8_t* header, std::uint16_t length);
bool HasBlockDescriptors10(const std::uint8_t* header);

}  // namespace kad
