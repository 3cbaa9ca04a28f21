// One volume set of the configuration table, as the virtual disk lookups return it.
#pragma once

#include <cstdint>

#include "wire/config_table.h"

namespace kad {

struct VdInfo {
  std::uint32_t resHandle;    // the volume's ResourceHandle
  std::uint16_t arrayId;      // the array identifier
  std::uint8_t volumeId[16];  // the entry's last 16 bytes
  std::uint8_t orderId;       // the entry's vdId: wire::kVdIdMask, wire::kPartiallyConfigured
};

}  // namespace kad
