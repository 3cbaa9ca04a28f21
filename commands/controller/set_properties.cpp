// set on a controller: rebuild mode, cache mode, option ROM, user input from the option ROM and
// the boot virtual disk. What is printed follows the mask of the settings the library changed.
#include <cstring>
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

struct SetMaskResult {
  std::uint8_t count;
  std::uint8_t ctlrIds[kad::kMaxControllers];
  std::uint32_t changedMasks[kad::kMaxControllers];
};

constexpr std::uint8_t kRebuildModeItem = 9;
constexpr std::uint8_t kBootVdItem = 25;
constexpr std::uint8_t kOptionRomItem = 88;
constexpr std::uint8_t kOptionRomInputItem = 89;
constexpr std::uint8_t kCacheModeItem = 90;

bool is_param(const ParsedCommand& command, const char* name, const char* value) {
  return std::strcmp(get_param_value(command.paramList, name), value) == 0;
}

// enable/disable parameters: 1, 0, or -1 when not given.
int switch_value(const ParsedCommand& command, const char* name) {
  if (is_param(command, name, "enable")) return 1;
  if (is_param(command, name, "disable")) return 0;
  return -1;
}

// The numbers of rebuildmode and bootvirtualdisk, as their rules stored them; false when empty.
bool number_param(const ParsedCommand& command, const char* name, std::uint32_t& number) {
  return parse_decimal(get_param_value(command.paramList, name), number);
}

kad::SetContrPropsInput settings_of(const ParsedCommand& command, std::uint8_t ctlrId) {
  kad::SetContrPropsInput input{};
  input.ctlrId = ctlrId;
  if (const int cache = switch_value(command, "cachemode"); cache >= 0) {
    LogMessage(4, cache == 1 ? "Enable CacheMode" : "Disable CacheMode");
    input.cacheMode = static_cast<std::uint32_t>(cache);
    input.setMask |= kad::kSetCacheMode;
  }
  if (const int rom = switch_value(command, "optionrom"); rom >= 0) {
    if (rom == 1) LogMessage(4, "Enable OptionROM");
    input.optionRom = static_cast<std::uint32_t>(rom);
    input.setMask |= kad::kSetOptionRom;
  }
  if (const int userInput = switch_value(command, "inputoptionrom"); userInput >= 0) {
    LogMessage(4, userInput == 1 ? "Enable UserInputOpROM" : "Disable UserInputOpROM");
    input.optionRomUserInput = static_cast<std::uint32_t>(userInput);
    input.setMask |= kad::kSetOptionRomUserInput;
  }
  if (std::uint32_t mode = 0; number_param(command, "rebuildmode", mode)) {
    input.rebuildMode = mode;
    LogMessage(4, "AutoRebuild : %s", mode != 0 ? "AUTO" : "MANUAL");
    input.setMask |= kad::kSetRebuildMode;
  }
  if (std::uint32_t boot = 0; number_param(command, "bootvirtualdisk", boot)) {
    LogMessage(4, "Boot Volume Id: %u", boot);
    input.bootVdId = static_cast<std::uint8_t>(boot);
    input.setMask |= kad::kSetBootVdId;
  }
  return input;
}

void add_switch_item(ResultRecord& record, const ParsedCommand& command, const char* name,
                     std::uint8_t item) {
  if (const int value = switch_value(command, name); value >= 0) {
    add_number_item(record, item, 0, static_cast<std::uint32_t>(value));
  }
}

void fill_set_record(ResultRecord& record, const ParsedCommand& command, std::uint32_t changed) {
  if ((changed & kad::kSetRebuildMode) != 0) {
    std::uint32_t mode = 0;
    if (number_param(command, "rebuildmode", mode) && mode <= 1) {
      add_number_item(record, kRebuildModeItem, 0, mode);
    }
  }
  if ((changed & kad::kSetCacheMode) != 0)
    add_switch_item(record, command, "cachemode", kCacheModeItem);
  if ((changed & kad::kSetOptionRom) != 0)
    add_switch_item(record, command, "optionrom", kOptionRomItem);
  if ((changed & kad::kSetOptionRomUserInput) != 0) {
    add_switch_item(record, command, "inputoptionrom", kOptionRomInputItem);
  }
  if ((changed & kad::kSetBootVdId) != 0) {
    if (std::uint32_t boot = 0; number_param(command, "bootvirtualdisk", boot)) {
      add_number_item(record, kBootVdItem, 0, boot);
    }
  }
  for (std::size_t i = 0; i < items_in_use(record); ++i) record.items[i].shown = 1;
}

}  // namespace

StatusCode executeCtlrCmdSet(ParsedCommand& command, ResultRecordArray&) {
  const platform::FunctionTrace trace("executeCtlrCmdSet");
  std::unique_ptr<SetMaskResult[]> result(new (std::nothrow) SetMaskResult[1]());
  if (result == nullptr) {
    LogMessage(2, "Memory allocation failed for set Mask Struct.");
    return fe::kOutOfMemory;
  }
  keep_named_controller(command.controllerId);
  StatusCode failure = fe::kSuccess;
  StatusCode lastCall = fe::kSuccess;
  for (const std::uint8_t ctlrId : listed_controllers()) {
    kad::SetContrPropsInput input = settings_of(command, ctlrId);
    std::uint16_t changed = 0;
    if (input.setMask != 0) {
      lastCall = call_library(kad::kApiSetContrProps, &input, &changed);
      if (lastCall != fe::kSuccess) {
        LogMessage(2, "Set Controller Props Failed");
        show_controller_status(lastCall);
        failure = lastCall;
        continue;
      }
    }
    result[0].ctlrIds[result[0].count] = ctlrId;
    result[0].changedMasks[result[0].count++] = changed;
  }
  if (failure == fe::kSuccess) {
    hand_to_format_step(command, std::move(result));
    return fe::kSuccess;
  }
  if (lastCall != fe::kSuccess) LogMessage(2, "Return Code:%d\n", lastCall);
  return failure;
}

StatusCode formatCtlrCmdSet(ParsedCommand& command, ResultRecordArray& records) {
  const platform::FunctionTrace trace("formatCtlrCmdSet");
  const std::unique_ptr<SetMaskResult[]> result = take_from_execute_step<SetMaskResult>(command);
  if (result == nullptr) return fe::kUnknownError;
  for (std::size_t i = 0; i < result[0].count; ++i) {
    ResultRecord& record = records[i];
    begin_result_record(record, kFormatPropertiesSet, kObjectController, result[0].ctlrIds[i]);
    fill_set_record(record, command, result[0].changedMasks[i]);
  }
  return hand_to_printers(command, records, result[0].count);
}
