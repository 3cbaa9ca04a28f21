#include "commands/virtdisk/vd_items.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <string>

#include "cli/text_helpers.h"
#include "commands/fixed_field.h"

namespace {

constexpr std::uint8_t kGroupOperational = 3;

const char* state_text(std::uint32_t state) {
  switch (state) {
    case kad::kVdStateOptimal:
      return "Optimal";
    case kad::kVdStateDegraded:
      return "Degraded";
    case kad::kVdStateRebuilding:
      return "Rebuilding";
    case kad::kVdStateFailed:
      return "Failed";
    default:
      return nullptr;
  }
}

const char* yes_no(std::uint32_t flag) { return flag != 0 ? "Yes" : "No"; }

// Whole GiB, truncated: the last block address scaled by the block length.
void size_text(const kad::VdProps& vd, std::span<char> text) {
  const double gib = static_cast<double>(vd.maxLba) / 1073741824.0 * vd.blockLength;
  std::snprintf(text.data(), text.size(), "%" PRIu64, static_cast<std::uint64_t>(gib));
}

// The members in ascending order, "e-s" each, joined with ",".
std::string member_text(const kad::VdProps& vd) {
  std::uint32_t members[kad::kMaxListedDisks];
  const std::size_t count = std::min<std::size_t>(vd.pdCount, kad::kMaxListedDisks);
  std::copy_n(vd.compositePdId, count, members);
  sort_u32_ascending({members, count});
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    char id[kFieldSize];
    format_composite_id(members[i], id);
    if (i > 0) text += ',';
    text += id;
  }
  return text;
}

}  // namespace

void fill_vd_items(ResultRecord& record, const kad::VdProps& vd) {
  if (const char* state = state_text(vd.vdState)) {
    add_text_item(record, 93, kGroupOperational, state);
  }
  char size[kFieldSize];
  size_text(vd, size);
  add_text_item(record, 35, kGroupOperational, size);
  add_number_item(record, 228, kGroupOperational, vd.vdId);
  add_text_item(record, 96, kGroupOperational, yes_no(vd.bootVd));
  add_text_item(record, 57, kGroupOperational, fixed_field_text(vd.vdName));
  add_number_item(record, 37, kGroupOperational, vd.raidLevel);
  add_number_item(record, 39, kGroupOperational, vd.stripeSize);
  add_text_item(record, 38, kGroupOperational, yes_no(vd.spareProtected));
  add_text_item(record, 243, kGroupOperational, member_text(vd));
  add_text_item(record, 30, kGroupOperational,
                vd.partiallyConfigured != 0 ? "Partially Configured" : "Configured");
}
