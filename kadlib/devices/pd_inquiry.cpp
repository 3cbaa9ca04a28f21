// A disk's identity from its inquiry data: the standard data through the controller and the form
// factor of VPD page 0xB1 through the pipe.
#include <cstring>

#include "kadlib/devices/pd_props_helpers.h"
#include "platform/function_trace.h"
#include "kadlib/transport/command_set.h"
#include "platform/log.h"

namespace kad {
namespace {

// Sends SCSI INQUIRY commands to a disk and copies selected bytes of the answers into the caller's
// PdProps. The two entry points are independent of each other and share only the check that turns
// away the controller's own handle. Both write to props only after their inquiry has succeeded, so
// a failure leaves the fields as they were.
inline constexpr std::size_t kStandardInquiryLength = 100;
inline constexpr std::size_t kSupportedPagesLength = 255;
inline constexpr std::size_t kBlockCharacteristicsLength = 64;
inline constexpr std::uint8_t kSupportedPages = 0x00;
inline constexpr std::uint8_t kBlockCharacteristics = 0xB1;

// The helpers speak to disks: the controller's own handle names none.
bool IsControllerHandle(std::uint32_t resHandle) {
  if (resHandle != wire::kControllerHandle) return false;
  LogMessage(2, "--- failed to open device.");
  return true;
}

}  // namespace

StatusCode KadPdStdInquiry(std::uint8_t ctlrId, std::uint32_t resHandle, PdProps* props) {
  const platform::FunctionTrace trace(__func__);
  if (IsControllerHandle(resHandle)) return kStatusUnknownError;
  std::uint8_t data[kStandardInquiryLength] = {};
  const StatusCode status =
      KadScsiInquiry(ctlrId, resHandle, wire::kRequestScsi, kStandardInquiry, data);
  if (status != kStatusSuccess) {
    LogMessage(2, "--- Inquiry Failure returned %d", static_cast<int>(status));
    return status;
  }
  props->peripheralType = data[0];
  std::memcpy(props->inquiryBytes20to22, data + 20, sizeof(props->inquiryBytes20to22));
  std::memcpy(props->productRevision, data + 32, sizeof(props->productRevision));
  return kStatusSuccess;
}

StatusCode KadGetFormFactor(std::uint8_t ctlrId, std::uint32_t resHandle, PdProps* props) {
  const platform::FunctionTrace trace(__func__);
  if (IsControllerHandle(resHandle)) return kStatusInvalidInput;
  std::uint8_t pages[kSupportedPagesLength] = {};
  std::size_t pageCount = 0;
  if (KadScsiInquiry(ctlrId, resHandle, wire::kRequestPdDirect, kSupportedPages, pages) ==
      kStatusSuccess) {
    pageCount = std::min<std::size_t>(pages[3], kSupportedPagesLength - 4);
  } else {
    LogMessage(2, "ERROR: Failed to get supported pages list");
  }
  if (KadIsSupportedPage(kBlockCharacteristics, pages + 4, pageCount) == 0) return kStatusSuccess;
  std::uint8_t page[kBlockCharacteristicsLength] = {};
  const StatusCode status =
      KadScsiInquiry(ctlrId, resHandle, wire::kRequestPdDirect, kBlockCharacteristics, page);
  if (status != kStatusSuccess) {
    LogMessage(2, "--- AFDASD Pipe Inquiry Failure returned %d", static_cast<int>(status));
    return status;
  }
  props->formFactor = page[7] & 0x0F;
  return kStatusSuccess;
}

}  // namespace kad
