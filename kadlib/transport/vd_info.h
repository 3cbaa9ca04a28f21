// One volume set of the configuration table, as the virtual disk lookups return it.
#pragma once

#include <cstdint>

namespace kad {

struct VdInfo {
  std::uint32_t resHandle;    // the volume's ResourceHandle
  std::uint16_t arrayId;      // the array identifier
  std::uint8_t volumeId[16];  // the entry's last 16 bytes
  std::uint8_t orderId;       // low 7 bits the VD id, bit 7 partially configured
};

inline constexpr std::uint8_t kPartiallyConfigured = 0x80;
inline constexpr std::uint8_t kVdIdMask = 0x7F;

}  // namespace kad
