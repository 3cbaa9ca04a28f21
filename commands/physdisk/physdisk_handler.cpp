// The handler triple of physical disk targets: the session, the controller list and the check of
// a named controller around the verb's execute routine, then the verb's format routine.
#include "commands/controller_list.h"
#include "commands/library_call.h"
#include "commands/library_session.h"
#include "commands/physdisk/physdisk_verbs.h"
#include "commands/target_handlers.h"
#include "commands/verb_table.h"
#include "platform/function_trace.h"
#include "platform/log.h"

namespace {

constexpr VerbEntry kPhysDiskVerbs[] = {
    {"show", executeDiskDrvCmdShow, formatDiskDrvCmdShow},
    {"rebuild", executeDiskDrvCmdRebuild, formatDiskDrvCmdRebuild},
    {"locate", executeDiskDrvCmdLocate, formatDiskDrvCmdLocate},
    {"scsipassthru", executeDiskDrvCmdScsipassthru, formatDiskDrvCmdPassthru},
    {"atapassthru", executeDiskDrvCmdAtapassthru, formatDiskDrvCmdPassthru},
    {"update", executeDiskDrvCmdUpdate, formatDiskDrvCmdUpdate},
};

void free_controller_list() {
  if (gControllerList == nullptr) return;
  LogTrace("Freeing memory gControllerList.\n");
  release_controller_list();
}

// Reads the controller list and checks the named controller: 0 when the verb is to run, else the
// command's status with the list released.
StatusCode read_controller_list(const ParsedCommand& command) {
  const StatusCode code = call_library(kad::kApiGetContrList, nullptr, gControllerList.get());
  if (code != fe::kSuccess) {
    show_controller_status(code);
    release_controller_list();
    return code;
  }
  if (gControllerList->count == 0) {
    release_controller_list();
    LogMessage(4, "No Controller attached. Ret Value:%d", fe::kNoControllerAttached);
    return fe::kNoControllerAttached;
  }
  if (command.controllerId != kAllObjects && !controller_is_listed(command.controllerId)) {
    release_controller_list();
    LogMessage(4, "User input controller number does not match: Return code:%d",
               fe::kControllerNotFound);
    return fe::kControllerNotFound;
  }
  return fe::kSuccess;
}

StatusCode run_verb(ParsedCommand& command, ResultRecordArray& records) {
  const VerbEntry* verb = find_verb(kPhysDiskVerbs, command.verb);
  if (verb == nullptr) {
    free_controller_list();
    return fe::kCommandNotSupported;
  }
  return verb->execute(command, records);
}

}  // namespace

StatusCode validate_physdisk(ParsedCommand&, ResultRecordArray&) {
  const platform::FunctionTrace trace("validate_physdisk");
  return fe::kSuccess;
}

StatusCode execute_physdisk(ParsedCommand& command, ResultRecordArray& records) {
  const platform::FunctionTrace trace("execute_physdisk");
  StatusCode code = fe::kSuccess;
  {
    LibrarySession session;
    code = session.open();
    if (code != fe::kSuccess) {
      LogMessage(2, "KadLib Initialization Failed. Ret Value:%d", code);
      return code;
    }
    LogTrace("KadLib Initialization is successful\n");
    if (allocate_controller_list() != fe::kSuccess) {
      LogMessage(2, "Memory allocation failed. Ret Value:%d", fe::kOutOfMemory);
      return fe::kOutOfMemory;
    }
    code = read_controller_list(command);
    if (code != fe::kSuccess) return code;
    code = run_verb(command, records);
  }
  LogTrace("Unloading KadLib...\n");
  LogMessage(4, "Return Code from execute function :%d", code);
  if (code != fe::kSuccess) free_controller_list();
  return code;
}

StatusCode format_physdisk(ParsedCommand& command, ResultRecordArray& records) {
  const platform::FunctionTrace trace("format_physdisk");
  const VerbEntry* verb = find_verb(kPhysDiskVerbs, command.verb);
  return verb != nullptr ? verb->format(command, records) : fe::kSuccess;
}
