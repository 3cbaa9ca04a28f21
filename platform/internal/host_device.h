// The host's own devices, consulted for every path the installed backend does not serve.
#pragma once

#include <memory>

#include "platform/device_io.h"

namespace platform {

// 0 and `device` set, or the system error.
SysError OpenHostDevice(const char* path, DeviceAccess access, DeviceShare share,
                        std::unique_ptr<Device>& device);

}  // namespace platform
