/*
 * Turns one marked result item into one output line. The caller names the kind of object, which
 * picks one of three constant tables; that table is searched for the item's property id, and the
 * row found tells how to read the value and what to print around it. The mark on the item is the
 * state that gates printing, and it is cleared before the search. A caller that wants an item
 * printed again therefore has to set the mark anew.
 */
#include "cli/printers/item_lines.h"

#include <cstdio>
#include <cstring>
#include <span>

#include "cli/printers/print_support.h"

namespace {

// Chooses how the value bytes are read: kText prints them as a terminated string, kNumber converts
// them through number_of. The field must match what the record stores, because nothing at run time
// checks it.
enum class Field : std::uint8_t { kText, kNumber };
constexpr Field kText = Field::kText;
constexpr Field kNumber = Field::kNumber;

// One line: the label with its padding, the value, the unit after it. A unit is left off when the
// value is the text `bare` (a value the controller could not give has no unit).
struct ItemLine {
  // The search key, compared with the item's own property id. Ids are unique within a table, since
  // the search stops at the first match, but the same id may mean different things in two tables.
  std::uint8_t propertyId;
  // Padded with blanks to 34 characters, colon included, so that the values line up in one column.
  // A new label needs the same width.
  const char* label;
  Field field;
  // Carries its own leading blank, as in " GB". It goes straight to a "%s", so a row without a
  // unit holds "" and not a null pointer.
  const char* unit;
  // Null when the unit is wanted whatever the text says. Number rows leave it null, because
  // print_line returns before it looks at this member for them.
  const char* bare;
};

// Some labels occur twice under different ids, such as "Serial Number:" for 15 and 208; the id
// alone decides which row is used. Id 39 is text here, while the virtual disk table reads it as a
// number.
constexpr ItemLine kControllerLines[] = {
    {9, "Rebuild Mode:                     ", kText, "", nullptr},
    {10, "Status:                           ", kText, "", nullptr},
    {11, "Spin-up Delay:                    ", kNumber, " Seconds", nullptr},
    {12, "Number of Disks for Spin-up:      ", kNumber, "", nullptr},
    {13, "Part Number:                      ", kText, "", nullptr},
    {14, "Physical Slot:                    ", kText, "", nullptr},
    {15, "Serial Number:                    ", kText, "", nullptr},
    {16, "Firmware Version:                 ", kText, "", nullptr},
    {17, "Vendor Id:                        ", kText, "", nullptr},
    {18, "Number of Physical Disks:         ", kNumber, "", nullptr},
    {19, "Number of Spares:                 ", kNumber, "", nullptr},
    {20, "Number of Virtual Disks:          ", kNumber, "", nullptr},
    {21, "Model Number:                     ", kText, "", nullptr},
    {22, "Manufacturer:                     ", kText, "", nullptr},
    {23, "SubSystem Vendor Id:              ", kText, "", nullptr},
    {24, "SubSystem Device Id:              ", kText, "", nullptr},
    {25, "Boot Virtual Disk:                ", kText, "", nullptr},
    {39, "Supported Stripe Size:            ", kText, " KB", nullptr},
    {40, "Device Id:                        ", kText, "", nullptr},
    {44, "Battery Type:                     ", kText, "", nullptr},
    {45, "Esimated Time to Battery Failure: ", kNumber, " Days", nullptr},
    {46, "Esimated Time to Battery Warning: ", kNumber, " Days", nullptr},
    {47, "Raw Power on Time:                ", kNumber, " Days", nullptr},
    {48, "Estimated Power on Time:          ", kNumber, " Days", nullptr},
    {49, "Estim Time to Battry Replacement: ", kText, " Days", "Unknown"},
    {58, "Model:                            ", kText, "", nullptr},
    {64, "Cache Memory:                     ", kNumber, " MB", nullptr},
    {65, "Vendor Id:                        ", kNumber, "", nullptr},
    {70, "Expected Lifetime:                ", kText, " Hours", "Unknown"},
    {71, "Estimated Charge Remaining:       ", kText, " %", "Unknown"},
    {72, "Battery Pack Replacement Needed:  ", kText, "", nullptr},
    {73, "Esimated Runtime:                 ", kText, " Mins", "Unknown"},
    {74, "Design Capacity:                  ", kText, " mAh", "Unknown"},
    {75, "Design Voltage:                   ", kText, " Volts", "Unknown"},
    {76, "Minimum Design Temperature:       ", kText, " Celcius", "Unknown"},
    {77, "Maximum Design Temperature:       ", kText, " Celcius", "Unknown"},
    {78, "Voltage:                          ", kText, " Volts", "Unknown"},
    {79, "Temperature:                      ", kText, " Celcius", "Unknown"},
    {80, "BIOS Version:                     ", kText, "", nullptr},
    {81, "Country of Origin:                ", kText, "", nullptr},
    {82, "Charge Status:                    ", kText, "", nullptr},
    {83, "Install Date:                     ", kText, "", nullptr},
    {85, "Supported RAID Levels:            ", kText, "", nullptr},
    {86, "Port Count:                       ", kNumber, "", nullptr},
    {88, "Option ROM:                       ", kText, "", nullptr},
    {89, "User Input from Option ROM:       ", kText, "", nullptr},
    {90, "Cache Mode:                       ", kText, "", nullptr},
    {91, "Plant of Manufacturer:            ", kText, "", nullptr},
    {208, "Serial Number:                    ", kText, "", nullptr},
    {209, "Product Number:                   ", kText, "", nullptr},
    {211, "Model Number:                     ", kText, "", nullptr},
    {245, "Port Address 0:                   ", kText, "", nullptr},
    {246, "Port Address 1:                   ", kText, "", nullptr},
    {247, "Port Address 2:                   ", kText, "", nullptr},
    {248, "Port Address 3:                   ", kText, "", nullptr},
    {249, "Port Address 4:                   ", kText, "", nullptr},
    {250, "Port Address 5:                   ", kText, "", nullptr},
    {251, "Port Address 6:                   ", kText, "", nullptr},
    {252, "Port Address 7:                   ", kText, "", nullptr},
    {253, "Controller Id:                    ", kNumber, "", nullptr},
};

// Id 35 is a number in this table and text in the virtual disk table, and id 228 is the other way
// round, so a row can't be copied between the two without checking its field.
constexpr ItemLine kPhysicalDiskLines[] = {
    {15, "Serial Number:                    ", kText, "", nullptr},
    {16, "Firmware Version:                 ", kText, "", nullptr},
    {17, "Vendor:                           ", kText, "", nullptr},
    {21, "Model:                            ", kText, "", nullptr},
    {28, "Type:                             ", kText, "", nullptr},
    {30, "Configuration Status:             ", kText, "", nullptr},
    {31, "Block Size:                       ", kNumber, "", nullptr},
    {32, "Consumable Blocks:                ", kNumber, "", nullptr},
    {33, "WWN:                              ", kText, "", nullptr},
    {34, "SAS Address:                      ", kText, "", nullptr},
    {35, "Size:                             ", kNumber, " GB", nullptr},
    {52, "Form Factor:                      ", kText, " Inch", "Not Reported"},
    {61, "Negotiated Transfer Speed:        ", kText, " Gbps", nullptr},
    {66, "Product Name:                     ", kText, "", nullptr},
    {83, "Install Date:                     ", kText, "", nullptr},
    {94, "Physical Disk Id:                 ", kText, "", nullptr},
    {95, "Locate Status:                    ", kText, "", nullptr},
    {228, "Virtual Disk Id:                  ", kText, "", nullptr},
    {233, "Status:                           ", kText, "", nullptr},
    {236, "Interface:                        ", kText, "", nullptr},
    {241, "SMART Failure Flag:               ", kText, "", nullptr},
    {242, "SMART Failure Count:              ", kText, "", nullptr},
};

// Id 30 has the same line here as for physical disks; the tables are kept apart, so a changed
// label has to be changed in both.
constexpr ItemLine kVirtualDiskLines[] = {
    {30, "Configuration Status:             ", kText, "", nullptr},
    {35, "Size:                             ", kText, " GB", nullptr},
    {37, "RAID Level:                       ", kNumber, "", nullptr},
    {38, "Spare Protected:                  ", kText, "", nullptr},
    {39, "Stripe Size:                      ", kNumber, " KB", nullptr},
    {57, "Virtual Disk Name:                ", kText, "", nullptr},
    {93, "Status:                           ", kText, "", nullptr},
    {96, "Boot Virtual Disk:                ", kText, "", nullptr},
    {228, "Virtual Disk Id:                  ", kNumber, "", nullptr},
    {243, "Physical Disk List:               ", kText, "", nullptr},
};

// The span points into arrays with static storage, so it stays valid after the return. No row is
// copied.
std::span<const ItemLine> lines_of(ItemLines lines) {
  switch (lines) {
    case ItemLines::kPhysicalDisk:
      return kPhysicalDiskLines;
    case ItemLines::kVirtualDisk:
      return kVirtualDiskLines;
    case ItemLines::kController:
      // Leaves the switch for the return below, which gives the function a result on each path. A
      // value outside the enumeration would also get the controller table.
      break;
  }
  return kControllerLines;
}

// Expects the row that was found for this item; it does not compare the ids again and does not
// look at the mark.
void print_line(const ItemLine& line, const ResultItem& item) {
  if (line.field == kNumber) {
    std::printf("%s%d%s\n", line.label, number_of(item), line.unit);
    return;
  }
  const char* text = text_of(item);
  // The null test has to come first, because strcmp may not be given a null pointer. The
  // comparison is exact, including case: for id 70 the text "Unknown" prints alone, while "5000"
  // prints as "5000 Hours".
  const bool bare = line.bare != nullptr && std::strcmp(text, line.bare) == 0;
  std::printf("%s%s%s\n", line.label, text, bare ? "" : line.unit);
}

}  // namespace

// Takes the item by non-const reference because it changes the mark, which callers use to keep a
// property from appearing twice.
void print_item_line(ItemLines lines, ResultItem& item) {
  if (item.shown == 0) return;
  // Cleared before the search, so an item whose id has no row in the table loses its mark as well
  // and no longer counts as marked in later checks.
  item.shown = 0;
  // A linear search from the top; running off the end without a match prints nothing.
  for (const ItemLine& line : lines_of(lines)) {
    if (line.propertyId == item.propertyId) {
      print_line(line, item);
      return;
    }
  }
}
