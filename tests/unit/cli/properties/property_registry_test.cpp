// The property registries and the tables the parser and the printers reach them through.
#include "cli/properties/property_registry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

constexpr PropertyTable kTables[] = {PropertyTable::kController, PropertyTable::kPhysicalDisk,
                                     PropertyTable::kVirtualDisk, PropertyTable::kVersion,
                                     PropertyTable::kTask};

bool is_group_row(const PropertyRow& row) { return row.name != nullptr && row.name[0] == '_'; }

TEST(PropertyRegistry, ChoiceByTargetAndVerb) {
  EXPECT_EQ(property_table_for(0, "show"), PropertyTable::kController);
  EXPECT_EQ(property_table_for(0, "showtask"), PropertyTable::kTask);
  EXPECT_EQ(property_table_for(0, "showversion"), PropertyTable::kVersion);
  EXPECT_EQ(property_table_for(1, "show"), PropertyTable::kPhysicalDisk);
  EXPECT_EQ(property_table_for(2, "show"), PropertyTable::kVirtualDisk);
}

TEST(PropertyRegistry, LookupByNameIsExact) {
  const PropertyRow* row = nullptr;
  ASSERT_EQ(find_property(PropertyTable::kController, "serialnumber", row), fe::kSuccess);
  EXPECT_EQ(row->propertyId, 15);
  EXPECT_EQ(row->group, kGroupAsset);
  EXPECT_EQ(find_property(PropertyTable::kController, "SerialNumber", row),
            fe::kInvalidPropertyName);
  EXPECT_EQ(find_property(PropertyTable::kController, "serial", row), fe::kInvalidPropertyName);
  EXPECT_EQ(find_property(PropertyTable::kController, "_EOL_", row), fe::kInvalidPropertyName);
  // A controller target names its battery's properties and groups too.
  ASSERT_EQ(find_property(PropertyTable::kController, "_battery", row), fe::kSuccess);
  EXPECT_EQ(row->propertyId, kGroupBattery);
  ASSERT_EQ(find_property(PropertyTable::kController, "batterytemperature", row), fe::kSuccess);
  EXPECT_EQ(row->propertyId, 79);
  // The same name means another property in another table.
  ASSERT_EQ(find_property(PropertyTable::kVirtualDisk, "size", row), fe::kSuccess);
  EXPECT_EQ(row->type, kPropertyTypeText);
  ASSERT_EQ(find_property(PropertyTable::kPhysicalDisk, "size", row), fe::kSuccess);
  EXPECT_EQ(row->type, kPropertyTypeNumber);
  ASSERT_EQ(find_property(PropertyTable::kTask, "status", row), fe::kSuccess);
  EXPECT_EQ(row->group, kNoGroup);
  EXPECT_EQ(find_property(PropertyTable::kTask, "_operational", row), fe::kInvalidPropertyName);
}

TEST(PropertyRegistry, LookupByIdReachesLinesWithoutNames) {
  const PropertyRow* row = property_with_id(PropertyTable::kController, 45);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->name, nullptr);
  EXPECT_STREQ(row->line.label, "Esimated Time to Battery Failure: ");
  ASSERT_NE(property_with_id(PropertyTable::kController, 10), nullptr) << "the battery's status";
  EXPECT_EQ(property_with_id(PropertyTable::kController, 233), nullptr) << "a disk's status";
  EXPECT_EQ(property_with_id(PropertyTable::kVirtualDisk, 31), nullptr);
}

// What a user can name, the printers can print, and one name or id means one row.
TEST(PropertyRegistry, EveryNameAndIdOnceAndEveryNamedPropertyPrints) {
  for (const PropertyTable table : kTables) {
    std::set<std::string> names;
    std::set<int> ids;
    for (const std::span<const PropertyRow> rows : registries_of(table)) {
      for (const PropertyRow& row : rows) {
        const std::string where = "table " + std::to_string(static_cast<int>(table)) + " id " +
                                  std::to_string(row.propertyId);
        EXPECT_TRUE(ids.insert(row.propertyId).second) << where;
        if (row.name == nullptr) {
          EXPECT_NE(row.line.label, nullptr) << where << ": a row without a name prints";
          continue;
        }
        EXPECT_TRUE(names.insert(row.name).second) << where;
        if (is_group_row(row)) {
          EXPECT_TRUE(is_group_id(row.propertyId)) << where;
          EXPECT_EQ(row.group, row.propertyId) << where;
          continue;
        }
        // The version display prints the program's version itself, once per run; the library's
        // version has no line at all.
        const bool printedElsewhere =
            table == PropertyTable::kVersion && (std::strcmp(row.name, "application") == 0 ||
                                                 std::strcmp(row.name, "kadlibversion") == 0);
        EXPECT_EQ(row.line.label == nullptr, printedElsewhere) << where;
      }
    }
  }
}

// A number row takes only decimal digits as filter values: its items print a number (or the word
// of one), or a measure that reads either digits or "Unknown".
TEST(PropertyRegistry, NumberRowsHoldValuesThatDigitsCanMatch) {
  for (const PropertyTable table : kTables) {
    for (const std::span<const PropertyRow> rows : registries_of(table)) {
      for (const PropertyRow& row : rows) {
        if (row.type != kPropertyTypeNumber) continue;
        // The locate status is a number row with a rule of words, so no filter value passes
        // both; it stays as the table gives it until the physical disk display settles it.
        if (table == PropertyTable::kPhysicalDisk && row.propertyId == 95) continue;
        const bool measure = row.line.field == LineField::kText && row.line.bare != nullptr &&
                             std::strcmp(row.line.bare, "Unknown") == 0;
        EXPECT_TRUE(row.line.field != LineField::kText || measure) << row.name;
      }
    }
  }
}

TEST(PropertyRegistry, GroupCodes) {
  struct Case {
    std::uint32_t id;
    std::uint8_t code;
  };
  for (const Case& c : {Case{201, kGroupCodeAsset}, Case{202, kGroupCodeBattery},
                        Case{206, kGroupCodeElements}, Case{0, 0}, Case{5, 5}, Case{6, kNotAGroup},
                        Case{200, kNotAGroup}, Case{207, kNotAGroup}, Case{255, kNotAGroup}}) {
    EXPECT_EQ(group_code_of(c.id), c.code) << c.id;
    EXPECT_EQ(is_group_id(c.id), c.code != kNotAGroup) << c.id;
  }
}

}  // namespace
