// The written contents of a volume or a disk, kept as extents (state.h): blocks outside every
// extent read as zeros, so a large device costs only what was written to it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "emulator/state.h"

namespace emu {

// Fills `out` (which starts at block `lba`) with the contents of the blocks from `lba` on: zeros
// where nothing was written.
void ReadExtents(const std::vector<Extent>& sectors, std::uint64_t lba, std::uint32_t block_size,
                 std::span<std::uint8_t> out);

// Puts `data` (whole blocks) at `lba` over whatever was there. A write of zeros is kept as a
// range without data, and neighbouring extents of one kind are joined.
void WriteExtents(std::vector<Extent>& sectors, std::uint64_t lba, std::uint32_t block_size,
                  std::span<const std::uint8_t> data);

// The extents are ascending, do not overlap, lie below `blocks` and hold whole blocks.
bool ExtentsFit(const std::vector<Extent>& sectors, std::uint64_t blocks, std::uint32_t block_size);

}  // namespace emu
