// showversion through the handler frame: the version texts of each controller and the calls that
// end the command.
#include <gtest/gtest.h>

#include "commands/target_handlers.h"
#include "tests/support/commands/scripted_library.h"

namespace {

using namespace controller_test;

class ShowVersion : public ScriptedLibrary {
 protected:
  void SetUp() override {
    ScriptedLibrary::SetUp();
    list_controllers({0, 1});
    answer(kad::kApiGetVersion, [](void*, void*) { return 0u; });
    answer_per_controller<kad::ContrProps>(kad::kApiGetContrProps,
                                           [](std::uint8_t id, kad::ContrProps& props) {
                                             std::memcpy(props.firmwareVersion, "0F23", 4);
                                             props.biosVersion[0] = 1;
                                             props.biosVersion[1] = 2;
                                             props.biosVersion[2] = 34;
                                             if (id == 1) std::memcpy(props.uefiVersion, "1.07", 4);
                                             return 0u;
                                           });
    answer_per_controller<kad::DriverVersionRecord>(
        kad::kApiGetDriverVersion, [](std::uint8_t, kad::DriverVersionRecord& driver) {
          // 1.2.3.4, most significant byte first, little-endian in bytes 4 to 7.
          const std::uint8_t version[4] = {4, 3, 2, 1};
          std::memcpy(driver.driverVersion + 4, version, 4);
          return 0u;
        });
  }

  std::string run(std::initializer_list<const char*> args) {
    ParsedCommand& showversion = command(args);
    EXPECT_EQ(execute_controller(showversion, gResultRecords), 0u);
    EXPECT_EQ(format_controller(showversion, gResultRecords), 0u);
    return printed_records();
  }
};

TEST_F(ShowVersion, EveryControllerOnceTheProgramVersionOnce) {
  EXPECT_EQ(run({"showversion"}),
            "CLI Version:                      1.21.0.0\n"
            "\nVersions for Controller 0\n------------------------------\n_Asset:\n"
            "Firmware Version:                 0F23\n"
            "Driver Version:                   1.2.3.4\n"
            "BIOS Version:                     01.02.34\n"
            "UEFI Driver Version:              Not Available\n\n"
            "\nVersions for Controller 1\n------------------------------\n_Asset:\n"
            "Firmware Version:                 0F23\n"
            "Driver Version:                   1.2.3.4\n"
            "BIOS Version:                     01.02.34\n"
            "UEFI Driver Version:              1.07\n\n");
  EXPECT_EQ(calls_of(kad::kApiTerminate), 1);
}

TEST_F(ShowVersion, TheFirstFailingCallEndsTheCommand) {
  struct Case {
    std::int32_t index;
    bool shown;  // printed with its text
  };
  for (const Case& c : {Case{kad::kApiGetVersion, true}, Case{kad::kApiGetContrProps, true},
                        Case{kad::kApiGetDriverVersion, false}}) {
    SetUp();
    answer(c.index, [](void*, void*) { return 0x05258000u; });
    ParsedCommand& showversion = command({"showversion"});
    const std::string out =
        output_of([&] { EXPECT_EQ(execute_controller(showversion, gResultRecords), 0x05258000u); });
    EXPECT_EQ(out.empty(), !c.shown) << c.index;
    EXPECT_EQ(calls_of(c.index), 1) << c.index;
    EXPECT_EQ(calls_of(kad::kApiTerminate), 1);
    EXPECT_EQ(gControllerList, nullptr);
  }
}

}  // namespace
