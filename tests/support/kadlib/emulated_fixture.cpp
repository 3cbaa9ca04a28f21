/*
 * Passes each request to the emulator's control functions for the installation in home_, and turns
 * a failure into a test failure carrying the emulator's error text. Functions that change
 * something use ASSERT and return at once, which ends only that function and not the calling test.
 * Functions that return a value need EXPECT, since ASSERT requires a void function.
 */
#include "tests/support/kadlib/emulated_fixture.h"

#include "emulator/control.h"
#include "emulator/scenario/installation.h"

namespace kadlib_test {

void EmulatedFixture::Install(const std::string& scenario) {
  std::string error;
  ASSERT_TRUE(emu::CreateInstallation(home_.path(), scenario, &error)) << error;
}

void EmulatedFixture::Modify(int port, const std::function<void(emu::State&)>& edit) {
  std::string error;
  ASSERT_TRUE(emu::ModifyState(home_.path(), port, edit, &error)) << error;
}

emu::State EmulatedFixture::State(int port) const {
  emu::State state;
  std::string error;
  EXPECT_TRUE(emu::ReadState(home_.path(), port, &state, &error)) << error;
  return state;
}

void EmulatedFixture::AddFault(int port, const emu::FaultRule& rule) {
  std::string error;
  ASSERT_TRUE(emu::AddFault(home_.path(), port, rule, &error)) << error;
}

std::uint64_t EmulatedFixture::Count(int port, std::uint32_t key) const {
  std::vector<emu::Counter> counters;
  std::string error;
  EXPECT_TRUE(emu::ReadCounters(home_.path(), port, &counters, &error)) << error;
  return emu::CountOf(counters, key);
}

// Hands the status back instead of asserting, so a test can also expect initialisation to fail.
kad::StatusCode EmulatedFixture::OpenLibrary() {
  kad::KadInitInput input{"KadTest"};
  return KadInvokeMethod(kad::kApiInit, &input, nullptr);
}

kad::StatusCode EmulatedFixture::CloseLibrary() {
  return KadInvokeMethod(kad::kApiTerminate, nullptr, nullptr);
}

emu::FaultRule StatusFault(emu::FaultRequest request, int opcode, std::uint32_t ioasc,
                           std::uint32_t times) {
  emu::FaultRule rule;
  rule.request = request;
  rule.opcode = opcode;
  // Limits how many requests the rule answers; CommandFault passes 0 to have it answer every
  // match. Fields not set here, such as service_action, keep their defaults.
  rule.times = times;
  rule.kind = emu::FaultKind::kStatus;
  rule.value = ioasc;
  return rule;
}

}  // namespace kadlib_test
