// Change drive state (0xD2/0x1A, the reclaim): a read-write protected disk outside every active
// array (a member of an inactive or foreign one) has its metadata cleared and becomes an active,
// free disk; an inactive array left without members is gone.
#include <algorithm>

#include "wire/byte_order.h"
#include "emulator/derive.h"
#include "emulator/handlers/handlers.h"

namespace emu {

Ioasc HandleChangeDriveState(Context& ctx) {
  Disk* disk = FindDisk(ctx.state, wire::GetBe32(ctx.cdb(), 6));
  if (disk == nullptr) return kInvalidHandle;
  if (!IsReclaimable(ctx.state, *disk)) return kNotAllowedToHandle;
  for (Array& array : ctx.state.arrays) std::erase(array.members, disk->handle);
  std::erase_if(ctx.state.tasks, [&](const Task& t) {
    const Array* array = FindArray(ctx.state, t.array_id);
    return array != nullptr && array->members.empty();
  });
  std::erase_if(ctx.state.arrays, [](const Array& a) { return a.members.empty(); });
  disk->state = DiskState::kActive;
  ctx.ConfigurationChanged();
  return kGood;
}

}  // namespace emu
