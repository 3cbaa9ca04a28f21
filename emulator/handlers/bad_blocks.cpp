// Query bad blocks (0xD2/0x17) of the volume the request addresses: a count, then up to 256
// entries of a 64-bit start block and a 32-bit block count.
#include <algorithm>

#include "wire/byte_order.h"
#include "emulator/handlers/handlers.h"

namespace emu {

Ioasc HandleQueryBadBlocks(Context& ctx) {
  constexpr std::size_t kLength = 3076;
  constexpr std::size_t kMaxEntries = 256;
  const std::vector<BadBlock>& blocks = ctx.target.array->bad_blocks;
  const std::size_t count = std::min(blocks.size(), kMaxEntries);
  Bytes d(kLength, 0);
  wire::PutLe32(d, 0, static_cast<std::uint32_t>(count));
  for (std::size_t i = 0; i < count; ++i) {
    wire::PutLe64(d, 4 + 12 * i, blocks[i].lba);
    wire::PutLe32(d, 12 + 12 * i, blocks[i].blocks);
  }
  return ctx.Answer(d, wire::GetBe32(ctx.cdb(), 10));
}

}  // namespace emu
