// Changing the controller's settings (index 7): the reset to factory defaults, the time stamp,
// the cache mode and the settings of mode page 0x25, each change reported by its event. The
// output is the mask of the settings actually changed.
#include <algorithm>
#include <cstring>

#include "kadlib/api_entries.h"
#include "kadlib/controller/controller_steps.h"
#include "kadlib/controller/mode_page25.h"
#include "kadlib/controller/setting_events.h"
#include "kadlib/controller_access.h"
#include "kadlib/devices/vd_lookup.h"
#include "platform/function_trace.h"
#include "kadlib/transport/command_set.h"
#include "kadlib/zeroed_buffer.h"
#include "platform/log.h"
#include "kadlib/controller_frame.h"

namespace kad {
namespace {

inline constexpr std::uint16_t kModePageBits = kSetRebuildMode | kSetSpinUpDelay |
                                               kSetSpinUpDriveCount | kSetBootVdId | kSetOptionRom |
                                               kSetOptionRomUserInput;
inline constexpr std::uint32_t kCacheModeUnknown = 0xFFFFFFFF;
inline constexpr std::uint8_t kNoBootVd = 255;

// The settings as the request asks for them, in the values the events report.
SettingValues RequestedValues(const SetContrPropsInput& input) {
  SettingValues v;
  v.rebuildMode = input.rebuildMode;
  v.spinUpDelay = input.spinUpDelay;
  v.spinUpDriveCount = input.spinUpDriveCount;
  v.bootVdId = input.bootVdId;
  v.timeStamp = (std::uint64_t{input.timeStampHigh} << 32) | input.timeStampLow;
  v.optionRom = input.optionRom != 0 ? 1 : 0;
  v.optionRomUserInput = input.optionRomUserInput == 1 ? 1 : 0;
  v.cacheMode = input.cacheMode == 1 ? 1 : 0;
  return v;
}

void SetFlag(std::uint8_t* byte, std::uint8_t flag, bool set) {
  *byte = static_cast<std::uint8_t>(set ? *byte | flag : *byte & ~flag);
}

// Writes the boot volume term: zeros for none, else the identifier of the virtual disk with the
// id, configured or partially configured. 0x10000003 when no volume has the id.
StatusCode WriteBootVolume(std::uint8_t ctlrId, std::uint8_t bootVdId, std::uint8_t* volumeId) {
  if (bootVdId == kNoBootVd) {
    std::memset(volumeId, 0, kBootVolumeIdSize);
    return kStatusSuccess;
  }
  VdInfo info{};
  StatusCode status = bootVdId <= wire::kVdIdMask ? KadGetVdInfoFromOrderId(ctlrId, bootVdId, &info)
                                                  : kStatusNotFound;
  if (status != kStatusSuccess && bootVdId <= wire::kVdIdMask) {
    LogMessage(4, "DEBUG: Setting Boot Volume to Array!!");
    status = KadGetVdInfoFromOrderId(
        ctlrId, static_cast<std::uint8_t>(bootVdId | wire::kPartiallyConfigured), &info);
  }
  if (status != kStatusSuccess) {
    LogMessage(2, "ERROR : Boot Volume could not be found");
    return status;
  }
  std::memcpy(volumeId, info.volumeId, kBootVolumeIdSize);
  return kStatusSuccess;
}

// Changes the terms the mask asks for in the sensed page and sends it back when any was written.
// `oldValues` receives the settings as they were; `*applied` the bits that were sent.
StatusCode ChangeModePage25(std::uint8_t ctlrId, const SetContrPropsInput& input,
                            SettingValues* oldValues, std::uint16_t* applied) {
  ZeroedBuffer data(kModeSenseLength);
  if (!data.ok()) {
    LogMessage(2, "--- Mem alloc failure in ModeSense.");
    return kStatusRequestFailed;
  }
  Page25Terms terms;
  StatusCode status = SenseModePage25(ctlrId, data.span(), &terms);
  if (status != kStatusSuccess) return status;
  std::uint8_t* raid = terms.raidParameters;
  std::uint8_t* spinUp = terms.spinUp;
  const Page25Settings current = DecodePage25Terms(terms);
  oldValues->rebuildMode = current.rebuildMode;
  oldValues->optionRom = current.optionRom;
  oldValues->optionRomUserInput = current.optionRomUserInput;

  std::uint16_t written = 0;
  const std::uint16_t mask = input.setMask;
  if ((mask & kSetRebuildMode) != 0) {
    LogMessage(4, "Change Rebuild Mode");
    if (input.rebuildMode == 0 || input.rebuildMode == 1) {
      raid[kRebuildModeByte] = input.rebuildMode == 0 ? 1 : 0;
      written |= kSetRebuildMode;
    } else {
      LogMessage(2, "Invalid rebuild mode recieved");
    }
  }
  if ((mask & kSetOptionRom) != 0) {
    LogMessage(4, "Change OptionROM");
    SetFlag(&raid[kOptionRomByte], kOptionRomDisabled, input.optionRom == 0);
    written |= kSetOptionRom;
  }
  if ((mask & kSetOptionRomUserInput) != 0) {
    LogMessage(4, "Change User Input in OptionROM");
    SetFlag(&raid[kOptionRomByte], kOptionRomUserInput, input.optionRomUserInput == 1);
    written |= kSetOptionRomUserInput;
  }
  if ((mask & kSetBootVdId) != 0) {
    LogMessage(4, "Change Boot Volume Id");
    oldValues->bootVdId = BootVdIdFromVolumeId(ctlrId, raid + kBootVolumeByte);
    status = WriteBootVolume(ctlrId, input.bootVdId, raid + kBootVolumeByte);
    if (status != kStatusSuccess) return status;
    written |= kSetBootVdId;
  }
  if ((mask & kSetSpinUpDriveCount) != 0) {
    LogMessage(4, "Change Spin Disk Count");
    spinUp[kSpinUpDriveCountByte] = input.spinUpDriveCount;
    written |= kSetSpinUpDriveCount;
  }
  if ((mask & kSetSpinUpDelay) != 0) {
    LogMessage(4, "Change Spin Up delay");
    spinUp[kSpinUpDelayByte] = input.spinUpDelay;
    written |= kSetSpinUpDelay;
  }
  if (written == 0) return status;
  // The mode data length (byte 0) does not count itself. Mode data longer than the answer read
  // cannot be sent back whole.
  const std::size_t length = data.data()[0] + 1u;
  if (length > data.size()) return kStatusInvalidInput;
  status = KadModeSelect(ctlrId, data.span().first(length), nullptr);
  if (status == kStatusSuccess) *applied = written;
  return status;
}

}  // namespace

StatusCode KadSetContrProps(void* in, void* out) {
  const platform::FunctionTrace trace(__func__);
  const auto* input = static_cast<const SetContrPropsInput*>(in);
  auto* changed = static_cast<std::uint16_t*>(out);
  if (input == nullptr || changed == nullptr) return kStatusInvalidInput;
  *changed = 0;
  return InControllerFrame(input->ctlrId, [&](std::uint8_t ctlrId) -> StatusCode {
    StatusCode status = kStatusSuccess;

    if (input->setMask == 0) {
      status = KadSetFactoryDefault(ctlrId);
      if (status == kStatusSuccess) ReportFactoryReset(ctlrId);
      return status;
    }
    SettingValues oldValues;
    if ((input->setMask & kSetTimeStamp) != 0) {
      status = KadSetControllerTimeStamp(ctlrId, input->timeStampLow, input->timeStampHigh);
      if (status == kStatusSuccess) *changed |= kSetTimeStamp;
    }
    if ((input->setMask & kSetCacheMode) != 0) {
      // An unknown old mode counts as different from the new one.
      std::uint32_t oldCacheMode = kCacheModeUnknown;
      KadQueryCacheMode(ctlrId, &oldCacheMode);
      oldValues.cacheMode = oldCacheMode;
      status = KadChangeCacheParameters(ctlrId, input->cacheMode);
      if (status == kStatusSuccess) *changed |= kSetCacheMode;
    }
    if ((input->setMask & kModePageBits) != 0) {
      std::uint16_t applied = 0;
      status = ChangeModePage25(ctlrId, *input, &oldValues, &applied);
      *changed |= applied;
    }
    ReportSettingChanges(ctlrId, *changed, oldValues, RequestedValues(*input));
    return status;
  });
}

}  // namespace kad
