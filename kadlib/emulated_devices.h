// The one place the library meets the controller emulator: it puts the emulated controllers of
// the installation in front of the host's own devices.
#pragma once

namespace kad {

void InstallEmulatedDevices();

}  // namespace kad
