// update on a controller: the firmware image named by the file parameter is downloaded to every
// listed controller. The file is checked before the first library call.
#include <cstdio>

#include "commands/controller/controller_outcomes.h"
#include "cli/text_helpers.h"
#include "commands/controller/controller_verbs.h"
#include "commands/library_call.h"
#include "platform/function_trace.h"
#include "platform/log.h"

namespace {

// The image path is read into a buffer of 128 characters. Parameter values hold at most 127
// characters, so every path the command line can give fits it and the request's field whole.
constexpr std::size_t kImagePathSize = 128;
static_assert(kTextSize <= kImagePathSize);
static_assert(kImagePathSize <= sizeof(kad::CtlrFwRequest::fileName));

StatusCode update_controller(const ParsedCommand& command, std::uint8_t ctlrId) {
  kad::CtlrFwRequest request{};
  request.ctlrId = ctlrId;
  copy_text(std::span(request.fileName, kImagePathSize),
            get_param_value(command.paramList, "file"));
  std::uint32_t answer = 0;
  const StatusCode code = call_library(kad::kApiUpdateFirmware, &request, &answer);
  if (code != fe::kSuccess) {
    show_controller_status(code);
    LogMessage(2, "Download Ctlr firmware failed");
  }
  return code;
}

}  // namespace

StatusCode executeCtlrCmdUpdate(ParsedCommand& command, ResultRecordArray&) {
  const platform::FunctionTrace trace("executeCtlrCmdUpdate");
  const char* path = get_param_value(command.paramList, "file");
  std::FILE* image = std::fopen(path, "rb");
  if (image == nullptr) {
    LogMessage(2, "File open failed.File name:%s. Return code:%d", path, fe::kFileDoesNotExist);
    return fe::kFileDoesNotExist;
  }
  std::fclose(image);
  return run_on_each_controller(command, update_controller);
}

StatusCode formatCtlrCmdUpdate(ParsedCommand& command, ResultRecordArray& records) {
  const platform::FunctionTrace trace("formatCtlrCmdUpdate");
  return format_succeeded_controllers(command, records, kFormatFirmwareUpdated);
}
