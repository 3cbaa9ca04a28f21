// The marks, selection fields and statuses that apply_property_selection leaves in a record.
#include "cli/property_selection.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/cli/output_fixture.h"
#include "tests/support/cli/record_samples.h"

namespace {

using namespace output_test;

// The calls under test receive gResultRecords and 0, not this reference, so the tests depend on
// fresh_record returning the entry those two arguments reach.
ResultRecord& controller_record() {
  ResultRecord& record = fresh_record(kFormatProperties, kObjectController);
  fill_controller(record);
  return record;
}

// Gives the ids in the order of the items in the record, which need not be the order in which the
// command names them.
std::vector<std::uint8_t> shown_ids(const ResultRecord& record) {
  std::vector<std::uint8_t> ids;
  for (std::size_t i = 0; i < record.itemCount; ++i) {
    if (record.items[i].shown != 0) ids.push_back(record.items[i].propertyId);
  }
  return ids;
}

TEST(PropertySelection, NothingNamedMarksEverything) {
  const ParsedCommand& command = parsed({"show", "ctlr0"});
  ResultRecord& record = controller_record();
  // Starts from 0 so that the 1 checked below must have been written by the call.
  record.filterMatched = 0;
  ASSERT_EQ(apply_property_selection(command, gResultRecords, 0), 0u);
  EXPECT_EQ(shown_ids(record).size(), record.itemCount);
  EXPECT_EQ(record.filterMatched, 1);
  EXPECT_EQ(record.groupSelectionCount, 0);
  EXPECT_EQ(record.displayOrderCount, 0);
  EXPECT_EQ(record.propertiesGiven, 0);
}

TEST(PropertySelection, NamesAndGroupsFillTheSelectionAndTheDisplayOrder) {
  const ParsedCommand& command = parsed({"show", "ctlr0", "serialnumber", "_battery"});
  ResultRecord& record = controller_record();
  ASSERT_EQ(apply_property_selection(command, gResultRecords, 0), 0u);
  // The serial number, 15, is named first but comes second, because marks are read in item order.
  // The other three, 44, 70 and 71, are the battery's items.
  EXPECT_EQ(shown_ids(record), (std::vector<std::uint8_t>{44, 15, 70, 71}));
  ASSERT_EQ(record.groupSelectionCount, 2);
  // The selection has one entry per name on the command line: a single property is entered as
  // kNotAGroup, a group as its code.
  EXPECT_EQ(record.groupSelection[0], kNotAGroup);
  EXPECT_EQ(record.groupSelection[1], kGroupCodeBattery);
  // The serial number's item entry, then one group entry per battery item.
  ASSERT_EQ(record.displayOrderCount, 4);
  EXPECT_EQ(record.displayOrderIsGroup[0], 0);
  // An entry whose group flag is 0 does not hold the property id, which would be 15 here.
  EXPECT_EQ(record.displayOrder[0], 3);
  // The group code is repeated for each of the three battery items, so the display order has four
  // entries although two names were given.
  for (int k = 1; k < 4; ++k) {
    EXPECT_EQ(record.displayOrderIsGroup[k], 1);
    EXPECT_EQ(record.displayOrder[k], kGroupCodeBattery);
  }
  // Names given as plain arguments do not count as a display list; that takes the -d properties
  // option, as in the next test.
  EXPECT_EQ(record.propertiesGiven, 0);
  EXPECT_EQ(record.selectedPropertyCount, 0);
}

TEST(PropertySelection, DisplayListIsCopiedInOrder) {
  const ParsedCommand& command =
      parsed({"show", "-d", "properties='('cachemode,_asset')'", "ctlr0"});
  ResultRecord& record = controller_record();
  ASSERT_EQ(apply_property_selection(command, gResultRecords, 0), 0u);
  EXPECT_EQ(record.propertiesGiven, 1);
  ASSERT_EQ(record.selectedPropertyCount, 2);
  EXPECT_EQ(record.selectedPropertyIds[0], 90u);
  // The display list keeps the group's property id, unlike groupSelection above, which keeps the
  // group code.
  EXPECT_EQ(record.selectedPropertyIds[1], kGroupAsset);
}

TEST(PropertySelection, AMissingPropertyOrGroup) {
  // Nothing marked after the first name: mismatch at once, whatever follows.
  const ParsedCommand& battery = parsed({"show", "ctlr0", "batterystatus", "serialnumber"});
  ResultRecord& record = controller_record();
  EXPECT_EQ(apply_property_selection(battery, gResultRecords, 0), fe::kFilterValueMismatch);
  // The mismatch comes from a named property that is absent, not from a filter, so filterMatched
  // is 1 despite the failing status. The two results have to be read separately.
  EXPECT_EQ(record.filterMatched, 1);
  EXPECT_TRUE(shown_ids(record).empty());

  // A missing group after a property that is there changes nothing.
  const ParsedCommand& serial = parsed({"show", "ctlr0", "serialnumber", "_battery"});
  ResultRecord& noBattery = fresh_record(kFormatProperties, kObjectController);
  add_text_item(noBattery, 15, kGroupCodeAsset, "SN123");
  // Present but not named, so it must stay unmarked; it shows that the missing group does not fall
  // back to marking everything.
  add_text_item(noBattery, 90, kGroupCodeOperational, "Enable");
  EXPECT_EQ(apply_property_selection(serial, gResultRecords, 0), 0u);
  EXPECT_EQ(shown_ids(noBattery), (std::vector<std::uint8_t>{15}));
}

TEST(PropertyFilters, OutcomesAndStatuses) {
  struct Case {
    // The argument arrays live as long as the cases array because they are bound in its
    // initialiser. A Case copied out of it would not keep them alive.
    std::initializer_list<const char*> args;
    StatusCode status;
    std::uint8_t filterMatched;
  };
  // With several filters each must hold: sn123 matches the serial number, but a count of 5 against
  // the stored 4 fails the record. A filter on an absent property gives a different status and
  // leaves filterMatched at 1, so it can be told from a value that did not match.
  const Case cases[] = {
      // Texts compare lower-cased and without surrounding blanks; numbers by value.
      {{"show", "ctlr0", "cachemode==Enable"}, 0, 1},
      {{"show", "ctlr0", "cachemode==disable"}, fe::kFilterValueMismatch, 0},
      {{"show", "ctlr0", "physicaldiskcount==4"}, 0, 1},
      {{"show", "ctlr0", "physicaldiskcount==04"}, 0, 1},
      {{"show", "ctlr0", "physicaldiskcount==5"}, fe::kFilterValueMismatch, 0},
      {{"show", "ctlr0", "serialnumber==sn123", "physicaldiskcount==5"},
       fe::kFilterValueMismatch,
       0},
      // A property the record does not hold.
      {{"show", "ctlr0", "batterystatus==normal"}, fe::kInvalidParameterName, 1},
      // A group: one item of it must match.
      {{"show", "ctlr0", "_asset==sn123"}, 0, 1},
      {{"show", "ctlr0", "_asset==kestavone q7730"}, 0, 1},
      {{"show", "ctlr0", "_asset==other"}, fe::kFilterValueMismatch, 0},
      {{"show", "ctlr0", "_capability==manual"}, fe::kFilterValueMismatch, 0},
      // Filters work beside names.
      {{"show", "ctlr0", "serialnumber", "cachemode==enable"}, 0, 1},
  };
  for (const Case& c : cases) {
    const ParsedCommand& command = parsed(c.args);
    // Taken anew for every case, since the call leaves its marks and filterMatched in the record.
    ResultRecord& record = controller_record();
    EXPECT_EQ(apply_property_selection(command, gResultRecords, 0), c.status)
        << *(c.args.end() - 1);
    // An initializer_list has no back(), hence the step back from end(). The last argument is the
    // filter, or the second filter where there are two.
    EXPECT_EQ(record.filterMatched, c.filterMatched) << *(c.args.end() - 1);
  }
}

TEST(PropertyFilters, ANumberItemAgainstAValueThatIsNoNumber) {
  // subsystemvendorid has no value type, so the parser lets any text through.
  const ParsedCommand& command = parsed({"show", "ctlr0", "subsystemvendorid==abc"});
  ResultRecord& record = fresh_record(kFormatProperties, kObjectController);
  add_number_item(record, 23, kGroupCodeAsset, 4096);
  EXPECT_EQ(apply_property_selection(command, gResultRecords, 0), fe::kFilterValueMismatch);
  // A filter on one property that cannot be compared as a number reports the mismatch through the
  // status alone. The same text against the group, below, also sets filterMatched to 0.
  EXPECT_EQ(record.filterMatched, 1);

  const ParsedCommand& group = parsed({"show", "ctlr0", "_asset==abc"});
  EXPECT_EQ(apply_property_selection(group, gResultRecords, 0), fe::kFilterValueMismatch);
  EXPECT_EQ(record.filterMatched, 0);
}

TEST(PropertyFilters, TaskStatusWordsAreStoredAsTheirCodes) {
  // The command is parsed once and applied to two records, so the code that replaces "completed"
  // must still be in place for the second call.
  const ParsedCommand& command = parsed({"showtask", "ctlr0", "status==completed"});
  ResultRecord& record = fresh_record(kFormatTasks, kObjectController);
  add_task(record, 0, 246, 0, 100);
  EXPECT_EQ(apply_property_selection(command, gResultRecords, 0), 0u);
  EXPECT_EQ(record.filterMatched, 1);
  // Both records are reached through gResultRecords and 0, so the checks on the first come before
  // this one is prepared.
  ResultRecord& running = fresh_record(kFormatTasks, kObjectController);
  add_task(running, 1, 246, 1, 50);
  EXPECT_EQ(apply_property_selection(command, gResultRecords, 0), fe::kFilterValueMismatch);
  EXPECT_EQ(running.filterMatched, 0);
}

}  // namespace
