// Deleting a virtual disk: the protections (boot volume, partitions), then Stop Array Protection
// with the array record marked, its volume stopped first and restarted if the delete fails.
#include "kadlib/transport/array_config_walker.h"
#include "kadlib/devices/vd_lookup.h"
#include "platform/function_trace.h"
#include "kadlib/transport/command_set.h"
#include "kadlib/transport/configuration.h"
#include "kadlib/zeroed_buffer.h"
#include "platform/log.h"

namespace kad {
namespace {

// Marks the array record of `arrayId` that may be stopped; null when there is none.
wire::ArrayRecord* MarkArrayForDelete(wire::ArrayConfigData& data, std::uint16_t arrayId) {
  LogMessage(4, "--- Number of records %d",
             data.bytes[offsetof(wire::ArrayConfigHeader, record_count)]);
  for (ArrayConfigRecord record : ArrayConfigRecords(data)) {
    LogMessage(4, "--- record id %d  index : %d", record.type(), static_cast<int>(record.offset()));
    wire::ArrayRecord* array = record.array();
    if (array == nullptr || array->raid_code == wire::kRaidCodeUnused) continue;
    if (array->array_id != arrayId) {
      LogMessage(4, "VD id : %d -- index Did not match.", array->array_id);
    } else if ((array->candidacy & wire::kArrayStopCandidate) == 0) {
      LogMessage(4, "VD id : %d -- Is not a stop candidate.", array->array_id);
    } else {
      LogMessage(4, "--- VD Index Matched, issue_cmd set");
      record.MarkCmdFlags(wire::kCmdIssue);
      return array;
    }
  }
  return nullptr;
}

// Whether the array's volume holds partitions. A volume that cannot be looked up or read is
// refused with that status, unless it has failed: then no host reaches its data, and it may go.
// An inactive array has no volume to look at.
StatusCode CheckPartitions(std::uint8_t ctlrId, std::uint16_t arrayId, bool* hasPartitions) {
  if (arrayId >= wire::kFirstInactiveArrayId) return kStatusSuccess;
  VdInfo info{};
  const StatusCode lookup = KadGetVdInfoFromArrayId(ctlrId, arrayId, &info);
  if (lookup != kStatusSuccess) {
    LogMessage(2, "ERROR : KadGetVdInfoFromOrderId Failed");
    return lookup;
  }
  const StatusCode checked = KadQueryPartitionInfo(ctlrId, info.resHandle, hasPartitions);
  if (checked == kStatusSuccess) return kStatusSuccess;
  std::uint32_t state = kVdStateOptimal;
  if (KadGetVdState(ctlrId, info.resHandle, &state) == kStatusSuccess && state == kVdStateFailed) {
    LogMessage(4, "DEBUG__ : Volume has failed, its partitions are not looked at");
    return kStatusSuccess;
  }
  LogMessage(2, "ERROR : Partition information of the Volume could not be read");
  return checked;
}

}  // namespace

StatusCode KadVdDeletePermitted(std::uint8_t ctlrId, std::uint16_t arrayId) {
  const platform::FunctionTrace trace(__func__);
  std::uint16_t bootArrayId = kNoBootArray;
  const StatusCode bootRead = KadReadBootDiskId(ctlrId, &bootArrayId);
  bool hasPartitions = false;
  const StatusCode partitionCheck = CheckPartitions(ctlrId, arrayId, &hasPartitions);
  if (bootRead != kStatusSuccess) {
    LogMessage(2, "ERROR : Boot Volume could not be read");
    return bootRead;
  }
  if (bootArrayId == arrayId) {
    LogMessage(4, "DEBUG__ : Volume is set as Boot Volume");
    return kStatusBootVolume;
  }
  if (partitionCheck != kStatusSuccess) return partitionCheck;
  if (hasPartitions) {
    LogMessage(4, "DEBUG__ : Volume has valid MBR information");
    return kStatusPartitionFound;
  }
  return kStatusSuccess;
}

StatusCode KadDeleteVdUtil(std::uint8_t ctlrId, std::uint16_t arrayId, wire::IoaStatus* status) {
  const platform::FunctionTrace trace(__func__);
  StatusCode result = KadVdDeletePermitted(ctlrId, arrayId);
  if (result != kStatusSuccess) {
    LogMessage(2, "ERROR : Invalid Operation , Volume Delete not permitted");
    return result;
  }
  auto data = MakeZeroed<wire::ArrayConfigData>();
  if (!data) {
    LogMessage(2, "--- Memory Allocation Failed in KadDeleteVirtualDisk");
    return kStatusRequestFailed;
  }
  result = kadGetArrayQueryData(&ctlrId, data.get());
  if (result != kStatusSuccess) {
    LogMessage(2, "Query Array Config Failed in deleteVirtualDisk");
    return result;
  }
  const wire::ArrayRecord* array = MarkArrayForDelete(*data, arrayId);
  if (array == nullptr) return kStatusInvalidInput;
  if (array->array_id == wire::kNoArrayId) {
    LogMessage(2, "ERROR : Invalid Array Identifier, Can not be stopped.");
    return kStatusRequestFailed;
  }
  if (array->array_id >= wire::kFirstInactiveArrayId) {
    return KadPerformUnconfigureArray(ctlrId, data.get(), kUnconfigureArray, status);
  }

  const std::uint32_t volume = array->res_handle;
  result = KadStartStopDevice(ctlrId, volume, false, status);
  if (result != kStatusSuccess) return result;
  result = KadPerformUnconfigureArray(ctlrId, data.get(), kUnconfigureArray, status);
  if (result != kStatusSuccess) {
    LogMessage(4, "DEBUG : Attempting to restart VD");
    wire::IoaStatus restart{};
    if (KadStartStopDevice(ctlrId, volume, true, &restart) != kStatusSuccess) {
      LogMessage(2, "ERROR : Failed to start the Virtual Disk.");
    }
  }
  return result;
}

}  // namespace kad
