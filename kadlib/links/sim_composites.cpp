// The "all properties" calls in simulator mode: the list call, then one properties call per
// listed object, appended to the caller's record.
#include <cstring>

#include "kadlib/links/sim_requests.h"
#include "platform/function_trace.h"

namespace kad {

StatusCode SimGetAllVdiskProps(void* in, void* out) {
  const platform::FunctionTrace trace(__func__);
  if (in == nullptr || out == nullptr) return kStatusInvalidInput;
  auto* all = static_cast<AllVdProps*>(out);
  std::memset(all, 0, sizeof(*all));
  VdList list{};
  StatusCode status = SimRequest<kApiGetVdiskList>(in, &list);
  const std::size_t count = list.vdCount < kMaxVirtualDisks ? list.vdCount : kMaxVirtualDisks;
  for (std::size_t i = 0; status == kStatusSuccess && i < count; ++i) {
    DeviceIdRequest request{};
    request.ctlrId = static_cast<const CtlrIdRequest*>(in)->ctlrId;
    request.deviceId = list.vdId[i];
    status = SimRequest<kApiGetVdiskProps>(&request, &all->vd[all->vdCount]);
    if (status != kStatusSuccess) {
      LogMessage(2, "ERROR :  Volume Property Query for %d index failed",
                 static_cast<int>(list.vdId[i]));
    } else {
      ++all->vdCount;
    }
  }
  return status;
}

StatusCode SimGetAllPdiskProps(void* in, void* out) {
  const platform::FunctionTrace trace(__func__);
  if (in == nullptr || out == nullptr) return kStatusInvalidInput;
  auto* all = static_cast<AllPdProps*>(out);
  PdList list{};
  StatusCode status = SimRequest<kApiGetPdiskList>(in, &list);
  for (std::size_t i = 0; status == kStatusSuccess && i < list.pdCount; ++i) {
    // The caller's record holds no more disks than a list names.
    if (all->pdCount >= kMaxListedDisks || i >= kMaxListedDisks) break;
    DeviceIdRequest request{};
    request.ctlrId = static_cast<const CtlrIdRequest*>(in)->ctlrId;
    request.deviceId = list.compositePdId[i];
    status = SimRequest<kApiGetPdiskProps>(&request, &all->pd[all->pdCount]);
    if (status != kStatusSuccess) {
      LogMessage(2, "ERROR :  Pd Property Query for %d index failed",
                 static_cast<int>(list.compositePdId[i]));
    } else {
      ++all->pdCount;
    }
  }
  return status;
}

StatusCode SimGetAllEnclrProps(void* in, void* out) {
  const platform::FunctionTrace trace(__func__);
  if (in == nullptr || out == nullptr) return kStatusInvalidInput;
  auto* all = static_cast<AllEnclProps*>(out);
  EnclList list{};
  StatusCode status = SimRequest<kApiGetEnclrList>(in, &list);
  constexpr std::size_t kListed = sizeof(list.enclosureId);
  for (std::size_t i = 0; status == kStatusSuccess && i < list.enclCount && i < kListed; ++i) {
    if (all->enclCount >= kListed) break;
    EnclRequest request{};
    request.ctlrId = static_cast<const CtlrIdRequest*>(in)->ctlrId;
    request.enclosureId = list.enclosureId[i];
    status = SimRequest<kApiGetEnclrProps>(&request, &all->encl[all->enclCount]);
    if (status != kStatusSuccess) {
      LogMessage(2, "ERROR :  Enclosure Property Query for %d index failed",
                 static_cast<int>(list.enclosureId[i]));
    } else {
      ++all->enclCount;
    }
  }
  return status;
}

}  // namespace kad
