// What a disk that is not there answers to any SCSI command, and the disk a controller command
// names.
#pragma once

#include "emulator/byte_order.h"
#include "emulator/context.h"
#include "emulator/derive.h"

namespace emu {

// kSelectionTimeout for a missing disk, else kGood (other targets always kGood).
inline Ioasc DiskRefusal(const Context& ctx) {
  if (ctx.target.kind == TargetKind::kDisk && ctx.target.disk->state == DiskState::kMissing)
    return kSelectionTimeout;
  return kGood;
}

// The disk a controller command names by its handle in bytes 6-9 of the command block: kGood
// with `*disk` set; kNotAllowedToHandle when the handle is another resource's, kInvalidHandle
// when it is nobody's.
inline Ioasc DiskNamedInCdb(const Context& ctx, const Disk** disk) {
  const std::uint32_t handle = GetBe32(ctx.cdb(), 6);
  *disk = FindDisk(ctx.state, handle);
  if (*disk != nullptr) return kGood;
  const bool known = handle == kControllerHandle ||
                     (ctx.state.enclosure.present && handle == ctx.state.enclosure.handle) ||
                     FindVolume(ctx.state, handle) != nullptr;
  return known ? kNotAllowedToHandle : kInvalidHandle;
}

}  // namespace emu
