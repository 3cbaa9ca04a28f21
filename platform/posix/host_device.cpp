// POSIX hosts have no controller driver: only the emulator backend serves devices.
#include "platform/internal/host_device.h"

namespace platform {

SysError OpenHostDevice(const char*, DeviceAccess, DeviceShare, std::unique_ptr<Device>&) {
  return kErrorFileNotFound;
}

}  // namespace platform
