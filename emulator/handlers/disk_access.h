// What a disk that is not there answers to any SCSI command, what a volume refuses to read or
// write, and the disk a controller command names.
#pragma once

#include "wire/byte_order.h"
#include "emulator/context.h"
#include "emulator/derive.h"

namespace emu {

// kSelectionTimeout for a missing disk, else kGood (other targets always kGood).
inline Ioasc DiskRefusal(const Context& ctx) {
  if (ctx.target.kind == TargetKind::kDisk && ctx.target.disk->state == DiskState::kMissing)
    return kSelectionTimeout;
  return kGood;
}

// What a volume answers to a READ or WRITE of `blocks` blocks at `lba` that it cannot carry out
// (kGood when it can): a failed volume, a stopped one, a range beyond its end.
inline Ioasc VolumeTransferRefusal(const Context& ctx, std::uint64_t lba, std::uint64_t blocks) {
  const Array& array = *ctx.target.array;
  if (ConditionOf(ctx.state, array) == ArrayCondition::kFailed) return kVolumeSetNotFunctional;
  if (!array.started) return kNotReadyInitRequired;
  const std::uint64_t total = VolumeBlocks(array);
  if (lba > total || blocks > total - lba) return kInvalidRequest;
  return kGood;
}

// The disk a controller command names by its handle in bytes 6-9 of the command block: kGood
// with `*disk` set; kNotAllowedToHandle when the handle is another resource's, kInvalidHandle
// when it is nobody's.
inline Ioasc DiskNamedInCdb(const Context& ctx, const Disk** disk) {
  const std::uint32_t handle = wire::GetBe32(ctx.cdb(), 6);
  *disk = FindDisk(ctx.state, handle);
  if (*disk != nullptr) return kGood;
  const bool known = handle == wire::kControllerHandle ||
                     (ctx.state.enclosure.present && handle == ctx.state.enclosure.handle) ||
                     FindVolume(ctx.state, handle) != nullptr;
  return known ? kNotAllowedToHandle : kInvalidHandle;
}

}  // namespace emu
