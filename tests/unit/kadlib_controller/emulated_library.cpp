/*
 * Runs library tests against an emulated controller instead of real hardware. Open loads a
 * scenario into controller states, may edit the first one, writes them as an installation under
 * the fixture's home directory and then initialises the library. The other helpers read or change
 * that installation by home path and port, so a test can alter state, inject faults or count
 * requests between library calls, but only after Open has created it.
 */
#include "tests/unit/kadlib_controller/emulated_library.h"

#include <cstring>

#include "emulator/control.h"
#include "emulator/device_backend.h"
#include "emulator/scenario/installation.h"
#include "emulator/scenario/scenario.h"
#include "platform/device_io.h"

namespace kadlib_controller_test {

void EmulatedLibrary::SetUp() {
  LibraryFixture::SetUp();
  platform::SetDeviceBackend(&emu::DeviceBackendInstance());
}

void EmulatedLibrary::TearDown() {
  // The base tears down first, while the backend is still installed, so any device call it makes
  // still reaches the emulator.
  LibraryFixture::TearDown();
  platform::SetDeviceBackend(nullptr);
}

// The edit applies to the first state only. A failed ASSERT returns from this helper but not from
// the test that called it.
void EmulatedLibrary::Open(const std::string& scenario, const StateEdit& edit) {
  std::vector<emu::State> states;
  std::string error;
  ASSERT_TRUE(emu::LoadScenario(scenario, &states, &error)) << error;
  if (edit) {
    ASSERT_FALSE(states.empty());
    edit(states.front());
  }
  ASSERT_TRUE(emu::CreateInstallation(home_.path(), std::move(states), &error)) << error;
  kad::KadInitInput input{"KadTest"};
  ASSERT_EQ(KadInvokeMethod(kad::kApiInit, &input, nullptr), kad::kStatusSuccess);
  // Drops whatever initialisation itself was counted for, so a test's counts start from its own
  // calls.
  ResetCounters();
}

emu::State EmulatedLibrary::State(int port) const {
  emu::State state;
  std::string error;
  // ASSERT cannot be used in a function that returns a value; on failure the test is marked failed
  // and a default state comes back.
  EXPECT_TRUE(emu::ReadState(home_.path(), port, &state, &error)) << error;
  return state;
}

void EmulatedLibrary::Modify(const StateEdit& edit, int port) {
  std::string error;
  ASSERT_TRUE(emu::ModifyState(home_.path(), port, edit, &error)) << error;
}

void EmulatedLibrary::AddFault(const emu::FaultRule& rule, int port) {
  std::string error;
  ASSERT_TRUE(emu::AddFault(home_.path(), port, rule, &error)) << error;
}

std::uint64_t EmulatedLibrary::Count(std::uint32_t key, int port) const {
  std::vector<emu::Counter> counters;
  std::string error;
  EXPECT_TRUE(emu::ReadCounters(home_.path(), port, &counters, &error)) << error;
  return emu::CountOf(counters, key);
}

std::uint64_t EmulatedLibrary::Requests(int port) const {
  std::vector<emu::Counter> counters;
  std::string error;
  EXPECT_TRUE(emu::ReadCounters(home_.path(), port, &counters, &error)) << error;
  std::uint64_t total = 0;
  for (const emu::Counter& counter : counters) {
    // The top byte of a key is the counter's kind, so opens are left out of the total whatever
    // their lower 24 bits hold.
    if (counter.key >> 24 != static_cast<std::uint32_t>(emu::CounterKind::kOpen))
      total += counter.count;
  }
  return total;
}

void EmulatedLibrary::ResetCounters(int port) {
  std::string error;
  ASSERT_TRUE(emu::ResetCounters(home_.path(), port, &error)) << error;
}

emu::FaultRule StatusFault(emu::FaultRequest request, int opcode, int serviceAction,
                           std::uint32_t ioasc) {
  emu::FaultRule rule;
  rule.request = request;
  rule.opcode = opcode;
  rule.service_action = serviceAction;
  rule.times = 0;
  rule.kind = emu::FaultKind::kStatus;
  rule.value = ioasc;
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

// The index counts 32-bit words: index 2 reads bytes 8 to 11. Copying avoids an unaligned read;
// the caller must keep the index within the detail bytes.
std::uint32_t DetailWord(const kad::AenEventRecord& event, std::size_t index) {
  std::uint32_t word;
  std::memcpy(&word, event.detail + 4 * index, sizeof(word));
  return word;
}

// Reads bytes 8 to 15, the same ones that DetailWord returns as words 2 and 3.
std::uint64_t DetailValue(const kad::AenEventRecord& event) {
  std::uint64_t value;
  std::memcpy(&value, event.detail + 8, sizeof(value));
  return value;
}

}  // namespace kadlib_controller_test
