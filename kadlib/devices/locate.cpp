// Locate: the identify indication of a disk's slot through the enclosure's SES pages, and the
// locate request of index 35 in the locked controller frame.
#include "kadlib/devices/locate.h"

#include <algorithm>

#include "kadlib/api_entries.h"
#include "kadlib/devices/array_config_read.h"
#include "kadlib/transport/array_config_walker.h"
#include "kadlib/controller_frame.h"
#include "kadlib/devices/enclosure_services.h"
#include "kadlib/devices/vd_lookup.h"
#include "platform/function_trace.h"
#include "wire/byte_order.h"
#include "kadlib/transport/configuration.h"
#include "kadlib/zeroed_buffer.h"
#include "platform/log.h"

namespace kad {
namespace {

// Element status descriptor bits: SELECT in byte 0 of a control element, IDENT (status) and
// RQST IDENT (control) in byte 2.
inline constexpr std::uint8_t kSelect = 0x80;
inline constexpr std::uint8_t kIdentify = 0x02;
// Page code, flags, page length and generation code.
inline constexpr std::size_t kSesPageHeaderSize = 8;

// The enclosure's pages a locate reads, each in a buffer of its own.
struct LocatePages {
  ZeroedBuffer supported{kSesSupportedPagesSize};
  ZeroedBuffer configuration{kSesPageSize};
  ZeroedBuffer status{kSesPageSize};
  ZeroedBuffer additional{kSesPageSize};

  // Has to be tested before the first read, since each of the four buffers can fail to allocate
  // separately.
  bool ok() const { return supported.ok() && configuration.ok() && status.ok() && additional.ok(); }
};

// The final `false` makes the transfer a read; KadLocatePd passes `true` to send. A null `failure`
// returns the status without logging.
StatusCode ReadPage(std::uint8_t ctlrId, std::uint32_t enclosure, std::uint8_t page,
                    ZeroedBuffer& buffer, const char* failure) {
  const StatusCode status = KadSesTransfer(ctlrId, enclosure, page, buffer.span(), false);
  if (status != kStatusSuccess && failure != nullptr) LogMessage(2, "%s", failure);
  return status;
}

// Reads the three pages after checking that the enclosure lists them; `*listed` false (and
// nothing more read) when it does not.
StatusCode ReadLocatePages(std::uint8_t ctlrId, std::uint32_t enclosure, LocatePages& pages,
                           bool* listed) {
  StatusCode status = ReadPage(ctlrId, enclosure, kSesSupportedPages, pages.supported, nullptr);
  if (status != kStatusSuccess) return status;
  const std::span<const std::uint8_t> supported = pages.supported.span();
  *listed = SesPageListed(supported, kSesConfiguration) &&
            SesPageListed(supported, kSesEnclosureStatus) &&
            SesPageListed(supported, kSesAdditionalStatus);
  if (!*listed) {
    LogMessage(2, "ERROR :  Essential Pages not supported , unable to get all properties");
    return kStatusSuccess;
  }
  status = ReadPage(ctlrId, enclosure, kSesConfiguration, pages.configuration,
                    "ERROR :  Failed to query Cofiguration Page");
  if (status != kStatusSuccess) return status;
  status = ReadPage(ctlrId, enclosure, kSesEnclosureStatus, pages.status,
                    "ERROR :  Failed to query Status Page");
  if (status != kStatusSuccess) return status;
  return ReadPage(ctlrId, enclosure, kSesAdditionalStatus, pages.additional,
                  "ERROR :  Failed to query Additional Status Desc Page");
}

// The enclosure control page of a locate, in `control` (as long as the status page, zeroed).
// A status page is no control page: what its elements and its header report (bypassed, ready
// for removal, disabled, the enclosure's critical condition) would, sent back, request exactly
// that. So the control page carries the status page's header with its flags cleared (the
// generation code tells the enclosure which configuration it was built for), and one selected
// element, the slot's, that asks for nothing but the identify indication on or off; every other
// element is left unselected, which the enclosure ignores.
void BuildLocateControlPage(std::span<const std::uint8_t> status, std::size_t elementOffset,
                            bool identify, std::span<std::uint8_t> control) {
  std::copy_n(status.begin(), kSesPageHeaderSize, control.begin());
  control[1] = 0;
  control[elementOffset] = kSelect;
  control[elementOffset + 2] = identify ? kIdentify : 0;
}

}  // namespace

StatusCode KadLocatePd(std::uint8_t ctlrId, std::uint32_t compositePdId, std::uint32_t operation,
                       std::uint32_t* state) {
  const platform::FunctionTrace trace(__func__);
  if (state == nullptr) return kStatusInvalidInput;
  const int enclosureId = static_cast<int>(CompositeEnclosure(compositePdId));
  const int slot = static_cast<int>(CompositeSlot(compositePdId));
  LogMessage(4, "Locate Operation on Physical Disk <%d>-<%d>", enclosureId, slot);
  *state = 0;
  EnclosureList enclosures{};
  StatusCode status = KadDiscoverEnclosures(ctlrId, &enclosures);
  if (status != kStatusSuccess) return status;
  if (CompositeEnclosure(compositePdId) >= enclosures.count) {
    LogMessage(2, "ERROR: Failed to get Enclosure Handle for enclId : %d", enclosureId);
    return kStatusNotFound;
  }
  const std::uint32_t enclosure = enclosures.handles[CompositeEnclosure(compositePdId)];
  // The enclosure numbers its slots in one byte: a wider slot names no element, rather than the
  // one its low byte happens to name.
  if (CompositeSlot(compositePdId) > 0xFF) {
    LogMessage(2, "ERROR : Element Index could not be found, Unable to locate");
    return kStatusNotFound;
  }

  LocatePages pages;
  if (!pages.ok()) return kStatusRequestFailed;
  bool listed = false;
  status = ReadLocatePages(ctlrId, enclosure, pages, &listed);
  if (status != kStatusSuccess || !listed) return status;

  std::uint8_t elementIndex = 0;
  if (!SesSlotElementIndex(pages.additional.span(), static_cast<std::uint8_t>(slot),
                           &elementIndex)) {
    LogMessage(2, "ERROR : Element Index could not be found, Unable to locate");
    return kStatusNotFound;
  }
  const SesTypeHeaders types(pages.configuration.span());
  std::size_t offset = 0;
  if (!SesElementStatusOffset(types, elementIndex, &offset) ||
      offset + kSesDescriptorSize > pages.status.size()) {
    LogMessage(2,
               "ERROR : Pd SlotId ( <%d>-<%d> )exceeds supported number of devices , Locate Failed",
               enclosureId, slot);
    return kStatusInvalidInput;
  }
  const std::uint8_t* element = pages.status.data() + offset;
  if (operation == kLocateQuery) {
    *state = (element[2] & kIdentify) != 0 ? 1 : 0;
    return kStatusSuccess;
  }
  if (operation != kLocateOn && operation != kLocateOff) {
    LogMessage(2, "ERROR : Invalid locate Operation");
    return kStatusInvalidInput;
  }
  const std::size_t length = std::size_t{wire::GetBe16(pages.status.span(), 2)} + 4;
  // A page shorter than its header and the slot's element, or longer than what was read, cannot
  // be answered with a control page of its own configuration.
  if (length > pages.status.size() || offset + kSesDescriptorSize > length) {
    return kStatusInvalidInput;
  }
  ZeroedBuffer control(length);
  if (!control.ok()) return kStatusRequestFailed;
  BuildLocateControlPage(pages.status.span().first(length), offset, operation == kLocateOn,
                         control.span());
  status = KadSesTransfer(ctlrId, enclosure, kSesEnclosureStatus, control.span(), true);
  if (status != kStatusSuccess)
    LogMessage(2, "ERROR : Send Diagnostic failed for locate on Pd <>-<>");
  return status;
}

StatusCode KadLocateVd(std::uint8_t ctlrId, std::uint32_t vdId, std::uint32_t operation,
                       std::uint32_t* state) {
  const platform::FunctionTrace trace(__func__);
  if (state == nullptr) return kStatusInvalidInput;
  *state = 0;
  VdInfo info{};
  bool partiallyConfigured = false;
  if (KadFindVdInfo(ctlrId, vdId, &info, &partiallyConfigured) != kStatusSuccess) {
    LogMessage(2, "ERROR:  Failed to get VD Index from Order ID for Locate");
    return kStatusNotFound;
  }
  std::unique_ptr<wire::ArrayConfigData> data;
  StatusCode status = ReadArrayConfig(
      ctlrId, {"--- Memory Allocation Failed in KadGetVDProperties", "KadGetVdProprties Failed."},
      &data);
  if (status != kStatusSuccess) return status;
  bool allOn = true;
  for (ArrayConfigRecord record : ArrayConfigRecords(*data)) {
    const wire::DeviceRecord* device = record.device();
    if (device == nullptr || device->array_id != info.arrayId) continue;
    CompPdIdResult disk{};
    status = KadResHandleToCompPdId(ctlrId, device->res_handle, &disk);
    std::uint32_t memberState = 0;
    if (status == kStatusSuccess)
      status = KadLocatePd(ctlrId, disk.compositePdId, operation, &memberState);
    if (status != kStatusSuccess) {
      LogMessage(2, "ERROR: Failed to Locate the PD <%d>-<%d>", disk.enclosureIndex, disk.slotId);
      return status;
    }
    allOn = allOn && memberState == 1;
  }
  *state = allOn ? 1 : 0;
  return kStatusSuccess;
}

// Entry point for both device types: `deviceId` is taken as a virtual disk id or a CompositePdId
// depending on `deviceType`. The output is cleared before the frame is entered, so it reads 0 even
// if the frame fails.
StatusCode KadLocateDevice(void* in, void* out) {
  const platform::FunctionTrace trace(__func__);
  auto* state = static_cast<std::uint32_t*>(out);
  if (state == nullptr) return kStatusInvalidInput;
  *state = 0;
  return InControllerFrame<LocateRequest>(in, [state](const LocateRequest& request) {
    // Stays in force for an unknown device type, which is logged and refused.
    StatusCode status = kStatusInvalidInput;
    if (request.deviceType == kDeviceTypeVirtualDisk) {
      status = KadLocateVd(request.ctlrId, request.deviceId, request.operation, state);
      if (status != kStatusSuccess) LogMessage(2, "ERROR: Failed to Locate Volume");
    } else if (request.deviceType == kDeviceTypePhysicalDisk) {
      status = KadLocatePd(request.ctlrId, request.deviceId, request.operation, state);
      if (status != kStatusSuccess) LogMessage(2, "ERROR: Failed to Locate Physical Disk");
    } else {
      LogMessage(2, "ERROR: Locate not Supported on Device type provided");
    }
    return status;
  });
}

}  // namespace kad
