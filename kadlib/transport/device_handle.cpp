// The controller's shared device handle: nested users of one controller (an operation and the
// helpers it calls, or the background initialisation beside its caller) share one open device,
// counted under the entry's open lock.
#include "kadlib/global_config.h"
#include "platform/function_trace.h"
#include "kadlib/transport/transport.h"
#include "platform/log.h"

namespace kad {
namespace {

bool MapAccess(int access, platform::DeviceAccess* mapped) {
  switch (access) {
    case kAccessRead:
      *mapped = platform::DeviceAccess::kRead;
      return true;
    case kAccessWrite:
      *mapped = platform::DeviceAccess::kWrite;
      return true;
    case kAccessReadWrite:
      *mapped = platform::DeviceAccess::kReadWrite;
      return true;
    default:
      LogMessage(4, "Invalid File Open Type Supplied");
      return false;
  }
}

bool MapSharing(int sharing, platform::DeviceShare* mapped) {
  switch (sharing) {
    case kShareRead:
      *mapped = platform::DeviceShare::kShareRead;
      return true;
    case kShareWrite:
      *mapped = platform::DeviceShare::kShareWrite;
      return true;
    case kShareNone:
      *mapped = platform::DeviceShare::kShareNone;
      return true;
    default:
      LogMessage(4, "Invalid File Share Type Supplied");
      return false;
  }
}

StatusCode OpenDevice(const char* devicePath, int access, int sharing, platform::DeviceHandle* slot,
                      platform::SysError* error) {
  platform::DeviceAccess mappedAccess;
  platform::DeviceShare mappedSharing;
  if (!MapAccess(access, &mappedAccess) || !MapSharing(sharing, &mappedSharing)) {
    return kStatusInvalidInput;
  }
  const platform::SysError result =
      platform::DeviceOpen(devicePath, mappedAccess, mappedSharing, slot);
  if (error != nullptr) *error = result;
  if (result != platform::kErrorNone) {
    LogMessage(4, " Error: Controller open in Ioctl Failed : %d\n", static_cast<int>(result));
    return kStatusRequestFailed;
  }
  return kStatusSuccess;
}

// The slot is set to kInvalidDevice even when the close fails, so the old handle can't be used or
// closed a second time through it.
StatusCode CloseDevice(platform::DeviceHandle* slot) {
  const platform::SysError result = platform::DeviceClose(*slot);
  *slot = platform::kInvalidDevice;
  if (result != platform::kErrorNone) {
    LogMessage(2, "Error: Closing file Handle Failed : %d", static_cast<int>(result));
    return kStatusRequestFailed;
  }
  return kStatusSuccess;
}

}  // namespace

// Only the call that finds the count at 0 opens the device and writes `slot`; a nested call just
// raises the count, and its path, access and sharing have no effect. Nested users must therefore
// work with the slot the first one filled, and balance each successful open with one ztv_close.
StatusCode ztv_open(std::uint8_t ctlrId, const char* devicePath, int access, int sharing,
                    platform::DeviceHandle* slot) {
  const platform::FunctionTrace trace(__func__);
  if (ctlrId >= kMaxControllers || devicePath == nullptr || slot == nullptr) {
    return kStatusInvalidInput;
  }
  ControllerEntry& entry = gConfig.controllers[ctlrId];
  // Without the open lock the count cannot be trusted: refuse rather than report an open device.
  const platform::MutexGuard guard(entry.openLock);
  if (!guard.acquired()) return kStatusRequestFailed;

  if (entry.openCount > 0) {
    LogMessage(4, "DEBUG: New Thread Active. Total <%d>", entry.openCount + 1);
  } else {
    const StatusCode status = OpenDevice(devicePath, access, sharing, slot, nullptr);
    // Returning before the increment keeps the count at 0, so the next caller tries a real open
    // again and no close is owed for this one.
    if (status != kStatusSuccess) return status;
  }
  ++entry.openCount;
  return kStatusSuccess;
}

// Undoes one ztv_open. With two users the first close takes the count from 2 to 1 and leaves the
// device open; the second takes it to 0 and closes it.
StatusCode ztv_close(std::uint8_t ctlrId, platform::DeviceHandle* slot) {
  const platform::FunctionTrace trace(__func__);
  if (ctlrId >= kMaxControllers || slot == nullptr) return kStatusInvalidInput;
  ControllerEntry& entry = gConfig.controllers[ctlrId];
  const platform::MutexGuard guard(entry.openLock);
  if (!guard.acquired()) return kStatusRequestFailed;
  // Letting this through would make the count -1; the next open would raise it only to 0, and its
  // matching close would then be refused with the device still open.
  if (entry.openCount <= 0) return kStatusInvalidInput;  // a close without an open

  // The count drops before the device is closed and isn't restored if that fails; as CloseDevice
  // has also cleared the slot, the next ztv_open starts with a new device.
  --entry.openCount;
  if (entry.openCount > 0) {
    LogMessage(4, "DEBUG: Active Thread Count <%d> , Handle not Closed", entry.openCount);
    return kStatusSuccess;
  }
  const StatusCode status = CloseDevice(slot);
  if (status == kStatusSuccess) LogMessage(4, "DEBUG_: Controller Handle Closed.");
  return status;
}

// Opens a device outside the shared count and without the open lock. The caller owns the handle in
// `slot` and must release it with ztv_close_file, since ztv_close would lower a controller's count
// instead.
StatusCode ztv_open_file(const char* devicePath, int access, int sharing,
                         platform::DeviceHandle* slot, platform::SysError* error) {
  const platform::FunctionTrace trace(__func__);
  if (devicePath == nullptr || slot == nullptr) return kStatusInvalidInput;
  return OpenDevice(devicePath, access, sharing, slot, error);
}

StatusCode ztv_close_file(platform::DeviceHandle* slot) {
  const platform::FunctionTrace trace(__func__);
  if (slot == nullptr) return kStatusInvalidInput;
  return CloseDevice(slot);
}

}  // namespace kad
