// disabletasks: the background tasks of one controller are stopped.
#include "commands/controller/controller_verbs.h"
#include "commands/library_call.h"
#include "commands/result_block.h"
#include "kadlib/kadlib.h"
#include "platform/function_trace.h"
#include "platform/log.h"

StatusCode executeCtlrCmdDisableTasks(ParsedCommand& command, ResultRecordArray&) {
  const platform::FunctionTrace trace("executeCtlrCmdDisableTasks");
  // The request carries a single controller id of one byte, so the target for all controllers is
  // refused before the cast below.
  if (command.controllerId == kAllObjects) {
    LogMessage(2, "controller id should not be '*'");
    return fe::kStarTargetRefused;
  }
  kad::CtlrIdRequest ctlr{static_cast<std::uint8_t>(command.controllerId)};
  // Gives the call a place for its output; the value is not read, and only the returned status
  // decides.
  std::uint8_t answer = 0;
  const StatusCode code = call_library(kad::kApiStopAllContrTasks, &ctlr, &answer);
  if (code != fe::kSuccess) {
    show_controller_status(code);
    LogMessage(2, "Stop controller Tasks failed. ");
  }
  return code;
}

StatusCode formatCtlrCmdDisableTasks(ParsedCommand& command, ResultRecordArray& records) {
  const platform::FunctionTrace trace("formatCtlrCmdDisableTasks");
  // Nothing is handed over by the execute step: the command's own controller id is all this record
  // needs.
  begin_result_record(records[0], kFormatTasksDisabled, kObjectController,
                      static_cast<std::uint16_t>(command.controllerId));
  return hand_to_printers(command, records, 1);
}
