#include "commands/physdisk/passthru/passthru_send.h"

#include "commands/physdisk/disk_lists.h"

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
