// The controller's settings page, mode page 0x25: its terms, each an id byte, a length byte L and
// L bytes, with the next term L + 2 bytes further on. Term 1 holds the spin-up settings, term 3
// the persistent RAID parameters (rebuild mode, option ROM flags, boot volume).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "kadlib/kadlib.h"

namespace kad {

inline constexpr std::uint8_t kModePage25 = 0x25;

// Bytes within the terms (counted from the term's id byte).
inline constexpr std::size_t kSpinUpDriveCountByte = 2;  // term 1
inline constexpr std::size_t kSpinUpDelayByte = 3;       // term 1
inline constexpr std::size_t kRebuildModeByte = 2;       // term 3: 0 automatic, else manual
inline constexpr std::size_t kOptionRomByte = 7;         // term 3
inline constexpr std::uint8_t kOptionRomDisabled = 0x80;
inline constexpr std::uint8_t kOptionRomUserInput = 0x40;
inline constexpr std::size_t kBootVolumeByte = 8;  // term 3: 16 bytes, all zero: none
inline constexpr std::size_t kBootVolumeIdSize = 16;

// Where the two terms lie in a mode data buffer; both point into it.
struct Page25Terms {
  std::uint8_t* spinUp = nullptr;          // term 1, at least 4 bytes
  std::uint8_t* raidParameters = nullptr;  // term 3, at least 24 bytes
};

// Walks the terms of the page that starts at `pageOffset` of `data` (its length in the page's
// second byte, the terms from its fifth) until both terms were seen. 0x10000002, with
// "ERROR : Could not fill all terms in Mode page 25", when the walk runs past the page length or
// the buffer first.
StatusCode FindPage25Terms(std::span<std::uint8_t> data, std::size_t pageOffset,
                           Page25Terms* terms);

// The settings as the API records report them.
struct Page25Settings {
  std::uint32_t rebuildMode;  // 1 automatic, 0 manual
  std::uint8_t spinUpDelay;
  std::uint8_t spinUpDriveCount;
  std::uint8_t bootVdId;             // 255 none
  std::uint32_t optionRom;           // 1 enabled
  std::uint32_t optionRomUserInput;  // 1 enabled
};

// Decodes the terms without the boot volume (bootVdId 255).
Page25Settings DecodePage25Terms(const Page25Terms& terms);
// Decodes the terms; the boot volume is looked up in the configuration table.
Page25Settings ReadPage25Settings(std::uint8_t ctlrId, const Page25Terms& terms);

// The settings into the fields of the same names of an API record (ContrProps, ContrDefaults).
template <class Record>
void CopyPage25Settings(const Page25Settings& settings, Record* record) {
  record->rebuildMode = settings.rebuildMode;
  record->spinUpDelay = settings.spinUpDelay;
  record->spinUpDriveCount = settings.spinUpDriveCount;
  record->bootVdId = settings.bootVdId;
  record->optionRom = settings.optionRom;
  record->optionRomUserInput = settings.optionRomUserInput;
}

// The virtual disk id (low 7 bits of the order id) of the volume with this 16-byte identifier, or
// 255 when it is all zero (none) or no volume has it.
std::uint8_t BootVdIdFromVolumeId(std::uint8_t ctlrId, const std::uint8_t* volumeId);

// MODE SENSE(6) of page 0x25 into `data` (at least 255 bytes), then FindPage25Terms on it.
StatusCode SenseModePage25(std::uint8_t ctlrId, std::span<std::uint8_t> data, Page25Terms* terms);

// KadGetContrProps' step: the page's settings into the record's fields.
StatusCode KadFillModePage25Terms(std::uint8_t ctlrId, ContrProps* props);

}  // namespace kad
