// libFuzzer target for the emulator's state file reader. The input is read as a whole file, and
// once more with a correct checksum line appended (so that the fields behind the checksum are
// reached). A file that is read must be one the emulator can write back unchanged; one that also
// passes the state check must answer a round of the library's usual requests without fault.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "emulator/core.h"
#include "emulator/state_check.h"
#include "emulator/state_file.h"
#include "platform/device_io.h"
#include "tests/support/emulator/packet_builders.h"

namespace {

void require(bool condition) {
  if (!condition) __builtin_trap();
}

using emu::test::DriverPacket;
using emu::test::IoaPacket;
using emu::test::MakeCdb;

void Send(emu::State& state, emu::Bytes packet) {
  emu::Execute(state, platform::kIoctlScsiMiniport, packet);
}

// The reads the library makes of the controller and of each device it knows.
void UsualRequests(emu::State& state) {
  constexpr std::uint32_t kController = 0xFFFFFFFF;
  Send(state, IoaPacket(0, kController, MakeCdb({0x12, 0, 0, 0, 100}), 100));
  for (const std::uint8_t page : std::initializer_list<std::uint8_t>{0x00, 0x03, 0x88, 0xC4, 0xD0})
    Send(state, IoaPacket(0, kController, MakeCdb({0x12, 1, page, 0x01, 0x00}), 256));
  Send(state, IoaPacket(0, kController, MakeCdb({0x1A, 0, 0x25, 0, 0xFF}), 255));
  Send(state, IoaPacket(0, kController, MakeCdb({0x1A, 0, 0xE5, 0, 0xFF}), 255));
  Send(state, IoaPacket(0, kController, MakeCdb({0x3C, 2, 0x0E, 0, 0, 0, 0, 0x10, 0}), 4096));
  Send(state, IoaPacket(0, kController, MakeCdb({0xA3, 0x0F, 0, 0, 0, 0, 0, 0, 0, 12}), 12));
  Send(state, IoaPacket(1, kController,
                        MakeCdb({0xC5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x10, 0x50}), 4176));
  Send(state,
       IoaPacket(1, kController, MakeCdb({0xF0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x40, 4}), 16388));
  Send(state,
       IoaPacket(1, kController, MakeCdb({0xCB, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 4}), 2052));
  for (const std::uint8_t sa : std::initializer_list<std::uint8_t>{0x13, 0x15, 0x18, 0x19})
    Send(state, IoaPacket(1, kController,
                          MakeCdb({0xD2, sa, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x10, 0}), 4096));
  std::vector<std::uint32_t> handles{state.enclosure.handle};
  for (const emu::Disk& disk : state.disks) handles.push_back(disk.handle);
  for (const emu::Array& array : state.arrays) handles.push_back(array.handle);
  for (std::uint32_t handle : handles) {
    Send(state, IoaPacket(0, handle, MakeCdb({0x12, 0, 0, 0, 100}), 100));
    Send(state, IoaPacket(0, handle, MakeCdb({0x12, 1, 0x80, 0, 0xFF}), 255));
    Send(state, IoaPacket(0, handle, MakeCdb({0x25}), 8));
    Send(state,
         IoaPacket(0, handle, MakeCdb({0x9E, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 32}), 32));
    Send(state, IoaPacket(5, handle, MakeCdb({0x12, 0, 0, 0, 100}), 100));
    Send(state,
         IoaPacket(1, handle, MakeCdb({0xC2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF}), 255));
    Send(state,
         IoaPacket(1, handle, MakeCdb({0xD2, 0x17, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x10, 0}), 4096));
    Send(state, IoaPacket(0, handle, MakeCdb({0x1C, 1, 0x02, 0x10, 0}), 4096));
    Send(state, IoaPacket(0, handle, MakeCdb({0x4D, 0, 0x6F, 0, 0, 0, 0, 0x10, 0}), 4096));
    Send(state, IoaPacket(0, handle, MakeCdb({0x28, 0, 0, 0, 0, 0, 0, 0, 8}), 4096));
  }
  for (const std::uint8_t opcode : std::initializer_list<std::uint8_t>{1, 2, 3, 4, 5, 7})
    Send(state, DriverPacket(opcode, wire::DriverQueryDataSize(opcode)));
}

void Read(std::string_view text) {
  emu::State state;
  emu::StateFileHeader header;
  std::string error;
  if (!emu::ParseStateFile(text, &state, &header, &error)) return;
  emu::State reloaded;
  emu::StateFileHeader reloaded_header;
  require(emu::ParseStateFile(emu::FormatStateFile(state, header), &reloaded, &reloaded_header,
                              &error));
  require(reloaded == state && reloaded_header == header);
  if (!emu::CheckState(state, &error)) return;
  UsualRequests(state);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  Read(text);
  if (!text.empty() && text.back() != '\n') text += '\n';
  char end[32];
  std::snprintf(end, sizeof end, "end %016llx\n",
                static_cast<unsigned long long>(emu::StateFileChecksum(text)));
  Read(text + end);
  return 0;
}
