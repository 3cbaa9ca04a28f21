// Stop Array Protection (0xF2): the array configuration sent back with issue_cmd on the records
// to act on. Action 0 deletes the marked arrays, their volumes with them whether or not the host
// stopped them first (clearing the configuration deletes running volumes), action 1 turns the
// marked hot spares back into free disks (a pinned spare is refused). Every mark is checked
// before anything changes, so a refused request leaves the configuration as it was.
#include <algorithm>
#include <vector>

#include "wire/byte_order.h"
#include "emulator/config_views.h"
#include "emulator/derive.h"
#include "emulator/handlers/handlers.h"
#include "wire/array_config_records.h"

namespace emu {
namespace {

constexpr std::uint8_t kDeleteArrays = 0;
constexpr std::uint8_t kRemoveSpares = 1;

Ioasc CheckArrayStop(const State& state, const MarkedRecord& mark) {
  if (mark.type != wire::kRecordArray) return kInvalidParameterList;
  const Array* array = FindArray(state, mark.array_id);
  if (array == nullptr) return kInvalidParameterList;
  if (!IsStopCandidate(state, *array)) return kNotAllowedToHandle;
  return kGood;
}

Ioasc CheckSpareRemoval(const State& state, const MarkedRecord& mark) {
  if (mark.type != wire::kRecordDevice) return kInvalidParameterList;
  const Disk* disk = FindDisk(state, mark.handle);
  if (disk == nullptr) return kInvalidParameterList;
  if (!disk->hot_spare) return kParameterValueInvalid;
  return disk->pinned_spare ? kNotAllowedToHandle : kGood;
}

void DeleteArray(State& state, std::uint16_t id) {
  std::erase_if(state.tasks, [id](const Task& t) { return t.array_id == id; });
  std::erase_if(state.arrays, [id](const Array& a) { return a.id == id; });
}

}  // namespace

Ioasc HandleStopArrayProtection(Context& ctx) {
  const std::uint8_t action = ctx.cdb()[1];
  if (action != kDeleteArrays && action != kRemoveSpares) return kInvalidRequest;
  std::vector<MarkedRecord> marks;
  const Ioasc read =
      ReadMarkedConfig(ctx.state, ctx.Parameters(wire::GetBe32(ctx.cdb(), 10)), &marks);
  if (read != kGood) return read;
  if (marks.empty()) return kInvalidParameterList;
  for (const MarkedRecord& mark : marks) {
    const Ioasc checked = action == kDeleteArrays ? CheckArrayStop(ctx.state, mark)
                                                  : CheckSpareRemoval(ctx.state, mark);
    if (checked != kGood) return checked;
  }
  for (const MarkedRecord& mark : marks) {
    if (action == kDeleteArrays) {
      DeleteArray(ctx.state, mark.array_id);
    } else {
      FindDisk(ctx.state, mark.handle)->hot_spare = false;
    }
  }
  ctx.ConfigurationChanged();
  return kGood;
}

}  // namespace emu
