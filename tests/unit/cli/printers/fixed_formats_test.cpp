// The fixed texts of the output formats, each from a hand-built record.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "cli/task_items.h"
#include "tests/support/cli/output_fixture.h"

namespace {

using output_test::fresh_record;
using output_test::printed;

// One row of the table below: how to build a record and the whole text it must print. The
// comparison is for equality, so blank lines, trailing blanks and the column padding in expected
// all count.
struct Case {
  const char* name;
  // May be nullptr, which makes an empty std::function. The test checks for that before calling,
  // since calling an empty one throws.
  std::function<void(ResultRecord&)> fill;
  std::uint32_t formatId;
  std::uint8_t objectKind;
  std::string expected;
};

// The upper 16 bits hold 1 and the lower 16 bits hold 3, which the expected texts show as "1-3".
constexpr std::uint32_t kDisk1_3 = 0x00010003;

// This and vd match the signature of fill, so a row can name them directly; rows that need more
// call them from their own lambda.
void pd(ResultRecord& r) { r.physicalDiskId = kDisk1_3; }
void vd(ResultRecord& r) { r.virtualDiskId = 2; }

// Returns a std::string so that a literal on either side can be joined to it with +, which two
// plain literals cannot do. For example, rule(3) gives "===" and a newline.
std::string rule(std::size_t n) { return std::string(n, '=') + "\n"; }

// The format id picks the text, and within formats 5, 7, 8, 9, 14 and 15 the object kind picks the
// variant: 0 for a controller, 1 for a physical disk, 2 for a virtual disk. The "Controller 1" in
// the expected texts comes from the last argument the test gives fresh_record, not from fill.
const Case kCases[] = {
    {"vd created",
     [](ResultRecord& r) {
       // The property id decides the line: 37 gives the RAID level, 39 the stripe size with "KB"
       // added, 240 the name and 8 the disk list.
       add_number_item(r, 37, 0, 5);
       add_number_item(r, 39, 0, 128);
       add_text_item(r, 240, 0, "Data");
       add_text_item(r, 8, 0, "0-1,0-2,0-3");
       // Id 77 has no line in this format, so its text must be missing from the output.
       add_text_item(r, 77, 0, "not printed");
     },
     1, 0,
     "The Virtual Disk creation task was invoked successfully using following inputs:\n" +
         rule(80) +
         "Controller:               1\nRAID Level:               5\nStripe Size:              128 "
         "KB\n"
         "Virtual Disk Name:        Data\nPhysical Disk List:       0-1,0-2,0-3\n\n"},
    {"spare assigned", pd, 2, 0,
     "Global Hot Spare is assigned successfully for:\n"
     "==============================================\n"
     "Controller: 1: Physical Disk: 1-3\n\n"},
    {"spare unassigned", pd, 3, 0,
     "Global Hot Spare is unassigned successfully for:\n"
     "===============================================\n"
     "Controller: 1: Physical Disk: 1-3\n\n"},
    {"resync started",
     [](ResultRecord& r) {
       // Format 4 takes its wording from taskKind. Kinds 1 and 2 share a wide value column, kind 3
       // has a narrower one, and the heading of kind 2 ends without a colon, so the three texts
       // cannot be merged into one pattern.
       r.taskKind = 1;
       vd(r);
     },
     4, 0,
     "The resync task(s) are started successfully with following inputs:\n" + rule(67) +
         "Controller:                       1\nVirtual Disk:                     2\n"},
    {"rebuild started",
     [](ResultRecord& r) {
       r.taskKind = 2;
       pd(r);
     },
     4, 0,
     "The rebuild task(s) are started successfully with following inputs\n" + rule(66) +
         "Controller:                       1\nPhysical Disk:                    1-3\n"},
    {"fast init started",
     [](ResultRecord& r) {
       r.taskKind = 3;
       vd(r);
     },
     4, 0,
     "The operation start fast init task are invoked successfully with following inputs:\n" +
         rule(83) + "Controller:               1\nVirtual Disk:             2\n"},
    {"task kind 4 prints nothing", [](ResultRecord& r) { r.taskKind = 4; }, 4, 0, ""},
    {"vd deleted", vd, 5, 2, "Virtual Disk 2 on Controller 1 was deleted successfully.\n"},
    {"no vd to delete", vd, 5, 0, "\nThere is no Virtual Disk to be deleted on Controller No. 1\n"},
    {"controller firmware", nullptr, 7, 0,
     "Firmware Version is updated successfully to:\nController: 1\n\n"},
    {"disk firmware", pd, 7, 1,
     "Firmware Version is updated successfully to:\nController: 1: Physical disk: 1-3\n\n"},
    {"identify disk", pd, 8, 1, "Identify Physical disk 1-3 on Controller 1 is started.\n\n"},
    {"identify vd", vd, 8, 2, "Identify Virtual Disk 2 on Controller 1 is started.\n\n"},
    {"identify controller", nullptr, 8, 0, "\n"},
    {"controller set",
     [](ResultRecord& r) {
       add_number_item(r, 9, 0, 1);
       // For the boot virtual disk 255 means none and prints as "None", while the later item with
       // the same id and the value 3 prints as "3". Repeated ids are therefore not merged, and the
       // lines follow the order of the items.
       add_number_item(r, 25, 0, 255);
       add_number_item(r, 88, 0, 0);
       add_number_item(r, 89, 0, 1);
       add_number_item(r, 90, 0, 1);
       add_number_item(r, 25, 0, 3);
       add_number_item(r, 9, 0, 0);
       // Marks the first six of the seven items. The last one, id 9 with value 0, stays unmarked,
       // and the expected text has no second "Rebuild Mode" line for it.
       for (std::size_t i = 0; i < 6; ++i) r.items[i].shown = 1;
     },
     9, 0,
     "Following properties are set successfully:\n"
     "Rebuild Mode:                     Auto\n"
     "Boot Virtual Disk:                None\n"
     "Option ROM:                       Disable\n"
     "User Input from Option ROM:       Enable\n"
     "Cache Mode:                       Enable\n"
     "Boot Virtual Disk:                3\n"
     "\nOn the following Controller:\nController: 1\n\n"},
    {"controller set, nothing", nullptr, 9, 0,
     "No property to set/None of the properties are set\n"
     "\nOn the following Controller:\nController: 1\n\n"},
    {"vd set",
     [](ResultRecord& r) {
       vd(r);
       add_text_item(r, 240, 0, "Logs");
       // Id 25 carries a text here and prints as it stands, whereas the controller variant above
       // holds a number under the same id and turns it into a word.
       add_text_item(r, 25, 0, "yes");
     },
     9, 2,
     "Following properties of Virtual Disk 2 on Controller 1 are set successfully:\n" + rule(78) +
         "Virtual Disk Name:          Logs\nBoot Virtual Disk:          yes\n"},
    {"vd set, nothing", vd, 9, 2, "No property to set/None of the properties are set.\n"},
    {"disk set prints nothing", nullptr, 9, 1, ""},
    {"defaults", nullptr, 10, 0,
     "Properties on Controller 1 are reset to factory default successfully\n\n"},
    {"tasks disabled", nullptr, 11, 0, "Tasks on Controller 1 are disabled\n\n"},
    {"reclaimed", pd, 12, 0,
     "Physical Disks reclaimed successfully:\n=====================================\n"
     "Controller: 1\nPhysical Disk: 1-3\n\n"},
    {"config cleared", nullptr, 13, 0, "Controller configuration cleared successfully\n"},
    {"locate disk", pd, 14, 1, "Locate Physical Disk 1-3 on Controller 1 is started\n\n"},
    {"locate vd", vd, 14, 2, "Locate Virtual Disk 2 on Controller 1 is started\n\n"},
    {"locate disk stopped", pd, 15, 1, "Locate Physical Disk 1-3 on Controller 1 is stopped\n\n"},
    {"locate vd stopped", vd, 15, 2, "Locate Virtual Disk 2 on Controller 1 is stopped\n\n"},
    {"metadata", nullptr, 16, 0,
     "Metadata cleared from inactive virtual disks on Controller 1\n\n\n"},
    {"clear result, all cleared",
     [](ResultRecord& r) {
       // The first two items are counts, volumes left over and then hot spares left over. With
       // both at zero the success text is printed.
       add_number_item(r, 0, 0, 0);
       add_number_item(r, 0, 0, 0);
     },
     17, 0, "Controller configuration cleared successfully\n\n"},
    {"clear result, left over",
     [](ResultRecord& r) {
       // Two volumes and two hot spares are left. The volume numbers follow as items with id 228,
       // then the spares as texts, and each list is joined with a comma and closed by a blank
       // before its newline.
       add_number_item(r, 0, 0, 2);
       add_number_item(r, 0, 0, 2);
       add_number_item(r, 228, 0, 1);
       add_number_item(r, 228, 0, 4);
       add_text_item(r, 0, 0, "0-5");
       add_text_item(r, 0, 0, "0-6");
     },
     17, 0,
     "Failed to clear configuration for following Devices:\n\n"
     "Volumes :            1, 4 \nHot Spares :         0-5, 0-6 \n\n"},
    {"clear result, inactive last",
     [](ResultRecord& r) {
       add_number_item(r, 0, 0, 2);
       // A hot spare count of zero drops the whole "Hot Spares" line instead of printing an empty
       // one.
       add_number_item(r, 0, 0, 0);
       add_number_item(r, 228, 0, 0);
       // As a volume number, 64 stands for inactive virtual disks and is replaced by a sentence on
       // a line of its own. The comma after "0" remains because another entry follows it.
       add_number_item(r, 228, 0, 64);
     },
     17, 0,
     "Failed to clear configuration for following Devices:\n\n"
     "Volumes :            0,\n\t One or more Inactive Virtual Disks could not be deleted.\n\n"},
    {"clear result, counts beyond the items",
     [](ResultRecord& r) {
       add_number_item(r, 0, 0, 1);
       // Claims five hot spares although the record holds no item for them. The printer must stop
       // at the items that exist: the label appears with nothing after it, and the text ends in
       // one newline, not two.
       add_number_item(r, 0, 0, 5);
       add_number_item(r, 228, 0, 3);
     },
     17, 0,
     "Failed to clear configuration for following Devices:\n\n"
     "Volumes :            3 \nHot Spares :        \n"},
    {"scsi passthru",
     [](ResultRecord& r) {
       pd(r);
       add_text_item(r, 220, 0, "280000000000000001");
       // Id 221 belongs to the ATA variant, so the SCSI text must leave it out. The ATA case below
       // does the reverse with id 220.
       add_text_item(r, 221, 0, "not for scsi");
       add_text_item(r, 222, 0, "C:\\data.bin");
       add_number_item(r, 223, 0, 512);
       // The mode is a number that prints as a word: 0 is "Read" here and 1 is "Write" in the ATA
       // case.
       add_number_item(r, 224, 0, 0);
     },
     18, 1,
     "The SCSI passthru command is sent to Physical Disk 1-3 on Controller 1 successfully with "
     "following inputs:\n" +
         rule(110) +
         "CDB                 : 0x280000000000000001\nData File Path      : C:\\data.bin\n"
         "Data Size           : 512\nPassthru Mode       : Read\n\n"},
    {"ata passthru",
     [](ResultRecord& r) {
       pd(r);
       add_text_item(r, 220, 0, "not for ata");
       add_text_item(r, 221, 0, "25");
       // No data file or data size item is added, so those two lines are absent, not printed
       // empty.
       add_number_item(r, 224, 0, 1);
     },
     19, 1,
     "The ATA passthru command is sent to Physical Disk 1-3 on Controller 1 successfully with "
     "following inputs:\n" +
         rule(108) + "FIS                 : 0x25\nPassthru Mode       : Write\n\n"},
    {"event log dumped",
     [](ResultRecord& r) {
       // These items have no id of their own and are read by position: log kind, start date, end
       // date, file name. The later case with "event" alone shows that missing positions print as
       // empty text.
       for (const char* text : {"event", "01/01/2010", "02/01/2010", "events.txt"}) {
         add_text_item(r, 0, 0, text);
       }
     },
     21, 0,
     "Log entries for event from 01/01/2010 to 02/01/2010 are dumped to events.txt "
     "successfully.\n\n"},
    {"bad blocks dumped",
     [](ResultRecord& r) {
       // The first text selects the sentence: "badblock" takes just a file name, so the second
       // item is the file here and not a start date.
       add_text_item(r, 0, 0, "badblock");
       add_text_item(r, 0, 0, "bb.txt");
     },
     21, 0, "Log entries for badblock are dumped to bb.txt file successfully.\n\n"},
    {"event log, items missing", [](ResultRecord& r) { add_text_item(r, 0, 0, "event"); }, 21, 0,
     "Log entries for event from  to  are dumped to  successfully.\n\n"},
    {"unknown format", nullptr, 22, 0, ""},
    {"properties of an unknown kind", nullptr, 0, 3, ""},
};

TEST(FixedFormats, PrintTheirTexts) {
  for (const Case& c : kCases) {
    ResultRecord& record = fresh_record(c.formatId, c.objectKind, 1);
    if (c.fill) c.fill(record);
    // An EXPECT lets the remaining cases run after a mismatch, and the name tells which one
    // failed.
    EXPECT_EQ(printed(record), c.expected) << c.name;
  }
}

TEST(FixedFormats, ATextFillingItsWholeValueIsCutAtTheLastByte) {
  ResultRecord& record = fresh_record(kFormatVdCreated, 0, 0);
  // Creates the item with its id first; the value is then overwritten in place.
  add_text_item(record, 240, 0, "");
  // Fills the value to its last byte, leaving no terminating zero. A printer that trusted the
  // terminator would read on past the value.
  std::memset(record.items[0].value, 'x', kResultValueSize);
  const std::string out = printed(record);
  // The label before the run and the newline after it fix its length: one character more or fewer
  // than kResultValueSize - 1 would not be found.
  EXPECT_NE(out.find("Virtual Disk Name:        " + std::string(kResultValueSize - 1, 'x') + "\n"),
            std::string::npos)
      << out;
}

}  // namespace
