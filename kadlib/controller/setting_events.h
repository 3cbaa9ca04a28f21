// The fabricated events that report changed controller settings (index 7).
#pragma once

#include <cstdint>

#include "kadlib/kadlib.h"

namespace kad {

// A setting's values as the events report them: rebuild mode 1 automatic, the enable flags 1 or
// 0, the boot virtual disk id (255 none), the time stamp in milliseconds.
struct SettingValues {
  std::uint32_t rebuildMode = 0;
  std::uint8_t spinUpDelay = 0;
  std::uint8_t spinUpDriveCount = 0;
  std::uint8_t bootVdId = 255;
  std::uint64_t timeStamp = 0;
  std::uint32_t optionRom = 0;
  std::uint32_t optionRomUserInput = 0;
  std::uint32_t cacheMode = 0;
};

// One event per bit of `changed`, in the order of the bits; the settings marked "only on change"
// are reported only when the new value differs from the old one.
void ReportSettingChanges(std::uint8_t ctlrId, std::uint16_t changed,
                          const SettingValues& oldValues, const SettingValues& newValues);

// The event of a completed reset to factory defaults.
void ReportFactoryReset(std::uint8_t ctlrId);

}  // namespace kad
