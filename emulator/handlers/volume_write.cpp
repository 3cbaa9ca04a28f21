// WRITE (10) and (16) of a volume. The volume keeps what was written as extents (state.h): a
// write of zeros is kept as a range without data, so zeroing megabytes costs a few numbers, and
// neighbouring extents of one kind are joined, so the written ranges read back as they were
// written.
#include <algorithm>

#include "wire/byte_order.h"
#include "emulator/derive.h"
#include "emulator/handlers/disk_access.h"
#include "emulator/handlers/handlers.h"

namespace emu {
namespace {

bool IsZeros(const Extent& e) { return e.data.empty(); }
std::uint64_t EndOf(const Extent& e) { return e.lba + e.blocks; }

// The part [from, to) of `e`.
Extent Slice(const Extent& e, std::uint64_t from, std::uint64_t to, std::uint32_t block_size) {
  Extent part{from, to - from, {}};
  if (!IsZeros(e)) {
    const auto first = static_cast<std::ptrdiff_t>((from - e.lba) * block_size);
    const auto last = static_cast<std::ptrdiff_t>((to - e.lba) * block_size);
    part.data.assign(e.data.begin() + first, e.data.begin() + last);
  }
  return part;
}

// Puts `written` over whatever the volume held in its range.
void Store(std::vector<Extent>& sectors, Extent written, std::uint32_t block_size) {
  std::vector<Extent> kept;
  for (const Extent& e : sectors) {
    if (EndOf(e) <= written.lba || e.lba >= EndOf(written)) {
      kept.push_back(e);
      continue;
    }
    if (e.lba < written.lba) kept.push_back(Slice(e, e.lba, written.lba, block_size));
    if (EndOf(e) > EndOf(written)) kept.push_back(Slice(e, EndOf(written), EndOf(e), block_size));
  }
  kept.push_back(std::move(written));
  std::sort(kept.begin(), kept.end(),
            [](const Extent& a, const Extent& b) { return a.lba < b.lba; });
  sectors.clear();
  for (Extent& e : kept) {
    if (!sectors.empty() && EndOf(sectors.back()) == e.lba &&
        IsZeros(sectors.back()) == IsZeros(e)) {
      Extent& joined = sectors.back();
      joined.blocks += e.blocks;
      joined.data.insert(joined.data.end(), e.data.begin(), e.data.end());
    } else {
      sectors.push_back(std::move(e));
    }
  }
}

Ioasc WriteVolume(Context& ctx, std::uint64_t lba, std::uint64_t blocks) {
  if (const Ioasc refused = VolumeTransferRefusal(ctx, lba, blocks); refused != kGood)
    return refused;
  Array& array = *ctx.target.array;
  const std::uint32_t block_size = VolumeBlockSize(ctx.state, array);
  if (ctx.request.data.size() != blocks * block_size) return kInvalidRequest;
  if (blocks == 0) return kGood;  // a transfer length of 0 writes nothing
  const std::span<const std::uint8_t> data = ctx.request.data;
  Extent written{lba, blocks, {}};
  if (std::any_of(data.begin(), data.end(), [](std::uint8_t b) { return b != 0; }))
    written.data.assign(data.begin(), data.end());
  Store(array.sectors, std::move(written), block_size);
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
