/*
 * Reads and writes block ranges in a sparse list of extents. `WriteExtents` cuts the new range out
 * of the old extents, inserts it, then sorts and joins the list; `ReadExtents` zeroes its output
 * and copies over it the parts that hold data. `ExtentsFit` checks the form that both rely on.
 */
#include "emulator/extents.h"

#include <algorithm>

namespace emu {
namespace {

// An extent without data stands for zeros, however many blocks it covers.
bool IsZeros(const Extent& e) { return e.data.empty(); }
std::uint64_t EndOf(const Extent& e) { return e.lba + e.blocks; }

// Copies the part of `extent` that lies in [lba, lba + blocks) into `out` (which starts at lba).
void CopyExtent(const Extent& extent, std::uint64_t lba, std::uint64_t blocks,
                std::uint32_t block_size, std::span<std::uint8_t> out) {
  const std::uint64_t first = std::max(extent.lba, lba);
  const std::uint64_t end = std::min(EndOf(extent), lba + blocks);
  // Nothing to copy for zeros, as `ReadExtents` has already cleared the output.
  if (first >= end || IsZeros(extent)) return;
  const auto from = static_cast<std::size_t>((first - extent.lba) * block_size);
  const auto to = static_cast<std::size_t>((first - lba) * block_size);
  const auto length = static_cast<std::size_t>((end - first) * block_size);
  if (to >= out.size() || from >= extent.data.size()) return;
  std::copy_n(extent.data.begin() + static_cast<std::ptrdiff_t>(from),
              std::min({length, out.size() - to, extent.data.size() - from}),
              out.begin() + static_cast<std::ptrdiff_t>(to));
}

// The part [from, to) of `e`.
Extent Slice(const Extent& e, std::uint64_t from, std::uint64_t to, std::uint32_t block_size) {
  // The caller must keep [from, to) inside `e`, or the offsets below leave its data.
  Extent part{from, to - from, {}};
  if (!IsZeros(e)) {
    const auto first = static_cast<std::ptrdiff_t>((from - e.lba) * block_size);
    const auto last = static_cast<std::ptrdiff_t>((to - e.lba) * block_size);
    part.data.assign(e.data.begin() + first, e.data.begin() + last);
  }
  return part;
}

}  // namespace

void ReadExtents(const std::vector<Extent>& sectors, std::uint64_t lba, std::uint32_t block_size,
                 std::span<std::uint8_t> out) {
  std::fill(out.begin(), out.end(), 0);
  if (block_size == 0) return;
  // Rounded up, so 700 bytes of 512-byte blocks span two blocks, and `CopyExtent` cuts the second
  // to 188 bytes.
  const std::uint64_t blocks = (out.size() + block_size - 1) / block_size;
  for (const Extent& extent : sectors) CopyExtent(extent, lba, blocks, block_size, out);
}

void WriteExtents(std::vector<Extent>& sectors, std::uint64_t lba, std::uint32_t block_size,
                  std::span<const std::uint8_t> data) {
  if (block_size == 0 || data.empty()) return;
  Extent written{lba, data.size() / block_size, {}};
  if (std::any_of(data.begin(), data.end(), [](std::uint8_t b) { return b != 0; }))
    written.data.assign(data.begin(), data.end());
  std::vector<Extent> kept;
  for (const Extent& e : sectors) {
    // Ends are exclusive, so an extent that only touches the written range is kept whole.
    if (EndOf(e) <= written.lba || e.lba >= EndOf(written)) {
      kept.push_back(e);
      continue;
    }
    // Both ends may survive: writing blocks 10 and 11 into an extent of 0 to 19 leaves 0 to 9 and
    // 12 to 19.
    if (e.lba < written.lba) kept.push_back(Slice(e, e.lba, written.lba, block_size));
    if (EndOf(e) > EndOf(written)) kept.push_back(Slice(e, EndOf(written), EndOf(e), block_size));
  }
  kept.push_back(std::move(written));
  // Joining looks only at the last extent placed, so neighbours must be adjacent first.
  std::sort(kept.begin(), kept.end(),
            [](const Extent& a, const Extent& b) { return a.lba < b.lba; });
  sectors.clear();
  for (Extent& e : kept) {
    // Mixing the two kinds would leave data shorter than the block count.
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

bool ExtentsFit(const std::vector<Extent>& sectors, std::uint64_t blocks,
                std::uint32_t block_size) {
  std::uint64_t next = 0;
  for (const Extent& e : sectors) {
    // Comparing `e.blocks` with `blocks` first keeps the subtraction from wrapping below zero.
    if (e.blocks == 0 || e.lba < next || e.blocks > blocks || e.lba > blocks - e.blocks ||
        (!e.data.empty() && e.data.size() != e.blocks * block_size))
      return false;
    next = e.lba + e.blocks;
  }
  return true;
}

}  // namespace emu
