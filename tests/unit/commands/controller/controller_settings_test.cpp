// set and clearcfg through the handler frame: the request set sends, the changed mask deciding
// what is printed, and the lists of what clearing could not remove.
#include <gtest/gtest.h>

#include <vector>

#include "commands/target_handlers.h"
#include "tests/support/commands/scripted_library.h"

namespace {

using namespace controller_test;

// Records the set requests that reach the scripted library and lets a test choose the changed mask
// it answers with. A test calls settings_changed() before set(), then compares the printed text
// and, where it matters, the request in sent_.
class ControllerSettings : public ScriptedLibrary {
 protected:
  // Controller 0, whose library reports `changed` as the changed mask of every set request.
  void settings_changed(std::uint16_t changed) {
    list_controllers({0});
    // The handler runs later, during execution, so it captures the mask by value. The answer is
    // just the two mask bytes at the start of the output block.
    answer(kad::kApiSetContrProps, [this, changed](void* in, void* out) {
      sent_.push_back(*static_cast<const kad::SetContrPropsInput*>(in));
      std::memcpy(out, &changed, sizeof changed);
      return 0u;
    });
  }

  std::string set(std::initializer_list<const char*> args) {
    // Execution fills the parsed command and formatting turns that into the shared result records,
    // which are then printed. Both steps must report success, even when no property was changed.
    ParsedCommand& parsed = command(args);
    EXPECT_EQ(execute_controller(parsed, gResultRecords), 0u);
    EXPECT_EQ(format_controller(parsed, gResultRecords), 0u);
    return printed_records();
  }

  std::vector<kad::SetContrPropsInput> sent_;
};

const char* const kFooter = "\nOn the following Controller:\nController: 0\n\n";

TEST_F(ControllerSettings, SetSendsTheMaskAndValues) {
  // 0x0401 is 0x0001 for the rebuild mode plus 0x0400 for the cache mode, so both requested
  // settings are confirmed.
  settings_changed(0x0401);
  const std::string shown = set({"set", "ctlr0", "rebuildmode=auto", "cachemode=disable"});
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0].setMask, 0x0401);
  EXPECT_EQ(sent_[0].rebuildMode, 1u);
  EXPECT_EQ(sent_[0].cacheMode, 0u);
  EXPECT_EQ(shown, std::string("Following properties are set successfully:\n"
                               "Rebuild Mode:                     Auto\n"
                               "Cache Mode:                       Disable\n") +
                       kFooter);
}

TEST_F(ControllerSettings, ASettingTheLibraryDidNotChangeIsNotPrinted) {
  // Both settings are requested, but the answer has just the cache mode bit, so the rebuild mode
  // line is left out.
  settings_changed(0x0400);
  EXPECT_EQ(set({"set", "ctlr0", "rebuildmode=manual", "cachemode=enable"}),
            std::string("Following properties are set successfully:\n"
                        "Cache Mode:                       Enable\n") +
                kFooter);
  // With no bit set, one sentence takes the place of the property list; the command still
  // succeeds.
  settings_changed(0);
  EXPECT_EQ(set({"set", "ctlr0", "optionrom=enable"}),
            std::string("No property to set/None of the properties are set\n") + kFooter);
}

TEST_F(ControllerSettings, BootVirtualDiskNone) {
  settings_changed(0x0010);
  EXPECT_EQ(set({"set", "ctlr0", "bootvirtualdisk=none"}),
            std::string("Following properties are set successfully:\n"
                        "Boot Virtual Disk:                None\n") +
                kFooter);
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0].setMask, 0x0010);
  // "none" travels as disk number 255, because 0 is a valid virtual disk.
  EXPECT_EQ(sent_[0].bootVdId, 255);
}

TEST_F(ControllerSettings, SetWithoutSettingsSendsNothing) {
  // This mask would confirm any setting, so the sentence below shows that without a request
  // nothing is reported as changed.
  settings_changed(0xFFFF);
  EXPECT_EQ(set({"set", "ctlr0"}),
            std::string("No property to set/None of the properties are set\n") + kFooter);
  EXPECT_TRUE(sent_.empty());
}

// Virtual disk 64 is an inactive one: it is not listed, a sentence says so.
TEST_F(ControllerSettings, ClearConfigListsWhatIsLeft) {
  list_controllers({0});
  answer_per_controller<kad::VdList>(kad::kApiGetVdiskList,
                                     [](std::uint8_t, kad::VdList&) { return 0u; });
  answer_per_controller<kad::ClearConfigResult>(kad::kApiClearContrConfig,
                                                [](std::uint8_t, kad::ClearConfigResult& left) {
                                                  // The count covers both disks, 0 and 64, although
                                                  // just disk 0 is printed as a number.
                                                  left.vdCount = 2;
                                                  left.vdIds[0] = 0;
                                                  left.vdIds[1] = 64;
                                                  left.spareCount = 1;
                                                  // Upper half 1 and lower half 3, printed as "1-3".
                                                  left.spareIds[0] = 0x00010003;
                                                  return 0u;
                                                });
  ParsedCommand& clear = command({"clearcfg", "ctlr0"});
  // Devices that could not be removed are part of the result and not an error: both steps return
  // 0.
  ASSERT_EQ(execute_controller(clear, gResultRecords), 0u);
  ASSERT_EQ(format_controller(clear, gResultRecords), 0u);
  EXPECT_EQ(printed_records(),
            "Failed to clear configuration for following Devices:\n\n"
            "Volumes :            0,\n\t One or more Inactive Virtual Disks could not be deleted.\n"
            "Hot Spares :         1-3 \n\n");
}

}  // namespace
