// The virtual disk target handlers before their verbs are in: execute reports every command as
// not supported and there is nothing to format. The virtual disk work replaces these with files of
// its own.
#include "commands/target_handlers.h"

#include "platform/function_trace.h"

namespace {

StatusCode not_supported_yet(const char* handler) {
  const platform::FunctionTrace trace(handler);
  return fe::kCommandNotSupported;
}

StatusCode nothing_to_format(const char* handler) {
  const platform::FunctionTrace trace(handler);
  return fe::kSuccess;
}

}  // namespace

StatusCode validate_virtdisk(ParsedCommand&, ResultRecordArray&) { return fe::kSuccess; }
StatusCode execute_virtdisk(ParsedCommand&, ResultRecordArray&) {
  return not_supported_yet("execute_virtdisk");
}
StatusCode format_virtdisk(ParsedCommand&, ResultRecordArray&) {
  return nothing_to_format("format_virtdisk");
}
