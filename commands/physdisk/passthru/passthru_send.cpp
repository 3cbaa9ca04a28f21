#include "commands/physdisk/passthru/passthru_send.h"

#include "commands/controller_list.h"
#include "commands/physdisk/disk_lists.h"

StatusCode refuse_star_target(const ParsedCommand& command, bool releaseList) {
  const bool controllerStar = command.controllerId == kAllObjects;
  if (!controllerStar && command.targetId != kAllObjects) return fe::kSuccess;
  if (releaseList) release_controller_list();
  if (controllerStar) {
    LogMessage(2, "Invalid Controller Id is provided.Should not be '*' Return code:%d",
               fe::kStarTargetRefused);
  } else {
    LogMessage(2, "Invalid Target Id is provided.Should not be '*' Return code:%d",
               fe::kStarTargetRefused);
  }
  return fe::kStarTargetRefused;
}

StatusCode find_named_disk(const ParsedCommand& command, const PassThruLogs& logs,
                           std::uint32_t& disk) {
  kad::PdList pdList{};
  const StatusCode listed = read_pd_list(static_cast<std::uint8_t>(command.controllerId), pdList);
  if (listed != fe::kSuccess) {
    show_controller_status(listed);
    logs.listFailed();
    return listed;
  }
  std::size_t index = 0;
  if (find_disk(pdList, command.targetId, index) != fe::kSuccess) {
    logs.diskNotListed();
    return fe::kPhysicalDiskNotInList;
  }
  disk = pdList.compositePdId[index];
  return fe::kSuccess;
}
