// Whether the installation has a controller the library cannot manage: registrations are then
// answered with result 2.
#pragma once

namespace evtd {

// Opens the library once to see (its discovery lists the incompatible controllers) and closes it.
bool IncompatibleControllerPresent();

}  // namespace evtd
