// The miniport driver's per-virtual-disk statistics: two 32-bit values for each virtual disk id
// 0-7, which the virtual disk properties carry without reading them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kadlib/kadlib.h"

namespace kad {

struct DriverStatistics {
  std::uint32_t first[kMaxVirtualDisks];   // the second u32 of the driver's entry i
  std::uint32_t second[kMaxVirtualDisks];  // the third u32 of the driver's entry i
};
static_assert(offsetof(DriverStatistics, second) == 32);
static_assert(sizeof(DriverStatistics) == 64);

// Driver query 3 on the controller's open device (the caller holds its access frame). `stats` is
// zeroed first and filled for the entries below the driver's count and below 8.
StatusCode KadGetDriverStatistics(std::uint8_t ctlrId, DriverStatistics* stats);

}  // namespace kad
