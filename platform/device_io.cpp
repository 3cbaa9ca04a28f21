// Device I/O: the installed backend first, then the host's own devices.
#include "platform/device_io.h"

#include <atomic>

#include "platform/internal/host_device.h"

namespace platform {
namespace {

// Must stay valid until it is replaced and no DeviceOpen is still using it.
std::atomic<DeviceBackend*> gBackend{nullptr};

// An enum class can hold any int after a cast, so each accepted value is compared by name.
bool IsValid(DeviceAccess access, DeviceShare share) {
  return (access == DeviceAccess::kRead || access == DeviceAccess::kWrite ||
          access == DeviceAccess::kReadWrite) &&
         (share == DeviceShare::kShareRead || share == DeviceShare::kShareWrite ||
          share == DeviceShare::kShareNone);
}

}  // namespace

void SetDeviceBackend(DeviceBackend* backend) { gBackend = backend; }

SysError DeviceOpen(const char* path, DeviceAccess access, DeviceShare share,
                    DeviceHandle* handle) {
  if (path == nullptr || handle == nullptr || !IsValid(access, share)) {
    return kErrorInvalidParameter;
  }
  std::unique_ptr<Device> device;
  SysError error = kErrorNone;
  DeviceBackend* backend = gBackend.load();
  // A backend that returns true has the last word: if it refuses the open, its error is returned
  // and the host is not tried.
  if (backend == nullptr || !backend->Open(path, access, share, device, error)) {
    error = OpenHostDevice(path, access, share, device);
  }
  // Success without a device would hand out a null handle, which equals kInvalidDevice, so it is
  // reported as a failure.
  if (error == kErrorNone && device == nullptr) error = kErrorGenFailure;
  if (error != kErrorNone) return error;
  *handle = device.release();
  return kErrorNone;
}

SysError DeviceControl(DeviceHandle handle, std::uint32_t controlCode,
                       std::span<std::uint8_t> buffer, std::uint32_t* bytesReturned) {
  if (handle == kInvalidDevice) return kErrorInvalidHandle;
  if (bytesReturned == nullptr) return kErrorInvalidParameter;
  std::uint32_t returned = 0;
  SysError error = handle->Control(controlCode, buffer, returned);
  // On failure the caller's count keeps its old value.
  if (error == kErrorNone) *bytesReturned = returned;
  return error;
}

SysError DeviceClose(DeviceHandle handle) {
  if (handle == kInvalidDevice) return kErrorInvalidHandle;
  // Takes back the ownership that DeviceOpen released, so the device is destroyed after Close
  // whatever Close returns.
  std::unique_ptr<Device> device(handle);
  return device->Close();
}

}  // namespace platform
