/*
 * Decides whether a packet from the main pipe is a request the service acts on. Size and source
 * byte are checked first, then the request code selects what else must hold: a pipe name for
 * registering and deregistering, nothing more for an event or a stop. Each refusal is returned as
 * a fixed text before the caller's request is touched.
 */
#include "tools/dravo-evtd/request_check.h"

#include <cstring>
#include <string_view>

namespace evtd {
namespace {

constexpr std::string_view kClientPipePrefix = "\\\\.\\pipe\\aen2kad";

// Folds ASCII letters only, whatever the locale.
bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// A client may only name its own pipe: otherwise anyone could have another process's events
// sent wherever it likes.
const char* CheckClientPipe(const kad::MainPipeRequest& packet, std::uint32_t senderPid,
                            std::string& name) {
  // Must come first: the string_view below looks for the terminator and would run past the array
  // without one.
  const void* end = std::memchr(packet.clientPipeName, '\0', sizeof(packet.clientPipeName));
  if (end == nullptr) return "client pipe name is not NUL-terminated";
  const std::string_view text(packet.clientPipeName);
  if (text.size() <= kClientPipePrefix.size() ||
      !SameLetters(text.substr(0, kClientPipePrefix.size()), kClientPipePrefix) ||
      text.substr(kClientPipePrefix.size()) != std::to_string(senderPid)) {
    return "client pipe name is not the sender's own";
  }
  name.assign(text);
  return nullptr;
}

}  // namespace

const char* CheckRequest(std::span<const std::uint8_t> packet, std::uint32_t senderPid,
                         CheckedRequest& request) {
  if (packet.size() != sizeof(kad::MainPipeRequest)) return "packet of the wrong size";
  kad::MainPipeRequest message;
  // Copied into a real object because the received bytes need not be aligned for the struct.
  std::memcpy(&message, packet.data(), sizeof(message));
  if (message.source != kad::kMainPipeSource) return "wrong source byte";
  switch (message.request) {
    case kad::kMainPipeRegister:
    case kad::kMainPipeDeregister: {
      const char* refused = CheckClientPipe(message, senderPid, request.clientPipe);
      if (refused != nullptr) return refused;
      request.kind = message.request == kad::kMainPipeRegister ? RequestKind::kRegister
                                                               : RequestKind::kDeregister;
      return nullptr;
    }
    case kad::kMainPipeFabricatedEvent:
      request.kind = RequestKind::kEvent;
      request.event = message.event;
      // Costs the last character of a text that fills the field, but ends the text within it.
      request.event.text[sizeof(request.event.text) - 1] = '\0';
      return nullptr;
    case kStopRequest:
      request.kind = RequestKind::kStop;
      return nullptr;
    default:
      return "unknown request";
  }
}

}  // namespace evtd
