#include "tools/dravo-sim/registration.h"

#include <algorithm>
#include <cstring>

namespace dravo::sim {
namespace {

bool AllZero(std::span<const std::uint8_t> bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t byte) { return byte == 0; });
}

// A name field that holds exactly `expected` and is NUL-padded after it.
bool NameIs(const char (&field)[kad::kSimPipeNameSize], const char* expected) {
  const std::size_t length = std::strlen(expected);
  if (std::memcmp(field, expected, length) != 0) return false;
  const auto* rest = reinterpret_cast<const std::uint8_t*>(field) + length;
  return AllZero({rest, kad::kSimPipeNameSize - length});
}

}  // namespace

MainPipeMessage ReadMainPipeMessage(std::span<const std::uint8_t> bytes,
                                    std::uint32_t peerProcessId, kad::SimPipeNames* names) {
  kad::SimRegistrationMessage message;
  if (bytes.size() != sizeof(message)) return MainPipeMessage::kOther;
  std::memcpy(&message, bytes.data(), sizeof(message));
  if (message.source != kad::kMainPipeSource ||
      (message.kind != kad::kSimRegister && message.kind != kad::kSimDeregister)) {
    return MainPipeMessage::kOther;
  }
  // A process names its own pipes only: a simulator that connected to another process's pipes
  // would hand that process's answers to whoever asked.
  const kad::SimPipeNames own = kad::KadSimPipeNames(peerProcessId);
  if (!AllZero(message.reserved2) || !AllZero(message.reserved308) ||
      !NameIs(message.readPipeName, own.read) || !NameIs(message.writePipeName, own.write)) {
    return MainPipeMessage::kRefused;
  }
  *names = own;
  return message.kind == kad::kSimRegister ? MainPipeMessage::kRegister
                                           : MainPipeMessage::kDeregister;
}

}  // namespace dravo::sim
