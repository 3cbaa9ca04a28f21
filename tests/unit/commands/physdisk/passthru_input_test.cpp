// What the pass-through verbs make of their text: command bytes, FIS registers, and the protocol
// and flags bytes of ATA PASS-THROUGH (16).
#include "commands/physdisk/passthru/passthru_input.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> bytes_of(std::string_view text, std::size_t count = 16) {
  std::vector<std::uint8_t> bytes(count, 0xAA);
  hex_text_to_bytes(text, bytes);
  return {bytes.begin(), bytes.end()};
}

TEST(PassThruInput, HexTextInPairs) {
  EXPECT_EQ(bytes_of("120000002400"),
            (std::vector<int>{0x12, 0, 0, 0, 0x24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(bytes_of("aBcD1", 4), (std::vector<int>{0xAB, 0xCD, 0xFF, 0})) << "odd length";
  EXPECT_EQ(bytes_of("1G12", 3), (std::vector<int>{0xFF, 0x12, 0})) << "a pair that is no byte";
  EXPECT_EQ(bytes_of("0102030405", 2), (std::vector<int>{1, 2})) << "text beyond the bytes";
  EXPECT_EQ(bytes_of("", 2), (std::vector<int>{0, 0}));
}

TEST(PassThruInput, FisGivesTheRegistersWithTheExtendedByteHigh) {
  std::uint8_t fis[16];
  hex_text_to_bytes("00EC8027400000000000000000000001", fis);
  kad::AtaPassThruRequest identify{};
  fis_to_registers(fis, identify);
  EXPECT_EQ(identify.command, 0xEC);
  EXPECT_EQ(identify.device, 0x40);
  EXPECT_EQ(identify.count, 0x0001);
  EXPECT_EQ(identify.features | identify.lbaLow | identify.lbaMid | identify.lbaHigh, 0);

  hex_text_to_bytes("11250000E0332211AA665544000000FE", fis);
  kad::AtaPassThruRequest read{};
  fis_to_registers(fis, read);
  EXPECT_EQ(read.features, 0xAA11);
  EXPECT_EQ(read.command, 0x25);
  EXPECT_EQ(read.device, 0xE0);
  EXPECT_EQ(read.lbaLow, 0x4411);
  EXPECT_EQ(read.lbaMid, 0x5522);
  EXPECT_EQ(read.lbaHigh, 0x6633);
  EXPECT_EQ(read.count, 0x00FE);
}

TEST(PassThruInput, ProtocolAndFlagsBytes) {
  struct Case {
    bool read;
    std::uint32_t size;
    std::uint8_t protocol;
    std::uint8_t flags;
  };
  for (const Case& c : {Case{true, 512, 0x09, 0x0A}, Case{false, 512, 0x0B, 0x02},
                        Case{true, 0, 0x07, 0x02}, Case{false, 0, 0x07, 0x02}}) {
    EXPECT_EQ(ata_protocol_byte(c.read, c.size), c.protocol) << c.read << " " << c.size;
    EXPECT_EQ(ata_flags_byte(c.read, c.size), c.flags) << c.read << " " << c.size;
  }
}

}  // namespace
