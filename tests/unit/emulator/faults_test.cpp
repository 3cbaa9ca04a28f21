// Fault rules: each kind of fault, which requests a rule picks, and when it fires.
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "emulator/counters.h"
#include "emulator/faults.h"
#include "emulator/ioasc.h"
#include "tests/support/emulator/packets.h"

namespace emu::test {
namespace {

// Asks for 100 bytes both in the command block and as the data area, so neither limit cuts the
// answer short. The tests tell from the text at byte 8 of the answer whether the command was
// carried out, and from the status whether a rule fired.
Bytes Inquiry(std::uint32_t handle = wire::kControllerHandle,
              std::uint8_t type = wire::kRequestScsi) {
  return IoaPacket(type, handle, MakeCdb({0x12, 0, 0, 0, 100}), 100);
}

// What the value means depends on the kind: an adapter status for the status kinds, a platform
// error code for a driver fault, and nothing for a transfer fault. The other fields keep their
// defaults, with which a rule fires once, on the first request it matches.
FaultRule Rule(FaultKind kind, std::uint32_t value) {
  FaultRule rule;
  rule.kind = kind;
  rule.value = value;
  return rule;
}

TEST(FaultsTest, StatusFaultAnswersWithTheAdapterStatusAndDoesNothing) {
  State state = ScenarioState("default");
  FaultRule rule = Rule(FaultKind::kStatus, 0x02040100);
  rule.opcode = 0xFB;
  state.faults.push_back(rule);
  // The transfer fault test sends this same request and sees all_devices_supported become true, so
  // the flag shows whether a fault came before or after the command was carried out.
  Bytes packet =
      IoaPacket(wire::kRequestIoa, wire::kControllerHandle, MakeCdb({0xFB, 0x80}), 0, true);
  const Outcome outcome = Send(state, packet);
  // The call itself succeeds, as the fault shows only in the status block.
  EXPECT_EQ(outcome.error, platform::kErrorNone);
  EXPECT_EQ(IoascOf(packet), 0x02040100u);
  EXPECT_FALSE(state.controller.all_devices_supported) << "not carried out";
  EXPECT_TRUE(outcome.changed) << "the rule's count is state";
  EXPECT_EQ(state.faults[0].seen, 1u);
}

TEST(FaultsTest, StatusWithDataCarriesTheCommandOutAndAnswers) {
  State state = ScenarioState("default");
  // No opcode or request type is set, so the rule matches the inquiry too.
  state.faults.push_back(Rule(FaultKind::kStatusWithData, 0x06290000));
  Bytes packet = Inquiry();
  EXPECT_EQ(Send(state, packet).error, platform::kErrorNone);
  EXPECT_EQ(IoascOf(packet), 0x06290000u) << "a unit attention";
  EXPECT_EQ(TextAt(DataOf(packet), 8, 8), "ZENTROVY") << "with a good transfer";
}

TEST(FaultsTest, DriverFaultForKAttemptsThenTheRequestsPass) {
  State state = ScenarioState("default");
  FaultRule rule = Rule(FaultKind::kDriver, platform::kErrorBusy);
  rule.times = 2;
  state.faults.push_back(rule);
  for (int attempt = 0; attempt < 2; ++attempt) {
    Bytes packet = Inquiry();
    EXPECT_EQ(Send(state, packet).error, platform::kErrorBusy) << attempt;
    // The packet comes back as it was sent, with neither a status nor data, which is how a driver
    // fault differs from a status fault.
    EXPECT_EQ(IoascOf(packet), 0u);
    EXPECT_EQ(DataOf(packet)[8], 0) << "nothing answered";
  }
  Bytes third = Inquiry();
  const Outcome outcome = Send(state, third);
  EXPECT_EQ(outcome.error, platform::kErrorNone);
  EXPECT_EQ(TextAt(DataOf(third), 8, 8), "ZENTROVY");
  EXPECT_FALSE(outcome.changed) << "a spent rule no longer counts";
  // The count stays at 2 after the third request, because a rule that has used up its times is
  // passed over.
  EXPECT_EQ(state.faults[0].seen, 2u);
}

TEST(FaultsTest, TransferFaultCarriesTheCommandOutAndLosesTheAnswer) {
  State state = ScenarioState("default");
  FaultRule rule = Rule(FaultKind::kTransfer, 0);
  rule.request = FaultRequest::kIoa;
  state.faults.push_back(rule);
  Bytes packet =
      IoaPacket(wire::kRequestIoa, wire::kControllerHandle, MakeCdb({0xFB, 0x80}), 0, true);
  // The caller gets an I/O error although the state has changed, so this error does not prove that
  // nothing happened.
  EXPECT_EQ(Send(state, packet).error, platform::kErrorIoDevice);
  EXPECT_TRUE(state.controller.all_devices_supported) << "the command took effect";
}

TEST(FaultsTest, RulesPickTheirRequests) {
  struct Case {
    const char* what;
    FaultRule rule;
    bool fires_on_controller_inquiry;
  };
  // Builds a rule and lets the row edit the one field it is about. Setting times to 0 removes the
  // limit, so only the matching decides whether the rule fires.
  const auto with = [](auto edit) {
    FaultRule rule = Rule(FaultKind::kStatus, 0x04448200);
    rule.times = 0;
    edit(rule);
    return rule;
  };
  // Every row is tried with the same request, an inquiry to the controller whose page byte is
  // zero. That is why page 0 matches and page 0xD0 does not.
  const Case cases[] = {
      {"any request", with([](FaultRule&) {}), true},
      {"SCSI requests", with([](FaultRule& r) { r.request = FaultRequest::kScsi; }), true},
      {"IOA requests", with([](FaultRule& r) { r.request = FaultRequest::kIoa; }), false},
      {"pipe requests", with([](FaultRule& r) { r.request = FaultRequest::kPd; }), false},
      {"the inquiry opcode", with([](FaultRule& r) { r.opcode = 0x12; }), true},
      {"another opcode", with([](FaultRule& r) { r.opcode = 0x25; }), false},
      {"page 0 of the inquiry", with([](FaultRule& r) { r.page = 0; }), true},
      {"page 0xD0", with([](FaultRule& r) { r.page = 0xD0; }), false},
      {"a service action", with([](FaultRule& r) { r.service_action = 0x19; }), false},
      {"the controller's handle", with([](FaultRule& r) { r.handle = wire::kControllerHandle; }),
       true},
      {"a disk's handle", with([](FaultRule& r) { r.handle = 0x00010000; }), false},
      {"device opens", with([](FaultRule& r) {
         // A status cannot be given for a device open, as CheckFaultRule insists further down, so
         // this row needs the driver kind as well.
         r.request = FaultRequest::kOpen;
         r.kind = FaultKind::kDriver;
       }),
       false},
  };
  for (const Case& c : cases) {
    // A new state for each row keeps the rules of earlier rows out of the way.
    State state = ScenarioState("default");
    state.faults.push_back(c.rule);
    Bytes packet = Inquiry();
    Send(state, packet);
    // Without a fault the inquiry ends with status 0, so any other status means that the rule
    // fired.
    EXPECT_EQ(IoascOf(packet) != 0, c.fires_on_controller_inquiry) << c.what;
  }
}

TEST(FaultsTest, NthOccurrenceAndEveryOne) {
  State state = ScenarioState("default");
  FaultRule third = Rule(FaultKind::kStatus, 0x05250000);
  third.opcode = 0x12;
  // Two matching requests pass before the rule may fire. With the default of one firing, the third
  // inquiry gets the status and the fourth and fifth pass again.
  third.skip = 2;
  state.faults.push_back(third);
  std::vector<std::uint32_t> answers;
  for (int i = 0; i < 5; ++i) {
    Bytes packet = Inquiry();
    Send(state, packet);
    answers.push_back(IoascOf(packet));
  }
  EXPECT_EQ(answers, (std::vector<std::uint32_t>{0, 0, 0x05250000, 0, 0}));

  state.faults[0].skip = 0;
  state.faults[0].times = 0;
  // The count decides whether a rule is still skipping or already spent, so it must go back to
  // zero for the new settings to start afresh.
  state.faults[0].seen = 0;
  for (int i = 0; i < 3; ++i) {
    Bytes packet = Inquiry();
    Send(state, packet);
    EXPECT_EQ(IoascOf(packet), 0x05250000u) << i;
  }
}

TEST(FaultsTest, TheFirstFiringRuleDecidesAndAllMatchingRulesCount) {
  State state = ScenarioState("default");
  state.faults.push_back(Rule(FaultKind::kStatus, 0x04448200));
  // This rule matches the same inquiry but comes second, so its error is not returned. Its count
  // still goes up, which uses up its only firing.
  state.faults.push_back(Rule(FaultKind::kDriver, platform::kErrorBusy));
  Bytes packet = Inquiry();
  EXPECT_EQ(Send(state, packet).error, platform::kErrorNone);
  EXPECT_EQ(IoascOf(packet), 0x04448200u);
  EXPECT_EQ(state.faults[1].seen, 1u) << "spent by the same request";
}

TEST(FaultsTest, DeviceOpenFails) {
  State state = ScenarioState("default");
  FaultRule rule = Rule(FaultKind::kDriver, platform::kErrorSharingViolation);
  rule.request = FaultRequest::kOpen;
  state.faults.push_back(rule);
  EXPECT_EQ(Open(state).error, platform::kErrorSharingViolation);
  EXPECT_EQ(Open(state).error, platform::kErrorNone) << "once";
  // Opens are counted under a key of their own, which the outcome names.
  EXPECT_EQ(Open(state).counter_key, CounterKey(CounterKind::kOpen));
}

TEST(FaultsTest, DriverQueriesFailWithDriverAndTransferFaults) {
  State state = ScenarioState("default");
  FaultRule rule = Rule(FaultKind::kDriver, platform::kErrorBusy);
  rule.request = FaultRequest::kDriverQuery;
  // For driver queries the opcode field of a rule holds the query's number.
  rule.opcode = wire::kQueryAdapterId;
  state.faults.push_back(rule);
  Bytes version = DriverPacket(wire::kQueryDriverVersion, 24);
  // A query with another number passes and does not use up the rule, which is why the next one
  // still fails.
  EXPECT_EQ(Send(state, version).error, platform::kErrorNone);
  Bytes adapter = DriverPacket(wire::kQueryAdapterId, 4);
  EXPECT_EQ(Send(state, adapter).error, platform::kErrorBusy);
  // A status rule for any request leaves driver queries alone (they have no status block).
  state.faults.push_back(Rule(FaultKind::kStatus, 0x05250000));
  // The driver rule was spent on the previous adapter query, so only the new status rule could
  // disturb this one.
  Bytes query = DriverPacket(wire::kQueryAdapterId, 4);
  EXPECT_EQ(Send(state, query).error, platform::kErrorNone);
  // A rule that does not apply to a request does not count it either.
  EXPECT_EQ(state.faults.back().seen, 0u);
  state.faults.push_back(Rule(FaultKind::kTransfer, 0));
  state.faults.back().request = FaultRequest::kDriverQuery;
  Bytes again = DriverPacket(wire::kQueryAdapterId, 4);
  EXPECT_EQ(Send(state, again).error, platform::kErrorIoDevice);
}

TEST(FaultsTest, RulesThatCannotWorkAreRefused) {
  const char* reason = nullptr;
  // Status 0 and error 0 both mean success, so rules with these values would have no effect to
  // show.
  EXPECT_FALSE(CheckFaultRule(Rule(FaultKind::kStatus, 0), &reason));
  EXPECT_FALSE(CheckFaultRule(Rule(FaultKind::kDriver, 0), &reason));
  FaultRule open = Rule(FaultKind::kStatus, 0x05250000);
  // Opens and driver queries have no status block that could carry the status, so both status
  // kinds are refused for them.
  open.request = FaultRequest::kOpen;
  EXPECT_FALSE(CheckFaultRule(open, &reason));
  FaultRule query = Rule(FaultKind::kStatusWithData, 0x05250000);
  query.request = FaultRequest::kDriverQuery;
  EXPECT_FALSE(CheckFaultRule(query, &reason));
  EXPECT_FALSE(CheckFaultRule(Rule(FaultKind::kStatusWithData, 0), &reason));
  // A transfer fault takes no value, so 0 is accepted here.
  EXPECT_TRUE(CheckFaultRule(Rule(FaultKind::kTransfer, 0), &reason));
}

// The three fields are visited through member pointers, so one list of values covers them all. -1
// stands for any byte and 0 to 0xFF for one byte; 0x1FF must be refused and not cut down to 0xFF.
TEST(FaultsTest, ByteFieldsTakeOneByteOrAny) {
  for (std::int32_t FaultRule::*field :
       {&FaultRule::opcode, &FaultRule::service_action, &FaultRule::page}) {
    for (const auto& [value, works] : std::vector<std::pair<std::int32_t, bool>>{
             {-1, true}, {0, true}, {0xFF, true}, {0x100, false}, {0x1FF, false}, {-2, false}}) {
      FaultRule rule = Rule(FaultKind::kStatus, 0x05240000);
      rule.*field = value;
      // Cleared for every value, because an accepted rule must leave it null and an earlier
      // refusal would otherwise show through.
      const char* reason = nullptr;
      EXPECT_EQ(CheckFaultRule(rule, &reason), works) << value;
      EXPECT_EQ(reason == nullptr, works) << "a refusal says why";
    }
  }
}

}  // namespace
}  // namespace emu::test
