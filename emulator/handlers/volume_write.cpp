// WRITE (10) and (16) of a volume. The volume keeps what was written as extents (extents.h), so
// zeroing megabytes costs a few numbers.
#include "wire/byte_order.h"
#include "emulator/derive.h"
#include "emulator/extents.h"
#include "emulator/handlers/disk_access.h"
#include "emulator/handlers/handlers.h"

namespace emu {
namespace {

Ioasc WriteVolume(Context& ctx, std::uint64_t lba, std::uint64_t blocks) {
  if (const Ioasc refused = VolumeTransferRefusal(ctx, lba, blocks); refused != kGood)
    return refused;
  Array& array = *ctx.target.array;
  const std::uint32_t block_size = VolumeBlockSize(ctx.state, array);
  if (ctx.request.data.size() != blocks * block_size) return kInvalidRequest;
  if (blocks == 0) return kGood;  // a transfer length of 0 writes nothing
  WriteExtents(array.sectors, lba, block_size, ctx.request.data);
  ++array.writes;
  ctx.changed = true;
  return kGood;
}

}  // namespace

Ioasc HandleWrite10(Context& ctx) {
  return WriteVolume(ctx, wire::GetBe32(ctx.cdb(), 2), wire::GetBe16(ctx.cdb(), 7));
}

Ioasc HandleWrite16(Context& ctx) {
  return WriteVolume(ctx, wire::GetBe64(ctx.cdb(), 2), wire::GetBe32(ctx.cdb(), 10));
}

}  // namespace emu
