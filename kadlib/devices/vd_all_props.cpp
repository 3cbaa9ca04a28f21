// The properties of every virtual disk (index 16): one walk of the array configuration opens an
// entry per array id met (from a member disk or from the array record), the configuration table
// then gives each entry its VD id, and the last steps run on every VD counted.
#include <cstring>

#include "kadlib/api_entries.h"
#include "kadlib/devices/array_config_read.h"
#include "kadlib/transport/array_config_walker.h"
#include "kadlib/controller_frame.h"
#include "kadlib/transport/vd_info.h"
#include "kadlib/devices/vd_lookup.h"
#include "kadlib/devices/vd_props_fill.h"
#include "platform/function_trace.h"
#include "kadlib/transport/configuration.h"
#include "kadlib/zeroed_buffer.h"
#include "platform/log.h"

namespace kad {
namespace {

constexpr ArrayConfigReadTexts kReadTexts{"KadGetAllVdProprties Failed.",
                                          "KadGetAllVdProprties Failed."};

// The entries of the record, by the array id each was opened for.
class VdEntries {
 public:
  explicit VdEntries(AllVdProps* all) : all_(all) {}

  // The entry of `arrayId`, opened when first asked for; null when all eight are taken.
  VdProps* For(std::uint16_t arrayId) {
    for (std::size_t i = 0; i < opened_; ++i) {
      if (arrayIds_[i] == arrayId) return &all_->vd[i];
    }
    if (opened_ == kMaxVirtualDisks) return nullptr;
    arrayIds_[opened_] = arrayId;
    return &all_->vd[opened_++];
  }
  // The entry of `arrayId` if one was opened.
  VdProps* Find(std::uint16_t arrayId) {
    for (std::size_t i = 0; i < opened_; ++i) {
      if (arrayIds_[i] == arrayId) return &all_->vd[i];
    }
    return nullptr;
  }
  // Counts the entry's VD once, however many array records name it.
  void Count(VdProps* entry) {
    const std::size_t i = static_cast<std::size_t>(entry - all_->vd);
    if (!counted_[i]) {
      counted_[i] = true;
      ++all_->vdCount;
    }
  }
  // Moves the counted entries, in their order, to the front, where the caller reads vdCount of
  // them, and clears the rest: an entry opened for member disks whose array record is not in use
  // would otherwise stand in for a VD and hide the last one.
  void KeepCounted() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < opened_; ++i) {
      if (!counted_[i]) continue;
      if (kept != i) {
        all_->vd[kept] = all_->vd[i];
        arrayIds_[kept] = arrayIds_[i];
      }
      counted_[kept++] = true;
    }
    for (std::size_t i = kept; i < opened_; ++i) {
      all_->vd[i] = VdProps{};
      counted_[i] = false;
    }
    opened_ = kept;
  }

 private:
  AllVdProps* all_;
  std::uint16_t arrayIds_[kMaxVirtualDisks] = {};
  bool counted_[kMaxVirtualDisks] = {};
  std::size_t opened_ = 0;
};

StatusCode WalkArrayConfig(std::uint8_t ctlrId, wire::ArrayConfigData& data, VdEntries& entries) {
  for (ArrayConfigRecord record : ArrayConfigRecords(data)) {
    if (const wire::DeviceRecord* device = record.device()) {
      if ((device->state_flags & wire::kDevInArray) == 0) continue;
      if (device->array_id >= wire::kFirstInactiveArrayId) {
        LogMessage(4, "DEBUG: a Pd with invalid config detected. Better reclaim now");
      } else if (VdProps* entry = entries.For(device->array_id)) {
        AddVdMember(ctlrId, device->res_handle, entry);
      }
      continue;
    }
    const wire::ArrayRecord* array = record.array();
    if (array == nullptr) continue;
    if (array->array_id >= wire::kFirstInactiveArrayId) {
      LogMessage(4, "DEBUG : Aww.. we have a invalid Vset here. Masking ... ");
      continue;
    }
    if (array->raid_code == wire::kRaidCodeUnused) continue;
    VdProps* entry = entries.For(array->array_id);
    if (entry == nullptr) continue;
    const StatusCode status = FillVdFromArrayRecord(*array, entry);
    if (status != kStatusSuccess) return status;
    entries.Count(entry);
    FillVdVolumeDetails(ctlrId, entry);
  }
  return kStatusSuccess;
}

// Each volume set of the table names the VD id of its entry.
void ApplyConfigTable(const wire::ConfigTable& table, VdEntries& entries) {
  for (std::size_t i = 0; i < wire::ConfigEntryCount(table); ++i) {
    const wire::ConfigEntry& entry = table.entries[i];
    if (entry.entryType != wire::kEntryVirtualDisk) continue;
    VdProps* props = entries.Find(wire::ConfigEntryArrayId(entry));
    if (props == nullptr) continue;
    props->vdId = entry.vdId & wire::kVdIdMask;
    props->partiallyConfigured = (entry.vdId & wire::kPartiallyConfigured) != 0 ? 1 : 0;
    props->configEntryWord = VdConfigEntryWord(entry);
  }
}

StatusCode GetAllVdProps(std::uint8_t ctlrId, AllVdProps* all) {
  std::unique_ptr<wire::ArrayConfigData> data;
  StatusCode status = ReadArrayConfig(ctlrId, kReadTexts, &data);
  if (status != kStatusSuccess) return status;
  VdEntries entries(all);
  status = WalkArrayConfig(ctlrId, *data, entries);
  if (status != kStatusSuccess) return status;
  entries.KeepCounted();
  auto table = MakeZeroed<wire::ConfigTable>();
  if (!table) return kStatusRequestFailed;
  status = KadGetConfigTbl(ctlrId, table.get());
  if (status != kStatusSuccess) return status;
  ApplyConfigTable(*table, entries);
  DriverStatistics statistics{};
  const bool haveStatistics = KadGetDriverStatistics(ctlrId, &statistics) == kStatusSuccess;
  const std::uint16_t bootArrayId = KadGetBootDiskId(ctlrId);
  for (std::size_t i = 0; i < all->vdCount; ++i) {
    FinishVdProps(haveStatistics ? &statistics : nullptr, bootArrayId, &all->vd[i]);
  }
  return kStatusSuccess;
}

}  // namespace

StatusCode KadGetAllVdiskProps(void* in, void* out) {
  const platform::FunctionTrace trace(__func__);
  if (out == nullptr) return kStatusInvalidInput;
  auto* all = static_cast<AllVdProps*>(out);
  std::memset(all, 0, sizeof(*all));
  return InControllerFrame<CtlrIdRequest>(
      in, [all](const CtlrIdRequest& request) { return GetAllVdProps(request.ctlrId, all); });
}

}  // namespace kad
