/*
 * Opens the library on an emulated controller with its request counters cleared, and supplies the
 * pieces its tests share: state edits, fault rules, and checks of the events that reach an
 * EventSink. The sink has to be listening before the operation that sends the events.
 */
#include "tests/support/kadlib/emulated_library.h"

#include <cstring>
#include <vector>

#include "emulator/control.h"

namespace kadlib_controller_test {

void EmulatedLibrary::Open(const std::string& scenario, const StateEdit& edit) {
  Install(scenario);
  // The default edit is an empty function, and calling one would throw.
  if (edit) Modify(0, edit);
  ASSERT_EQ(OpenLibrary(), kad::kStatusSuccess);
  // Opening the library may itself send requests; clearing them here leaves only those of the
  // operation under test.
  ResetCounters();
}

std::uint64_t EmulatedLibrary::Requests(int port) const {
  std::vector<emu::Counter> counters;
  std::string error;
  EXPECT_TRUE(emu::ReadCounters(home_.path(), port, &counters, &error)) << error;
  std::uint64_t total = 0;
  for (const emu::Counter& counter : counters) {
    // The top byte of a key holds the counter kind, so the shift isolates it whatever the opcode
    // and service action below.
    if (counter.key >> 24 != static_cast<std::uint32_t>(emu::CounterKind::kOpen))
      total += counter.count;
  }
  return total;
}

void EmulatedLibrary::ResetCounters(int port) {
  std::string error;
  ASSERT_TRUE(emu::ResetCounters(home_.path(), port, &error)) << error;
}

void AddHotSpare(emu::State& state, std::uint8_t slot) {
  // Copied by value, because push_back may move the vector's elements. A state without disks makes
  // at(0) throw.
  emu::Disk spare = state.disks.at(0);
  spare.slot = slot;
  // The handle and serial are replaced so that the spare does not repeat those of the first disk.
  spare.handle = 0;
  spare.serial = "HK1A0SP" + std::to_string(slot);
  spare.hot_spare = true;
  state.disks.push_back(spare);
}

emu::FaultRule CommandFault(emu::FaultRequest request, int opcode, int serviceAction,
                            std::uint32_t ioasc) {
  emu::FaultRule rule = kadlib_test::StatusFault(request, opcode, ioasc, 0);
  rule.service_action = serviceAction;
  return rule;
}

emu::FaultRule DriverFault(std::uint8_t opcode, std::uint32_t error) {
  emu::FaultRule rule;
  rule.request = emu::FaultRequest::kDriverQuery;
  rule.opcode = opcode;
  rule.kind = emu::FaultKind::kDriver;
  rule.value = error;
  return rule;
}

std::vector<kad::AenEventRecord> WaitForEvents(const dravo_test::EventSink& sink,
                                               std::size_t count) {
  // This counts requests of every type, whereas Events() keeps only fabricated events. With a
  // count of 3, one registration among the three leaves two events and fails the size check below.
  EXPECT_TRUE(sink.WaitForRequests(count));
  std::vector<kad::AenEventRecord> events = sink.Events();
  EXPECT_EQ(events.size(), count);
  return events;
}

void ExpectSettingEvent(const kad::AenEventRecord& event, std::uint32_t deviceType,
                        std::uint32_t code, const std::string& text) {
  EXPECT_EQ(event.ctlrId, 0);
  EXPECT_EQ(event.eventType, kad::kEventSettingChanged);
  EXPECT_EQ(event.deviceType, deviceType);
  EXPECT_EQ(event.deviceId, 0xFFFFFFFFu);
  EXPECT_EQ(event.severity, 2u);
  EXPECT_EQ(event.eventCode, code);
  EXPECT_EQ(std::string(event.text), text);
}

std::uint32_t DetailWord(const kad::AenEventRecord& event, std::size_t index) {
  std::uint32_t word;
  // Copied bytewise because the detail need not be aligned for a word. Index 2 reads bytes 8 to
  // 11, and the index must stay below 10 to remain within the 40 bytes.
  std::memcpy(&word, event.detail + 4 * index, sizeof(word));
  return word;
}

std::uint64_t DetailValue(const kad::AenEventRecord& event) {
  std::uint64_t value;
  // These are the same bytes that DetailWord returns as words 2 and 3.
  std::memcpy(&value, event.detail + 8, sizeof(value));
  return value;
}

}  // namespace kadlib_controller_test
