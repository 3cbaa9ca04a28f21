// The last block address and block length of a volume or disk: READ CAPACITY (10) and, when the
// last block address does not fit its 32 bits, READ CAPACITY (16).
#pragma once

#include <cstdint>

#include "kadlib/kadlib.h"

namespace kad {

struct BlockCapacity {
  std::uint64_t lastLba = 0;          // host order
  std::uint32_t blockLength = 0;      // bytes per block, host order
  bool beyondReadCapacity10 = false;  // the 10-byte answer could not hold the last address
};

enum class CapacityRead { kReadCapacity10, kReadCapacity16 };

// Reads through the controller, or straight from the disk when `throughController` is false;
// `beyond10Note`, when given, is logged at level 4 before the 16-byte read. On failure
// `*failedRead` names the read that failed and `*capacity` keeps what the reads before it gave.
StatusCode ReadBlockCapacity(std::uint8_t ctlrId, std::uint32_t handle, bool throughController,
                             const char* beyond10Note, BlockCapacity* capacity,
                             CapacityRead* failedRead);

}  // namespace kad
