/*
 * Checks which property table a target and verb lead to, how each table is closed, and how a name
 * is looked up in its rows. A lookup returns a status and writes an index, not a row, so the index
 * has meaning only for the rows that were searched. The mapping from group ids to group codes is
 * tested without any table.
 */
#include "cli/property_tables.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// For target 0 the verb decides between three tables; targets 1 and 2 are tested with "show"
// alone.
TEST(PropertyTables, ChoiceByTargetAndVerb) {
  EXPECT_EQ(property_table_for(0, "show"), PropertyTable::kController);
  EXPECT_EQ(property_table_for(0, "showtask"), PropertyTable::kTask);
  EXPECT_EQ(property_table_for(0, "showversion"), PropertyTable::kVersion);
  EXPECT_EQ(property_table_for(1, "show"), PropertyTable::kPhysicalDisk);
  EXPECT_EQ(property_table_for(2, "show"), PropertyTable::kVirtualDisk);
}

TEST(PropertyTables, EveryTableEndsWithItsEndRow) {
  struct Case {
    PropertyTable table;
    // Counts the end row too, so adding a property to a table means raising its number here.
    std::size_t rows;
  };
  for (const Case& c :
       {Case{PropertyTable::kController, 59}, Case{PropertyTable::kPhysicalDisk, 23},
        Case{PropertyTable::kVirtualDisk, 12}, Case{PropertyTable::kVersion, 8},
        Case{PropertyTable::kTask, 5}}) {
    const auto rows = property_rows(c.table);
    // Has to stop the test on failure, because back() on an empty range is undefined.
    ASSERT_EQ(rows.size(), c.rows);
    EXPECT_STREQ(rows.back().name, kEndRowName);
    EXPECT_EQ(rows.back().propertyId, kEndRowId);
    std::size_t index = 0;
    // The name is present in the rows, yet the lookup must refuse it, or a user could name the end
    // row as a property.
    EXPECT_EQ(find_property(rows, kEndRowName, index), fe::kInvalidPropertyName)
        << "the end row is no property";
  }
}

TEST(PropertyTables, LookupIsExactAndFindsTheFirstRow) {
  const auto controller = property_rows(PropertyTable::kController);
  std::size_t index = 0;
  ASSERT_EQ(find_property(controller, "serialnumber", index), fe::kSuccess);
  EXPECT_EQ(controller[index].propertyId, 15);
  EXPECT_EQ(controller[index].group, kGroupAsset);
  EXPECT_EQ(find_property(controller, "SerialNumber", index), fe::kInvalidPropertyName);
  EXPECT_EQ(find_property(controller, "serial", index), fe::kInvalidPropertyName);
  ASSERT_EQ(find_property(controller, "_battery", index), fe::kSuccess);
  EXPECT_EQ(controller[index].propertyId, kGroupBattery);

  const auto disk = property_rows(PropertyTable::kPhysicalDisk);
  ASSERT_EQ(find_property(disk, "locatephysicaldiskstatus", index), fe::kSuccess);
  EXPECT_EQ(disk[index].type, kPropertyTypeNumber);
  EXPECT_STREQ(disk[index].rule, "V|off|on|");

  const auto task = property_rows(PropertyTable::kTask);
  ASSERT_EQ(find_property(task, "status", index), fe::kSuccess);
  EXPECT_EQ(task[index].group, kNoGroup);
}

TEST(PropertyTables, GroupCodes) {
  struct Case {
    std::uint32_t id;
    std::uint8_t code;
  };
  // Ids 0 to 5 are already codes, as 0 and 5 show, and 201 to 206 map to codes. The values 6, 200,
  // 207 and 255 probe just outside those ranges and at the top of a byte.
  for (const Case& c : {Case{201, kGroupCodeAsset}, Case{202, kGroupCodeBattery},
                        Case{206, kGroupCodeElements}, Case{0, 0}, Case{5, 5}, Case{6, kNotAGroup},
                        Case{200, kNotAGroup}, Case{207, kNotAGroup}, Case{255, kNotAGroup}}) {
    EXPECT_EQ(group_code_of(c.id), c.code) << c.id;
    EXPECT_EQ(is_group_id(c.id), c.code != kNotAGroup) << c.id;
  }
}

}  // namespace
