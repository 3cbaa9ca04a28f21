// The virtual disk list (index 14): the VD ids of the configuration table's volume sets. It only
// reads: no lock, the device shared for reading.
#include <cstring>

#include "kadlib/api_entries.h"
#include "kadlib/controller_access.h"
#include "kadlib/transport/vd_info.h"
#include "platform/function_trace.h"
#include "kadlib/transport/configuration.h"
#include "kadlib/transport/transport.h"
#include "kadlib/zeroed_buffer.h"
#include "kadlib/controller_frame.h"

namespace kad {

StatusCode KadGetVdiskList(void* in, void* out) {
  const platform::FunctionTrace trace(__func__);
  if (in == nullptr || out == nullptr) return kStatusInvalidInput;
  const auto* request = static_cast<const CtlrIdRequest*>(in);
  auto* list = static_cast<VdList*>(out);
  std::memset(list, 0, sizeof(*list));
  return InControllerFrame(request->ctlrId, kReadOnlyFrame, [&](std::uint8_t ctlrId) -> StatusCode {
    StatusCode status = kStatusSuccess;
    auto table = MakeZeroed<wire::ConfigTable>();
    if (!table) return kStatusRequestFailed;
    status = KadGetConfigTbl(ctlrId, table.get());
    if (status != kStatusSuccess) return status;
    for (std::size_t i = 0; i < wire::ConfigEntryCount(*table) && list->vdCount < kMaxVirtualDisks;
         ++i) {
      const wire::ConfigEntry& entry = table->entries[i];
      if (entry.entryType == wire::kEntryVirtualDisk)
        list->vdId[list->vdCount++] = entry.vdId & wire::kVdIdMask;
    }
    return kStatusSuccess;
  });
}

}  // namespace kad
