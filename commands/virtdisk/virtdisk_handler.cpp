// The handler triple of virtual disk targets: the session, the controller list and the check of a
// named controller around the verb's execute routine, then the verb's format routine.
#include "commands/controller_list.h"
#include "commands/library_call.h"
#include "commands/library_session.h"
#include "commands/target_handlers.h"
#include "commands/virtdisk/virtdisk_verbs.h"
#include "platform/function_trace.h"
#include "platform/log.h"

namespace {

// Reads the controller list: 0 when the verb is to run, else the command's status with the list
// released. No controller at all, or a named one that is not listed, ends the command.
StatusCode read_controller_list(const ParsedCommand& command) {
  const StatusCode code = call_library(kad::kApiGetContrList, nullptr, gControllerList.get());
  if (code != fe::kSuccess) {
    show_controller_status(code);
    release_controller_list();
    LogMessage(2, "KadLib call to get controller list failed. Ret Value:%d", code);
    return code;
  }
  if (gControllerList->count == 0) {
    release_controller_list();
    LogMessage(4, "No Controller attached. Ret Value:%d", fe::kNoControllerAttached);
    return fe::kNoControllerAttached;
  }
  LogMessage(4, "Controller found. Count:%d", gControllerList->count);
  if (command.controllerId == kAllObjects) return fe::kSuccess;
  if (!controller_is_listed(command.controllerId)) {
    release_controller_list();
    LogMessage(4, "User input controller number does not match: Return code:%d",
               fe::kControllerNotFound);
    return fe::kControllerNotFound;
  }
  LogMessage(4, "Single controller input by user: Controller id:%d", command.controllerId);
  return fe::kSuccess;
}

// Everything inside the library session; `verbRan` tells whether the verb's routine was reached.
StatusCode run_in_session(ParsedCommand& command, ResultRecordArray& records, bool& verbRan) {
  LibrarySession session;
  StatusCode code = session.open();
  if (code != fe::kSuccess) {
    LogMessage(2, "KadLib Initialization Failed.");
    return code;
  }
  LogTrace("KadLib Initialization is successful\n");
  if (allocate_controller_list() != fe::kSuccess) return fe::kOutOfMemory;
  code = read_controller_list(command);
  if (code != fe::kSuccess) return code;

  LogMessage(4, "Command verb:%s", command.verb);
  verbRan = true;
  const VerbEntry* verb = find_virtdisk_verb(command.verb);
  code = verb != nullptr ? verb->execute(command, records) : fe::kCommandNotSupported;
  if (code != fe::kSuccess) release_controller_list();
  return code;
}

}  // namespace

StatusCode validate_virtdisk(ParsedCommand&, ResultRecordArray&) {
  const platform::FunctionTrace trace("validate_virtdisk");
  return fe::kSuccess;
}

StatusCode execute_virtdisk(ParsedCommand& command, ResultRecordArray& records) {
  const platform::FunctionTrace trace("execute_virtdisk");
  bool verbRan = false;
  const StatusCode code = run_in_session(command, records, verbRan);
  if (verbRan) LogMessage(4, "Return value from execute function:%d", code);
  return code;
}

StatusCode format_virtdisk(ParsedCommand& command, ResultRecordArray& records) {
  const platform::FunctionTrace trace("format_virtdisk");
  const VerbEntry* verb = find_virtdisk_verb(command.verb);
  return verb != nullptr ? verb->format(command, records) : fe::kSuccess;
}
