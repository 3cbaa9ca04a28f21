// The disk lists of a controller (indices 26 and 29): every disk, or the global hot spares, in
// the order of their device records, at most eight.
#include <cstring>

#include "kadlib/api_entries.h"
#include "kadlib/devices/array_config_read.h"
#include "kadlib/transport/array_config_walker.h"
#include "kadlib/controller_frame.h"
#include "kadlib/devices/listed_disk.h"
#include "platform/function_trace.h"
#include "platform/log.h"

namespace kad {
namespace {

// What the hot spare list holds for a spare whose slot cannot be told: an id no slot has, so the
// spare is counted but never taken for a disk the user named.
inline constexpr std::uint32_t kUnknownSlot = 0xFFFFFFFF;

constexpr ArrayConfigReadTexts kReadTexts{"--- Memory Allocation Failure in KadGetPdiskList",
                                          "ERROR : Query Array Config Failed for the PD list"};

enum class Listing { kAllDisks, kHotSpares };

void AppendDisks(std::uint8_t ctlrId, wire::ArrayConfigData& data, Listing listing, PdList* list) {
  for (ArrayConfigRecord record : ArrayConfigRecords(data)) {
    const wire::DeviceRecord* device = record.device();
    if (device == nullptr) continue;
    if (listing == Listing::kHotSpares) {
      if ((device->state_flags & wire::kDevHotSpare) == 0) continue;
    } else if (list->pdCount == kMaxListedDisks) {
      LogMessage(4, "Supported limit reached for PDs");
      return;
    }
    std::uint32_t id = kUnknownSlot;
    if (!KadListedDiskId(ctlrId, device->res_handle, &id) && listing == Listing::kAllDisks) {
      continue;
    }
    list->compositePdId[list->pdCount++] = id;
    if (listing == Listing::kHotSpares && list->pdCount == kMaxListedDisks) {
      LogMessage(4, "Supported limit reached for PDs");
      return;
    }
  }
}

StatusCode ListDisks(void* in, void* out, Listing listing) {
  if (out == nullptr) return kStatusInvalidInput;
  auto* list = static_cast<PdList*>(out);
  std::memset(list, 0, sizeof(*list));
  return InControllerFrame<CtlrIdRequest>(in, [&](const CtlrIdRequest& request) {
    std::unique_ptr<wire::ArrayConfigData> data;
    const StatusCode status = ReadArrayConfig(request.ctlrId, kReadTexts, &data);
    if (status == kStatusSuccess) AppendDisks(request.ctlrId, *data, listing, list);
    return status;
  });
}

}  // namespace

StatusCode KadGetPdiskList(void* in, void* out) {
  const platform::FunctionTrace trace(__func__);
  return ListDisks(in, out, Listing::kAllDisks);
}

StatusCode KadGetHotSpareList(void* in, void* out) {
  const platform::FunctionTrace trace(__func__);
  return ListDisks(in, out, Listing::kHotSpares);
}

}  // namespace kad
