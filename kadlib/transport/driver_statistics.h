// The miniport driver's statistics: two values per virtual disk id, which the virtual disk
// properties carry without interpreting them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kadlib/kadlib.h"

namespace kad {

#pragma pack(push, 1)

inline constexpr std::size_t kDriverStatisticsElements = 8;

struct DriverStatistics {
  std::uint32_t first[kDriverStatisticsElements];   // 0: second u32 of each answer entry
  std::uint32_t second[kDriverStatisticsElements];  // 32: third u32 of each answer entry
};
static_assert(offsetof(DriverStatistics, second) == 32);
static_assert(sizeof(DriverStatistics) == 64);

#pragma pack(pop)

// Driver query 3 on the controller's open device: `statistics` is zeroed, then filled from the
// answer's first eight entries (fewer when the answer counts fewer).
StatusCode KadGetDriverStatistics(std::uint8_t ctlrId, DriverStatistics* statistics);

}  // namespace kad
