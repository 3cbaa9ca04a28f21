// The identify (locate) indication of disk slots: on, off or queried, for one physical disk or
// for every member of a virtual disk. Both run on the controller's open device (the caller holds
// its access frame); `*state` is 1 when the indication was queried and is on, else 0.
#pragma once

#include <cstdint>

#include "kadlib/kadlib.h"

namespace kad {

// `operation`: kLocateOn, kLocateOff or kLocateQuery. An enclosure without the additional
// element status page reports success without acting.
StatusCode KadLocatePd(std::uint8_t ctlrId, std::uint32_t compositePdId, std::uint32_t operation,
                       std::uint32_t* state);
// Every member disk of the virtual disk; `*state` is 1 when every member reported 1.
StatusCode KadLocateVd(std::uint8_t ctlrId, std::uint32_t vdId, std::uint32_t operation,
                       std::uint32_t* state);

}  // namespace kad
