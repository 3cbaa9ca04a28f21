// The physical disk target handlers before their verbs are in: execute reports every command as
// not supported and there is nothing to format. The physical disk work replaces these with its own
// files.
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

StatusCode validate_physdisk(ParsedCommand&, ResultRecordArray&) { return fe::kSuccess; }
StatusCode execute_physdisk(ParsedCommand&, ResultRecordArray&) {
  return not_supported_yet("execute_physdisk");
}
StatusCode format_physdisk(ParsedCommand&, ResultRecordArray&) {
  return nothing_to_format("format_physdisk");
}
