#include "emulator/driver_queries.h"

#include <algorithm>
#include <string_view>

#include "wire/byte_order.h"
#include "wire/ioa_packet.h"

namespace emu {
namespace {

constexpr std::string_view kDriverName = "VELMORA MINIPORT";

// 24 bytes: the answer's size, the version (most significant byte first when shown), the name.
void DriverVersion(const State& state, std::span<std::uint8_t> data) {
  wire::PutLe32(data, 0, static_cast<std::uint32_t>(data.size()));
  wire::PutLe32(data, 4, state.controller.driver_version);
  std::copy(kDriverName.begin(), kDriverName.end(), data.begin() + 8);
}

// The controller's PCI configuration header: a RAID-class mass storage function.
void PciInformation(const State& state, std::span<std::uint8_t> data) {
  const Controller& c = state.controller;
  wire::PutLe16(data, 0, c.pci_vendor);
  wire::PutLe16(data, 2, c.pci_device);
  wire::PutLe16(data, 4, 0x0147);  // command: I/O, memory, bus master, parity, SERR
  wire::PutLe16(data, 6, 0x0010);  // status: capabilities list
  data[8] = 0x02;                  // revision
  data[10] = 0x04;                 // subclass: RAID
  data[11] = 0x01;                 // class: mass storage
  wire::PutLe16(data, 44, c.pci_subvendor);
  wire::PutLe16(data, 46, c.pci_subdevice);
  data[61] = 0x01;  // interrupt pin A
}

// A count, then 12 bytes per virtual disk id 0-7: the id, its reads and its writes.
void Statistics(const State& state, std::span<std::uint8_t> data) {
  constexpr std::uint32_t kEntries = 8;
  wire::PutLe32(data, 0, kEntries);
  for (std::uint32_t id = 0; id < kEntries; ++id) {
    const std::size_t at = 4 + 12 * id;
    wire::PutLe32(data, at, id);
    for (const Array& array : state.arrays) {
      if (array.id >= wire::kFirstInactiveArrayId || (array.order_id & 0x7F) != id) continue;
      wire::PutLe32(data, at + 4, array.reads);
      wire::PutLe32(data, at + 8, array.writes);
    }
  }
}

}  // namespace

void AnswerDriverQuery(const State& state, std::uint8_t opcode, std::span<std::uint8_t> data) {
  switch (opcode) {
    case wire::kQueryDriverVersion:
      DriverVersion(state, data);
      break;
    case wire::kQueryPciInformation:
      PciInformation(state, data);
      break;
    case wire::kQueryStatistics:
      Statistics(state, data);
      break;
    case wire::kQueryAdapterId:
      wire::PutLe32(data, 0, state.controller.adapter_id);
      break;
    // A rescan only asks the operating system to look again; the event details are empty
    // (a zero count), as the emulator keeps no event history of its own.
    case wire::kQueryRescan:
    case wire::kQueryEventDetails:
    default:
      break;
  }
}

}  // namespace emu
