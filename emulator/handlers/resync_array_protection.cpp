// Resync Array Protection (0xF3): the array configuration sent back with issue_cmd on the array
// records to resynchronise. Each must be a resync candidate (an optimal redundant array with no
// task running); each gets a resync task, which the emulator's clock runs to its end.
#include <vector>

#include "emulator/derive.h"
#include "emulator/handlers/change_marks.h"
#include "emulator/handlers/handlers.h"
#include "emulator/handlers/tasks.h"
#include "wire/array_config_records.h"
#include "wire/opcodes.h"

namespace emu {
namespace {

constexpr std::uint32_t kResyncTicks = 100;

Ioasc CheckResync(const State& state, const MarkedRecord& mark) {
  if (mark.type != wire::kRecordArray) return kInvalidParameterList;
  const Array* array = FindArray(state, mark.array_id);
  if (array == nullptr) return kInvalidParameterList;
  return IsResyncCandidate(state, *array) ? kGood : kNotAllowedToHandle;
}

}  // namespace

Ioasc HandleResyncArrayProtection(Context& ctx) {
  std::vector<MarkedRecord> marks;
  if (const Ioasc read = ReadChangeMarks(ctx, &marks); read != kGood) return read;
  for (const MarkedRecord& mark : marks) {
    if (const Ioasc checked = CheckResync(ctx.state, mark); checked != kGood) return checked;
  }
  for (const MarkedRecord& mark : marks) {
    const Array& array = *FindArray(ctx.state, mark.array_id);
    StartTask(ctx.state, wire::kOpResyncArrayProtection, array.id, array.handle, kResyncTicks);
  }
  ctx.ConfigurationChanged();
  return kGood;
}

}  // namespace emu
