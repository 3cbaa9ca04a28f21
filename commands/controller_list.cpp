#include "commands/controller_list.h"

#include <algorithm>
#include <new>

#include "cli/parsed_command.h"

std::unique_ptr<kad::ContrList> gControllerList;

StatusCode allocate_controller_list() {
  gControllerList.reset(new (std::nothrow) kad::ContrList{});
  return gControllerList != nullptr ? fe::kSuccess : fe::kOutOfMemory;
}

void release_controller_list() { gControllerList.reset(); }

std::span<const std::uint8_t> listed_controllers() {
  if (gControllerList == nullptr) return {};
  return {gControllerList->ctlrIds,
          std::min<std::size_t>(gControllerList->count, kad::kMaxControllers)};
}

bool controller_is_listed(std::int32_t controllerId) {
  return std::ranges::find(listed_controllers(), controllerId) != listed_controllers().end();
}

void keep_named_controller(std::int32_t controllerId) {
  if (gControllerList == nullptr || controllerId == kAllObjects) return;
  // The id is written without a check that it was listed; controller_is_listed can tell only
  // before this.
  gControllerList->count = 1;
  gControllerList->ctlrIds[0] = static_cast<std::uint8_t>(controllerId);
}
