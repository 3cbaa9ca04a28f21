// Rebuild Device Data (0xF6): the array configuration sent back with issue_cmd on the device
// record of one disk. The disk takes the place of the lost member of the degraded array it can
// replace (a hot spare stops being one) and a rebuild task starts, which the emulator's clock
// runs to its end; the array reads rebuilding until then and optimal after.
#include <algorithm>
#include <vector>

#include "emulator/derive.h"
#include "emulator/handlers/change_marks.h"
#include "emulator/handlers/handlers.h"
#include "emulator/handlers/tasks.h"
#include "wire/array_config_records.h"
#include "wire/opcodes.h"

namespace emu {
namespace {

constexpr std::uint32_t kRebuildTicks = 100;

Array* ArrayToRebuild(State& state, const Disk& disk) {
  for (Array& array : state.arrays) {
    if (CanRebuildInto(state, disk, array)) return &array;
  }
  return nullptr;
}

bool IsLostMember(const State& state, std::uint32_t handle) {
  const Disk* disk = FindDisk(state, handle);
  return disk == nullptr || disk->state != DiskState::kActive;
}

}  // namespace

Ioasc HandleRebuildDeviceData(Context& ctx) {
  std::vector<MarkedRecord> marks;
  if (const Ioasc read = ReadChangeMarks(ctx, &marks); read != kGood) return read;
  if (marks.size() != 1 || marks[0].type != wire::kRecordDevice) return kInvalidParameterList;
  Disk* disk = FindDisk(ctx.state, marks[0].handle);
  if (disk == nullptr) return kInvalidParameterList;
  Array* array = ArrayToRebuild(ctx.state, *disk);
  if (array == nullptr) return kNotAllowedToHandle;
  const auto lost = std::find_if(array->members.begin(), array->members.end(),
                                 [&](std::uint32_t h) { return IsLostMember(ctx.state, h); });
  *lost = disk->handle;
  disk->hot_spare = false;
  StartTask(ctx.state, wire::kOpRebuildDeviceData, array->id, disk->handle, kRebuildTicks);
  ctx.ConfigurationChanged();
  return kGood;
}

}  // namespace emu
