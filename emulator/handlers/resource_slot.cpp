// Query resource slot info (0xD2/0x19): the enclosure and slot of the disk whose handle is in
// bytes 6-9 of the command block.
#include "wire/byte_order.h"
#include "emulator/derive.h"
#include "emulator/handlers/disk_access.h"
#include "emulator/handlers/handlers.h"
#include "wire/config_table.h"

namespace emu {

Ioasc HandleResourceSlotInfo(Context& ctx) {
  const Disk* disk = nullptr;
  if (const Ioasc refused = DiskNamedInCdb(ctx, &disk); refused != kGood) return refused;
  Bytes d(wire::kResourceSlotInfoSize, 0);
  if (ctx.state.enclosure.present) {
    d[offsetof(wire::ResourceSlotInfo, descriptorCount)] = 1;
    const std::size_t at = offsetof(wire::ResourceSlotInfo, descriptors);
    wire::PutLe32(d, at + offsetof(wire::SlotDescriptor, enclosureHandle),
                  ctx.state.enclosure.handle);
    d[at + offsetof(wire::SlotDescriptor, slotId)] = disk->slot;
  }
  return ctx.Answer(d, wire::GetBe32(ctx.cdb(), 10));
}

}  // namespace emu
