// A physical disk's PdProps as the items of its result record: the rows, their order, and the
// codes that have no word and show no item.
#include "commands/physdisk/pd_prop_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

kad::PdProps sample_disk() {
  kad::PdProps d{};
  d.compositePdId = kad::MakeCompositePdId(1, 5);
  d.sizeGB = 558;
  d.vdIndex = 2;
  std::memcpy(d.vendorId, "HALDENRK", 8);
  std::memcpy(d.productId, "HRS0600T10K     ", 16);
  std::memcpy(d.productRevision, "N004", 4);
  std::memcpy(d.serialNumber, "HK1A\0QX ", 8);  // ends at its NUL
  const std::uint8_t wwn[8] = {0x53, 0xAD, 0x1E, 0x40, 0xA1, 0xB2, 0xC3, 0x0F};
  std::memcpy(d.wwn, wwn, 8);
  const std::uint8_t sas[8] = {0x50, 0x0A, 0x0B, 0x8C, 0x1D, 0x2E, 0x3F, 0x44};
  std::memcpy(d.sasAddress[0], sas, 8);
  d.interfaceType = 2;
  d.mediaType = 1;
  d.formFactor = 3;
  d.pdState = 2;
  d.linkSpeed = 3;
  d.locateStatus = 7;
  return d;
}

// "id=value" per item; numbers as "#n".
std::vector<std::string> items_of(const kad::PdProps& disk) {
  ResultRecord& record = gResultRecords[0];
  begin_result_record(record, kFormatProperties, kObjectPhysicalDisk, 0);
  fillPdPropList(record, disk);
  std::vector<std::string> items;
  for (std::size_t i = 0; i < record.itemCount; ++i) {
    const ResultItem& item = record.items[i];
    std::string value = item.valueKind == kValueNumber ? "#" + std::to_string(item_number(item))
                                                       : std::string(item_text(item));
    items.push_back(std::to_string(item.propertyId) + "/" + std::to_string(item.groupCode) + "=" +
                    value);
  }
  return items;
}

TEST(PdPropList, EveryRowInOrder) {
  EXPECT_EQ(
      items_of(sample_disk()),
      (std::vector<std::string>{
          "35/0=#558", "236/0=SAS", "28/0=HDD", "17/0=HALDENRK", "21/0=HRS0600T10K     ",
          "66/0=HRS0600T10K     ", "15/0=HK1A", "16/0=N004", "33/0=53AD1E40A1B2C30F", "52/0=2.5",
          "233/3=RW-Protected", "30/3=Part of Virtual Disk", "94/3=1-5", "228/3=2", "95/3=On",
          "241/3=N/A", "242/3=N/A", "61/4=6.0", "34/4=500A0B8C1D2E3F44"}));
}

TEST(PdPropList, CodesWithoutAWordShowNoItem) {
  kad::PdProps d = sample_disk();
  d.mediaType = 2;
  d.formFactor = 7;
  d.pdState = 4;
  d.linkSpeed = 9;
  d.interfaceType = 3;
  const std::vector<std::string> items = items_of(d);
  EXPECT_EQ(items.size(), 15u);
  EXPECT_EQ(items[1], "236/0=Unknown");
  for (const char* id : {"28/", "52/", "233/", "61/"}) {
    for (const std::string& item : items) EXPECT_NE(item.rfind(id, 0), 0u) << item;
  }
}

TEST(PdPropList, ConfigurationStatusAndVirtualDisk) {
  struct Case {
    std::int32_t vdIndex;
    std::uint32_t hotSpare;
    std::uint32_t rebuildCandidate;
    const char* configured;
    const char* vdId;
  };
  const Case cases[] = {
      {-1, 1, 0, "Global Spare", "None"},       {64, 0, 0, "Part of Inactive Virtual Disk", "None"},
      {64, 1, 0, "Global Spare", "None"},       {0, 1, 0, "Part of Virtual Disk", "0"},
      {63, 0, 0, "Part of Virtual Disk", "63"}, {3, 1, 1, "Rebuild Candidate", "3"},
      {-1, 0, 0, "Not In Use", "None"},
  };
  for (const Case& c : cases) {
    kad::PdProps d = sample_disk();
    d.vdIndex = c.vdIndex;
    d.hotSpare = c.hotSpare;
    d.rebuildCandidate = c.rebuildCandidate;
    const std::vector<std::string> items = items_of(d);
    EXPECT_EQ(items[11], std::string("30/3=") + c.configured) << c.vdIndex;
    EXPECT_EQ(items[13], std::string("228/3=") + c.vdId) << c.vdIndex;
  }
}

}  // namespace
