// The data an execute step hands to its format step through ParsedCommand::resultBlock: an array
// the format step takes over and frees.
#pragma once

#include <memory>

#include "cli/parsed_command.h"
#include "cli/result_records.h"
#include "cli/status_codes.h"

template <typename T>
void hand_to_format_step(ParsedCommand& command, std::unique_ptr<T[]> block) {
  command.resultBlock = block.release();
}

template <typename T>
std::unique_ptr<T[]> take_from_execute_step(ParsedCommand& command) {
  std::unique_ptr<T[]> block(static_cast<T*>(command.resultBlock));
  command.resultBlock = nullptr;
  return block;
}

// The end of a successful format step: the first `count` records go to the printers.
inline StatusCode hand_to_printers(ParsedCommand& command, ResultRecordArray& records,
                                   std::size_t count) {
  command.resultBlock = records.data();
  command.resultCount = static_cast<std::int32_t>(count);
  return fe::kSuccess;
}
