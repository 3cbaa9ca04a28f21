// Creating a RAID 1 or RAID 5 virtual disk (index 18): every disk is checked against the array
// configuration and the controller's capabilities, the next free VD id is taken, Start Array
// Protection goes out with the marked configuration, and once the new volume shows in the
// configuration table the operating system rescans, the volume is started and, unless the caller
// asked for none, quickly initialized.
#include <algorithm>
#include <bit>
#include <cstring>

#include "kadlib/api_entries.h"
#include "kadlib/controller_access.h"
#include "kadlib/devices/array_config_read.h"
#include "kadlib/transport/array_config_walker.h"
#include "kadlib/devices/pd_props_helpers.h"
#include "kadlib/transport/vd_info.h"
#include "kadlib/devices/vd_init.h"
#include "kadlib/global_config.h"
#include "platform/function_trace.h"
#include "wire/byte_order.h"
#include "kadlib/transport/command_set.h"
#include "kadlib/transport/configuration.h"
#include "kadlib/transport/transport.h"
#include "kadlib/zeroed_buffer.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "wire/opcodes.h"
#include "kadlib/controller_frame.h"

namespace kad {
namespace {

inline constexpr std::uint32_t kInitModeQuick = 0;
inline constexpr std::uint32_t kInitModeNone = 1;
inline constexpr std::uint32_t kCreatePartiallyConfigured = 1;
inline constexpr std::uint16_t kOrderIdsSearched = 255;  // 0 to 254
inline constexpr std::size_t kIdentifierSize = 32;
inline constexpr std::size_t kIdentifierOrderId = 8;
inline constexpr std::size_t kIdentifierName = 16;
inline constexpr std::uint32_t kLongTimeout = 120;
inline constexpr std::uint32_t kOneRetry = 1;
inline constexpr int kWaitAttempts = 15;
inline constexpr std::uint32_t kWaitMs = 2000;

constexpr ArrayConfigReadTexts kReadTexts{"--- Memory Allocation Failed in KadCreateVirtualDisk",
                                          "--- Query Array Config Failed in KadCreateVirtualDisk"};

// What the request resolves to before the controller is asked anything that changes it.
struct CreatePlan {
  // Set by CheckRequest before the controller is opened; PlanCreate fills the other fields.
  std::uint8_t raidCode = 0;
  std::uint8_t orderId = 0;
  // Kept in the order of the request, and only the first diskCount entries are valid.
  std::uint32_t handles[kMaxListedDisks] = {};
  std::size_t diskCount = 0;
  std::uint8_t identifier[kIdentifierSize] = {};
};

// What the walk of the array configuration learns and checks.
struct WalkResult {
  // Both masks are complete only after the whole walk, because capability records may come
  // anywhere among the device records. They are therefore tested after the loop in
  // CheckConfiguration.
  std::uint16_t raidMask = 0;
  std::uint16_t stripeMask = 0;
  bool stripeSizesTaken = false;
  std::size_t matched = 0;
  // False until the first chosen disk has set mediaType and interfaceType, which mean nothing
  // before that.
  bool kindFixed = false;
  std::uint32_t mediaType = 0;
  std::uint32_t interfaceType = 0;
};

// Steps before the controller is reached: input, name, RAID level and disk count.
StatusCode CheckRequest(const VdCreateRequest& request, std::uint8_t* raidCode) {
  if (request.pdCount > kMaxListedDisks || CheckControllerId(request.ctlrId) != kStatusSuccess) {
    return kStatusInvalidInput;
  }
  const std::size_t nameLength = strnlen(request.vdName, sizeof(request.vdName));
  if (nameLength > kMaxVdNameLength) {
    LogMessage(2, "ERROR : Improper VD name, Length <%d> exceeds max limit <%d>",
               static_cast<int>(nameLength), static_cast<int>(kMaxVdNameLength));
    return kStatusInvalidInput;
  }
  if (request.raidLevel == 1) {
    if (request.pdCount != 2) {
      LogMessage(2, "ERROR : Invalid Pd Count for RAID 1 Creation.");
      return kStatusInvalidInput;
    }
    *raidCode = wire::kRaidCode10;
  } else if (request.raidLevel == 5) {
    *raidCode = wire::kRaidCode5;
  } else {
    LogMessage(2, "ERROR : Invalid Raid Level");
    return kStatusInvalidInput;
  }
  return kStatusSuccess;
}

void LogRequest(const VdCreateRequest& request) {
  LogMessage(4, "DEBUG: In Create Volume : RAID <%d>  PdCount <%d> ",
             static_cast<int>(request.raidLevel), request.pdCount);
  for (std::size_t i = 0; i < request.pdCount; ++i) {
    LogMessage(4, "DEBUG: <%d>-<%d>",
               static_cast<int>(CompositeEnclosure(request.compositePdId[i])),
               static_cast<int>(CompositeSlot(request.compositePdId[i])));
  }
}

// The order id (and VD id) of the new virtual disk: the smallest one no volume has.
StatusCode KadGetNewOrderId(std::uint8_t ctlrId, std::uint8_t* orderId) {
  const platform::FunctionTrace trace(__func__);
  auto table = MakeZeroed<wire::ConfigTable>();
  if (!table) return kStatusRequestFailed;
  const StatusCode status = KadGetConfigTbl(ctlrId, table.get());
  if (status != kStatusSuccess) return status;
  bool used[kOrderIdsSearched] = {};
  for (std::size_t i = 0; i < wire::ConfigEntryCount(*table); ++i) {
    const wire::ConfigEntry& entry = table->entries[i];
    if (entry.entryType == wire::kEntryVirtualDisk) used[entry.vdId & wire::kVdIdMask] = true;
  }
  *orderId = static_cast<std::uint8_t>(std::find(used, used + kOrderIdsSearched, false) - used);
  return kStatusSuccess;
}

// Steps 5 to 7: the new id, the disks' handles and the additional data.
StatusCode PlanCreate(std::uint8_t ctlrId, const VdCreateRequest& request, CreatePlan* plan) {
  if (KadGetNewOrderId(ctlrId, &plan->orderId) != kStatusSuccess) {
    LogMessage(2, " KadGetNewOrderId Failed ");
    return kStatusRequestFailed;
  }
  if (plan->orderId >= kMaxVirtualDisks) {
    LogMessage(2, "ERROR: Max Vd Limit reached");
    return kStatusRequestFailed;
  }
  for (std::size_t i = 0; i < request.pdCount; ++i) {
    const std::uint32_t id = request.compositePdId[i];
    if (KadCompPdIdToResHandle(ctlrId, id, &plan->handles[i]) != kStatusSuccess) {
      LogMessage(2, "ERROR : Failed to get the resource handle for <%d>-<%d> ",
                 static_cast<int>(CompositeEnclosure(id)), static_cast<int>(CompositeSlot(id)));
      return kStatusInvalidInput;
    }
  }
  plan->diskCount = request.pdCount;
  plan->identifier[kIdentifierOrderId] =
      request.partiallyConfigured == kCreatePartiallyConfigured
          ? static_cast<std::uint8_t>(plan->orderId | wire::kPartiallyConfigured)
          : plan->orderId;
  std::memcpy(plan->identifier + kIdentifierName, request.vdName,
              strnlen(request.vdName, kMaxVdNameLength));
  return kStatusSuccess;
}

StatusCode ReadCapabilities(const ArrayConfigRecord& record, const VdCreateRequest& request,
                            std::uint8_t raidCode, WalkResult* walk) {
  for (const wire::CapabilityEntry& entry : record.capabilityEntries()) {
    if (!walk->stripeSizesTaken) {
      KadSupportedStripeSize(entry.stripe_sizes, &walk->stripeMask);
      walk->stripeSizesTaken = true;
    }
    KadSupportedRaidLevel(entry.raid_code, &walk->raidMask);
    if (entry.raid_code == raidCode &&
        (request.pdCount < entry.min_devices || request.pdCount > entry.max_devices)) {
      LogMessage(2, "ERROR : Number of Pd provided is not appropriate for the RAID Level");
      return kStatusInvalidInput;
    }
  }
  return kStatusSuccess;
}

// Checks one chosen disk in the order the firmware would refuse it, then marks its record.
StatusCode CheckAndMarkDisk(std::uint8_t ctlrId, const ArrayConfigRecord& record,
                            const wire::DeviceRecord& device, std::uint32_t initMode,
                            WalkResult* walk) {
  if (device.array_id >= wire::kFirstInactiveArrayId && device.array_id != wire::kNoArrayId) {
    return kStatusPdInInactiveVd;
  }
  std::uint32_t state = 0;
  if (StatusCode s = KadGetPdState(ctlrId, device.res_handle, &state); s != kStatusSuccess) {
    LogMessage(2, "ERROR : Failed to get device status ");
    return s;
  }
  if (state != kPdStateActive) {
    LogMessage(2, "ERROR : Pd is not Active ");
    return kStatusInvalidInput;
  }
  if ((device.state_flags & (wire::kDevInArray | wire::kDevHotSpare)) != 0) {
    LogMessage(2, "ERROR :  Pd is already configured");
    return kStatusInvalidInput;
  }
  if ((device.candidacy & wire::kDevArrayCandidate) == 0) {
    LogMessage(2, "ERROR :  Pd can not be configured in an array");
    return kStatusInvalidInput;
  }
  PdProps kind{};
  if (KadFillConfigEntryPDInfo(ctlrId, device.res_handle, &kind) != kStatusSuccess) {
    LogMessage(2, "ERROR :  Failed to get PD Config Entry");
    return kStatusNotFound;
  }
  if (!walk->kindFixed) {
    walk->kindFixed = true;
    walk->mediaType = kind.mediaType;
    walk->interfaceType = kind.interfaceType;
  } else if (kind.mediaType != walk->mediaType || kind.interfaceType != walk->interfaceType) {
    LogMessage(2, "ERROR :  PD types mismatch .");
    return kStatusInvalidInput;
  }
  ++walk->matched;
  if (initMode != kInitModeQuick && initMode != kInitModeNone) {
    LogMessage(2, "Invalid init mode Supplied");
    return kStatusInvalidInput;
  }
  record.MarkCmdFlags(wire::kCmdIssue, wire::kCmdSpareMark);
  return kStatusSuccess;
}

// Steps 9 to 11: every record checked, the chosen disks marked, the level and stripe size held
// against what the controller supports. The block is not sent when any check fails.
StatusCode CheckConfiguration(std::uint8_t ctlrId, const VdCreateRequest& request,
                              const CreatePlan& plan, wire::ArrayConfigData& data) {
  WalkResult walk;
  for (ArrayConfigRecord record : ArrayConfigRecords(data)) {
    if (record.capability() != nullptr) {
      if (StatusCode s = ReadCapabilities(record, request, plan.raidCode, &walk);
          s != kStatusSuccess) {
        return s;
      }
      continue;
    }
    const wire::DeviceRecord* device = record.device();
    if (device == nullptr) continue;
    const std::uint32_t* end = plan.handles + plan.diskCount;
    const std::uint32_t* found = std::find(plan.handles, end, device->res_handle);
    if (found == end) continue;
    LogMessage(4, "Handle Matched. count %d index %d", static_cast<int>(walk.matched),
               static_cast<int>(found - plan.handles));
    if (StatusCode s = CheckAndMarkDisk(ctlrId, record, *device, request.initMode, &walk);
        s != kStatusSuccess) {
      return s;
    }
  }
  if (walk.matched < request.pdCount) {
    LogMessage(2, "ERROR : Failed to match all Pds");
    return kStatusInvalidInput;
  }
  if (KadCheckRaidBit(request.raidLevel, walk.raidMask) == 0) {
    LogMessage(2, "ERROR :  Raid Level Not Supported .");
    return kStatusInvalidInput;
  }
  if (KadCheckStripeBit(request.stripeSize, walk.stripeMask) == 0) {
    LogMessage(2, "ERROR :  Stripe Size Not Supported .");
    return kStatusInvalidInput;
  }
  return kStatusSuccess;
}

StatusCode SendStartArrayProtection(std::uint8_t ctlrId, const VdCreateRequest& request,
                                    const CreatePlan& plan, wire::ArrayConfigData& data) {
  std::uint32_t length = 0;
  if (StatusCode s = ArrayConfigTransferLength(data, &length); s != kStatusSuccess) return s;
  LogMessage(4, " --- VD creation stripe size %d = %d RAIDlevel %d", request.stripeSize,
             std::countr_zero(static_cast<unsigned>(request.stripeSize)),
             static_cast<int>(request.raidLevel));
  Cdb cdb{wire::kOpStartArrayProtection, wire::kActionCreateArray};
  wire::PutBe16(cdb, 4, request.stripeSize);
  cdb[6] = plan.raidCode;
  wire::PutBe32(cdb, 10, length);
  wire::IoaStatus status{};
  const StatusCode result = ztv_ioctl_with_addl(
      ControllerDevice(ctlrId), wire::kControllerHandle, cdb, wire::kRequestIoa,
      {data.bytes, length}, kDataOut, &status, kLongTimeout, kOneRetry, plan.identifier);
  if (result != kStatusSuccess) LogMessage(2, "--- Error in VD Creation");
  return result;
}

// The volume the listed disks now form: every disk's configuration entry must name the same
// array, whose volume entry gives the handle.
StatusCode KadGetVdResHandle(std::uint8_t ctlrId, const CreatePlan& plan, std::uint32_t* vdHandle) {
  const platform::FunctionTrace trace(__func__);
  auto table = MakeZeroed<wire::ConfigTable>();
  if (!table) return kStatusRequestFailed;
  if (StatusCode s = KadGetConfigTbl(ctlrId, table.get()); s != kStatusSuccess) {
    LogMessage(2, "Get Config Table in KadGetVdResHandle Failed.");
    return s;
  }
  const std::span<const wire::ConfigEntry> entries(table->entries, wire::ConfigEntryCount(*table));
  std::uint16_t arrayId = 0;
  for (std::size_t i = 0; i < plan.diskCount; ++i) {
    const auto entry = std::find_if(
        entries.begin(), entries.end(),
        [&](const wire::ConfigEntry& e) { return e.resourceHandle == plan.handles[i]; });
    const bool agrees =
        entry != entries.end() && (i == 0 || wire::ConfigEntryArrayId(*entry) == arrayId);
    if (!agrees) {
      LogMessage(2, "Vd index mismatch for Pd %d", static_cast<int>(i));
      return kStatusNotFound;
    }
    arrayId = wire::ConfigEntryArrayId(*entry);
  }
  for (const wire::ConfigEntry& entry : entries) {
    if (entry.entryType == wire::kEntryVirtualDisk && wire::ConfigEntryArrayId(entry) == arrayId) {
      LogMessage(4, "Vd Handle found");
      *vdHandle = entry.resourceHandle;
      return kStatusSuccess;
    }
  }
  LogMessage(2, "Vd Handle not found for Vd Index %d", arrayId);
  return kStatusNotFound;
}

// The controller takes a moment to bring a new volume up: 15 looks, 2 seconds apart.
StatusCode KadWaitForVdCreate(std::uint8_t ctlrId, const CreatePlan& plan,
                              std::uint32_t* vdHandle) {
  const platform::FunctionTrace trace(__func__);
  for (int attempt = 0; attempt < kWaitAttempts; ++attempt) {
    // Any failure counts as not there yet, a failed table read included. The pause also follows
    // the last look, so a timeout takes at least 15 times 2000 ms, or 30 seconds.
    if (KadGetVdResHandle(ctlrId, plan, vdHandle) == kStatusSuccess) return kStatusSuccess;
    platform::SleepMs(kWaitMs);
  }
  LogMessage(2, " Vd Create Wait Timeout");
  LogMessage(2, "ERROR : Failed to Acquire VD resource Handle");
  LogMessage(2, "Vd Create Failed. KAD_errorCode :%d", static_cast<int>(kStatusTimeout));
  return kStatusTimeout;
}

StatusCode CreateVdisk(std::uint8_t ctlrId, const VdCreateRequest& request, CreatePlan& plan,
                       std::uint8_t* vdId) {
  if (StatusCode s = PlanCreate(ctlrId, request, &plan); s != kStatusSuccess) return s;
  std::unique_ptr<wire::ArrayConfigData> data;
  if (ReadArrayConfig(ctlrId, kReadTexts, &data) != kStatusSuccess) return kStatusRequestFailed;
  LogMessage(4, "--- Number of ztvsis_array_config_record %d",
             data->bytes[offsetof(wire::ArrayConfigHeader, record_count)]);
  if (StatusCode s = CheckConfiguration(ctlrId, request, plan, *data); s != kStatusSuccess) {
    return s;
  }
  if (StatusCode s = SendStartArrayProtection(ctlrId, request, plan, *data); s != kStatusSuccess) {
    return s;
  }
  std::uint32_t vdHandle = 0;
  if (StatusCode s = KadWaitForVdCreate(ctlrId, plan, &vdHandle); s != kStatusSuccess) return s;
  KadDriverRescan(ctlrId);
  // The array exists from here on: a volume that does not start or initialize still is the new
  // virtual disk.
  wire::IoaStatus status{};
  if (KadStartStopDevice(ctlrId, vdHandle, true, &status) == kStatusSuccess &&
      request.initMode == kInitModeQuick) {
    KadPerformFastInit(ctlrId, vdHandle);
  }
  *vdId = plan.orderId & wire::kVdIdMask;
  return kStatusSuccess;
}

}  // namespace

StatusCode KadCreateVdisk(void* in, void* out) {
  const platform::FunctionTrace trace(__func__);
  if (in == nullptr || out == nullptr) return kStatusInvalidInput;
  const auto& request = *static_cast<const VdCreateRequest*>(in);
  auto* vdId = static_cast<std::uint8_t*>(out);
  CreatePlan plan;
  if (StatusCode s = CheckRequest(request, &plan.raidCode); s != kStatusSuccess) return s;
  LogRequest(request);
  return InControllerFrame(request.ctlrId, [&](std::uint8_t ctlrId) -> StatusCode {
    *vdId = 0;
    return CreateVdisk(ctlrId, request, plan, vdId);
  });
}

}  // namespace kad
