// `dravo-evtd watch`: a client of the library that prints every event as it arrives.
#pragma once

#include <csignal>
#include <cstdio>

#include "kadlib/kadlib.h"

namespace evtd {

// One readable line: local time, controller, severity, code, device, text.
void PrintEvent(const kad::AenEventRecord& event, std::FILE* out);

// Registers through the library (index 49), prints events on `out` until `stop` becomes non-zero
// or the service goes away, then deregisters (index 50): 0, or 1 when the library cannot be
// opened, the registration is refused or the service went away.
int Watch(const volatile std::sig_atomic_t& stop, std::FILE* out, std::FILE* err);

}  // namespace evtd
