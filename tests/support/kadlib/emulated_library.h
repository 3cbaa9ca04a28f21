// Library tests of the controller, task and enclosure operations: the real library, in-process,
// on an installation whose emulated controller comes from a scenario (fresh for every test).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "emulator/counters.h"
#include "emulator/state.h"
#include "kadlib/kadlib.h"
#include "tests/support/event_sink.h"
#include "tests/support/kadlib/emulated_fixture.h"

namespace kadlib_controller_test {

using StateEdit = std::function<void(emu::State&)>;

class EmulatedLibrary : public kadlib_test::EmulatedFixture {
 protected:
  // Installs `scenario` with `edit` applied to port 0, opens the library and clears the
  // request counters.
  void Open(const std::string& scenario, const StateEdit& edit = nullptr);

  // Every request sent to controller `port` or its driver since the last reset (device opens
  // not counted).
  std::uint64_t Requests(int port = 0) const;
  void ResetCounters(int port = 0);
};

// Adds a hot spare in `slot`, a copy of the state's first disk.
void AddHotSpare(emu::State& state, std::uint8_t slot);

// Counter keys of the commands the tests look at.
constexpr std::uint32_t ScsiKey(std::uint8_t opcode, std::int16_t action = -1) {
  return emu::CounterKey(emu::CounterKind::kScsi, opcode, action);
}
constexpr std::uint32_t IoaKey(std::uint8_t opcode, std::int16_t action = -1) {
  return emu::CounterKey(emu::CounterKind::kIoa, opcode, action);
}
constexpr std::uint32_t DriverKey(std::uint8_t opcode) {
  return emu::CounterKey(emu::CounterKind::kDriverQuery, opcode);
}

// A fault rule answering every matching request with the adapter status `ioasc`.
emu::FaultRule CommandFault(emu::FaultRequest request, int opcode, int serviceAction,
                            std::uint32_t ioasc);
// A fault rule making the driver refuse its query `opcode` with the system error `error`.
emu::FaultRule DriverFault(std::uint8_t opcode, std::uint32_t error);

// The offset of the first byte in which two records differ, or -1 when they are equal.
template <class T>
std::ptrdiff_t FirstDifference(const T& a, const T& b) {
  const auto* pa = reinterpret_cast<const unsigned char*>(&a);
  const auto* pb = reinterpret_cast<const unsigned char*>(&b);
  for (std::size_t i = 0; i < sizeof(T); ++i) {
    if (pa[i] != pb[i]) return static_cast<std::ptrdiff_t>(i);
  }
  return -1;
}

// The fabricated events the sink has once `count` requests arrived (none more).
std::vector<kad::AenEventRecord> WaitForEvents(const dravo_test::EventSink& sink,
                                               std::size_t count);

// The fields every event of these operations shares: controller 0, event type 8 (setting
// changed), device id 0xFFFFFFFF, severity 2; and its device type, code and text.
void ExpectSettingEvent(const kad::AenEventRecord& event, std::uint32_t deviceType,
                        std::uint32_t code, const std::string& text);

// The 32-bit word `index` and the 64-bit value at byte 8 of an event's 40-byte detail.
std::uint32_t DetailWord(const kad::AenEventRecord& event, std::size_t index);
std::uint64_t DetailValue(const kad::AenEventRecord& event);

}  // namespace kadlib_controller_test
