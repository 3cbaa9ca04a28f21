// The per-controller system-wide lock "Global\KadMutx<id>" that serialises whole operations on
// one controller across every process using the library.
#pragma once

#include <cstdint>

#include "kadlib/kadlib.h"

namespace kad {

inline constexpr char kControllerLockSddl[] =
    "D:(D;OICI;GA;;;BG)(D;OICI;GA;;;AN)(A;OICI;GRGWGX;;;AU)(A;OICI;GA;;;BA)";

// Waits without limit; a lock whose holder died counts as acquired. 0, or 0x10000009.
StatusCode KadWaitOnMutex(std::uint8_t ctlrId);
// Always 0.
StatusCode KadReleaseMutex(std::uint8_t ctlrId);

}  // namespace kad
