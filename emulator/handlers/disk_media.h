// A disk's own blocks, read and written straight through the pipe: by READ and WRITE (10)/(16)
// and by the ATA sector commands of a SATA disk. What is written stays with the disk (kept
// sparse, extents.h), apart from what its arrays hold.
#pragma once

#include <cstdint>

#include "emulator/context.h"

namespace emu {

// kGood when the disk can carry out a transfer of `blocks` blocks at `lba` whose data area holds
// exactly those blocks; else what the disk answers: a missing disk does not answer, a failed one
// reports a device error, a read-write protected one refuses, a range beyond its last block is
// out of range and a data area of another length an invalid field.
Ioasc DiskTransferRefusal(const Context& ctx, std::uint64_t lba, std::uint64_t blocks);

// The transfer itself, after DiskTransferRefusal said kGood.
void ReadDiskBlocks(Context& ctx, std::uint64_t lba);
void WriteDiskBlocks(Context& ctx, std::uint64_t lba);

}  // namespace emu
