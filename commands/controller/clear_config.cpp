// clearcfg: every virtual disk and hot spare of one controller is removed; what could not be
// removed is listed.
#include <memory>
#include <new>

#include "cli/text_helpers.h"
#include "commands/controller/controller_verbs.h"
#include "commands/controller_list.h"
#include "commands/library_call.h"
#include "commands/result_block.h"
#include "platform/function_trace.h"
#include "platform/log.h"

namespace {

constexpr std::uint8_t kVdCountItem = 238;
constexpr std::uint8_t kSpareCountItem = 239;
// The two id items occur once per object left over, so several items of the record can carry the
// same property id.
constexpr std::uint8_t kVdIdItem = 228;
constexpr std::uint8_t kSpareIdItem = 94;

}  // namespace

// Asks the library to clear one controller and passes the block listing what is left to
// formatCtlrCmdClrConfig. The block travels with the command, not through the records, which stay
// untouched here.
StatusCode executeCtlrCmdClrConfig(ParsedCommand& command, ResultRecordArray&) {
  const platform::FunctionTrace trace("executeCtlrCmdClrConfig");
  // The trailing parentheses zero the block, so both counts start at 0 before the library fills it
  // in.
  std::unique_ptr<kad::ClearConfigResult[]> result(new (std::nothrow) kad::ClearConfigResult[1]());
  if (result == nullptr) {
    LogMessage(2, "ERROR : Failed to allocate memory for Clear Config");
    return fe::kOutOfMemory;
  }
  // Refused before the id is narrowed to the single byte of the request.
  if (command.controllerId == kAllObjects) {
    LogMessage(2, "ERROR : Command not valid on all controllers");
    return fe::kStarTargetRefused;
  }
  keep_named_controller(command.controllerId);
  kad::CtlrIdRequest ctlr{static_cast<std::uint8_t>(command.controllerId)};
  StatusCode status = fe::kSuccess;
  kad::VdList scratch{};
  // A failure here is shown and kept in `status`, but the clear call still follows. If both calls
  // fail, the code of the second one is returned.
  if (const StatusCode code = call_library(kad::kApiGetVdiskList, &ctlr, &scratch);
      code != fe::kSuccess) {
    show_controller_status(code);
    status = code;
  }
  if (const StatusCode code = call_library(kad::kApiClearContrConfig, &ctlr, result.get());
      code != fe::kSuccess) {
    show_controller_status(code);
    LogMessage(2, "Failed to clear controller configuration. ");
    status = code;
  }
  // Ownership moves to the command only on success; on every other path the unique_ptr frees the
  // block at return.
  if (status == fe::kSuccess) hand_to_format_step(command, std::move(result));
  return status;
}

StatusCode formatCtlrCmdClrConfig(ParsedCommand& command, ResultRecordArray& records) {
  const platform::FunctionTrace trace("formatCtlrCmdClrConfig");
  const std::unique_ptr<kad::ClearConfigResult[]> result =
      take_from_execute_step<kad::ClearConfigResult>(command);
  if (result == nullptr) return fe::kUnknownError;
  const kad::ClearConfigResult& left = result[0];
  // The counts come from the library's block, so they are capped before they serve as loop bounds
  // over its id arrays.
  const std::size_t vdCount = std::min<std::size_t>(left.vdCount, kad::kMaxVirtualDisks);
  const std::size_t spareCount = std::min<std::size_t>(left.spareCount, kad::kMaxListedDisks);
  ResultRecord& record = records[0];
  begin_result_record(record, kFormatClearConfigResult, kObjectController,
                      static_cast<std::uint16_t>(command.controllerId));
  // The counts go in first, so a reader finds them at items 0 and 1 and can locate the rest: with
  // one disk and two spares, item 2 is the virtual disk and items 3 and 4 are the spares.
  add_number_item(record, kVdCountItem, 0, static_cast<std::uint32_t>(vdCount));
  add_number_item(record, kSpareCountItem, 0, static_cast<std::uint32_t>(spareCount));
  for (std::size_t i = 0; i < vdCount; ++i) add_number_item(record, kVdIdItem, 0, left.vdIds[i]);
  for (std::size_t i = 0; i < spareCount; ++i) {
    char disk[kFieldSize];
    // A spare is stored as text, so 0x00010005 appears as `1-5`; the longest form, `65535-65535`,
    // fits the buffer easily.
    format_composite_id(left.spareIds[i], disk);
    add_text_item(record, kSpareIdItem, 0, disk);
  }
  return hand_to_printers(command, records, 1);
}
