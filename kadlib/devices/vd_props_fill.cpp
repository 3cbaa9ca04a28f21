#include "kadlib/devices/vd_props_fill.h"

#include <cstring>

#include "kadlib/transport/array_config_walker.h"
#include "kadlib/devices/listed_disk.h"
#include "kadlib/transport/command_set.h"
#include "kadlib/transport/volume_capacity.h"
#include "platform/log.h"

namespace kad {
namespace {

inline constexpr std::size_t kArrayRecordBytes28 = 28;
inline constexpr std::size_t kArrayRecordBytes36 = 36;
inline constexpr std::size_t kArrayRecordBytes52 = 52;
inline constexpr std::size_t kConfigEntryByte13 = 13;
inline constexpr std::size_t kConfigEntryByte14 = 14;

}  // namespace

StatusCode FillVdFromArrayRecord(const wire::ArrayRecord& array, VdProps* props) {
  if (array.res_handle == wire::kControllerHandle) {
    LogMessage(2, "ERROR : Invalid VD resource handle");
    return kStatusPdInInactiveVd;  // an array without a volume is not an active one
  }
  props->resHandle = array.res_handle;
  props->stripeSize = array.stripe_size;
  props->arrayId = array.array_id;
  // Whether 0xA0 is RAID 1 depends on the member count, known once the walk is over.
  props->raidLevel = RaidLevelFromCode(array.raid_code, 0);
  props->spareProtected = (array.state_flags & wire::kArraySpareProtected) != 0 ? 1 : 0;
  std::memcpy(props->vdName, array.vd_name, sizeof(props->vdName));
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&array);
  std::memcpy(props->arrayRecordBytes28, bytes + kArrayRecordBytes28,
              sizeof(props->arrayRecordBytes28));
  std::memcpy(props->arrayRecordBytes36, bytes + kArrayRecordBytes36,
              sizeof(props->arrayRecordBytes36));
  std::memcpy(props->arrayRecordBytes52, bytes + kArrayRecordBytes52,
              sizeof(props->arrayRecordBytes52));
  return kStatusSuccess;
}

std::uint16_t VdConfigEntryWord(const wire::ConfigEntry& entry) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&entry);
  return static_cast<std::uint16_t>(bytes[kConfigEntryByte13] * 256 + bytes[kConfigEntryByte14]);
}

void AddVdMember(std::uint8_t ctlrId, std::uint32_t diskHandle, VdProps* props) {
  if (props->pdCount >= kMaxListedDisks) return;
  std::uint32_t id = 0;
  // The count advances only when an id was found, so the list has no gaps.
  if (KadListedDiskId(ctlrId, diskHandle, &id)) props->compositePdId[props->pdCount++] = id;
}

void FillVdVolumeDetails(std::uint8_t ctlrId, VdProps* props) {
  VolumeCapacity capacity{};
  KadGetVolumeCapacity(ctlrId, props->resHandle, &capacity);
  props->maxLba = capacity.maxLba;
  props->maxLbaCopy = capacity.maxLba;
  props->blockLength = capacity.blockLength;
  std::uint32_t vdState = props->vdState;
  KadGetVdState(ctlrId, props->resHandle, &vdState);
  props->vdState = vdState;
}

void FinishVdProps(const DriverStatistics* statistics, std::uint16_t bootArrayId, VdProps* props) {
  // vdId indexes both statistics arrays, so an id beyond them leaves the two words as they were.
  if (statistics != nullptr && props->vdId < kDriverStatisticsElements) {
    props->driverStatFirst = statistics->first[props->vdId];
    props->driverStatSecond = statistics->second[props->vdId];
  }
  // RaidLevelFromCode was given a member count of 0, so the level is settled here: 10 with two
  // members becomes 1, with four it stays 10.
  if (props->raidLevel == 10 && props->pdCount == 2) props->raidLevel = 1;
  props->bootVd = bootArrayId == props->arrayId ? 1 : 0;
}

}  // namespace kad
