// READ (10) and (16) of a volume: the written extents as they were written, zeros elsewhere.
#include <algorithm>

#include "wire/byte_order.h"
#include "emulator/derive.h"
#include "emulator/handlers/disk_access.h"
#include "emulator/handlers/handlers.h"

namespace emu {
namespace {

// Copies the part of `extent` that lies in [lba, lba + blocks) into `out` (which starts at lba).
void CopyExtent(const Extent& extent, std::uint64_t lba, std::uint64_t blocks,
                std::uint32_t block_size, std::span<std::uint8_t> out) {
  const std::uint64_t first = std::max(extent.lba, lba);
  const std::uint64_t end = std::min(extent.lba + extent.blocks, lba + blocks);
  if (first >= end || extent.data.empty()) return;  // outside, or written with zeros
  const std::size_t from = static_cast<std::size_t>((first - extent.lba) * block_size);
  const std::size_t to = static_cast<std::size_t>((first - lba) * block_size);
  const std::size_t length = static_cast<std::size_t>((end - first) * block_size);
  if (to >= out.size() || from >= extent.data.size()) return;
  std::copy_n(extent.data.begin() + static_cast<std::ptrdiff_t>(from),
              std::min({length, out.size() - to, extent.data.size() - from}),
              out.begin() + static_cast<std::ptrdiff_t>(to));
}

Ioasc ReadVolume(Context& ctx, std::uint64_t lba, std::uint64_t blocks) {
  if (const Ioasc refused = VolumeTransferRefusal(ctx, lba, blocks); refused != kGood)
    return refused;
  Array& array = *ctx.target.array;
  const std::uint32_t block_size = VolumeBlockSize(ctx.state, array);
  const std::uint64_t bytes = blocks * block_size;
  std::span<std::uint8_t> out = ctx.request.data.first(
      static_cast<std::size_t>(std::min<std::uint64_t>(bytes, ctx.request.data.size())));
  std::fill(out.begin(), out.end(), 0);
  for (const Extent& extent : array.sectors) CopyExtent(extent, lba, blocks, block_size, out);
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
