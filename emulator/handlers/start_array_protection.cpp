// Start Array Protection (0xF1): the array configuration sent back with issue_cmd on the records
// to act on. Action 1 makes the marked disks (issue_cmd and the spare mark) global hot spares.
// Every mark is checked before anything changes, so a refused request leaves the configuration
// as it was.
#include <vector>

#include "emulator/derive.h"
#include "emulator/handlers/change_marks.h"
#include "emulator/handlers/handlers.h"
#include "kadlib/devices/array_config_records.h"

namespace emu {
namespace {

constexpr std::uint8_t kConfigureSpares = 1;

Ioasc CheckNewSpare(const State& state, const MarkedRecord& mark) {
  if (mark.type != kad::kRecordDevice || (mark.cmd_flags & kad::kCmdSpareMark) == 0)
    return kInvalidParameterList;
  const Disk* disk = FindDisk(state, mark.handle);
  if (disk == nullptr) return kInvalidParameterList;
  return IsFreeDisk(state, *disk) ? kGood : kParameterValueInvalid;
}

Ioasc ConfigureSpares(Context& ctx, const std::vector<MarkedRecord>& marks) {
  for (const MarkedRecord& mark : marks) {
    if (const Ioasc checked = CheckNewSpare(ctx.state, mark); checked != kGood) return checked;
  }
  for (const MarkedRecord& mark : marks) FindDisk(ctx.state, mark.handle)->hot_spare = true;
  ctx.ConfigurationChanged();
  return kGood;
}

}  // namespace

Ioasc HandleStartArrayProtection(Context& ctx) {
  const std::uint8_t action = ctx.cdb()[1];
  if (action != kConfigureSpares) return kInvalidRequest;
  std::vector<MarkedRecord> marks;
  if (const Ioasc read = ReadChangeMarks(ctx, &marks); read != kGood) return read;
  return ConfigureSpares(ctx, marks);
}

}  // namespace emu
