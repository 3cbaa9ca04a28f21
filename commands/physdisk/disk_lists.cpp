#include "commands/physdisk/disk_lists.h"

#include <algorithm>
#include <cstdio>

#include "cli/text_helpers.h"
#include "commands/library_call.h"

StatusCode call_and_show(std::int32_t index, void* in, void* out, StatusCode& lastCall) {
  lastCall = call_library(index, in, out);
  show_controller_status(lastCall);
  return lastCall;
}

StatusCode read_pd_list(std::uint8_t ctlrId, kad::PdList& list) {
  list = kad::PdList{};
  kad::CtlrIdRequest request{ctlrId};
  return call_library(kad::kApiGetPdiskList, &request, &list);
}

std::span<const std::uint32_t> listed_disks(const kad::PdList& list) {
  const std::size_t count = std::min<std::size_t>(list.pdCount, kad::kMaxListedDisks);
  return {list.compositePdId, count};
}

StatusCode find_disk(const kad::PdList& list, std::int32_t targetId, std::size_t& index) {
  char idText[16];
  std::snprintf(idText, sizeof idText, "%d", targetId);
  return find_pd_index(idText, listed_disks(list), index);
}

void append_disk(kad::PdList& list, std::uint32_t compositePdId) {
  if (list.pdCount >= kad::kMaxListedDisks) return;
  list.compositePdId[list.pdCount++] = compositePdId;
}
