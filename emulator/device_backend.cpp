#include "emulator/device_backend.h"

#include "emulator/paths.h"
#include "emulator/registry.h"
#include "platform/install_problem.h"

namespace emu {
namespace {

// One open of an emulated port. The emulated device, like the miniport's, takes any number of
// opens whatever their sharing mode; the library's own locks serialise its users.
class EmulatedDevice final : public platform::Device {
 public:
  explicit EmulatedDevice(std::shared_ptr<PortState> port) : port_(std::move(port)) {}
  ~EmulatedDevice() override {
    if (!closed_) port_->Flush();
  }

  platform::SysError Control(std::uint32_t control_code, std::span<std::uint8_t> buffer,
                             std::uint32_t& bytes_returned) override {
    return port_->Execute(control_code, buffer, bytes_returned);
  }

  // The request counts kept in memory are written when the device closes. They are the
  // emulator's own bookkeeping: failing to write them does not fail the close.
  platform::SysError Close() override {
    closed_ = true;
    port_->Flush();
    return platform::kErrorNone;
  }

 private:
  std::shared_ptr<PortState> port_;
  bool closed_ = false;
};

bool ProcessInstallDir(std::string* dir) { return platform::CheckedInstallDir(dir); }

}  // namespace

DeviceBackend::DeviceBackend(InstallDirSource install_dir) : install_dir_(std::move(install_dir)) {}

bool DeviceBackend::Open(const char* path, platform::DeviceAccess, platform::DeviceShare,
                         std::unique_ptr<platform::Device>& device, platform::SysError& error) {
  const int port = PortOfDevicePath(path);
  if (port < 0) return false;
  std::shared_ptr<PortState> state = MemoryPort(port);
  if (!state) {
    std::string dir;
    if (!install_dir_(&dir) || !HasTrustedStateFile(dir, port)) return false;
    state = FilePort(dir, port);
  }
  std::string problem;
  error = state->Open(&problem);
  if (!problem.empty()) platform::ReportInstallProblem(problem);
  if (error == platform::kErrorNone) device = std::make_unique<EmulatedDevice>(std::move(state));
  return true;
}

platform::DeviceBackend& DeviceBackendInstance() {
  static DeviceBackend* backend = new DeviceBackend(ProcessInstallDir);
  return *backend;
}

}  // namespace emu
