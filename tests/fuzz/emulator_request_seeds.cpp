// Writes seed inputs for emulator_request_fuzz into the directory given: the library's requests
// for each command the emulated controller knows, to each kind of target, and the configuration
// changes (the current array configuration sent back with marks on its records) of the states
// the fuzz target starts from.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "emulator/core.h"
#include "emulator/scenario/scenario.h"
#include "wire/array_config_records.h"
#include "platform/device_io.h"
#include "tests/support/emulator/packet_builders.h"

namespace {

using Buffer = emu::Bytes;
using emu::test::Cdb;
using emu::test::DriverPacket;
using emu::test::IoaPacket;
using emu::test::MakeCdb;

// Stands in the handle field for the controller itself; the configuration commands below are sent
// to it alone.
constexpr std::uint32_t kController = 0xFFFFFFFF;

// A data-out request carrying `data`.
Buffer WithData(Buffer packet, const Buffer& data) {
  // The copy does not grow the packet, so the packet must have been built with a data length of at
  // least `data.size()`.
  std::copy(data.begin(), data.end(), packet.begin() + wire::kIoaRequestFixedSize);
  return packet;
}

// Besides the handles the state really has, the list holds one fixed value that is not taken from
// the state.
std::vector<std::uint32_t> Handles(const emu::State& state) {
  std::vector<std::uint32_t> handles{kController, state.enclosure.handle, 0x12345678};
  for (const emu::Disk& disk : state.disks) handles.push_back(disk.handle);
  for (const emu::Array& array : state.arrays) handles.push_back(array.handle);
  return handles;
}

// Appends the same commands for whatever target `h` names, without asking whether they suit it, so
// the refusals become seeds as well.
void Reads(std::uint32_t h, std::vector<Buffer>* seeds) {
  Buffer identifier(32, 0);
  identifier[8] = 5;
  identifier[16] = 'F';
  // The last number is the data length and must agree with the CDB. Allocation lengths are
  // big-endian there: 0x10, 0x50 in command 0xC5 is 0x1050, or 4176 bytes. The block reads 0x28
  // and 0x88 count blocks instead: 8 blocks of 512 bytes make 4096.
  const std::vector<Buffer> reads = {
      IoaPacket(0, h, MakeCdb({0x00}), 0),
      IoaPacket(0, h, MakeCdb({0x12, 0, 0, 0, 100}), 100),
      IoaPacket(5, h, MakeCdb({0x12, 0, 0, 0, 100}), 100),
      IoaPacket(0, h, MakeCdb({0x12, 1, 0x00, 0, 0xFF}), 255),
      IoaPacket(0, h, MakeCdb({0x12, 1, 0x03, 0, 0xFF}), 255),
      IoaPacket(0, h, MakeCdb({0x12, 1, 0x80, 0, 0xFF}), 255),
      IoaPacket(0, h, MakeCdb({0x12, 1, 0x83, 0, 0xFF}), 255),
      IoaPacket(0, h, MakeCdb({0x12, 1, 0x88, 0, 0xFF}), 255),
      IoaPacket(0, h, MakeCdb({0x12, 1, 0xB1, 0, 0x40}), 64),
      IoaPacket(0, h, MakeCdb({0x12, 1, 0xC4, 0, 0xFF}), 255),
      IoaPacket(0, h, MakeCdb({0x12, 1, 0xD0, 0, 0xFF}), 255),
      IoaPacket(0, h, MakeCdb({0x1A, 0, 0x25, 0, 0xFF}), 255),
      IoaPacket(0, h, MakeCdb({0x1A, 0, 0xE5, 0, 0xFF}), 255),
      IoaPacket(0, h, MakeCdb({0x5A, 0, 0x25, 0, 0, 0, 0, 0x01, 0x00}), 256),
      IoaPacket(0, h, MakeCdb({0x5A, 0, 0xE5, 0, 0, 0, 0, 0x01, 0x00}), 256),
      IoaPacket(0, h, MakeCdb({0x25}), 8),
      IoaPacket(5, h, MakeCdb({0x25}), 8),
      IoaPacket(0, h, MakeCdb({0x9E, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 32}), 32),
      IoaPacket(0, h, MakeCdb({0x3C, 2, 0x0E, 0, 0, 0, 0, 0x10, 0}), 4096),
      IoaPacket(0, h, MakeCdb({0x3C, 2, 0x01, 0x01, 0, 0, 0, 0x10, 0}), 4096),
      IoaPacket(0, h, MakeCdb({0x3C, 3, 0x01, 0, 0, 0, 0, 0, 4}), 4),
      IoaPacket(0, h, MakeCdb({0x4D, 0, 0x6F, 0, 0, 0, 0, 0x10, 0}), 4096),
      IoaPacket(5, h, MakeCdb({0x4D, 0, 0x6F, 0, 0, 0, 0, 0x10, 0}), 4096),
      IoaPacket(0, h, MakeCdb({0x1C, 1, 0x00, 0x10, 0}), 4096),
      IoaPacket(0, h, MakeCdb({0x1C, 1, 0x01, 0x10, 0}), 4096),
      IoaPacket(0, h, MakeCdb({0x1C, 1, 0x02, 0x10, 0}), 4096),
      IoaPacket(0, h, MakeCdb({0x1C, 1, 0x0A, 0x10, 0}), 4096),
      IoaPacket(0, h, MakeCdb({0xA3, 0x0F, 0, 0, 0, 0, 0, 0, 0, 12}), 12),
      IoaPacket(0, h, MakeCdb({0x28, 0, 0, 0, 0, 0, 0, 0, 8}), 4096),
      IoaPacket(0, h, MakeCdb({0x88, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8}), 4096),
      IoaPacket(0, h, MakeCdb({0x1B, 0, 0, 0, 1}), 0),
      IoaPacket(1, h, MakeCdb({0xC2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF}), 255),
      IoaPacket(1, h, MakeCdb({0xC5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x10, 0x50}), 4176),
      IoaPacket(1, h, MakeCdb({0xCB, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 4}), 2052),
      IoaPacket(1, h, MakeCdb({0xD2, 0x13, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x10, 0}), 4096),
      IoaPacket(1, h, MakeCdb({0xD2, 0x14, 1}), 0),
      IoaPacket(1, h, MakeCdb({0xD2, 0x15, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x10}), 16),
      IoaPacket(1, h, MakeCdb({0xD2, 0x15, 1, 0, 0, 0, 0, 1, 0, 2, 0, 0, 0, 0}), 0),
      IoaPacket(1, h, MakeCdb({0xD2, 0x16}), 0),
      IoaPacket(1, h, MakeCdb({0xD2, 0x17, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x10, 0}), 4096),
      IoaPacket(1, h, MakeCdb({0xD2, 0x18, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x10, 0}), 4096),
      IoaPacket(1, h, MakeCdb({0xD2, 0x19, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x10, 0}), 4096),
      IoaPacket(1, h, MakeCdb({0xD2, 0x1A, 0, 0, 0, 0, 0, 1, 0, 2, 0, 0, 0, 0}), 0),
      IoaPacket(1, h, MakeCdb({0xF0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x40, 4}),
                wire::kArrayConfigBufferSize),
      IoaPacket(1, h, MakeCdb({0xFB}), 0),
      IoaPacket(1, h, MakeCdb({0xFC, 3, 0, 0}), 0, false, identifier),
      IoaPacket(5, h, MakeCdb({0x85, 0x08, 0x0E, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0xA0, 0xEC}), 512),
      IoaPacket(5, h, MakeCdb({0x85, 0x0A, 0x06, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0xA0, 0xB0}), 0),
  };
  seeds->insert(seeds->end(), reads.begin(), reads.end());
  // A mode parameter list for MODE SELECT(6): a 4-byte header, then page 0x25 whose length byte
  // 0x0A announces the 10 bytes after it, so 4 + 2 + 10 = 16, the length in the CDB.
  const Buffer page = {0, 0, 0, 0, 0x25, 0x0A, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  // MODE SELECT(10) has an 8-byte header, so the same 12-byte page follows 8 zeros and the list is
  // 20 bytes long.
  Buffer page10(8, 0);
  page10.insert(page10.end(), page.begin() + 4, page.end());
  const Buffer sector(512, 0x5A);
  // The 12 in the fourth byte counts the bytes that follow the first four, which gives the 16
  // bytes the CDB announces.
  const Buffer diagnostic = {0x02, 0, 0, 12, 0, 0, 0, 0, 0x80, 0, 0x02, 0, 0x80, 0, 0x02, 0};
  const std::vector<Buffer> writes = {
      WithData(IoaPacket(0, h, MakeCdb({0x15, 0x10, 0, 0, 16}), 16, true), page),
      WithData(IoaPacket(0, h, MakeCdb({0x55, 0x10, 0, 0, 0, 0, 0, 0, 20}), 20, true), page10),
      IoaPacket(0, h, MakeCdb({0xA4, 0x0F, 0, 0, 0, 0, 0, 0, 0, 12}), 12, true),
      WithData(IoaPacket(0, h, MakeCdb({0x2A, 0, 0, 0, 0, 0, 0, 0, 1}), 512, true), sector),
      WithData(IoaPacket(0, h, MakeCdb({0x8A, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}), 512, true),
               sector),
      WithData(IoaPacket(0, h, MakeCdb({0x3B, 0x07, 0, 0, 0, 0, 0, 0x02, 0}), 512, true), sector),
      WithData(IoaPacket(0, h, MakeCdb({0x3B, 0x07, 0, 0, 0, 0, 0, 0x02, 0, 0x80}), 512, true),
               sector),
      WithData(IoaPacket(0, h, MakeCdb({0x1D, 0x10, 0, 0, 16}), 16, true), diagnostic),
  };
  seeds->insert(seeds->end(), writes.begin(), writes.end());
}

// Asks the emulator for its configuration just as a client would. The state is taken by value, so
// whatever the command does to it stays out of the caller's copy.
Buffer ArrayConfig(emu::State state) {
  const Cdb query = MakeCdb({0xF0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x40, 4});
  Buffer packet = IoaPacket(1, kController, query, wire::kArrayConfigBufferSize);
  // The answer is written into the packet itself, behind the fixed part of the request.
  emu::Execute(state, platform::kIoctlScsiMiniport, packet);
  Buffer config(packet.begin() + wire::kIoaRequestFixedSize, packet.end());
  // The configuration starts with its own length, little-endian; the unused rest of the reply
  // buffer is cut off so that the changes send back only real content.
  config.resize(wire::GetLe16(config, 0));
  return config;
}

// The offsets of the records of `config`.
std::vector<std::size_t> Records(const Buffer& config) {
  std::vector<std::size_t> records;
  std::size_t at = sizeof(wire::ArrayConfigHeader);
  // Byte 3 is the record count. The walk also stops when a whole record header no longer fits, so
  // the length field read below is inside the buffer.
  for (std::size_t i = 0; i < config[3] && at + sizeof(wire::RecordHeader) <= config.size(); ++i) {
    records.push_back(at);
    // Each record gives its own length at offset 2: one at offset 100 with length 32 puts the next
    // at 132. A length of zero would repeat the same offset, but the count still ends the loop.
    at += wire::GetLe16(config, at + 2);
  }
  return records;
}

// Sends the configuration back with two neighbouring records marked at a time. Each record yields
// 16 seeds: 2 flag values times 2 actions times 4 opcodes.
void Changes(const emu::State& state, std::vector<Buffer>* seeds) {
  const Buffer config = ArrayConfig(state);
  const std::vector<std::size_t> records = Records(config);
  // The CDB takes the size big-endian, high byte first: 596 bytes is 0x0254 and goes out as 0x02,
  // 0x54. Two bytes are enough because the size itself came from a 16-bit field.
  const auto length = static_cast<std::uint8_t>(config.size() >> 8);
  const auto low = static_cast<std::uint8_t>(config.size());
  Buffer identifier(32, 0);
  identifier[8] = 7;
  identifier[16] = 'F';
  // Works on a fresh copy, so the marks of one seed do not carry over into the next.
  const auto marked = [&](std::size_t a, std::size_t b, std::uint8_t flags) {
    Buffer c = config;
    c[a + 4] = flags;
    c[b + 4] = flags;
    return c;
  };
  for (std::size_t i = 0; i < records.size(); ++i) {
    const std::size_t a = records[i];
    // The last record is paired with the first; a lone record is paired with itself. With no
    // records the loop does not run, so the remainder is never taken by zero.
    const std::size_t b = records[(i + 1) % records.size()];
    for (std::uint8_t flags :
         {wire::kCmdIssue, std::uint8_t{wire::kCmdIssue | wire::kCmdSpareMark}}) {
      const Buffer c = marked(a, b, flags);
      for (const std::uint8_t action : std::initializer_list<std::uint8_t>{0, 1}) {
        // Unlike the three commands below, this one carries the identifier and two more nonzero
        // bytes in its CDB.
        const Cdb create = MakeCdb({0xF1, action, 0, 0, 0, 0x80, 0xA0, 0, 0, 0, 0, 0, length, low});
        seeds->push_back(
            WithData(IoaPacket(1, kController, create, c.size(), true, identifier), c));
        for (const std::uint8_t opcode : std::initializer_list<std::uint8_t>{0xF2, 0xF3, 0xF6}) {
          const Cdb change = MakeCdb({opcode, action, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, length, low});
          seeds->push_back(WithData(IoaPacket(1, kController, change, c.size(), true), c));
        }
      }
    }
  }
}

}  // namespace

// DIR must already exist, since opening a file does not create it. The exit status is 2 for wrong
// usage and 1 when a scenario cannot be loaded or a file cannot be written.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: emulator_request_seeds DIR\n");
    return 2;
  }
  std::vector<Buffer> seeds;
  // These must stay the scenarios that LoadStates in the fuzz target loads, and the first state of
  // each: otherwise the handles in the seeds would name nothing there.
  for (const char* name : {"default", "raid5-degraded"}) {
    std::vector<emu::State> states;
    std::string error;
    if (!emu::LoadScenario(name, &states, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    for (std::uint32_t handle : Handles(states.front())) Reads(handle, &seeds);
    Changes(states.front(), &seeds);
  }
  // Driver requests carry no target handle, so one set serves both scenarios. Each gets at least 4
  // data bytes, even where the query size is smaller.
  for (std::uint8_t opcode = 0; opcode <= 8; ++opcode)
    seeds.push_back(
        DriverPacket(opcode, std::max<std::uint32_t>(wire::DriverQueryDataSize(opcode), 4)));
  for (std::size_t i = 0; i < seeds.size(); ++i) {
    // Names are running indexes, so another run overwrites the earlier files, but a run with fewer
    // seeds leaves the higher-numbered ones behind.
    const std::string path = std::string(argv[1]) + "/seed-" + std::to_string(i);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return 1;
    const bool written = std::fwrite(seeds[i].data(), 1, seeds[i].size(), f) == seeds[i].size();
    // The file is closed first, even after a short write, and a failed close counts too, because
    // buffered data may reach the disk only then.
    if (std::fclose(f) != 0 || !written) return 1;
  }
  return 0;
}
