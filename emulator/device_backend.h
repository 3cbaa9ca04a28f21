// The platform device I/O backend that puts the emulator behind "\\.\Scsi<N>:": a port is served
// when an in-memory port is installed for it (registry.h) or when <install>/emu/ holds its state
// file; every other path is not ours (on Windows it then goes to the real miniport).
//
// The product library installs it once: platform::SetDeviceBackend(&emu::DeviceBackendInstance()).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/device_io.h"

namespace emu {

class DeviceBackend final : public platform::DeviceBackend {
 public:
  // Where the installation is: true with the directory, false when it cannot be told.
  using InstallDirSource = std::function<bool(std::string*)>;
  explicit DeviceBackend(InstallDirSource install_dir);

  bool Open(const char* path, platform::DeviceAccess access, platform::DeviceShare share,
            std::unique_ptr<platform::Device>& device, platform::SysError& error) override;

 private:
  InstallDirSource install_dir_;
};

// The backend of the process, reading the installation directory with GetInstallDir.
platform::DeviceBackend& DeviceBackendInstance();

}  // namespace emu
