// The battery's properties (index 44).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "emulator/ioasc.h"
#include "tests/support/kadlib/emulated_library.h"

namespace kadlib_controller_test {
namespace {

using BatteryTest = EmulatedLibrary;

// Compares the battery record returned by the library with the values set in the emulated
// controller. GetBattery fills the record with a pattern before each call, so a byte the library
// leaves alone shows up. Field turns a text field into a string of its full width, because such
// fields may lack a terminating null. The tests cover a full answer, the mapping of type codes, a
// missing battery and a refused request.
std::string Field(const char* field, std::size_t width) { return std::string(field, width); }

kad::StatusCode GetBattery(kad::BatteryProps* props) {
  kad::CtlrIdRequest request{0};
  // 0xAB in every byte makes a field that was never written differ from the zeros expected in the
  // tests below.
  std::memset(props, 0xAB, sizeof(*props));
  return KadInvokeMethod(kad::kApiGetBatryProps, &request, props);
}

TEST_F(BatteryTest, EveryFieldFromTheBatteryAnswer) {
  Open("default", [](emu::State& s) {
    emu::Battery& b = s.controller.battery;
    b.charge = 3;
    b.status = 1;
    // The two bytes differ, so a wrong byte order would be seen: 0x1234 would arrive as 0x3412.
    b.time_to_replace = 0x1234;
    b.run_time = 0x0456;
    b.capacity = 0x789A;
    b.design_voltage = 5;
    b.voltage = 4;
    b.replacement = 1;
  });
  kad::BatteryProps p;
  ASSERT_EQ(GetBattery(&p), kad::kStatusSuccess);
  EXPECT_EQ(p.chargeStatus, 3u);
  EXPECT_EQ(p.batteryStatus, 1u);
  EXPECT_EQ(p.batteryType, 1u) << "code 3";
  EXPECT_EQ(Field(p.installDate, 8), "20240311");
  EXPECT_EQ(Field(p.serialNumber, 16), "BT7Q20240311A017");
  // The explicit length keeps the null in the expected string; built from the literal alone it
  // would end after two characters.
  EXPECT_EQ(Field(p.countryOfOrigin, 3), std::string("PL\0", 3));
  EXPECT_EQ(Field(p.productNumber, 8), std::string("BT7730\0\0", 8));
  EXPECT_EQ(Field(p.modelNumber, 8), "ZBU-7730");
  EXPECT_EQ(p.timeToReplace, 0x1234);
  EXPECT_EQ(p.lifeTime, 240);
  EXPECT_EQ(p.chargeRemaining, 100);
  EXPECT_EQ(p.replacement, 1u);
  EXPECT_EQ(p.runTime, 0x0456);
  EXPECT_EQ(p.capacity, 0x789A);
  EXPECT_EQ(p.designVoltage, 5);
  EXPECT_EQ(p.voltage, 4);
  EXPECT_EQ(p.minTemperature, 0);
  EXPECT_EQ(p.maxTemperature, 60);
  EXPECT_EQ(p.temperature, 31);
  // The three reserved bytes are joined with OR, so a single bit left from the fill pattern makes
  // the result nonzero.
  EXPECT_EQ(p.reserved90[0] | p.reserved90[1] | p.reserved107, 0);
  EXPECT_EQ(Count(0, IoaKey(0xD2, 0x18)), 1u);
  EXPECT_EQ(Requests(), 1u);
}

TEST_F(BatteryTest, BatteryTypeCodes) {
  // The record does not use the controller's codes: 0 and 1 both give 0, 3 gives 1, and 2 gives 2,
  // as does the higher code 7.
  const std::pair<std::uint8_t, std::uint32_t> cases[] = {{0, 0}, {1, 0}, {2, 2}, {3, 1}, {7, 2}};
  Open("default");
  for (const auto& [code, type] : cases) {
    // The type changes while the library stays open, so each call must ask the controller again
    // and not return an earlier answer.
    Modify(0, [code = code](emu::State& s) { s.controller.battery.type = code; });
    kad::BatteryProps p;
    ASSERT_EQ(GetBattery(&p), kad::kStatusSuccess);
    EXPECT_EQ(p.batteryType, type) << "code " << int{code};
  }
}

TEST_F(BatteryTest, NoBatteryReadsAsZeros) {
  Open("no-battery");
  kad::BatteryProps p;
  // A missing battery is no error. The caller gets success and can tell only from the record,
  // which is zero throughout.
  ASSERT_EQ(GetBattery(&p), kad::kStatusSuccess);
  const kad::BatteryProps zero{};
  EXPECT_EQ(std::memcmp(&p, &zero, sizeof(p)), 0);
}

TEST_F(BatteryTest, RefusedRequestLeavesTheRecordZero) {
  Open("default");
  AddFault(0, CommandFault(emu::FaultRequest::kIoa, 0xD2, 0x18, emu::kInvalidRequest));
  kad::BatteryProps p;
  // The refusal reaches the caller as the status, and the record is still cleared, so no fill
  // pattern or partial answer remains in it.
  EXPECT_EQ(GetBattery(&p), emu::kInvalidRequest);
  const kad::BatteryProps zero{};
  EXPECT_EQ(std::memcmp(&p, &zero, sizeof(p)), 0);
  EXPECT_TRUE(Logged("--- ioctl call failed in KadGetBatteryProperties"));

  kad::CtlrIdRequest other{1};
  EXPECT_EQ(KadInvokeMethod(kad::kApiGetBatryProps, &other, &p), kad::kStatusInvalidInput);
  EXPECT_EQ(KadInvokeMethod(kad::kApiGetBatryProps, &other, nullptr), kad::kStatusInvalidInput);
}

}  // namespace
}  // namespace kadlib_controller_test
