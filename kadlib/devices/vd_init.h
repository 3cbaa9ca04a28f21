// Quick initialization of a virtual disk: zeros over the first and the last 8 MiB of its volume,
// so that no old partition table or file system shows through. Shared by the creation (index 18)
// and the initialization on its own (index 22).
#pragma once

#include <cstdint>

#include "kadlib/kadlib.h"

namespace kad {

// Zeroes both ends of the volume `vdHandle` in writes of 106,496 bytes through the controller.
// The first failing capacity read or write ends it with its status.
StatusCode KadPerformFastInit(std::uint8_t ctlrId, std::uint32_t vdHandle);

}  // namespace kad
