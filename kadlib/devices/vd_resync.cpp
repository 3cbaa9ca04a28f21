// Resynchronising a virtual disk (index 20): its array record must be a resync candidate; it is
// marked and the array configuration goes back with Resync Array Protection.
#include "kadlib/api_entries.h"
#include "kadlib/devices/array_config_read.h"
#include "kadlib/transport/array_config_walker.h"
#include "kadlib/controller_frame.h"
#include "kadlib/devices/vd_lookup.h"
#include "platform/function_trace.h"
#include "kadlib/transport/configuration.h"
#include "kadlib/transport/transport.h"
#include "platform/log.h"
#include "wire/opcodes.h"

namespace kad {
namespace {

constexpr ArrayConfigReadTexts kReadTexts{"--- Memory Allocation Failure at KadCheckConsistency",
                                          "ERROR : Query Array Config for Resync Failed."};

// Marks the VD's array records: 0x1000000B at the first that may not be resynced, 0x10000003
// when there is none.
StatusCode MarkForResync(wire::ArrayConfigData& data, std::uint16_t arrayId) {
  bool marked = false;
  for (ArrayConfigRecord record : ArrayConfigRecords(data)) {
    const wire::ArrayRecord* array = record.array();
    if (array == nullptr || array->raid_code == wire::kRaidCodeUnused ||
        array->array_id != arrayId) {
      continue;
    }
    if ((array->candidacy & wire::kArrayResyncCandidate) == 0) return kStatusNotResyncCandidate;
    record.MarkCmdFlags(wire::kCmdIssue);
    marked = true;
  }
  if (!marked) {
    LogMessage(2, "ERROR : The Requested Vset was not Found.");
    return kStatusNotFound;
  }
  return kStatusSuccess;
}

StatusCode Resync(std::uint8_t ctlrId, std::uint32_t vdId) {
  VdInfo info{};
  bool partiallyConfigured = false;
  StatusCode status = KadFindVdInfo(ctlrId, vdId, &info, &partiallyConfigured);
  if (status != kStatusSuccess) {
    LogMessage(2, "ERROR : Vd Could not be Found.");
    return status;
  }
  if (partiallyConfigured) LogMessage(4, "DEBUG : Virtual Disk is an Array !!");
  std::unique_ptr<wire::ArrayConfigData> data;
  status = ReadArrayConfig(ctlrId, kReadTexts, &data);
  if (status != kStatusSuccess) return status;
  status = MarkForResync(*data, info.arrayId);
  if (status != kStatusSuccess) return status;
  LogMessage(4, "Calling ztv_ioctl for Resync array protection");
  wire::IoaStatus ioaStatus{};
  status = SendArrayConfig(ctlrId, wire::kOpResyncArrayProtection, 0, data.get(), &ioaStatus);
  if (status != kStatusSuccess) LogMessage(2, "ERROR : VD Resync Failed");
  return status;
}

}  // namespace

StatusCode KadResyncVdisk(void* in, void* /*out*/) {
  const platform::FunctionTrace trace(__func__);
  return InControllerFrame<DeviceIdRequest>(
      in, [](const DeviceIdRequest& request) { return Resync(request.ctlrId, request.deviceId); },
      "FATAL_ERROR: Failed to open Controller Handle.");
}

}  // namespace kad
