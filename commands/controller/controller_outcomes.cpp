/*
 * Applies one call to the listed controllers and keeps the ids where it worked for the format
 * step. The list travels with the command: the execute step hands it over only when it holds an
 * id, and the format step turns each id into a record.
 */
#include "commands/controller/controller_outcomes.h"

#include <memory>
#include <new>

#include "commands/controller_list.h"
#include "commands/result_block.h"

StatusCode run_on_each_controller(ParsedCommand& command, ControllerCall call_one) {
  std::unique_ptr<SucceededControllers[]> succeeded(new (std::nothrow) SucceededControllers[1]());
  if (succeeded == nullptr) return fe::kOutOfMemory;
  keep_named_controller(command.controllerId);
  StatusCode lastCall = fe::kSuccess;
  for (const std::uint8_t ctlrId : listed_controllers()) {
    lastCall = call_one(command, ctlrId);
    // A failure does not end the loop: if 1 fails among 0, 1 and 2, ctlrIds holds 0, 2 and count
    // is 2.
    if (lastCall == fe::kSuccess) succeeded[0].ctlrIds[succeeded[0].count++] = ctlrId;
  }
  if (succeeded[0].count == 0) return lastCall;
  hand_to_format_step(command, std::move(succeeded));
  return fe::kSuccess;
}

StatusCode format_succeeded_controllers(ParsedCommand& command, ResultRecordArray& records,
                                        std::uint32_t formatId) {
  const std::unique_ptr<SucceededControllers[]> succeeded =
      take_from_execute_step<SucceededControllers>(command);
  if (succeeded == nullptr) return fe::kUnknownError;
  for (std::size_t i = 0; i < succeeded[0].count; ++i) {
    begin_result_record(records[i], formatId, kObjectController, succeeded[0].ctlrIds[i]);
  }
  return hand_to_printers(command, records, succeeded[0].count);
}
