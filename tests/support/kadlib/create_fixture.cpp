/*
 * Starts the library on an emulated installation and reads back what an operation did from the
 * library's log, the emulator's state and its request counters. Start edits the state before it
 * opens the library, so initialisation already sees the edit.
 */
#include "tests/support/kadlib/create_fixture.h"

#include <cstdio>
#include <fstream>

#include "emulator/derive.h"

namespace kadlib_create_test {

void CreateFixture::Start(const std::string& scenario,
                          const std::function<void(emu::State&)>& edit) {
  Install(scenario);
  Modify(0, edit);
  ASSERT_EQ(OpenLibrary(), kad::kStatusSuccess);
}

std::string CreateFixture::WriteFile(const std::string& name,
                                     const std::vector<std::uint8_t>& bytes) const {
  const std::string path = home_.Path(name);
  // The temporary stream is destroyed at the end of this statement, so the file is flushed and
  // closed before its path is returned.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  return path;
}

std::vector<std::string> CreateFixture::CommandBlocks(std::uint8_t opcode) const {
  char prefix[8];
  std::snprintf(prefix, sizeof(prefix), "CDB[%02X", opcode);
  std::vector<std::string> blocks;
  for (const std::string& line : LogLines()) {
    if (line.rfind(prefix, 0) == 0 && line.size() > 5)
      blocks.push_back(line.substr(4, line.size() - 5));
  }
  return blocks;
}

emu::Disk CreateFixture::DiskInSlot(std::uint8_t slot) const {
  const emu::State state = State(0);
  const emu::Disk* disk = emu::FindDiskInSlot(state, slot);
  EXPECT_NE(disk, nullptr) << "no disk in slot " << static_cast<int>(slot);
  return disk != nullptr ? *disk : emu::Disk{};
}

std::uint64_t CreateFixture::Requests(emu::CounterKind kind, std::uint8_t opcode,
                                      std::int16_t serviceAction) const {
  return Count(0, emu::CounterKey(kind, opcode, serviceAction));
}

std::string CdbHex(std::initializer_list<std::uint8_t> bytes) {
  std::string hex;
  char digits[3];
  std::size_t n = 0;
  for (std::uint8_t b : bytes) {
    std::snprintf(digits, sizeof(digits), "%02X", b);
    hex += digits;
    ++n;
  }
  // Pads to 16 bytes: {0x12, 0x01} becomes "1201" and 28 zeros.
  for (; n < 16; ++n) hex += "00";
  return hex;
}

}  // namespace kadlib_create_test
