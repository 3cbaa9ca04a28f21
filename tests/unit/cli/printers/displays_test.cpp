// The property, task and version displays: what a record prints after the property selection of
// a parsed command line.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "cli/printers/printers.h"
#include "cli/property_selection.h"
#include "tests/support/cli/output_fixture.h"
#include "tests/support/cli/record_samples.h"

namespace {

using namespace output_test;

struct Case {
  std::initializer_list<const char*> args;
  std::string expected;
};

std::string shown_after_selection(std::initializer_list<const char*> args, std::uint8_t kind,
                                  void (*fill)(ResultRecord&)) {
  const ParsedCommand& command = parsed(args);
  ResultRecord& record = fresh_record(kFormatProperties, kind);
  fill(record);
  apply_property_selection(command, gResultRecords, 0);
  return printed(record);
}

TEST(PropertyDisplay, ControllerGroupsAndSelections) {
  const std::string title = kControllerTitle;
  const Case cases[] = {
      {{"show", "ctlr0"},
       title + "\n_Asset:\n" + kControllerAsset + "\n_Battery:\n" + kControllerBattery +
           "\n_Capability:\n" + kControllerCapability + "\n_Operational:\n" +
           kControllerOperational + "\n"},
      // Names after the target keep the fixed group order, not the order typed.
      {{"show", "ctlr0", "cachemode", "serialnumber"},
       title + "\n_Asset:\nSerial Number:                    SN123\n"
               "\n_Operational:\nCache Mode:                       "
               " Enable \n\n"},
      {{"show", "ctlr0", "serialnumber", "_battery"},
       title + "\n_Asset:\nSerial Number:                    SN123\n\n_Battery:\n" +
           kControllerBattery + "\n"},
      // A -display list keeps its own order, with a heading before each property.
      {{"show", "-d", "properties='('cachemode,serialnumber')'", "ctlr0"},
       title + "\n_Operational:\nCache Mode:                       "
               " Enable \n"
               "\n_Asset:\nSerial Number:                    SN123\n\n"},
      {{"show", "-d", "properties='('cachemode,chargeremaining,controllerid')'", "ctlr0"},
       title + "\n_Operational:\nCache Mode:                       "
               " Enable \n"
               "\n_Battery:\nEstimated Charge Remaining:       90 %\n"
               "\n_Operational:\nController Id:                    0\n\n"},
      {{"show", "-d", "properties='('_capability,serialnumber')'", "ctlr0"},
       title + "\n_Capability:\n" + kControllerCapability +
           "\n_Asset:\nSerial Number:                    SN123\n\n"},
      // Names after the target replace the -display list.
      {{"show", "-d", "properties='('_battery')'", "ctlr0", "serialnumber"},
       title + "\n_Asset:\nSerial Number:                    SN123\n\n"},
      // A group named beyond the six remembered selections still prints.
      {{"show", "ctlr0", "serialnumber", "commercialname", "batterytype", "physicaldiskcount",
        "batterylifetime", "chargeremaining", "_capability"},
       title + "\n_Asset:\n" + kControllerAsset + "\n_Battery:\n" + kControllerBattery +
           "\n_Capability:\n" + kControllerCapability +
           "\n_Operational:\nNumber of Physical Disks:         4\n\n"},
      {{"show", "ctlr0", "cachemode==ENABLE"},
       title + "\n_Asset:\n" + kControllerAsset + "\n_Battery:\n" + kControllerBattery +
           "\n_Capability:\n" + kControllerCapability + "\n_Operational:\n" +
           kControllerOperational + "\n"},
      {{"show", "ctlr0", "cachemode==disable"}, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shown_after_selection(c.args, kObjectController, fill_controller), c.expected)
        << *(c.args.begin() + 1) << " ... " << *(c.args.end() - 1);
  }
}

TEST(PropertyDisplay, VirtualDiskHasAnEmptyLineBeforeItsTitle) {
  const std::string items =
      "\n_Operational:\n"
      "Virtual Disk Id:                  0\n"
      "Status:                           Optimal\n"
      "RAID Level:                       1\n"
      "Stripe Size:                      128 KB\n"
      "Size:                             100 GB\n\n";
  const std::string title =
      "\nProperties of Virtual Disk 0 on Controller 0\n"
      "==================================================\n";
  EXPECT_EQ(shown_after_selection({"show", "ctlr0/vdisk0"}, kObjectVirtualDisk, fill_virtual_disk),
            title + items);
  EXPECT_EQ(shown_after_selection({"show", "-d", "properties='('_operational')'", "ctlr0/vdisk0"},
                                  kObjectVirtualDisk, fill_virtual_disk),
            title + items);
}

TEST(PropertyDisplay, PhysicalDiskGroupOrderAndBareFormFactor) {
  EXPECT_EQ(
      shown_after_selection({"show", "ctlr0/pdisk0-1"}, kObjectPhysicalDisk, fill_physical_disk),
      "Properties of Physical Disk 0-1 on Controller 0\n"
      "===============================================\n"
      "\n_Asset:\n"
      "Vendor:                           ACME\n"
      "Form Factor:                      Not Reported\n"
      "Size:                             300 GB\n"
      "\n_Operational:\n"
      "Status:                           Active\n"
      "\n_Port:\n"
      "Negotiated Transfer Speed:        6.0 Gbps\n\n");
}

TEST(PropertyDisplay, ItemsPrintOnceAndLeaveUnmarked) {
  parsed({"show", "ctlr0"});
  ResultRecord& record = fresh_record(kFormatProperties, kObjectController);
  fill_controller(record);
  apply_property_selection(gParsedCommand, gResultRecords, 0);
  printed(record);
  for (std::size_t i = 0; i < record.itemCount; ++i) EXPECT_EQ(record.items[i].shown, 0) << i;
  EXPECT_EQ(printed(record), std::string(kControllerTitle) +
                                 "\n_Asset:\n\n_Battery:\n\n_Capability:\n\n_Operational:\n\n");
}

TEST(PropertyDisplay, ANamedPropertyPrintsWhenTheDisplayOrderIsFull) {
  // The named groups fill the 64 display order entries before rebuildmode is reached.
  const ParsedCommand& command = parsed({"show", "ctlr0", "_operational", "_battery", "_asset",
                                         "cachemode", "controllerid", "rebuildmode"});
  ResultRecord& record = fresh_record(kFormatProperties, kObjectController);
  fill_controller(record);
  while (record.itemCount < kResultItemCount)
    add_text_item(record, 14, kGroupCodeOperational, "0x3");
  ASSERT_EQ(apply_property_selection(command, gResultRecords, 0), 0u);
  ASSERT_EQ(record.displayOrderCount, kDisplayOrderSize);
  EXPECT_NE(printed(record).find("\n_Capability:\n" + std::string(kControllerCapability)),
            std::string::npos);
}

std::string tasks_after_selection(std::initializer_list<const char*> args) {
  const ParsedCommand& command = parsed(args);
  ResultRecord& record = fresh_record(kFormatTasks, kObjectController);
  add_task(record, 1, 246, 1, 37);
  add_task_separator(record);
  add_task(record, 2, 243, 0, 100);
  apply_property_selection(command, gResultRecords, 0);
  return printed(record);
}

const char kTaskTitle[] = "Task running on Controller 0\n===============================\n";

TEST(TaskDisplay, AllTasksNamedPropertiesAndDisplayList) {
  EXPECT_EQ(tasks_after_selection({"showtask", "ctlr0"}),
            std::string(kTaskTitle) +
                "Virtual Disk Id:               1\n"
                "Task Name:                     Rebuild\n"
                "Status:                        In-Progress\n"
                "Progress:                      37\n"
                "\n"
                "Virtual Disk Id:               2\n"
                "Task Name:                     Resync\n"
                "Status:                        Completed\n"
                "Progress:                      100\n\n");
  // A name marks that property of every task, and the separators.
  EXPECT_EQ(tasks_after_selection({"showtask", "ctlr0", "progress"}),
            std::string(kTaskTitle) +
                "Progress:                      37\n\nProgress:                      100\n\n");
  EXPECT_EQ(
      tasks_after_selection({"showtask", "-d", "properties='('progress,virtualdiskid')'", "ctlr0"}),
      std::string(kTaskTitle) +
          "Progress:                      37\nProgress:                      100\n\n"
          "Virtual Disk Id:               1\nVirtual Disk Id:               2\n\n");
}

TEST(TaskDisplay, WordsForUnknownCodesNoTasksAndNoMatch) {
  ResultRecord& record = fresh_record(kFormatTasks, kObjectController, 3);
  add_task(record, 0, 7, 9, 5);
  record.items[0].shown = record.items[1].shown = record.items[2].shown = 1;
  record.filterMatched = 1;
  EXPECT_EQ(printed(record),
            "Task running on Controller 3\n===============================\n"
            "Virtual Disk Id:               0\n"
            "Task Name:                     Unknown\n"
            "Status:                        Unknown\n\n");

  ResultRecord& empty = fresh_record(kFormatTasks, kObjectController, 3);
  empty.filterMatched = 1;
  EXPECT_EQ(printed(empty), "No background task is running on Controller3\n");

  ResultRecord& unmatched = fresh_record(kFormatTasks, kObjectController, 3);
  add_task(unmatched, 4, 246, 1, 10);
  unmatched.physicalDiskId = 4;
  EXPECT_EQ(printed(unmatched),
            "Requested Filter value does not match for Virtual Disk 4 on Controller 3\n");
}

class VersionDisplay : public testing::Test {
 protected:
  void SetUp() override { gCliVersionCount = 0; }

  // Records 0 and 1 for controllers 0 and 1, selected for `args`; returns what both print.
  static std::string two_controllers(std::initializer_list<const char*> args) {
    const ParsedCommand& command = parsed(args);
    std::string out;
    for (std::uint16_t ctlr = 0; ctlr < 2; ++ctlr) {
      ResultRecord& record = gResultRecords[ctlr];
      begin_result_record(record, kFormatVersions, kObjectController, ctlr);
      fill_versions(record);
      apply_property_selection(command, gResultRecords, ctlr);
    }
    out += printed(gResultRecords[0]);
    out += printed(gResultRecords[1]);
    return out;
  }
};

const char kVersionBlock0[] =
    "\nVersions for Controller 0\n------------------------------\n_Asset:\n"
    "Firmware Version:                 0F23\n"
    "Driver Version:                   1.2.3.4\n"
    "BIOS Version:                     01.02.34\n"
    "UEFI Driver Version:              Not Available\n\n";
const char kCliLine[] = "CLI Version:                      1.21.0.0\n";

TEST_F(VersionDisplay, TheProgramVersionOnceThenEveryController) {
  std::string block1 = kVersionBlock0;
  block1.replace(block1.find("Controller 0"), 12, "Controller 1");
  EXPECT_EQ(two_controllers({"showversion"}), kCliLine + std::string(kVersionBlock0) + block1);
  EXPECT_EQ(gCliVersionCount, 1);
}

TEST_F(VersionDisplay, DisplayLists) {
  EXPECT_EQ(two_controllers({"showversion", "-d", "properties='('application')'"}),
            std::string(kCliLine) + "\n" + "\n");
  const char block[] =
      "\nVersions for Controller %d\n------------------------------\n_Asset:\n"
      "BIOS Version:                     01.02.34\n"
      "Firmware Version:                 0F23\n\n";
  char block0[256], block1[256];
  std::snprintf(block0, sizeof block0, block, 0);
  std::snprintf(block1, sizeof block1, block, 1);
  gCliVersionCount = 0;
  EXPECT_EQ(two_controllers({"showversion", "-d", "properties='('bios,firmware')'"}),
            std::string(block0) + block1);
  gCliVersionCount = 0;
  const std::string all = two_controllers({"showversion", "-d", "properties='('_asset')'"});
  EXPECT_EQ(all.substr(0, std::strlen(kCliLine) + std::strlen(kVersionBlock0)),
            kCliLine + std::string(kVersionBlock0));
}

TEST_F(VersionDisplay, WithoutControllersOnlyTheProgramVersion) {
  const ParsedCommand& command = parsed({"showversion"});
  ResultRecord& record = fresh_record(kFormatVersions, kObjectController);
  add_text_item(record, kVersionItemCli, 0, kCliVersionText);
  apply_property_selection(command, gResultRecords, 0);
  EXPECT_EQ(printed(record), std::string(kCliLine) + "\n");
}

}  // namespace
