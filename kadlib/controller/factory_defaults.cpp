// The default values of the controller's settings: reading those of mode page 0x25 (index 57)
// and restoring every page to them (the reset to factory defaults of index 7).
#include <algorithm>
#include <cstring>

#include "kadlib/api_entries.h"
#include "kadlib/controller/controller_steps.h"
#include "kadlib/controller/mode_data10.h"
#include "kadlib/controller/mode_page25.h"
#include "kadlib/controller_access.h"
#include "platform/function_trace.h"
#include "kadlib/transport/command_set.h"
#include "kadlib/zeroed_buffer.h"
#include "platform/log.h"
#include "kadlib/controller_frame.h"

namespace kad {
namespace {

inline constexpr std::uint32_t kCacheDefault = 0;
// MODE SELECT(10) moves at most 255 bytes of one page here: the header, the page's two bytes
// and its length.
inline constexpr std::size_t kMaxSelectLength = 255;
inline constexpr std::size_t kPageHeaderSize = 2;

// The default values of `pageCode`, refused (0x10000002) when they carry block descriptors.
StatusCode SenseDefaults(std::uint8_t ctlrId, std::uint8_t pageCode, ZeroedBuffer& data) {
  if (!data.ok()) return kStatusRequestFailed;
  const StatusCode sensed = KadModeSense10Defaults(ctlrId, pageCode, data.span());
  if (sensed != kStatusSuccess) {
    LogMessage(2, "--- error in Mode Sense");
    return sensed;
  }
  if (HasBlockDescriptors10(data.data())) {
    LogMessage(2, "--- Improper data in Mode Sense");
    return kStatusRequestFailed;
  }
  return kStatusSuccess;
}

// Sends one page of the sensed defaults back with a header of its own.
StatusCode SelectPage(std::uint8_t ctlrId, const std::uint8_t* header, const std::uint8_t* page) {
  const std::size_t total = kModeHeader10Size + kPageHeaderSize + page[1];
  std::uint8_t select[kMaxSelectLength] = {};
  std::memcpy(select, header, kModeHeader10Size);
  SetModeDataLength10(select, static_cast<std::uint16_t>(total - 2));
  std::memcpy(select + kModeHeader10Size, page, kPageHeaderSize + page[1]);
  return KadModeSelect10(ctlrId, {select, total});
}

}  // namespace

StatusCode KadSetFactoryDefault(std::uint8_t ctlrId) {
  const platform::FunctionTrace trace(__func__);
  ZeroedBuffer data(kModeSense10Length);
  StatusCode status = SenseDefaults(ctlrId, kAllModePages, data);
  if (status != kStatusSuccess) return status;
  const std::uint8_t* d = data.data();
  // The mode data length counts the bytes after its own two.
  const std::size_t end =
      std::min<std::size_t>(ModeDataLength10(data.span()) + 2, kModeSense10Length);
  for (std::size_t at = kModeHeader10Size; at + kPageHeaderSize <= end;) {
    const std::uint8_t* page = d + at;
    const std::size_t length = page[1];
    LogMessage(4, "Set Default Page Code %x Len %d", page[0] & kAllModePages,
               static_cast<int>(length));
    if (at + kPageHeaderSize + length > end) break;
    if (kModeHeader10Size + kPageHeaderSize + length < kMaxSelectLength) {
      status = SelectPage(ctlrId, d, page);
      if (status != kStatusSuccess) {
        LogMessage(2, "--- error in Mode Sense");
        return status;
      }
    }
    at += kPageHeaderSize + length;
  }
  status = KadChangeCacheParameters(ctlrId, kCacheDefault);
  if (status == kStatusSuccess) LogMessage(4, "DEBUG: Cache mode reset successful");
  return status;
}

StatusCode KadGetContrDefaults(void* in, void* out) {
  const platform::FunctionTrace trace(__func__);
  const auto* request = static_cast<const CtlrIdRequest*>(in);
  auto* defaults = static_cast<ContrDefaults*>(out);
  if (request == nullptr || defaults == nullptr) return kStatusInvalidInput;
  *defaults = {};
  return InControllerFrame(request->ctlrId, kReadOnlyFrame, [&](std::uint8_t ctlrId) -> StatusCode {
    StatusCode status = kStatusSuccess;
    ZeroedBuffer data(kModeSense10Length);
    status = SenseDefaults(ctlrId, kModePage25, data);
    if (status != kStatusSuccess) return status;
    Page25Terms terms;
    status = FindPage25Terms(data.span(), kModeHeader10Size, &terms);
    if (status != kStatusSuccess) return status;
    CopyPage25Settings(ReadPage25Settings(ctlrId, terms), defaults);
    defaults->cacheMode = kCacheDefault;
    return kStatusSuccess;
  });
}

}  // namespace kad
