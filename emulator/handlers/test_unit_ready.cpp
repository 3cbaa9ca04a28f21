// TEST UNIT READY: the controller and the enclosure are always ready; a disk is unless it failed
// or is missing; a volume is unless it failed or was stopped.
#include "emulator/derive.h"
#include "emulator/handlers/disk_access.h"
#include "emulator/handlers/handlers.h"

namespace emu {

Ioasc HandleTestUnitReady(Context& ctx) {
  if (const Ioasc refused = DiskRefusal(ctx); refused != kGood) return refused;
  switch (ctx.target.kind) {
    case TargetKind::kDisk:
      return ctx.target.disk->state == DiskState::kFailed ? kDeviceError : kGood;
    case TargetKind::kVolume: {
      const Array& array = *ctx.target.array;
      if (ConditionOf(ctx.state, array) == ArrayCondition::kFailed) return kVolumeSetNotFunctional;
      return array.started ? kGood : kNotReadyInitRequired;
    }
    case TargetKind::kController:
    case TargetKind::kEnclosure:
      break;
  }
  return kGood;
}

}  // namespace emu
