#include "commands/virtdisk/vd_id_list.h"

#include <algorithm>

#include "commands/library_call.h"

std::span<std::uint32_t> listed_vd_ids(kad::VdList& list) {
  return {list.vdId, std::min<std::size_t>(list.vdCount, kad::kMaxVirtualDisks)};
}

std::span<const std::uint32_t> listed_vd_ids(const kad::VdList& list) {
  return {list.vdId, std::min<std::size_t>(list.vdCount, kad::kMaxVirtualDisks)};
}

bool vd_is_listed(const kad::VdList& list, std::uint32_t vdId) {
  return std::ranges::find(listed_vd_ids(list), vdId) != listed_vd_ids(list).end();
}

void append_vd_id(kad::VdList& list, std::uint32_t vdId) {
  if (list.vdCount >= kad::kMaxVirtualDisks) return;
  list.vdId[list.vdCount++] = vdId;
}

StatusCode read_vd_list(std::uint8_t ctlrId, kad::VdList& list) {
  kad::CtlrIdRequest request{ctlrId};
  return call_library(kad::kApiGetVdiskList, &request, &list);
}

kad::DeviceIdRequest vd_device_request(std::uint8_t ctlrId, std::uint32_t vdId) {
  kad::DeviceIdRequest request{};
  request.ctlrId = ctlrId;
  request.deviceId = vdId;
  request.deviceType = kad::kDeviceTypeVirtualDisk;
  return request;
}
