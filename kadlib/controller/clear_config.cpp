// Clearing the controller's configuration (index 9): every virtual disk that may be deleted and
// every removable hot spare goes; the result names what is still configured. A failed delete or
// spare removal is only logged.
#include "kadlib/api_entries.h"
#include "kadlib/controller_access.h"
#include "kadlib/transport/array_config_walker.h"
#include "kadlib/devices/vd_lookup.h"
#include "platform/function_trace.h"
#include "kadlib/transport/configuration.h"
#include "kadlib/transport/transport.h"
#include "kadlib/zeroed_buffer.h"
#include "platform/log.h"
#include "kadlib/controller_frame.h"

namespace kad {
namespace {

void AddVdId(ClearConfigResult* result, std::uint32_t vdId) {
  if (result->vdCount < kMaxVirtualDisks) result->vdIds[result->vdCount++] = vdId;
}

// Marks the arrays that may be deleted; those that may not (the boot volume, a volume with
// partitions) are listed in the result.
void MarkDeletableArrays(std::uint8_t ctlrId, wire::ArrayConfigData& data,
                         ClearConfigResult* result) {
  for (ArrayConfigRecord record : ArrayConfigRecords(data)) {
    const wire::ArrayRecord* array = record.array();
    if (array == nullptr || array->raid_code == wire::kRaidCodeUnused) continue;
    if (KadVdDeletePermitted(ctlrId, array->array_id) != kStatusSuccess) {
      VdInfo info{};
      if (KadGetVdInfoFromArrayId(ctlrId, array->array_id, &info) == kStatusSuccess) {
        AddVdId(result, info.orderId & wire::kVdIdMask);
      }
    } else if (array->array_id < wire::kFirstInactiveArrayId) {
      record.MarkCmdFlags(wire::kCmdIssue);
    }
  }
}

// After a failed delete every virtual disk is still there: the configuration table lists them,
// taken from its last entry to its first.
void ListVirtualDisks(std::uint8_t ctlrId, ClearConfigResult* result) {
  auto table = MakeZeroed<wire::ConfigTable>();
  if (!table || KadGetConfigTbl(ctlrId, table.get()) != kStatusSuccess) {
    LogMessage(2, " ERROR : Failed to get Config Table in Clear Controller Config");
    return;
  }
  result->vdCount = 0;
  for (std::size_t i = wire::ConfigEntryCount(*table);
       i-- > 0 && result->vdCount < kMaxVirtualDisks;) {
    const wire::ConfigEntry& entry = table->entries[i];
    if (entry.entryType == wire::kEntryVirtualDisk &&
        wire::ConfigEntryArrayId(entry) < wire::kFirstInactiveArrayId) {
      AddVdId(result, entry.vdId & wire::kVdIdMask);
    }
  }
}

void MarkRemovableSpares(wire::ArrayConfigData& data) {
  for (ArrayConfigRecord record : ArrayConfigRecords(data)) {
    const wire::DeviceRecord* device = record.device();
    if (device == nullptr || (device->state_flags & wire::kDevHotSpare) == 0) continue;
    if ((device->spare_flags & wire::kDevSpareRemovable) != 0) {
      record.MarkCmdFlags(wire::kCmdIssue);
    } else {
      LogMessage(4, "DEBUG: HotSpare can not be removed");
    }
  }
}

// The hot spares still configured; one whose slot cannot be told cannot be named and is left out.
void ListSpares(std::uint8_t ctlrId, wire::ArrayConfigData& data, ClearConfigResult* result) {
  for (ArrayConfigRecord record : ArrayConfigRecords(data)) {
    const wire::DeviceRecord* device = record.device();
    if (device == nullptr || (device->state_flags & wire::kDevHotSpare) == 0) continue;
    if (result->spareCount == kMaxListedDisks) break;
    CompPdIdResult id{};
    if (KadResHandleToCompPdId(ctlrId, device->res_handle, &id) != kStatusSuccess) {
      LogMessage(2, "ERROR : Failed to get the Pd Composite Id .");
      continue;
    }
    result->spareIds[result->spareCount++] = id.compositePdId;
  }
}

}  // namespace

StatusCode KadClearContrConfig(void* in, void* out) {
  const platform::FunctionTrace trace(__func__);
  const auto* request = static_cast<const CtlrIdRequest*>(in);
  auto* result = static_cast<ClearConfigResult*>(out);
  if (request == nullptr || result == nullptr) return kStatusInvalidInput;
  *result = {};
  return InControllerFrame(request->ctlrId, [&](std::uint8_t ctlrId) -> StatusCode {
    StatusCode status = kStatusSuccess;
    auto data = MakeZeroed<wire::ArrayConfigData>();
    if (!data) {
      LogMessage(2, "ERROR : Memory Alloc failure in Clear Configuration");
      return kStatusRequestFailed;
    }

    status = kadGetArrayQueryData(&ctlrId, data.get());
    if (status != kStatusSuccess) return status;
    MarkDeletableArrays(ctlrId, *data, result);
    wire::IoaStatus ioa{};
    if (KadPerformUnconfigureArray(ctlrId, data.get(), kUnconfigureArray, &ioa) != kStatusSuccess) {
      ListVirtualDisks(ctlrId, result);
    }

    status = kadGetArrayQueryData(&ctlrId, data.get());
    if (status == kStatusSuccess) {
      MarkRemovableSpares(*data);
      ioa = {};
      if (KadPerformUnconfigureArray(ctlrId, data.get(), kUnconfigureSpares, &ioa) !=
          kStatusSuccess) {
        LogMessage(2, "ERROR: failed to remove HotSpares");
      }
    }

    status = kadGetArrayQueryData(&ctlrId, data.get());
    if (status == kStatusSuccess) ListSpares(ctlrId, *data, result);
    return status;
  });
}

}  // namespace kad
