// The capacity of a volume as the controller reports it: READ CAPACITY (10), and (16) when the
// volume's last block address does not fit in 32 bits.
#pragma once

#include <cstdint>

#include "kadlib/kadlib.h"

namespace kad {

struct VolumeCapacity {
  std::uint64_t maxLba;       // last block address, host order
  std::uint32_t blockLength;  // bytes per block, host order
  bool fitsReadCapacity10;    // the 10-byte answer was enough
};

// Fills `capacity` (zeroed first). A failed READ CAPACITY (16) keeps the 10-byte answer; a failed
// READ CAPACITY (10) returns its status with the capacity left zero.
StatusCode KadGetVolumeCapacity(std::uint8_t ctlrId, std::uint32_t vdHandle,
                                VolumeCapacity* capacity);

}  // namespace kad
