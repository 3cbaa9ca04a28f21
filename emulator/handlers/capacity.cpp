// READ CAPACITY (10) and (16) of disks and volumes. A capacity whose last block address does not
// fit in 32 bits reads 0xFFFFFFFF through the 10-byte form, which sends the host to the 16-byte
// one.
#include <algorithm>

#include "wire/byte_order.h"
#include "emulator/derive.h"
#include "emulator/handlers/disk_access.h"
#include "emulator/handlers/handlers.h"

namespace emu {
namespace {

struct Capacity {
  std::uint64_t blocks;
  std::uint32_t block_size;
};

Capacity CapacityOf(const Context& ctx) {
  if (ctx.target.kind == TargetKind::kDisk)
    return {ctx.target.disk->blocks, ctx.target.disk->block_size};
  const Array& array = *ctx.target.array;
  return {VolumeBlocks(array), VolumeBlockSize(ctx.state, array)};
}

std::uint64_t LastLba(const Capacity& c) { return c.blocks == 0 ? 0 : c.blocks - 1; }

}  // namespace

Ioasc HandleReadCapacity10(Context& ctx) {
  if (const Ioasc refused = DiskRefusal(ctx); refused != kGood) return refused;
  const Capacity c = CapacityOf(ctx);
  Bytes d(8, 0);
  wire::PutBe32(d, 0, static_cast<std::uint32_t>(std::min<std::uint64_t>(LastLba(c), 0xFFFFFFFF)));
  wire::PutBe32(d, 4, c.block_size);
  return ctx.Answer(d, d.size());
}

Ioasc HandleReadCapacity16(Context& ctx) {
  if (const Ioasc refused = DiskRefusal(ctx); refused != kGood) return refused;
  const Capacity c = CapacityOf(ctx);
  Bytes d(32, 0);
  wire::PutBe64(d, 0, LastLba(c));
  wire::PutBe32(d, 8, c.block_size);
  return ctx.Answer(d, wire::GetBe32(ctx.cdb(), 10));
}

}  // namespace emu
