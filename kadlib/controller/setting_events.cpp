#include "kadlib/controller/setting_events.h"

#include <cstdio>
#include <cstring>

#include "kadlib/links/fabricated_event.h"

namespace kad {
namespace {

inline constexpr std::uint32_t kSeveritySuccess = 2;
inline constexpr std::uint32_t kFactoryResetValue = 12;
inline constexpr std::uint32_t kFactoryResetCode = 9131;

const char* EnabledText(std::uint32_t enabled) { return enabled != 0 ? "enabled" : "disabled"; }

// What the event of one setting says. The text is empty for the time stamp.
struct SettingEvent {
  std::uint16_t bit;
  std::uint32_t property;
  std::uint32_t code;
  // When false, the bit in the mask is enough to raise the event, even if the old and new values
  // are equal.
  bool onlyOnChange;
};

// The order here is the order in which one call raises its events.
inline constexpr SettingEvent kSettingEvents[] = {
    {kSetRebuildMode, 0, 9120, true},
    {kSetSpinUpDelay, 1, 0, false},
    {kSetSpinUpDriveCount, 2, 0, false},
    {kSetBootVdId, 5, 9121, true},
    {kSetTimeStamp, 7, 0, false},
    {kSetOptionRom, 8, 9122, true},
    {kSetOptionRomUserInput, 9, 9123, true},
    {kSetCacheMode, 10, 9124, true},
};

std::uint64_t ValueOf(std::uint16_t bit, const SettingValues& v) {
  switch (bit) {
    case kSetRebuildMode:
      return v.rebuildMode;
    case kSetSpinUpDelay:
      return v.spinUpDelay;
    case kSetSpinUpDriveCount:
      return v.spinUpDriveCount;
    case kSetBootVdId:
      return v.bootVdId;
    case kSetTimeStamp:
      return v.timeStamp;
    case kSetOptionRom:
      return v.optionRom;
    case kSetOptionRomUserInput:
      return v.optionRomUserInput;
    case kSetCacheMode:
      return v.cacheMode;
    default:
      return 0;
  }
}

void FormatText(std::uint16_t bit, std::uint8_t ctlrId, const SettingValues& v, char* text,
                std::size_t size) {
  switch (bit) {
    case kSetRebuildMode:
      std::snprintf(text, size, "Rebuild Mode Changed to %s ",
                    v.rebuildMode == 1 ? "Auto" : "Manual");
      break;
    case kSetSpinUpDelay:
      std::snprintf(text, size, "Spin Up Delay Changed to %d for Controller %u", v.spinUpDelay,
                    static_cast<unsigned>(ctlrId));
      break;
    case kSetSpinUpDriveCount:
      std::snprintf(text, size, "Spin Disk Count Changed to %d for Controller %u",
                    v.spinUpDriveCount, static_cast<unsigned>(ctlrId));
      break;
    case kSetBootVdId:
      if (v.bootVdId == 255) {
        std::snprintf(text, size, "%s", "Boot Virtual disk id is changed to None");
      } else {
        std::snprintf(text, size, "Boot Virtual disk id is changed to %d", v.bootVdId);
      }
      break;
    case kSetOptionRom:
      std::snprintf(text, size, "Option ROM is %s", EnabledText(v.optionRom));
      break;
    case kSetOptionRomUserInput:
      std::snprintf(text, size, "User Input from Option ROM is %s ",
                    EnabledText(v.optionRomUserInput));
      break;
    case kSetCacheMode:
      std::snprintf(text, size, "cache mode is %s ", EnabledText(v.cacheMode));
      break;
    default:
      text[0] = '\0';
      break;
  }
}

}  // namespace

void ReportSettingChanges(std::uint8_t ctlrId, std::uint16_t changed,
                          const SettingValues& oldValues, const SettingValues& newValues) {
  for (const SettingEvent& setting : kSettingEvents) {
    if ((changed & setting.bit) == 0) continue;
    const std::uint64_t value = ValueOf(setting.bit, newValues);
    if (setting.onlyOnChange && value == ValueOf(setting.bit, oldValues)) continue;
    // u32 property number, u32 0, the 64-bit new value, 24 bytes 0.
    std::uint8_t detail[kEventDetailSize] = {};
    std::memcpy(detail, &setting.property, sizeof(setting.property));
    std::memcpy(detail + 8, &value, sizeof(value));
    char text[kEventTextSize] = {};
    FormatText(setting.bit, ctlrId, newValues, text, sizeof(text));
    KadCreateFabricatedEventEx(ctlrId, kNoDeviceId, kEventSettingChanged, kEventDeviceController, 0,
                               detail, kSeveritySuccess, setting.code, text);
  }
}

void ReportFactoryReset(std::uint8_t ctlrId) {
  KadCreateFabricatedEvent(ctlrId, kNoDeviceId, kEventSettingChanged, kEventDeviceController, 0,
                           kFactoryResetValue, kSeveritySuccess, kFactoryResetCode,
                           "Reset to factory defaults");
}

}  // namespace kad
