// resetdefault: the controllers' settings go back to their factory defaults (a set request with
// no setting named).
#include "commands/controller/controller_outcomes.h"
#include "commands/controller/controller_verbs.h"
#include "commands/library_call.h"
#include "platform/function_trace.h"
#include "platform/log.h"

namespace {

StatusCode reset_controller(const ParsedCommand&, std::uint8_t ctlrId) {
  kad::SetContrPropsInput input{};
  input.ctlrId = ctlrId;
  std::uint32_t changed = 0;
  const StatusCode code = call_library(kad::kApiSetContrProps, &input, &changed);
  if (code != fe::kSuccess) {
    show_controller_status(code);
    LogMessage(2, "KadLib failed to set factory default. Return code:%d\n", code);
  }
  return code;
}

}  // namespace

StatusCode executeCtlrCmdResetdefault(ParsedCommand& command, ResultRecordArray&) {
  const platform::FunctionTrace trace("executeCtlrCmdResetdefault");
  const StatusCode code = run_on_each_controller(command, reset_controller);
  if (code != fe::kSuccess) {
    LogMessage(2, "KadLib failed to set factory default. Return code:%d\n", code);
  }
  return code;
}

StatusCode formatCtlrCmdResetdefault(ParsedCommand& command, ResultRecordArray& records) {
  const platform::FunctionTrace trace("formatCtlrCmdResetdefault");
  return format_succeeded_controllers(command, records, kFormatDefaultsRestored);
}
