// Controller discovery: every SCSI port whose device answers the standard inquiry and the
// compatibility page joins the controller table (compatible, with its system-wide lock) or the
// incompatible list.
#include <cstdio>
#include <cstring>

#include "kadlib/controller_lock.h"
#include "kadlib/global_config.h"
#include "kadlib/links/fabricated_event.h"
#include "kadlib/session.h"
#include "platform/function_trace.h"
#include "wire/byte_order.h"
#include "kadlib/transport/command_set.h"
#include "kadlib/transport/transport.h"
#include "platform/log.h"

namespace kad {
namespace {

inline constexpr std::uint8_t kCompatibilityPage = 0xD0;
inline constexpr std::uint16_t kCompatibleVersion = 2;
inline constexpr std::size_t kStandardInquiryLength = 100;
// The version is read from bytes 6 and 7 of this page, so the buffer may not shrink below 8 bytes.
inline constexpr std::size_t kCompatibilityPageLength = 24;

enum class PortKind { kNoController, kIncompatible, kCompatible };

// Asks the device now in `entry` (the next free controller entry) who it is.
PortKind ProbePort(std::uint8_t slot) {
  std::uint8_t inquiry[kStandardInquiryLength] = {};
  if (KadScsiInquiry(slot, wire::kControllerHandle, wire::kRequestScsi, kStandardInquiry,
                     inquiry) != kStatusSuccess) {
    return PortKind::kNoController;
  }
  std::uint8_t page[kCompatibilityPageLength] = {};
  if (KadScsiInquiry(slot, wire::kControllerHandle, wire::kRequestScsi, kCompatibilityPage, page) !=
      kStatusSuccess) {
    return PortKind::kNoController;
  }
  return wire::GetBe16(page, 6) == kCompatibleVersion ? PortKind::kCompatible
                                                      : PortKind::kIncompatible;
}

void RecordIncompatible(const char* path, bool sendEvents) {
  // A full list only drops the entry; the log line and the event below still go out.
  if (gConfig.incompatCount < kMaxControllers) {
    IncompatEntry& entry = gConfig.incompatible[gConfig.incompatCount];
    std::snprintf(entry.devicePath, sizeof(entry.devicePath), "%s", path);
    // The id is the count before the increment, so the first entry gets 0 and ids equal positions
    // in the list.
    entry.ctlrId = gConfig.incompatCount++;
  }
  LogMessage(4, "Incompatible IOA(%s) detected : ZTVSIS version not supported", path);
  if (sendEvents) {
    KadCreateFabricatedEvent(kNoControllerId, kNoDeviceId, kEventIncompatibleController,
                             kEventDeviceController, 0, 0, 1, 9079,
                             "Incompatible controller firmware detected");
  }
}

// The controller's system-wide lock: created with its access rule, or opened when another user
// created it already.
StatusCode CreateControllerLock(std::uint8_t id, platform::NamedLockHandle* handle) {
  char name[32];
  // Id 3 gives "Global\KadMutx3"; the Global prefix makes Windows share the name between all
  // sessions.
  std::snprintf(name, sizeof(name), "Global\\KadMutx%d", id);
  platform::SysError error = platform::NamedLockCreate(name, kControllerLockSddl, handle);
  if (error == platform::kErrorNone) return kStatusSuccess;
  LogMessage(2, "ERROR %d : Failed to create Global Mutex", static_cast<int>(error));
  // Only a refused access leads on to the open below, since it shows that the lock exists; any
  // other error ends the attempt.
  if (error != platform::kErrorAccessDenied) {
    LogMessage(2, "ERROR %d : Create Mutex Failed", static_cast<int>(error));
    return kStatusRequestFailed;
  }
  error = platform::NamedLockOpen(name, handle);
  if (error != platform::kErrorNone) {
    LogMessage(2, "ERROR %d : Open Mutex Failed", static_cast<int>(error));
    return kStatusRequestFailed;
  }
  LogMessage(4, "DEBUG: Mutex Handle Opened Successfully.");
  return kStatusSuccess;
}

// Turns the next free entry, whose device is open, into controller `id`.
StatusCode AddController(std::uint8_t id, const char* path) {
  LogMessage(4, "ioctl in DiscoverController Succeeded");
  ControllerEntry& entry = gConfig.controllers[id];
  entry.ctlrId = id;
  std::snprintf(entry.devicePath, sizeof(entry.devicePath), "%s", path);
  entry.openLock = MutexCreate();
  entry.openCount = 0;
  const StatusCode status = CreateControllerLock(id, &entry.ctrlMutex);
  if (status != kStatusSuccess) {
    // Undoes the half-built entry. ctrlCount has not been raised yet, so the slot still counts as
    // free.
    MutexClose(&entry.openLock);
    entry.ctlrId = kNoControllerId;
    entry.devicePath[0] = '\0';
    return status;
  }
  ++gConfig.ctrlCount;
  // Needs the device open, which the caller closes only after this function returns. Its status is
  // not passed on, so the controller stays in the table either way.
  KadInitIOA(id);
  return kStatusSuccess;
}

}  // namespace

StatusCode KadInitIOA(std::uint8_t ctlrId) {
  const platform::FunctionTrace trace(__func__);
  return KadSetAllSupportedDevice(ctlrId);
}

// Rebuilds both lists from scratch, port by port: open, probe, record, close. A port that cannot
// be opened is skipped, while a failure to add a compatible controller ends the scan with that
// status.
StatusCode KadDiscoverController(bool sendEvents) {
  const platform::FunctionTrace trace(__func__);
  gConfig.ctrlCount = 0;
  gConfig.incompatCount = 0;
  StatusCode result = kStatusSuccess;
  for (int port = 0; port < static_cast<int>(kMaxPorts) && gConfig.ctrlCount < kMaxControllers;
       ++port) {
    char path[kDevicePathSize];
    std::snprintf(path, sizeof(path), "\\\\.\\Scsi%d:", port);
    // The probe runs on the next free entry, which becomes the controller if it is one.
    const std::uint8_t slot = gConfig.ctrlCount;
    // The handle is opened straight into the table because requests find their device by
    // controller id. A slot not taken is reused: if Scsi0 is incompatible and Scsi1 compatible,
    // Scsi1 becomes controller 0.
    platform::DeviceHandle& device = gConfig.controllers[slot].deviceHandle;
    platform::SysError error = platform::kErrorNone;
    if (ztv_open_file(path, kAccessReadWrite, kShareNone, &device, &error) != kStatusSuccess) {
      LogMessage(4, " Error: Failed to open Scsi Device %s Error Code: %d\n", path,
                 static_cast<int>(error));
      continue;
    }
    const PortKind kind = ProbePort(slot);
    if (kind == PortKind::kIncompatible) RecordIncompatible(path, sendEvents);
    if (kind == PortKind::kCompatible) result = AddController(slot, path);
    // Runs for every kind of port and before the early return, so no probe leaves its device open.
    // The reference still names this port's entry although ctrlCount may have moved on.
    ztv_close_file(&device);
    if (result != kStatusSuccess) return result;  // the controllers found so far stay
  }
  if (result == kStatusSuccess && gConfig.ctrlCount == 0) {
    // One compatible controller is enough for success, however many incompatible ones were seen.
    result = gConfig.incompatCount > 0 ? kStatusOnlyIncompatible : kStatusNotFound;
  }
  LogMessage(4, "KadDiscoverController returnes %d", static_cast<int>(result));
  return result;
}

}  // namespace kad
