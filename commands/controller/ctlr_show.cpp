// show on controllers: the controller and battery properties of every listed controller.
#include <cstring>
#include <new>

#include "cli/property_selection.h"
#include "platform/function_trace.h"
#include "commands/controller/controller_verbs.h"
#include "commands/controller/ctlr_prop_list.h"
#include "commands/controller_list.h"
#include "commands/library_call.h"
#include "commands/result_block.h"
#include "platform/log.h"

namespace {

// Fills one controller's element; returns the status of the controller properties call, and the
// status of the last call made in `last`.
StatusCode read_controller(std::uint8_t ctlrId, CtlrBatProps& element, StatusCode& last) {
  kad::CtlrIdRequest request{ctlrId};
  // Both calls share one request, and each status goes straight to the caller's variable, so the
  // caller still knows the last failure after the loop.
  last = call_library(kad::kApiGetContrProps, &request, &element.controller);
  if (last != fe::kSuccess) {
    show_controller_status(last);
    LogMessage(2, "KadLib call to get controller props failed. Ret Value:%d", last);
    // A controller that did not answer is shown from a record of zeros.
    std::memset(&element, 0, sizeof element);
    return last;
  }
  last = call_library(kad::kApiGetBatryProps, &request, &element.battery);
  // A failed battery call is shown and logged, but the controller still counts as answered: its
  // own properties are already in the element.
  if (last != fe::kSuccess) {
    show_controller_status(last);
    LogMessage(2, "KadLib call to get Battery props failed. Ret Value:%d", last);
  }
  // No battery: nothing the battery call left in the record is valid.
  if (element.battery.batteryType == 0) std::memset(&element.battery, 0, sizeof element.battery);
  return fe::kSuccess;
}

}  // namespace

StatusCode executeCtlrCmdShow(ParsedCommand& command, ResultRecordArray&) {
  const platform::FunctionTrace trace("executeCtlrCmdShow");
  // The named controller is applied before the list is read, because the list's size decides how
  // many elements are allocated.
  keep_named_controller(command.controllerId);
  // Element i belongs to controllers[i]. The elements start as zeros, and a failed one is set back
  // to zeros, so positions never shift.
  const std::span<const std::uint8_t> controllers = listed_controllers();
  std::unique_ptr<CtlrBatProps[]> outCtlrBatPropList(new (std::nothrow)
                                                         CtlrBatProps[controllers.size()]());
  if (outCtlrBatPropList == nullptr) {
    LogMessage(2, "Memory allocation failed for outCtlrBatPropList");
    return fe::kOutOfMemory;
  }

  bool anyAnswered = false;
  StatusCode last = fe::kSuccess;
  for (std::size_t i = 0; i < controllers.size(); ++i) {
    if (read_controller(controllers[i], outCtlrBatPropList[i], last) == fe::kSuccess)
      anyAnswered = true;
  }
  // One answer is enough for success. The controllers that failed are handed over with the rest
  // and shown from their cleared elements.
  if (anyAnswered) {
    hand_to_format_step(command, std::move(outCtlrBatPropList));
    return fe::kSuccess;
  }
  // This status survives only for an empty list. If the loop ran and no controller answered, last
  // holds a failure and replaces it.
  StatusCode status = fe::kControllerNotFound;
  if (last != fe::kSuccess) {
    LogMessage(2, "KadLib Error: Error Code:%d", last);
    status = last;
  }
  LogMessage(2, "Execution is not successful: Error Code:%d", status);
  return status;
}

StatusCode formatCtlrCmdShow(ParsedCommand& command, ResultRecordArray& records) {
  const platform::FunctionTrace trace("formatCtlrCmdShow");
  const std::unique_ptr<CtlrBatProps[]> outCtlrBatPropList =
      take_from_execute_step<CtlrBatProps>(command);
  if (outCtlrBatPropList == nullptr) return fe::kUnknownError;
  // The block carries neither a length nor controller ids. The list is therefore built again the
  // same way as in the execute step, and both must agree in size and order for element i to match.
  keep_named_controller(command.controllerId);
  const std::span<const std::uint8_t> controllers = listed_controllers();
  const std::span<const CtlrBatProps> props(outCtlrBatPropList.get(), controllers.size());

  bool anyPassed = false;
  StatusCode status = fe::kSuccess;
  for (std::size_t i = 0; i < controllers.size(); ++i) {
    // Sets the controller id that fillCtlrPropList reads back, so it comes first; the selection
    // then works on the filled items.
    begin_result_record(records[i], kFormatProperties, kObjectController, controllers[i]);
    fillCtlrPropList(records, props, i);
    status = apply_property_selection(command, records, i);
    if (status == fe::kSuccess) anyPassed = true;
  }
  // The selection's status, taken from the last controller, is returned only when it succeeded for
  // none. Otherwise all records are printed.
  if (!anyPassed) return status;
  return hand_to_printers(command, records, controllers.size());
}
