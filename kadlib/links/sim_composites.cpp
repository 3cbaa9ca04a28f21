// The "all properties" calls in simulator mode: the list call, then one properties call per
// listed object, appended to the caller's record.
#include <algorithm>
#include <cstring>
#include <span>

#include "kadlib/links/sim_requests.h"
#include "platform/function_trace.h"

namespace kad {
namespace {

// Asks `propsEntry` for each listed id in order, appending the records after the `*count` ones
// already there; the first failure ends it. The status is the last call's.
template <class Id, class Record, class MakeRequest>
StatusCode AppendEach(std::span<const Id> ids, std::span<Record> records, std::uint8_t* count,
                      ApiFunction propsEntry, MakeRequest makeRequest, const char* object) {
  StatusCode status = kStatusSuccess;
  for (const Id id : ids) {
    // The caller's record holds no more objects than a list names.
    if (*count >= records.size()) break;
    auto request = makeRequest(id);
    status = propsEntry(&request, &records[*count]);
    if (status != kStatusSuccess) {
      LogMessage(2, "ERROR :  %s Property Query for %d index failed", object, static_cast<int>(id));
      break;
    }
    ++*count;
  }
  return status;
}

DeviceIdRequest DeviceRequest(std::uint8_t ctlrId, std::uint32_t id) {
  DeviceIdRequest request{};
  request.ctlrId = ctlrId;
  request.deviceId = id;
  return request;
}

std::uint8_t ControllerOf(void* in) { return static_cast<const CtlrIdRequest*>(in)->ctlrId; }

}  // namespace

StatusCode SimGetAllVdiskProps(void* in, void* out) {
  const platform::FunctionTrace trace(__func__);
  if (in == nullptr || out == nullptr) return kStatusInvalidInput;
  auto* all = static_cast<AllVdProps*>(out);
  std::memset(all, 0, sizeof(*all));
  VdList list{};
  const StatusCode status = SimRequest<kApiGetVdiskList>(in, &list);
  if (status != kStatusSuccess) return status;
  const std::uint8_t ctlrId = ControllerOf(in);
  return AppendEach(
      std::span<const std::uint32_t>(list.vdId).first(
          std::min<std::size_t>(list.vdCount, kMaxVirtualDisks)),
      std::span<VdProps>(all->vd), &all->vdCount, SimRequest<kApiGetVdiskProps>,
      [ctlrId](std::uint32_t id) { return DeviceRequest(ctlrId, id); }, "Volume");
}

StatusCode SimGetAllPdiskProps(void* in, void* out) {
  const platform::FunctionTrace trace(__func__);
  if (in == nullptr || out == nullptr) return kStatusInvalidInput;
  auto* all = static_cast<AllPdProps*>(out);
  PdList list{};
  const StatusCode status = SimRequest<kApiGetPdiskList>(in, &list);
  if (status != kStatusSuccess) return status;
  const std::uint8_t ctlrId = ControllerOf(in);
  return AppendEach(
      std::span<const std::uint32_t>(list.compositePdId)
          .first(std::min<std::size_t>(list.pdCount, kMaxListedDisks)),
      std::span<PdProps>(all->pd), &all->pdCount, SimRequest<kApiGetPdiskProps>,
      [ctlrId](std::uint32_t id) { return DeviceRequest(ctlrId, id); }, "Pd");
}

StatusCode SimGetAllEnclrProps(void* in, void* out) {
  const platform::FunctionTrace trace(__func__);
  if (in == nullptr || out == nullptr) return kStatusInvalidInput;
  auto* all = static_cast<AllEnclProps*>(out);
  EnclList list{};
  const StatusCode status = SimRequest<kApiGetEnclrList>(in, &list);
  if (status != kStatusSuccess) return status;
  const std::uint8_t ctlrId = ControllerOf(in);
  return AppendEach(
      std::span<const std::uint8_t>(list.enclosureId)
          .first(std::min<std::size_t>(list.enclCount, sizeof(list.enclosureId))),
      std::span<EnclProps>(all->encl), &all->enclCount, SimRequest<kApiGetEnclrProps>,
      [ctlrId](std::uint8_t id) {
        EnclRequest request{};
        request.ctlrId = ctlrId;
        request.enclosureId = id;
        return request;
      },
      "Enclosure");
}

}  // namespace kad
