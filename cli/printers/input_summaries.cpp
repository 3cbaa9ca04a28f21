// The texts that confirm a request with the inputs it was made with: virtual disk creation and the
// two pass-through commands. Each item prints one input line; items of other ids print nothing.
#include <cstdio>

#include "cli/printers/print_support.h"
#include "cli/printers/printers.h"

namespace {

constexpr std::uint8_t kPdListItem = 8;
constexpr std::uint8_t kRaidLevelItem = 37;
constexpr std::uint8_t kStripeSizeItem = 39;
constexpr std::uint8_t kVdNameItem = 240;
constexpr std::uint8_t kCdbItem = 220;
constexpr std::uint8_t kFisItem = 221;
constexpr std::uint8_t kDataFileItem = 222;
constexpr std::uint8_t kDataSizeItem = 223;
constexpr std::uint8_t kPassThruModeItem = 224;

// The two pass-through commands differ in their name, the length of the rule under the first line
// and the item that holds their command block (a SCSI CDB or an ATA FIS).
struct PassThruForm {
  const char* name;
  int ruleLength;
  std::uint8_t blockItem;
  const char* blockLabel;
};

void print_passthru_sent(const ResultRecord& record, const PassThruForm& form) {
  std::printf(
      "The %s passthru command is sent to Physical Disk %d-%d on Controller %d successfully with "
      "following inputs:\n",
      form.name, enclosure_of(record.physicalDiskId), slot_of(record.physicalDiskId),
      record.controllerId);
  print_rule_line(form.ruleLength);
  for (std::size_t i = 0; i < items_in_use(record); ++i) {
    const ResultItem& item = record.items[i];
    if (item.propertyId == form.blockItem) {
      std::printf("%s: 0x%s\n", form.blockLabel, text_of(item));
    } else if (item.propertyId == kDataFileItem) {
      std::printf("Data File Path      : %s\n", text_of(item));
    } else if (item.propertyId == kDataSizeItem) {
      std::printf("Data Size           : %d\n", number_of(item));
    } else if (item.propertyId == kPassThruModeItem) {
      std::printf(item_number(item) != 0 ? "Passthru Mode       : Write\n"
                                         : "Passthru Mode       : Read\n");
    }
  }
  std::printf("\n");
}

}  // namespace

void print_vd_created(ResultRecord& record) {
  std::printf("The Virtual Disk creation task was invoked successfully using following inputs:\n");
  print_rule_line(80);
  std::printf("Controller:               %d\n", record.controllerId);
  for (std::size_t i = 0; i < items_in_use(record); ++i) {
    const ResultItem& item = record.items[i];
    switch (item.propertyId) {
      case kPdListItem:
        std::printf("Physical Disk List:       %s\n", text_of(item));
        break;
      case kRaidLevelItem:
        std::printf("RAID Level:               %d\n", number_of(item));
        break;
      case kStripeSizeItem:
        std::printf("Stripe Size:              %d KB\n", number_of(item));
        break;
      case kVdNameItem:
        std::printf("Virtual Disk Name:        %s\n", text_of(item));
        break;
      default:
        break;
    }
  }
  std::printf("\n");
}

void print_scsi_passthru_sent(ResultRecord& record) {
  print_passthru_sent(record, {"SCSI", 110, kCdbItem, "CDB                 "});
}

void print_ata_passthru_sent(ResultRecord& record) {
  print_passthru_sent(record, {"ATA", 108, kFisItem, "FIS                 "});
}
