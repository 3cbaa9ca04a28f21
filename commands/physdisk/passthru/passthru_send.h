// The steps both pass-through verbs take in the same order, with their own log lines: the named
// disk in the controller's list, then the data file, the data buffer, the request and the data
// read back into the file.
#pragma once

#include <cstdint>

#include "cli/parsed_command.h"
#include "cli/status_codes.h"
#include "commands/library_call.h"
#include "commands/physdisk/passthru/passthru_input.h"
#include "platform/log.h"

// What a verb logs when a step fails (each with its own constant format).
struct PassThruLogs {
  void (*listFailed)();
  void (*diskNotListed)();
  void (*fileFailed)(const PassThruInput& input);
  void (*bufferFailed)();
  void (*sendFailed)(StatusCode code);
};

// The '*' forms name no single disk: fe::kStarTargetRefused, with gControllerList released
// first when `releaseList` says so; else 0.
StatusCode refuse_star_target(const ParsedCommand& command, bool releaseList);

// The CompositePdId of the command's disk from the controller's list: 0, the list's status
// (shown when the controller's), or fe::kPhysicalDiskNotInList.
StatusCode find_named_disk(const ParsedCommand& command, const PassThruLogs& logs,
                           std::uint32_t& disk);

// Opens the data file, makes the buffer, points the request at them and sends it with `index`;
// after a successful read the data goes into the file.
template <typename Request>
StatusCode send_with_data_file(std::int32_t index, Request& request, const PassThruInput& input,
                               const PassThruLogs& logs) {
  DataFile file = open_data_file(input);
  if (file == nullptr) {
    logs.fileFailed(input);
    return fe::kFileDoesNotExist;
  }
  const std::unique_ptr<std::uint8_t[]> data = make_data_buffer(input, file.get());
  if (data == nullptr) {
    logs.bufferFailed();
    return fe::kOutOfMemory;
  }
  std::uint8_t statusArea[kad::kPassThruStatusSize] = {};
  request.dataLength = input.size;
  request.dataBuffer = input.size != 0 ? data.get() : nullptr;
  request.direction = input.read ? kad::kDirectionIn : kad::kDirectionOut;
  request.statusBlock = statusArea;
  const StatusCode code = call_library(index, &request, nullptr);
  if (code != fe::kSuccess) {
    show_controller_status(code);
    logs.sendFailed(code);
    return code;
  }
  return input.read ? store_read_data(input, data.get(), std::move(file)) : fe::kSuccess;
}
