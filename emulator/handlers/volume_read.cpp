// READ (10) and (16) of a volume: the written extents as they were written, zeros elsewhere.
#include <algorithm>

#include "wire/byte_order.h"
#include "emulator/derive.h"
#include "emulator/extents.h"
#include "emulator/handlers/disk_access.h"
#include "emulator/handlers/handlers.h"

namespace emu {
namespace {

Ioasc ReadVolume(Context& ctx, std::uint64_t lba, std::uint64_t blocks) {
  if (const Ioasc refused = VolumeTransferRefusal(ctx, lba, blocks); refused != kGood)
    return refused;
  Array& array = *ctx.target.array;
  const std::uint32_t block_size = VolumeBlockSize(ctx.state, array);
  const std::uint64_t bytes = blocks * block_size;
  // A host buffer shorter than the transfer cuts the read short, as first() must not exceed the
  // span: 8 blocks of 512 bytes into 1000 bytes fill min(4096, 1000) = 1000. Bytes beyond the
  // transfer are left out of the span.
  std::span<std::uint8_t> out = ctx.request.data.first(
      static_cast<std::size_t>(std::min<std::uint64_t>(bytes, ctx.request.data.size())));
  ReadExtents(array.sectors, lba, block_size, out);
  // The counter is part of the array's state, so even a read marks a change; unlike WriteVolume,
  // an accepted zero-block transfer counts too.
  ++array.reads;
  ctx.changed = true;
  return kGood;
}

}  // namespace

Ioasc HandleRead10(Context& ctx) {
  return ReadVolume(ctx, wire::GetBe32(ctx.cdb(), 2), wire::GetBe16(ctx.cdb(), 7));
}

Ioasc HandleRead16(Context& ctx) {
  return ReadVolume(ctx, wire::GetBe64(ctx.cdb(), 2), wire::GetBe32(ctx.cdb(), 10));
}

}  // namespace emu
