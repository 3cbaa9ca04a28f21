// The items of a virtual disk's show record: their values, and their tie to the virtual disk
// property registry (named, filtered, printed).
#include "commands/virtdisk/vd_items.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/parsed_command.h"
#include "cli/parser.h"
#include "cli/printers/printers.h"
#include "cli/properties/property_registry.h"
#include "cli/property_selection.h"
#include "cli/text_helpers.h"

namespace {

// Checks the translation of a VdProps structure into the items of a result record. sample()
// supplies a disk with telling values, filled() turns it into a record, and text_of() reads one
// item back as text by property id. The last test sends the same record through the parser,
// property selection and printer, using gParsedCommand and gResultRecords[0]. That ties the items
// to the property registry in both directions, so a new property has to be added on both sides.
kad::VdProps sample() {
  kad::VdProps vd{};
  vd.vdId = 3;
  vd.arrayId = 5;
  vd.pdCount = 3;
  vd.compositePdId[0] = 0x00000004;
  vd.compositePdId[1] = 0x00010002;
  vd.compositePdId[2] = 0x00000001;
  vd.spareProtected = 1;
  vd.bootVd = 0;
  vd.vdState = kad::kVdStateDegraded;
  vd.raidLevel = 5;
  vd.stripeSize = 256;
  std::memcpy(vd.vdName, "SixteenCharsName", 16);  // fills the field: no terminator
  vd.maxLba = 4686434303;                          // 2235 GiB of 512-byte blocks, truncated
  vd.blockLength = 512;
  return vd;
}

// The record is begun before it is filled, because fill_vd_items adds its items to a record that
// already has its format and object kind.
ResultRecord filled(const kad::VdProps& vd) {
  ResultRecord record;
  begin_result_record(record, kFormatProperties, kObjectVirtualDisk, 0);
  fill_vd_items(record, vd);
  return record;
}

std::string text_of(const ResultRecord& record, std::uint8_t id) {
  for (std::size_t i = 0; i < items_in_use(record); ++i) {
    const ResultItem& item = record.items[i];
    if (item.propertyId != id) continue;
    if (item.valueKind == kValueNumber) return std::to_string(item_number(item));
    return std::string(item_text(item));
  }
  return "<none>";
}

TEST(VdItems, ValuesInDisplayOrder) {
  const ResultRecord record = filled(sample());
  const std::uint8_t order[] = {93, 35, 228, 96, 57, 37, 39, 38, 243, 30};
  // The count must match before the loop, which would otherwise index items that were never
  // filled.
  ASSERT_EQ(record.itemCount, std::size(order));
  for (std::size_t i = 0; i < std::size(order); ++i)
    EXPECT_EQ(record.items[i].propertyId, order[i]);
  EXPECT_EQ(text_of(record, 93), "Degraded");
  // The size is maxLba times blockLength in whole GiB, rounded down: 4686434303 * 512 / 2^30 is
  // about 2234.67.
  EXPECT_EQ(text_of(record, 35), "2234");
  EXPECT_EQ(text_of(record, 228), "3");
  EXPECT_EQ(text_of(record, 96), "No");
  // The name has no terminator in its 16-byte field, so reading it must stop at the field's width.
  EXPECT_EQ(text_of(record, 57), "SixteenCharsName");
  EXPECT_EQ(text_of(record, 38), "Yes");
  // The disks were given as 0-4, 1-2, 0-1 and come out sorted by id, upper half first.
  EXPECT_EQ(text_of(record, 243), "0-1,0-4,1-2");
  EXPECT_EQ(text_of(record, 30), "Configured");
}

TEST(VdItems, SizeStateAndConfiguration) {
  struct Case {
    std::uint64_t maxLba;
    std::uint32_t blockLength;
    std::uint32_t state;
    std::uint32_t partiallyConfigured;
    const char* size;
    const char* stateText;
    const char* configured;
  };
  // The second and third rows sit on either side of 1 GiB: 2097152 blocks of 512 bytes give 1, and
  // one less gives 0. The first shows that the block length counts: 1953506645 * 4096 / 2^30 is
  // just over 7452.
  const Case cases[] = {
      {1953506645, 4096, kad::kVdStateOptimal, 0, "7452", "Optimal", "Configured"},
      {2097151, 512, kad::kVdStateRebuilding, 1, "0", "Rebuilding", "Partially Configured"},
      {2097152, 512, kad::kVdStateFailed, 0, "1", "Failed", "Configured"},
      {0, 0, 7, 0, "0", "<none>", "Configured"},  // an unknown state adds no item
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh sample, so nothing carries over from the row before.
    kad::VdProps vd = sample();
    vd.maxLba = c.maxLba;
    vd.blockLength = c.blockLength;
    vd.vdState = c.state;
    vd.partiallyConfigured = c.partiallyConfigured;
    const ResultRecord record = filled(vd);
    EXPECT_EQ(text_of(record, 35), c.size) << c.maxLba;
    EXPECT_EQ(text_of(record, 93), c.stateText) << c.state;
    EXPECT_EQ(text_of(record, 30), c.configured);
  }
}

StatusCode select_for(const kad::VdProps& vd, std::initializer_list<const char*> args) {
  std::vector<const char*> argv{"dravo", "show", "ctlr0/vdisk3"};
  argv.insert(argv.end(), args);
  const StatusCode parsed = parse_command(static_cast<int>(argv.size()), argv.data());
  if (parsed != fe::kSuccess) return parsed;
  // The record is filled anew after parsing, so each selection starts from the complete set of
  // items and not from what an earlier filter left.
  gResultRecords[0] = filled(vd);
  return apply_property_selection(gParsedCommand, gResultRecords, 0);
}

// Every item is a property of the virtual disk table: it carries its row's group, holds the kind
// its line prints, passes a filter on its own value and prints its line when named; and every
// property the table names is filled.
TEST(VdItems, WhatIsFilledCanBeNamedFilteredAndPrinted) {
  kad::VdProps vd = sample();
  // The fifth byte copied is a terminator. Without it the name would run on into the rest of the
  // sample's 16 characters.
  std::memcpy(vd.vdName, "Data\0", 5);
  const ResultRecord record = filled(vd);
  std::vector<std::uint8_t> filledIds;
  for (std::size_t i = 0; i < record.itemCount; ++i) {
    const ResultItem& item = record.items[i];
    filledIds.push_back(item.propertyId);
    const PropertyRow* row = property_with_id(PropertyTable::kVirtualDisk, item.propertyId);
    ASSERT_NE(row, nullptr) << static_cast<int>(item.propertyId);
    ASSERT_NE(row->name, nullptr);
    const std::string name = row->name;
    EXPECT_EQ(item.groupCode, group_code_of(row->group)) << name;
    // Both sides are booleans: an item must be a number exactly when its line prints one.
    EXPECT_EQ(item.valueKind == kValueNumber, row->line.field == LineField::kNumber) << name;

    char value[kResultValueSize];
    if (item.valueKind == kValueNumber) {
      std::snprintf(value, sizeof value, "%u", item_number(item));
    } else {
      copy_text(value, item_text(item));
    }
    // A value longer than a filter can hold is not tried as a filter, but the property is still
    // selected by name and printed below.
    if (std::strlen(value) <= kFilterValueSize) {
      const std::string filter = name + "==" + value;
      EXPECT_EQ(select_for(vd, {filter.c_str()}), fe::kSuccess) << filter;
    }
    ASSERT_EQ(select_for(vd, {row->name}), fe::kSuccess) << name;
    testing::internal::CaptureStdout();
    print_property_display(gResultRecords[0]);
    // Flushes what stdio still buffers, so that the captured text includes the line.
    std::fflush(stdout);
    EXPECT_NE(testing::internal::GetCapturedStdout().find(row->line.label), std::string::npos)
        << name;
  }
  // The reverse check: a named row of the table that is not a group must have been filled, so a
  // property added to the table alone fails here.
  for (const PropertyRow& row : virtual_disk_properties()) {
    if (row.name == nullptr || is_group_id(row.propertyId)) continue;
    EXPECT_NE(std::ranges::find(filledIds, row.propertyId), filledIds.end()) << row.name;
  }
}

}  // namespace
