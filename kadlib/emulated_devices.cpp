#include "kadlib/emulated_devices.h"

#include "emulator/device_backend.h"
#include "platform/device_io.h"

namespace kad {

void InstallEmulatedDevices() { platform::SetDeviceBackend(&emu::DeviceBackendInstance()); }

}  // namespace kad
