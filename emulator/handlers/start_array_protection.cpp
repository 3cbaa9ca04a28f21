// Start Array Protection (0xF1): the array configuration sent back with issue_cmd on the records
// to act on. Every mark is checked before anything changes, so a refused request leaves the
// configuration as it was.
//
// Action 0 creates an array from the marked disks. The command block gives the stripe size (bytes
// 4-5) and the RAID code (byte 6), the 32 bytes of additional data the order id (byte 8) and the
// name (bytes 16-31). The new array's volume starts stopped and shows in the configuration table
// once the controller has brought it up (Controller::new_volume_delay seconds later).
//
// Action 1 makes the marked disks (issue_cmd and the spare mark) global hot spares.
#include <algorithm>
#include <string>
#include <vector>

#include "emulator/derive.h"
#include "emulator/handlers/change_marks.h"
#include "emulator/handlers/handlers.h"
#include "emulator/state_check.h"
#include "wire/array_config_records.h"
#include "wire/opcodes.h"

namespace emu {
namespace {

constexpr std::size_t kIdentifierSize = 32;
constexpr std::size_t kOrderIdByte = 8;
constexpr std::size_t kNameBytes = 16;
constexpr std::size_t kMaxVolumes = 8;

const RaidLevel* LevelOf(const Controller& c, std::uint8_t code) {
  const auto it = std::find_if(c.raid_levels.begin(), c.raid_levels.end(),
                               [&](const RaidLevel& l) { return l.code == code; });
  return it == c.raid_levels.end() ? nullptr : &*it;
}

bool StripeSupported(const Controller& c, std::uint16_t stripe_kb) {
  return stripe_kb != 0 && (stripe_kb & (stripe_kb - 1)) == 0 && (c.stripe_sizes & stripe_kb) != 0;
}

bool SameKind(const Disk& a, const Disk& b) {
  return a.media == b.media && a.block_size == b.block_size &&
         IsSataInterface(a.interface) == IsSataInterface(b.interface);
}

std::uint16_t FreeArrayId(const State& state) {
  std::uint16_t id = 0;
  while (id < wire::kFirstInactiveArrayId && FindArray(state, id) != nullptr) ++id;
  return id;
}

bool OrderIdInUse(const State& state, std::uint8_t order_id) {
  return std::any_of(state.arrays.begin(), state.arrays.end(), [&](const Array& a) {
    return IsActiveArray(a) && (a.order_id & 0x7F) == (order_id & 0x7F);
  });
}

std::size_t Volumes(const State& state) {
  return static_cast<std::size_t>(
      std::count_if(state.arrays.begin(), state.arrays.end(), IsActiveArray));
}

// The members the marks name, in record order: kGood, or why the firmware refuses them.
Ioasc MarkedMembers(const State& state, const std::vector<MarkedRecord>& marks,
                    std::vector<std::uint32_t>* members) {
  for (const MarkedRecord& mark : marks) {
    const Disk* disk = mark.type == wire::kRecordDevice ? FindDisk(state, mark.handle) : nullptr;
    if (disk == nullptr || (mark.cmd_flags & wire::kCmdSpareMark) != 0)
      return kInvalidParameterList;
    if (!IsFreeDisk(state, *disk)) return kNotAllowedToHandle;
    if (!members->empty() && !SameKind(*FindDisk(state, members->front()), *disk))
      return kParameterValueInvalid;
    members->push_back(disk->handle);
  }
  return members->empty() ? kInvalidParameterList : kGood;
}

Ioasc CreateArray(Context& ctx, const std::vector<MarkedRecord>& marks) {
  const auto cdb = ctx.cdb();
  const std::span<const std::uint8_t> identifier = ctx.request.additional;
  if (identifier.size() != kIdentifierSize) return kInvalidParameterList;
  std::vector<std::uint32_t> members;
  if (const Ioasc refused = MarkedMembers(ctx.state, marks, &members); refused != kGood)
    return refused;

  const Controller& controller = ctx.state.controller;
  Array array;
  array.raid_code = cdb[6];
  array.stripe_kb = wire::GetBe16(cdb, 4);
  const RaidLevel* level = LevelOf(controller, array.raid_code);
  if (level == nullptr || members.size() < level->min_devices ||
      members.size() > level->max_devices || !StripeSupported(controller, array.stripe_kb))
    return kParameterValueInvalid;
  array.order_id = identifier[kOrderIdByte];
  if ((array.order_id & 0x7F) >= kMaxVolumes || OrderIdInUse(ctx.state, array.order_id) ||
      Volumes(ctx.state) >= kMaxVolumes)
    return kParameterValueInvalid;
  array.id = FreeArrayId(ctx.state);
  if (array.id >= wire::kFirstInactiveArrayId) return kNotAllowedToHandle;
  const auto name = identifier.subspan(kIdentifierSize - kNameBytes);
  array.name.assign(name.begin(), std::find(name.begin(), name.end(), 0));
  array.members = std::move(members);
  array.started = false;
  array.visible_at = ctx.state.clock + controller.new_volume_delay;

  State next = ctx.state;
  next.arrays.push_back(std::move(array));
  CompleteState(next);
  std::string error;
  if (!CheckState(next, &error)) return kParameterValueInvalid;
  ctx.state = std::move(next);
  ctx.ConfigurationChanged();
  return kGood;
}

Ioasc CheckNewSpare(const State& state, const MarkedRecord& mark) {
  if (mark.type != wire::kRecordDevice || (mark.cmd_flags & wire::kCmdSpareMark) == 0)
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
  if (action != wire::kActionCreateArray && action != wire::kActionConfigureSpares)
    return kInvalidRequest;
  std::vector<MarkedRecord> marks;
  if (const Ioasc read = ReadChangeMarks(ctx, &marks); read != kGood) return read;
  return action == wire::kActionCreateArray ? CreateArray(ctx, marks) : ConfigureSpares(ctx, marks);
}

}  // namespace emu
