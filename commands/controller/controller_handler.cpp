// The handler triple of controller targets: the session, the controller list and the check of a
// named controller around the verb's execute routine, then the verb's format routine. The session
// is closed when execute_controller returns, whichever path it takes.
#include <cstring>

#include "platform/function_trace.h"
#include "commands/controller/controller_verbs.h"
#include "commands/controller_list.h"
#include "commands/library_call.h"
#include "commands/library_session.h"
#include "commands/target_handlers.h"
#include "platform/log.h"

namespace {

bool is_showversion(const ParsedCommand& command) {
  return std::strcmp(command.verb, "showversion") == 0;
}

// Reads the controller list: 0 when the verb is to run, else the command's status, with the list
// released. A count of 0, or a named controller that is not listed, ends the command; showversion
// runs without a list instead.
StatusCode read_controller_list(const ParsedCommand& command) {
  const StatusCode code = call_library(kad::kApiGetContrList, nullptr, gControllerList.get());
  if (code != fe::kSuccess) {
    release_controller_list();
    show_controller_status(code);
    LogMessage(2, "Get controller list failed.");
    return code;
  }
  LogMessage(4, "Total Controller Count:%d", gControllerList->count);
  if (gControllerList->count == 0) {
    release_controller_list();
    return is_showversion(command) ? fe::kSuccess : fe::kNoControllerAttached;
  }
  if (command.controllerId == kAllObjects) return fe::kSuccess;
  if (controller_is_listed(command.controllerId)) {
    LogMessage(4, "Single controller input by user: Controller id:%d", command.controllerId);
    return fe::kSuccess;
  }
  release_controller_list();
  if (is_showversion(command)) return fe::kSuccess;
  LogMessage(4, "Invalid Ctlr Id");
  return fe::kControllerNotFound;
}

StatusCode run_verb(ParsedCommand& command, ResultRecordArray& records) {
  LogMessage(4, "Command verb:%s", command.verb);
  const VerbEntry* verb = find_controller_verb(command.verb);
  const StatusCode code = verb != nullptr && verb->execute != nullptr
                              ? verb->execute(command, records)
                              : fe::kCommandNotSupported;
  if (code != fe::kSuccess) release_controller_list();
  return code;
}

}  // namespace

StatusCode validate_controller(ParsedCommand&, ResultRecordArray&) {
  const platform::FunctionTrace trace("validate_controller");
  return fe::kSuccess;
}

StatusCode execute_controller(ParsedCommand& command, ResultRecordArray& records) {
  const platform::FunctionTrace trace("execute_controller");
  LibrarySession session;
  StatusCode code = session.open();
  if (code != fe::kSuccess) {
    LogMessage(2, "KadLib Initialization Failed. Ret Value:%d", code);
    return is_showversion(command) ? executeShowCliVersion(command, records) : code;
  }
  LogTrace("KadLib Initialization is successful\n");
  if (allocate_controller_list() != fe::kSuccess) {
    LogMessage(2, "Memory allocation failed. Ret Value:%d", fe::kOutOfMemory);
    return fe::kOutOfMemory;
  }
  code = read_controller_list(command);
  if (code != fe::kSuccess) return code;
  return run_verb(command, records);
}

StatusCode format_controller(ParsedCommand& command, ResultRecordArray& records) {
  const platform::FunctionTrace trace("format_controller");
  const VerbEntry* verb = find_controller_verb(command.verb);
  return verb != nullptr ? verb->format(command, records) : fe::kSuccess;
}
