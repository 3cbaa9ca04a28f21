#include "commands/virtdisk/vd_items.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "cli/text_helpers.h"
#include "commands/fixed_field.h"
#include "commands/property_fill.h"
#include "commands/virtdisk/pd_id_text.h"

namespace {

using Fill = FillRow<kad::VdProps>;

void state(const kad::VdProps& vd, FilledValue& value) {
  // Any other state adds no item.
  switch (vd.vdState) {
    case kad::kVdStateOptimal:
      return value.set_text("Optimal");
    case kad::kVdStateDegraded:
      return value.set_text("Degraded");
    case kad::kVdStateRebuilding:
      return value.set_text("Rebuilding");
    case kad::kVdStateFailed:
      return value.set_text("Failed");
    default:
      return;
  }
}

// Whole GiB, truncated: the last block address scaled by the block length.
void size_gb(const kad::VdProps& vd, FilledValue& value) {
  const double gib = static_cast<double>(vd.maxLba) / 1073741824.0 * vd.blockLength;
  char text[kFieldSize];
  std::snprintf(text, sizeof text, "%" PRIu64, static_cast<std::uint64_t>(gib));
  value.set_text(text);
}

void vd_id(const kad::VdProps& vd, FilledValue& value) { value.set_number(vd.vdId); }

void boot(const kad::VdProps& vd, FilledValue& value) {
  value.set_text(vd.bootVd != 0 ? "Yes" : "No");
}

void name(const kad::VdProps& vd, FilledValue& value) {
  value.set_text(fixed_field_text(vd.vdName));
}

void raid_level(const kad::VdProps& vd, FilledValue& value) { value.set_number(vd.raidLevel); }

void stripe_size(const kad::VdProps& vd, FilledValue& value) { value.set_number(vd.stripeSize); }

void spare_protected(const kad::VdProps& vd, FilledValue& value) {
  value.set_text(vd.spareProtected != 0 ? "Yes" : "No");
}

void members(const kad::VdProps& vd, FilledValue& value) {
  std::uint32_t ids[kad::kMaxListedDisks];
  const std::size_t count = std::min<std::size_t>(vd.pdCount, kad::kMaxListedDisks);
  std::copy_n(vd.compositePdId, count, ids);
  value.set_text(sorted_pd_id_text({ids, count}));
}

void configured(const kad::VdProps& vd, FilledValue& value) {
  value.set_text(vd.partiallyConfigured != 0 ? "Partially Configured" : "Configured");
}

constexpr Fill kVdFillRows[] = {
    {93, state},      {35, size_gb},     {228, vd_id},          {96, boot},     {57, name},
    {37, raid_level}, {39, stripe_size}, {38, spare_protected}, {243, members}, {30, configured},
};

}  // namespace

void fill_vd_items(ResultRecord& record, const kad::VdProps& vd) {
  fill_items<kad::VdProps>(record, PropertyTable::kVirtualDisk, kVdFillRows, vd);
}
