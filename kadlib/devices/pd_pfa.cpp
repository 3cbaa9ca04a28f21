// A disk's predictive failure count: the parameters of its informational exceptions log page,
// when the disk lists that page among its supported log pages.
#include <algorithm>

#include "kadlib/devices/log_sense.h"
#include "kadlib/devices/pd_props_helpers.h"
#include "platform/function_trace.h"
#include "wire/byte_order.h"
#include "kadlib/transport/command_set.h"
#include "platform/log.h"

namespace kad {
namespace {

inline constexpr std::uint16_t kLogPageLength = 1024;
inline constexpr std::size_t kLogHeaderLength = 4;
inline constexpr std::size_t kParameterHeaderLength = 4;
inline constexpr std::uint8_t kSupportedLogPages = 0x00;
inline constexpr std::uint8_t kInformationalExceptions = 0x2F;

StatusCode ReadLogPage(std::uint8_t ctlrId, std::uint32_t resHandle, std::uint8_t page,
                       std::uint8_t* buffer) {
  return KadSendLogSense(ctlrId, {page, 0, kLogPageLength, resHandle, buffer});
}

}  // namespace

StatusCode KadFillPFAErrorDetails(std::uint8_t ctlrId, std::uint32_t resHandle, PdProps* props) {
  const platform::FunctionTrace trace(__func__);
  std::uint8_t page[kLogPageLength] = {};
  StatusCode status = ReadLogPage(ctlrId, resHandle, kSupportedLogPages, page);
  if (status != kStatusSuccess) {
    LogMessage(2, "ERROR : Failed to get Supported Pages List");
    return status;
  }
  const std::size_t pageCount =
      std::min<std::size_t>(wire::GetBe16(page, 2), kLogPageLength - kLogHeaderLength);
  if (KadIsSupportedPage(kInformationalExceptions, page + kLogHeaderLength, pageCount) == 0)
    return kStatusSuccess;

  std::fill(std::begin(page), std::end(page), 0);
  status = ReadLogPage(ctlrId, resHandle, kInformationalExceptions, page);
  if (status != kStatusSuccess) return status;
  const std::size_t pageLength = wire::GetBe16(page, 2);
  if (pageLength > kLogPageLength) return kStatusRequestFailed;
  // Parameters: a 4-byte header whose byte 3 is the length of what follows. Counted from the
  // first parameter up to the page length, never past the buffer.
  std::uint8_t count = 0;
  for (std::size_t at = 0; at < pageLength;) {
    const std::size_t header = kLogHeaderLength + at;
    if (header + kParameterHeaderLength > kLogPageLength) break;
    ++count;
    at += kParameterHeaderLength + page[header + 3];
  }
  props->pfaCount = count;
  return kStatusSuccess;
}

}  // namespace kad
