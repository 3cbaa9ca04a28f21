// What a disk that is not there answers to any SCSI command.
#pragma once

#include "emulator/context.h"

namespace emu {

// kSelectionTimeout for a missing disk, else kGood (other targets always kGood).
inline Ioasc DiskRefusal(const Context& ctx) {
  if (ctx.target.kind == TargetKind::kDisk && ctx.target.disk->state == DiskState::kMissing)
    return kSelectionTimeout;
  return kGood;
}

}  // namespace emu
