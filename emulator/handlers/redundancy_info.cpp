// Query redundancy info (0xD2/0x13) of the disk whose handle is in bytes 6-9 of the command
// block: one fabric descriptor per disk port, each with a phy element (type 1) carrying the
// port's negotiated link rate and a SAS address element (type 3). Little-endian, as every
// structure of the controller's own.
//
// Reply: bytes 4-7 the disk's handle, byte 11 the number of fabric descriptors, which start at
// byte 12. Descriptor: its length (u16) at 0, its port number at 4, its element count (u16) at 6,
// elements from 8. Element: its length (u16) at 0, its type in the high nibble of byte 4; a phy
// element holds the link rate in the low nibble of byte 7, a SAS address element its 16-byte
// entry (the port's SAS address, then the controller port it is attached to) from byte 8.
#include <algorithm>

#include "emulator/answer.h"
#include "wire/byte_order.h"
#include "emulator/derive.h"
#include "emulator/handlers/disk_access.h"
#include "emulator/handlers/handlers.h"

namespace emu {
namespace {

constexpr std::size_t kReplySize = 1036;
constexpr std::size_t kPhyElementLength = 8;
constexpr std::size_t kAddressElementLength = 24;
constexpr std::uint8_t kPhyElement = 1;
constexpr std::uint8_t kAddressElement = 3;

// The second port answers one address above the first.
Bytes PortAddress(const Disk& disk, int port) {
  Bytes address = disk.sas_address;
  if (port == 0) return address;
  for (auto it = address.rbegin(); it != address.rend() && ++*it == 0; ++it) {
  }
  return address;
}

Bytes FabricDescriptor(const State& state, const Disk& disk, int port, std::uint8_t link_rate) {
  Bytes d(8 + kPhyElementLength + kAddressElementLength, 0);
  wire::PutLe16(d, 0, static_cast<std::uint16_t>(d.size()));
  d[4] = static_cast<std::uint8_t>(port);
  wire::PutLe16(d, 6, 2);
  std::span<std::uint8_t> phy = std::span(d).subspan(8, kPhyElementLength);
  wire::PutLe16(phy, 0, kPhyElementLength);
  phy[4] = kPhyElement << 4;
  phy[7] = link_rate & 0x0F;
  std::span<std::uint8_t> address = std::span(d).subspan(8 + kPhyElementLength);
  wire::PutLe16(address, 0, kAddressElementLength);
  address[4] = kAddressElement << 4;
  PutBytes(address, 8, 8, PortAddress(disk, port));
  const auto& ports = state.controller.ports;
  if (!ports.empty()) PutBytes(address, 16, 8, ports[disk.slot % ports.size()]);
  return d;
}

}  // namespace

Ioasc HandleRedundancyInfo(Context& ctx) {
  const Disk* disk = nullptr;
  if (const Ioasc refused = DiskNamedInCdb(ctx, &disk); refused != kGood) return refused;
  Bytes reply(12, 0);
  wire::PutLe32(reply, 4, disk->handle);
  std::uint8_t descriptors = 0;
  for (const std::uint8_t rate : {disk->link_rate, disk->second_link_rate}) {
    if (rate == 0) break;
    const Bytes d = FabricDescriptor(ctx.state, *disk, descriptors++, rate);
    reply.insert(reply.end(), d.begin(), d.end());
  }
  reply[11] = descriptors;
  wire::PutLe16(reply, 0, static_cast<std::uint16_t>(std::min(reply.size(), kReplySize)));
  return ctx.Answer(reply, wire::GetBe32(ctx.cdb(), 10));
}

}  // namespace emu
