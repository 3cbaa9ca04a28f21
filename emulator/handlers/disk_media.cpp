/*
 * Carries out block reads and writes on a single disk by copying between the request's data area
 * and the disk's sparse sectors. Each handler decodes the start block and count from its command
 * block, 32 and 16 bits wide in the (10) forms, 64 and 32 in the (16) forms. DiskTransferRefusal
 * has to pass before any block moves, because the transfer functions do not check state, range or
 * length themselves. Only a write that carries data marks the context changed.
 */
#include "emulator/handlers/disk_media.h"

#include "wire/byte_order.h"
#include "emulator/extents.h"
#include "emulator/handlers/disk_access.h"
#include "emulator/handlers/handlers.h"

namespace emu {
namespace {

Ioasc ReadDisk(Context& ctx, std::uint64_t lba, std::uint64_t blocks) {
  if (const Ioasc refused = DiskTransferRefusal(ctx, lba, blocks); refused != kGood) return refused;
  ReadDiskBlocks(ctx, lba);
  return kGood;
}

Ioasc WriteDisk(Context& ctx, std::uint64_t lba, std::uint64_t blocks) {
  if (const Ioasc refused = DiskTransferRefusal(ctx, lba, blocks); refused != kGood) return refused;
  WriteDiskBlocks(ctx, lba);
  return kGood;
}

}  // namespace

Ioasc DiskTransferRefusal(const Context& ctx, std::uint64_t lba, std::uint64_t blocks) {
  if (const Ioasc refused = DiskRefusal(ctx); refused != kGood) return refused;
  const Disk& disk = *ctx.target.disk;
  if (disk.state == DiskState::kFailed) return kDeviceError;
  if (disk.state == DiskState::kRwProtected) return kDeviceProtected;
  // Subtracting after the first test keeps lba + blocks from wrapping around 64 bits. With 1000
  // blocks, lba 998 passes with 2 blocks but not with 3, and lba 1000 passes only with 0.
  if (lba > disk.blocks || blocks > disk.blocks - lba) return kLbaOutOfRange;
  if (ctx.request.data.size() != blocks * disk.block_size) return kInvalidRequest;
  return kGood;
}

void ReadDiskBlocks(Context& ctx, std::uint64_t lba) {
  const Disk& disk = *ctx.target.disk;
  ReadExtents(disk.sectors, lba, disk.block_size, ctx.request.data);
}

void WriteDiskBlocks(Context& ctx, std::uint64_t lba) {
  Disk& disk = *ctx.target.disk;
  if (ctx.request.data.empty()) return;  // a transfer length of 0 writes nothing
  WriteExtents(disk.sectors, lba, disk.block_size, ctx.request.data);
  ctx.changed = true;
}

Ioasc HandleDiskRead10(Context& ctx) {
  return ReadDisk(ctx, wire::GetBe32(ctx.cdb(), 2), wire::GetBe16(ctx.cdb(), 7));
}

Ioasc HandleDiskRead16(Context& ctx) {
  return ReadDisk(ctx, wire::GetBe64(ctx.cdb(), 2), wire::GetBe32(ctx.cdb(), 10));
}

Ioasc HandleDiskWrite10(Context& ctx) {
  return WriteDisk(ctx, wire::GetBe32(ctx.cdb(), 2), wire::GetBe16(ctx.cdb(), 7));
}

Ioasc HandleDiskWrite16(Context& ctx) {
  return WriteDisk(ctx, wire::GetBe64(ctx.cdb(), 2), wire::GetBe32(ctx.cdb(), 10));
}

}  // namespace emu
