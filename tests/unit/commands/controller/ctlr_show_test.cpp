// show on controllers through the handler frame: the library calls per controller, what a
// controller that does not answer leaves, and the battery part of a controller without battery.
#include <gtest/gtest.h>

#include "commands/controller/ctlr_prop_list.h"
#include "commands/target_handlers.h"
#include "tests/support/commands/scripted_library.h"

namespace {

using namespace controller_test;

// Scripts two controllers that both answer: 0 has a battery and 1 has none. Tests run executed()
// first and then formatted_and_printed(), which works on the same global command.
class CtlrShow : public ScriptedLibrary {
 protected:
  void SetUp() override {
    // The override replaces the base set-up, so that has to be called here, before the answers are
    // registered.
    ScriptedLibrary::SetUp();
    list_controllers({0, 1});
    answer_per_controller<kad::ContrProps>(
        kad::kApiGetContrProps, [](std::uint8_t id, kad::ContrProps& props) {
          std::memcpy(props.serialNumber, id == 0 ? "SER00000" : "SER11111", 8);
          props.pdCount = 4;
          return 0u;
        });
    answer_per_controller<kad::BatteryProps>(
        kad::kApiGetBatryProps, [](std::uint8_t id, kad::BatteryProps& battery) {
          // Type 0 is what marks controller 1 as having no battery.
          battery.batteryType = id == 0 ? 1 : 0;
          battery.chargeRemaining = 77;  // left by a controller that has no battery too
          return 0u;
        });
  }

  // Returns the block that execution left in the command, one entry per controller asked, or null
  // when none answered. Read it before formatting, which points resultBlock at the result records
  // instead.
  const CtlrBatProps* executed(std::initializer_list<const char*> args, StatusCode expected = 0) {
    ParsedCommand& show = command(args);
    EXPECT_EQ(execute_controller(show, gResultRecords), expected);
    return static_cast<const CtlrBatProps*>(show.resultBlock);
  }

  std::string formatted_and_printed() {
    EXPECT_EQ(format_controller(gParsedCommand, gResultRecords), 0u);
    return printed_records();
  }
};

TEST_F(CtlrShow, EveryListedControllerWithItsBattery) {
  const CtlrBatProps* props = executed({"show", "ctlr'*'"});
  ASSERT_NE(props, nullptr);
  EXPECT_EQ(calls_of(kad::kApiGetContrProps), 2);
  EXPECT_EQ(calls_of(kad::kApiGetBatryProps), 2);
  EXPECT_EQ(calls_of(kad::kApiTerminate), 1);
  EXPECT_EQ(props[0].battery.chargeRemaining, 77);
  // No battery: the whole battery part is cleared.
  const kad::BatteryProps zero{};
  // Compares all the bytes, so the 77 that the library wrote for controller 1 must be gone as
  // well.
  EXPECT_EQ(std::memcmp(&props[1].battery, &zero, sizeof zero), 0);
  EXPECT_EQ(props[1].controller.pdCount, 4);

  const std::string out = formatted_and_printed();
  EXPECT_EQ(gParsedCommand.resultCount, 2);
  EXPECT_NE(out.find("Properties for Controller 1\n"), std::string::npos);
  EXPECT_NE(out.find("Estimated Charge Remaining:       77 %\n"), std::string::npos);
  EXPECT_NE(out.find("Estimated Charge Remaining:       Unknown\n"), std::string::npos);
  EXPECT_EQ(gParsedCommand.resultBlock, gResultRecords.data());
}

TEST_F(CtlrShow, ANamedControllerIsTheOnlyOneAsked) {
  const CtlrBatProps* props = executed({"show", "ctlr1"});
  ASSERT_NE(props, nullptr);
  EXPECT_EQ(calls_of(kad::kApiGetContrProps), 1);
  // Naming a controller narrows the list to it. Entry 0 of the block therefore belongs to
  // controller 1: entries follow the position in the list, not the id.
  ASSERT_EQ(gControllerList->count, 1);
  EXPECT_EQ(gControllerList->ctlrIds[0], 1);
  EXPECT_EQ(std::memcmp(props[0].controller.serialNumber, "SER11111", 8), 0);
  formatted_and_printed();
  EXPECT_EQ(gParsedCommand.resultCount, 1);
  EXPECT_EQ(gResultRecords[0].controllerId, 1);
}

TEST_F(CtlrShow, AControllerThatDoesNotAnswerIsShownFromZeros) {
  answer_per_controller<kad::ContrProps>(
      kad::kApiGetContrProps, [](std::uint8_t id, kad::ContrProps& props) {
        props.pdCount = 9;  // written before the failure, not kept
        // Controller 0 fails and controller 1 answers. One answer is enough for execution to
        // return 0.
        return id == 0 ? 0x05258000u : 0u;
      });
  // Output is captured around execution because the failing status is printed there, before any
  // formatting.
  const std::string out = output_of([&] {
    const CtlrBatProps* props = executed({"show", "ctlr'*'"});
    ASSERT_NE(props, nullptr);
    EXPECT_EQ(props[0].controller.pdCount, 0);
    EXPECT_EQ(props[1].controller.pdCount, 9);
  });
  EXPECT_EQ(out.substr(0, 12), "0x05258000: ");
  // Just controller 1 is asked for its battery; the one that failed is skipped.
  EXPECT_EQ(calls_of(kad::kApiGetBatryProps), 1);
  const std::string shown = formatted_and_printed();
  EXPECT_NE(shown.find("Battery Type:                     Missing\n"), std::string::npos);
  EXPECT_NE(shown.find("Vendor Id:                        0x0\n"), std::string::npos);
}

TEST_F(CtlrShow, NoControllerAnswers) {
  answer(kad::kApiGetContrProps, [](void*, void*) { return kad::kStatusRequestFailed; });
  // When all controllers fail, their status becomes the result, and neither a block nor a
  // controller list is left behind.
  EXPECT_EQ(executed({"show", "ctlr'*'"}, kad::kStatusRequestFailed), nullptr);
  EXPECT_EQ(gControllerList, nullptr);
}

TEST_F(CtlrShow, AFilterThatRejectsEveryController) {
  // Both controllers report 4 disks, so neither passes. Execution still succeeds, because the
  // filter is applied when the result is formatted.
  executed({"show", "ctlr'*'", "physicaldiskcount==5"});
  EXPECT_EQ(format_controller(gParsedCommand, gResultRecords), fe::kFilterValueMismatch);
  // After the mismatch the command holds no block, so there is nothing to print.
  EXPECT_EQ(gParsedCommand.resultBlock, nullptr);
}

}  // namespace
