// The controller's miniport driver, reached through its "\\.\ScsiN:" device.
#include <windows.h>

#include <limits>

#include "platform/internal/host_device.h"

namespace platform {
namespace {

DWORD DesiredAccess(DeviceAccess access) {
  switch (access) {
    case DeviceAccess::kRead:
      return GENERIC_READ;
    case DeviceAccess::kWrite:
      return GENERIC_WRITE;
    case DeviceAccess::kReadWrite:
      break;
  }
  // Reached for kReadWrite and for a value outside the cases.
  return GENERIC_READ | GENERIC_WRITE;
}

DWORD ShareMode(DeviceShare share) {
  switch (share) {
    case DeviceShare::kShareRead:
      return FILE_SHARE_READ;
    case DeviceShare::kShareWrite:
      return FILE_SHARE_WRITE;
    case DeviceShare::kShareNone:
      break;
  }
  // No sharing: a second open fails while this handle is open.
  return 0;
}

class MiniportDevice final : public Device {
 public:
  explicit MiniportDevice(HANDLE handle) : handle_(handle) {}
  ~MiniportDevice() override {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }

  SysError Control(std::uint32_t controlCode, std::span<std::uint8_t> buffer,
                   std::uint32_t& bytesReturned) override {
    if (buffer.size() > std::numeric_limits<DWORD>::max()) return kErrorInvalidParameter;
    DWORD size = static_cast<DWORD>(buffer.size());
    DWORD returned = 0;
    if (!DeviceIoControl(handle_, controlCode, buffer.data(), size, buffer.data(), size, &returned,
                         nullptr)) {
      return GetLastError();
    }
    bytesReturned = returned;
    return kErrorNone;
  }

  SysError Close() override {
    HANDLE handle = handle_;
    // Cleared before closing, so the destructor does not close the handle again even if this close
    // fails.
    handle_ = INVALID_HANDLE_VALUE;
    return CloseHandle(handle) ? kErrorNone : GetLastError();
  }

 private:
  HANDLE handle_;
};

}  // namespace

SysError OpenHostDevice(const char* path, DeviceAccess access, DeviceShare share,
                        std::unique_ptr<Device>& device) {
  HANDLE handle = CreateFileA(path, DesiredAccess(access), ShareMode(share), nullptr, OPEN_EXISTING,
                              0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return GetLastError();
  device = std::make_unique<MiniportDevice>(handle);
  return kErrorNone;
}

}  // namespace platform
