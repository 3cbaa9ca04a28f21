#include "kadlib/controller/mode_page25.h"

#include <algorithm>

#include "kadlib/devices/vd_lookup.h"
#include "platform/function_trace.h"
#include "kadlib/transport/command_set.h"
#include "kadlib/zeroed_buffer.h"
#include "platform/log.h"

namespace kad {
namespace {

inline constexpr std::uint8_t kSpinUpTerm = 1;
inline constexpr std::uint8_t kRaidParametersTerm = 3;
inline constexpr std::size_t kSpinUpTermLength = 2;
// The term must reach the end of the boot volume identifier: 8 + 16 - 2 = 22 bytes after its own
// 2-byte header.
inline constexpr std::size_t kRaidParametersTermLength = kBootVolumeByte + kBootVolumeIdSize - 2;
inline constexpr std::size_t kFirstTermInPage = 4;
inline constexpr std::size_t kPageInModeSense6 = 4;

}  // namespace

// Gives both pointers or neither: a walk that fails clears a term it had already found.
StatusCode FindPage25Terms(std::span<std::uint8_t> data, std::size_t pageOffset,
                           Page25Terms* terms) {
  const platform::FunctionTrace trace(__func__);
  *terms = {};
  if (pageOffset + kFirstTermInPage > data.size()) {
    LogMessage(2, "ERROR : Could not fill all terms in Mode page 25");
    return kStatusRequestFailed;
  }
  const std::size_t pageLength = data[pageOffset + 1];
  // The walked length counts from the page's third byte; each term adds its 2-byte header
  // before it is looked at. A term must lie inside the page as well as inside the buffer: bytes
  // past the page length are not the controller's settings, and a change written there would
  // never reach it.
  std::size_t walked = 2;
  std::size_t pos = pageOffset + kFirstTermInPage;
  while (terms->spinUp == nullptr || terms->raidParameters == nullptr) {
    walked += 2;
    // The order matters: the buffer check on `pos + 2` must precede the reads of the length byte.
    // With page length 30 and terms of 2 and 22 bytes, `walked` is 4 and then 8 at this test, and
    // 8 + 22 = 30 just fits.
    if (walked >= pageLength || pos + 2 > data.size() || walked + data[pos + 1] > pageLength ||
        pos + 2 + data[pos + 1] > data.size()) {
      *terms = {};
      LogMessage(2, "ERROR : Could not fill all terms in Mode page 25");
      return kStatusRequestFailed;
    }
    const std::uint8_t id = data[pos];
    const std::size_t length = data[pos + 1];
    // A term too short for its fields is passed over like an unknown id, so the decoders can index
    // the found terms without length checks. If an id repeats before the other term is found, the
    // later one wins.
    if (id == kSpinUpTerm && length >= kSpinUpTermLength) {
      LogMessage(4, "Filling Spinup Control Term");
      terms->spinUp = data.data() + pos;
    } else if (id == kRaidParametersTerm && length >= kRaidParametersTermLength) {
      LogMessage(4, "Filling Persistent RAID controller parameters Terms");
      terms->raidParameters = data.data() + pos;
    }
    walked += length;
    // Even a term of length 0 moves the walk on by 2, so the loop ends.
    pos += length + 2;
  }
  return kStatusSuccess;
}

std::uint8_t BootVdIdFromVolumeId(std::uint8_t ctlrId, const std::uint8_t* volumeId) {
  const platform::FunctionTrace trace(__func__);
  // All zero names no boot volume; looked up, it would match a volume without an identifier.
  if (std::all_of(volumeId, volumeId + kBootVolumeIdSize, [](std::uint8_t b) { return b == 0; })) {
    return 255;
  }
  VdInfo info{};
  if (KadGetVdInfoFromVolumeInfo(ctlrId, volumeId, &info) != kStatusSuccess) return 255;
  return info.orderId & wire::kVdIdMask;
}

// Both pointers must be set, as after a successful FindPage25Terms. Nothing is requested from the
// controller here.
Page25Settings DecodePage25Terms(const Page25Terms& terms) {
  const std::uint8_t* raid = terms.raidParameters;
  Page25Settings settings{};
  // The page's sense is the reverse of the record's: 0 in the page gives 1, any other value 0.
  settings.rebuildMode = raid[kRebuildModeByte] == 0 ? 1 : 0;
  settings.spinUpDelay = terms.spinUp[kSpinUpDelayByte];
  settings.spinUpDriveCount = terms.spinUp[kSpinUpDriveCountByte];
  settings.bootVdId = 255;
  // One flag disables and the other enables: a byte of 0x40 gives 1 for both settings, 0x80 gives
  // 0 for both.
  settings.optionRom = (raid[kOptionRomByte] & kOptionRomDisabled) == 0 ? 1 : 0;
  settings.optionRomUserInput = (raid[kOptionRomByte] & kOptionRomUserInput) != 0 ? 1 : 0;
  return settings;
}

// A failed volume lookup is not reported as an error; it shows only as bootVdId 255.
Page25Settings ReadPage25Settings(std::uint8_t ctlrId, const Page25Terms& terms) {
  Page25Settings settings = DecodePage25Terms(terms);
  settings.bootVdId = BootVdIdFromVolumeId(ctlrId, terms.raidParameters + kBootVolumeByte);
  return settings;
}

StatusCode SenseModePage25(std::uint8_t ctlrId, std::span<std::uint8_t> data, Page25Terms* terms) {
  const platform::FunctionTrace trace(__func__);
  const StatusCode sensed = KadModeSense(ctlrId, kModePage25, data);
  if (sensed != kStatusSuccess) {
    LogMessage(2, "--- Mode Sense failed");
    return sensed;
  }
  // The walk is held to the sensed length even when `data` is larger. The page starts at byte 4
  // here, against byte 8 behind the 10-byte command's header.
  return FindPage25Terms(data.first(kModeSenseLength), kPageInModeSense6, terms);
}

StatusCode KadFillModePage25Terms(std::uint8_t ctlrId, ContrProps* props) {
  const platform::FunctionTrace trace(__func__);
  ZeroedBuffer data(kModeSenseLength);
  if (!data.ok()) {
    LogMessage(2, "--- Mem alloc failure in ModeSense.");
    return kStatusRequestFailed;
  }
  Page25Terms terms;
  const StatusCode status = SenseModePage25(ctlrId, data.span(), &terms);
  if (status != kStatusSuccess) return status;
  // Reached only when both terms were found, so on failure these fields of `props` keep their
  // earlier values.
  CopyPage25Settings(ReadPage25Settings(ctlrId, terms), props);
  return kStatusSuccess;
}

}  // namespace kad
