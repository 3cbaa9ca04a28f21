// libFuzzer target for the event service's main-pipe packet check and the record it makes of an
// accepted event. An accepted packet must give a record line the reader can take apart: one line
// end, at the end; the controller number after the first ":"; the time after the last "|".
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "tools/dravo-evtd/request_check.h"
#include "tools/dravo-evtd/ring_record.h"

namespace {

void require(bool condition) {
  if (!condition) __builtin_trap();
}

constexpr std::uint32_t kSender = 4242;
constexpr std::int64_t kArrival = 1767225600;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  evtd::CheckedRequest request;
  const char* refused = evtd::CheckRequest({data, size}, kSender, request);
  if (refused != nullptr) {
    require(std::strlen(refused) > 0);
    return 0;
  }
  require(size == sizeof(kad::MainPipeRequest));
  if (request.kind == evtd::RequestKind::kRegister ||
      request.kind == evtd::RequestKind::kDeregister) {
    require(request.clientPipe.size() < sizeof(kad::MainPipeRequest::clientPipeName));
    require(request.clientPipe.ends_with("4242"));
  }
  if (request.kind != evtd::RequestKind::kEvent) return 0;
  evtd::RecordLine line;
  evtd::FormatRecord(request.event, kArrival, line);
  const std::string_view text(line, sizeof line);
  require(text.find('\n') == evtd::kRecordSize - 1);
  require(text.substr(0, 5) == "CTLR:");
  const std::size_t bar = text.rfind('|');
  require(bar != std::string_view::npos && bar + 20 <= evtd::kRecordSize - 1);
  require(text[bar + 3] == '/' && text[bar + 6] == '/' && text[bar + 11] == ' ');
  return 0;
}
