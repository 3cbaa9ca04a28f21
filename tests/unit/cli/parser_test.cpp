// What the parser leaves in gParsedCommand: the parameter list with its defaults, the target ids
// and the collected properties and filters. The status codes of every fault are covered by the
// end-to-end cases; these check the state that no output shows.
#include "cli/parser.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "cli/messages.h"
#include "cli/parsed_command.h"

namespace {

// Puts a program name in front of the arguments, as in a real argv, and empties the message buffer
// so that text from an earlier fault cannot leak into the next check. The result stays in the
// global gParsedCommand, which the next call overwrites.
StatusCode parse(std::initializer_list<const char*> args) {
  std::vector<const char*> argv{"dravo"};
  argv.insert(argv.end(), args);
  gMessageBuffer[0] = '\0';
  return parse_command(static_cast<int>(argv.size()), argv.data());
}

TEST(ParserParamList, DefaultsAndMappedValues) {
  struct Case {
    std::initializer_list<const char*> args;
    const char* paramList;
  };
  const Case cases[] = {
      {{"create", "ctlr0/vdisk'*'", "raid=5", "pdlist=0-1,0-2,0-3"},
       "raid=5|pdlist=0-1,0-2,0-3|vdname=|stripesize=128|vdinit=yes|"},
      {{"create", "ctlr0/vdisk*", "RAID=1", "vdname=MyDisk", "pdlist=0-1,0-2"},
       "raid=1|vdname=MyDisk|pdlist=0-1,0-2|stripesize=128|vdinit=yes|"},
      {{"set", "ctlr0", "rebuildmode=Auto"},
       "rebuildmode=1|cachemode=|optionrom=|inputoptionrom=|bootvirtualdisk=|"},
      {{"set", "ctlr0", "bootvirtualdisk=none"},
       "bootvirtualdisk=255|cachemode=|rebuildmode=|optionrom=|inputoptionrom=|"},
      // While the O entry (vdname) is pending, no defaults are added at all.
      {{"set", "ctlr0/vdisk0", "bootvirtualdisk=YES"}, "bootvirtualdisk=yes|"},
      {{"set", "ctlr0/vdisk0", "vdname=Boot"}, "vdname=Boot|bootvirtualdisk=|"},
      {{"set", "ctlr0/vdisk0"}, ""},
      {{"reclaimpd", "ctlr0"}, "pdlist=all|"},
      {{"dumplog", "ctlr0", "type=BadBlock"},
       "type=badblock|file=|starttime=EPOCHTIME|stoptime=CURRTIME|"},
      {{"update", "ctlr0", "file=C:\\Temp\\Fw.bin"}, "file=C:\\Temp\\Fw.bin|"},
      {{"locate", "ctlr0/pdisk0-1"}, "op=start|"},
      {{"resetdefault", "ctlr0"}, ""},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(parse(c.args), fe::kSuccess) << *c.args.begin();
    EXPECT_STREQ(gParsedCommand.paramList, c.paramList) << *c.args.begin();
  }
}

TEST(ParserParamList, EntriesBeforeAFaultStay) {
  // raid=1 is stored before stripesize=100 is refused, and no defaults are added after the fault.
  // A filled list therefore does not prove that the parse succeeded.
  EXPECT_EQ(parse({"create", "ctlr0/vdisk'*'", "raid=1", "stripesize=100"}),
            fe::kInvalidParameterValue);
  EXPECT_STREQ(gParsedCommand.paramList, "raid=1|");
}

TEST(ParserTarget, KindsAndIds) {
  struct Case {
    std::initializer_list<const char*> args;
    std::int32_t kind;
    std::int32_t controllerId;
    std::uint32_t targetId;
  };
  // A physical disk id packs its two numbers into 16 bits each: 1-2 becomes 1 << 16 | 2 =
  // 0x00010002, and 65535-65534 becomes 0xFFFFFFFE. A virtual disk id is stored as it is. A '*',
  // quoted or bare, becomes kAllObjects, and a command without a target leaves kind controller
  // with both ids 0.
  const Case cases[] = {
      {{"show", "ctlr0/pdisk1-2"}, kTargetPhysicalDisk, 0, 0x00010002},
      {{"show", "ctlr3/vdisk7"}, kTargetVirtualDisk, 3, 7},
      {{"show", "ctlr'*'"}, kTargetController, kAllObjects, 0},
      {{"show", "ctlr*/pdisk*"}, kTargetPhysicalDisk, kAllObjects, kAllObjects},
      {{"delete", "ctlr'*'/vdisk'*'"}, kTargetVirtualDisk, kAllObjects, kAllObjects},
      {{"update", "ctlr1/pdisk65535-65534", "file=x"}, kTargetPhysicalDisk, 1, 0xFFFFFFFE},
      {{"showversion"}, kTargetController, 0, 0},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(parse(c.args), fe::kSuccess) << *(c.args.begin() + 1);
    EXPECT_EQ(gParsedCommand.targetKind, c.kind) << *(c.args.begin() + 1);
    EXPECT_EQ(gParsedCommand.controllerId, c.controllerId) << *(c.args.begin() + 1);
    // Comparing as unsigned keeps ids with the top bit set, such as 0xFFFFFFFE, from being taken
    // for negative numbers.
    EXPECT_EQ(static_cast<std::uint32_t>(gParsedCommand.targetId), c.targetId)
        << *(c.args.begin() + 1);
  }
}

TEST(ParserTarget, RangeFaultsFillTheMessageBuffer) {
  EXPECT_EQ(parse({"show", "ctlr8"}), fe::kInvalidControllerId);
  EXPECT_STREQ(gMessageBuffer, "Invalid Controller ID (should be 0-7).");
  EXPECT_EQ(parse({"show", "ctlr0/vdisk9"}), fe::kInvalidVirtualDiskId);
  EXPECT_STREQ(gMessageBuffer, "Invalid Virtual Disk ID (should be 0-7).");
  EXPECT_EQ(parse({"show", "ctlr0/pdisk1"}), fe::kInvalidTargetId);
  // parse() emptied the buffer before this call, so the virtual disk text from the previous fault
  // cannot still be here.
  EXPECT_STREQ(gMessageBuffer, "") << "only the range checks write the buffer";
}

TEST(ParserOptions, FlagsAndHelpVerb) {
  ASSERT_EQ(parse({"show", "-d", "-e", "ctlr0"}), fe::kSuccess);
  EXPECT_EQ(gParsedCommand.optionFlags, kOptionDisplay | kOptionExamine);
  ASSERT_EQ(parse({"help", "create"}), fe::kSuccess);
  EXPECT_STREQ(gParsedCommand.helpVerb, "create");
  EXPECT_STREQ(gParsedCommand.verb, "help");
  ASSERT_EQ(parse({"help"}), fe::kSuccess);
  // The previous parse left "create" in this field, so the empty text shows that old state is
  // cleared.
  EXPECT_STREQ(gParsedCommand.helpVerb, "");
}

TEST(ParserProperties, NamesFiltersAndDisplayList) {
  // Plain names become property ids in the order typed, and a token with "==" becomes a filter
  // without being counted as a property. SerialNumber is found although the table lookup itself is
  // exact, so the name is lower-cased first.
  ASSERT_EQ(parse({"show", "ctlr0", "SerialNumber", "_battery", "sparecount==3"}), fe::kSuccess);
  ASSERT_EQ(gParsedCommand.propertyCount, 2);
  EXPECT_EQ(gParsedCommand.propertyIds[0], 15u);
  // A name with a leading underscore stands for a whole group and is stored as the group's id.
  EXPECT_EQ(gParsedCommand.propertyIds[1], 202u);
  ASSERT_EQ(gParsedCommand.filterCount, 1);
  EXPECT_EQ(gParsedCommand.filters[0].propertyId, 19);
  EXPECT_STREQ(gParsedCommand.filters[0].value, "3");

  ASSERT_EQ(parse({"showtask", "ctlr0", "status==Completed", "taskname==rebuild"}), fe::kSuccess);
  // The count starts again with each parse; the filter from the previous command is not carried
  // over.
  ASSERT_EQ(gParsedCommand.filterCount, 2);
  EXPECT_STREQ(gParsedCommand.filters[0].value, "0") << "texts of EV rules become their numbers";
  EXPECT_STREQ(gParsedCommand.filters[1].value, "246");
  // Filters alone select no properties, so the display list stays empty.
  EXPECT_EQ(gParsedCommand.propertyCount, 0);

  ASSERT_EQ(parse({"show", "ctlr0", "serialnumber==AbC"}), fe::kSuccess);
  EXPECT_STREQ(gParsedCommand.filters[0].value, "AbC") << "no rule: the value is kept as typed";

  // The -display list fills propertyIds in its order unless names follow the target.
  ASSERT_EQ(parse({"show", "-d", "properties='('firmware,_asset,bios')'", "ctlr0"}), fe::kSuccess);
  // The quotes and parentheses around the list are stripped before it is stored.
  EXPECT_STREQ(gParsedCommand.displayProperties, "firmware,_asset,bios");
  ASSERT_EQ(gParsedCommand.propertyCount, 3);
  EXPECT_EQ(gParsedCommand.propertyIds[0], 16u);
  EXPECT_EQ(gParsedCommand.propertyIds[1], 201u);
  EXPECT_EQ(gParsedCommand.propertyIds[2], 80u);

  ASSERT_EQ(parse({"show", "-d", "properties=(firmware)", "ctlr0", "bios"}), fe::kSuccess);
  // A name after the target takes precedence: the stored list is emptied and bios, id 80, is the
  // single property left.
  EXPECT_STREQ(gParsedCommand.displayProperties, "");
  ASSERT_EQ(gParsedCommand.propertyCount, 1);
  EXPECT_EQ(gParsedCommand.propertyIds[0], 80u);

  ASSERT_EQ(parse({"show", "-d", "properties=(firmware)", "ctlr0", "bios==x"}), fe::kSuccess);
  // A filter after the target is no property name, so the -display list survives and firmware
  // remains the one property shown.
  EXPECT_STREQ(gParsedCommand.displayProperties, "firmware");
  EXPECT_EQ(gParsedCommand.propertyCount, 1);
  EXPECT_EQ(gParsedCommand.filterCount, 1);

  // showversion needs no target, yet its list is still resolved to ids, with uefi as 231.
  ASSERT_EQ(parse({"showversion", "-d", "properties='('application,uefi')'"}), fe::kSuccess);
  ASSERT_EQ(gParsedCommand.propertyCount, 2);
  EXPECT_EQ(gParsedCommand.propertyIds[1], 231u);
}

TEST(ParserProperties, QuotedAndStrippedListsAreTheSame) {
  ASSERT_EQ(parse({"show", "-d", "properties='('a1,b2')'", "-e", "ctlr0"}),
            fe::kInvalidPropertyName);
  const std::string quoted = gParsedCommand.displayProperties;
  ASSERT_EQ(parse({"show", "-d", "properties=(a1,b2)", "-e", "ctlr0"}), fe::kInvalidPropertyName);
  EXPECT_EQ(quoted, gParsedCommand.displayProperties);
  EXPECT_EQ(quoted, "a1,b2");
}

}  // namespace
