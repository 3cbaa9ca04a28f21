// The controller's properties (index 6): identity, capabilities, counts and settings gathered
// from a dozen requests. Every step that fails only logs and leaves its fields zero; a failed
// array configuration request ends the call with its status.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "kadlib/api_entries.h"
#include "kadlib/controller/controller_steps.h"
#include "kadlib/controller/mode_page25.h"
#include "kadlib/controller_access.h"
#include "kadlib/transport/array_config_walker.h"
#include "kadlib/global_config.h"
#include "platform/function_trace.h"
#include "wire/byte_order.h"
#include "kadlib/transport/command_set.h"
#include "kadlib/transport/configuration.h"
#include "kadlib/transport/transport.h"
#include "kadlib/zeroed_buffer.h"
#include "platform/log.h"
#include "kadlib/controller_frame.h"

namespace kad {
namespace {

// Builds one ContrProps record by running independent fill steps in sequence inside a single
// controller frame. Inquiry data and vital product data pages come first, then option ROM
// versions, cache mode and the enclosure count. The array configuration is then walked to count
// disks, spares and virtual disks, and mode page 25, driver data, time and device path finish the
// record. The steps share only the record, which is zeroed beforehand, so a step that returns
// early leaves zeros in its fields.
inline constexpr std::size_t kInquiryLength = 100;
inline constexpr std::size_t kSupportedPagesLength = 255;
inline constexpr std::size_t kPageListOffset = 4;
inline constexpr std::uint8_t kPortsPage = 0x88;
// 292 bytes are the 4-byte page header plus eight 36-byte descriptors (4 + 8 * 36).
inline constexpr std::size_t kPortsPageLength = 292;
inline constexpr std::size_t kPortDescriptorSize = 36;
inline constexpr std::size_t kPortAddressOffset = 16;  // first descriptor's SAS address
inline constexpr std::size_t kSasAddressSize = 8;
inline constexpr std::uint8_t kCachePage = 0xC4;
inline constexpr std::size_t kCachePageLength = 28;
inline constexpr std::uint8_t kFirmwarePage = 0x03;
inline constexpr std::size_t kFirmwarePageLength = 24;
inline constexpr std::size_t kCapabilityWordOffset = 22;  // within the capability record
inline constexpr std::uint32_t kNoVolumeHandle = 0xFFFFFFFF;
inline constexpr std::size_t kAdapterIdSize = 4;
inline constexpr std::size_t kPciInformationSize = 256;

StatusCode Inquiry(std::uint8_t ctlrId, std::uint8_t page, std::span<std::uint8_t> buffer) {
  return KadScsiInquiry(ctlrId, wire::kControllerHandle, wire::kRequestScsi, page, buffer);
}

// Each copy takes its length from the destination field, so resizing a ContrProps array also
// changes how many answer bytes are read. Offset plus field size must stay within the 100-byte
// answer. The early return on failure keeps an unfilled buffer from being copied.
void FillInquiryFields(std::uint8_t ctlrId, ContrProps* props) {
  std::uint8_t d[kInquiryLength] = {};
  const StatusCode status = Inquiry(ctlrId, kStandardInquiry, d);
  if (status != kStatusSuccess) {
    LogMessage(2, "Inquiry failure returned %d", static_cast<int>(status));
    return;
  }
  std::memcpy(props->serialNumber, d + 36, sizeof(props->serialNumber));
  std::memcpy(props->revisionHigh, d + 32, sizeof(props->revisionHigh));
  std::memcpy(props->revisionLow, d + 34, sizeof(props->revisionLow));
  std::memcpy(props->partNumber, d + 44, sizeof(props->partNumber));
  std::memcpy(props->manufacturePlant, d + 96, sizeof(props->manufacturePlant));
  std::memcpy(props->inquiryBytes20to22, d + 20, sizeof(props->inquiryBytes20to22));
  std::memcpy(props->vendorId, d + 8, sizeof(props->vendorId));
  std::memcpy(props->productId, d + 16, sizeof(props->productId));
}

// The vital product data pages the controller lists (its page 0); false when it cannot be read.
bool ReadSupportedPages(std::uint8_t ctlrId, std::span<std::uint8_t> answer,
                        std::span<const std::uint8_t>* pages) {
  if (Inquiry(ctlrId, 0x00, answer) != kStatusSuccess) {
    LogMessage(2, "ERROR : Failed to query supported Pages List");
    return false;
  }
  // Byte 3 holds the number of listed pages, and the list starts at byte 4. The bound keeps the
  // span inside the answer: with a 255-byte buffer at most 251 entries fit, so a reported count of
  // 255 is cut to 251.
  const std::size_t count = std::min<std::size_t>(answer[3], answer.size() - kPageListOffset);
  *pages = answer.subspan(kPageListOffset, count);
  LogMessage(4, "DEBUG : Supported Page Count: %d", static_cast<int>(count));
  for (std::uint8_t page : *pages) LogMessage(4, "DEBUG: %x", page);
  return true;
}

// Only a result of exactly 1 counts as supported; any other value makes the caller skip the page.
bool Supported(std::uint8_t page, std::span<const std::uint8_t> pages) {
  return KadIsSupportedPage(page, pages.data(), pages.size()) == 1;
}

// Page 0x88: one 36-byte descriptor per port; the record keeps the SAS addresses of as many
// ports as the 292-byte answer holds (8), whatever length the page announces.
void FillPorts(std::uint8_t ctlrId, ContrProps* props) {
  LogMessage(4, "Page 88 inquiry on Controller");
  ZeroedBuffer page(kPortsPageLength);
  if (!page.ok()) {
    LogMessage(2, "ERROR : Malloc Failed for page 88 query");
    return;
  }
  if (Inquiry(ctlrId, kPortsPage, page.span()) != kStatusSuccess) return;
  // Bytes 2-3 give the page length in big-endian order, and the division drops a partial
  // descriptor: a length of 100 gives 2 ports, 288 gives 8. The next line then limits the count to
  // the addresses the record can hold.
  const std::size_t announced = wire::GetBe16(page.span(), 2) / kPortDescriptorSize;
  const std::size_t ports = std::min<std::size_t>(announced, std::size(props->portAddress));
  props->portCount = static_cast<std::uint8_t>(ports);
  for (std::size_t i = 0; i < ports; ++i) {
    // Port i's address starts at 16 + 36 * i, which is 16 for port 0 and 268 for port 7. The last
    // copy therefore ends at byte 276, within the 292-byte page.
    std::memcpy(props->portAddress[i], page.data() + kPortAddressOffset + kPortDescriptorSize * i,
                kSasAddressSize);
  }
}

void FillCacheMemory(std::uint8_t ctlrId, ContrProps* props) {
  LogMessage(4, "Page C4 inquiry on Controller");
  std::uint8_t page[kCachePageLength] = {};
  if (Inquiry(ctlrId, kCachePage, page) != kStatusSuccess) return;
  // Page values are big-endian, unlike the driver's answers further down: bytes 00 00 04 00 give
  // 1024.
  props->cacheMemoryMB = wire::GetBe32(page, 12);
  props->vpdC4Word8 = wire::GetBe32(page, 8);
}

void FillFirmwareVersion(std::uint8_t ctlrId, ContrProps* props) {
  LogMessage(4, "Page 03 inquiry on Controller");
  std::uint8_t page[kFirmwarePageLength] = {};
  if (Inquiry(ctlrId, kFirmwarePage, page) != kStatusSuccess) return;
  std::memcpy(props->firmwareVersion, page + 12, sizeof(props->firmwareVersion));
}

// The page list is read first, and a page the controller doesn't list is never requested. The
// pages span points into the local answer buffer, so that buffer must stay alive and unchanged
// until the last Supported call.
void FillVitalProductData(std::uint8_t ctlrId, ContrProps* props) {
  std::uint8_t answer[kSupportedPagesLength] = {};
  std::span<const std::uint8_t> pages;
  if (!ReadSupportedPages(ctlrId, answer, &pages)) return;
  if (Supported(kPortsPage, pages)) FillPorts(ctlrId, props);
  if (Supported(kCachePage, pages)) FillCacheMemory(ctlrId, props);
  if (Supported(kFirmwarePage, pages)) FillFirmwareVersion(ctlrId, props);
}

void FillEnclosureCount(std::uint8_t ctlrId, ContrProps* props) {
  auto table = MakeZeroed<wire::ConfigTable>();
  // The null test comes first so that a failed allocation never reaches the request; either
  // failure leaves enclosureCount at zero.
  if (!table || KadGetConfigTbl(ctlrId, table.get()) != kStatusSuccess) {
    LogMessage(2, "ERROR : Failed to query Config Table in get Controller properties");
    return;
  }
  EnclosureList enclosures{};
  KadGetEnclosureList(ctlrId, *table, &enclosures, kInquiryLength);
  props->enclosureCount = enclosures.count;
}

// Both masks start from the values already in props, so a later capability record continues from
// the earlier ones instead of starting at zero. RAID levels are taken from every entry, stripe
// sizes from the first entry only, which is why the empty case is tested.
void CountCapabilities(const wire::ArrayConfigData& data, const ArrayConfigRecord& record,
                       ContrProps* props) {
  // The records are packed and the caller's may sit at any address: the helpers write aligned
  // locals, never into the record's fields through a pointer.
  const std::span<const wire::CapabilityEntry> entries = record.capabilityEntries();
  std::uint16_t raidLevelMask = props->raidLevelMask;
  for (const wire::CapabilityEntry& entry : entries)
    KadSupportedRaidLevel(entry.raid_code, &raidLevelMask);
  props->raidLevelMask = raidLevelMask;
  if (!entries.empty()) {
    std::uint16_t stripeSizeMask = props->stripeSizeMask;
    KadSupportedStripeSize(entries[0].stripe_sizes, &stripeSizeMask);
    props->stripeSizeMask = stripeSizeMask;
  }
  // The word occupies bytes 22 and 23 of the record, so a length of 24 is enough and 23 is not.
  // Without this test a short record would yield bytes belonging to whatever follows it.
  if (record.length() >= kCapabilityWordOffset + 2) {
    props->capabilityWord = wire::GetLe16(data.bytes, record.offset() + kCapabilityWordOffset);
  }
}

// A disk counts when its handle maps to a CompositePdId; a virtual disk when its record is in
// use and names a volume or an active array.
void CountDevices(std::uint8_t ctlrId, wire::ArrayConfigData& data, ContrProps* props) {
  for (ArrayConfigRecord record : ArrayConfigRecords(data)) {
    if (record.capability() != nullptr) {
      CountCapabilities(data, record, props);
    } else if (const wire::DeviceRecord* device = record.device()) {
      CompPdIdResult id{};
      // The limit is tested before the handle lookup, so no further lookups are made once the list
      // is full. A spare is counted only along with its disk, which keeps spareCount from
      // exceeding pdCount.
      if (props->pdCount < kMaxListedDisks &&
          KadResHandleToCompPdId(ctlrId, device->res_handle, &id) == kStatusSuccess) {
        ++props->pdCount;
        if ((device->state_flags & wire::kDevHotSpare) != 0) ++props->spareCount;
      }
    } else if (const wire::ArrayRecord* array = record.array()) {
      // An array without a volume handle (0xFFFFFFFF) still counts if its id is below the first
      // inactive one; an inactive id counts only with a real handle.
      if (props->vdCount < kMaxVirtualDisks && array->raid_code != wire::kRaidCodeUnused &&
          (array->res_handle != kNoVolumeHandle || array->array_id < wire::kFirstInactiveArrayId)) {
        ++props->vdCount;
      }
    }
  }
}

void FillDriverInformation(std::uint8_t ctlrId, ContrProps* props) {
  const platform::DeviceHandle device = ControllerDevice(ctlrId);
  LogMessage(4, "Query Driver for Adapter ID");
  std::uint8_t adapterId[kAdapterIdSize] = {};
  const Cdb adapterQuery{wire::kQueryAdapterId};
  if (ztv_query_driver(ctlrId, device, adapterQuery, adapterId) == kStatusSuccess) {
    props->adapterId = wire::GetLe32(adapterId, 0);
    // The answer is little-endian, so byte 0 is the low byte: 34 12 00 00 gives adapterId 0x1234
    // and adapterIdLow 0x34.
    props->adapterIdLow = adapterId[0];
  }
  LogMessage(4, "Query Driver for PCI Information");
  std::uint8_t pci[kPciInformationSize] = {};
  const Cdb pciQuery{wire::kQueryPciInformation};
  if (ztv_query_driver(ctlrId, device, pciQuery, pci) == kStatusSuccess) {
    // Offsets 0, 2, 44 and 46 are where standard PCI configuration space keeps the vendor, device,
    // subsystem vendor and subsystem ids, each a little-endian 16-bit value.
    props->pciVendorId = wire::GetLe16(pci, 0);
    props->pciDeviceId = wire::GetLe16(pci, 2);
    props->pciSubVendorId = wire::GetLe16(pci, 44);
    props->pciSubDeviceId = wire::GetLe16(pci, 46);
  }
}

}  // namespace

StatusCode KadGetContrProps(void* in, void* out) {
  const platform::FunctionTrace trace(__func__);
  const auto* request = static_cast<const CtlrIdRequest*>(in);
  auto* props = static_cast<ContrProps*>(out);
  if (request == nullptr || props == nullptr) return kStatusInvalidInput;
  return InControllerFrame(request->ctlrId, [&](std::uint8_t ctlrId) -> StatusCode {
    *props = {};
    FillInquiryFields(ctlrId, props);
    FillVitalProductData(ctlrId, props);
    KadGetControllerBIOSVersion(ctlrId, props);
    KadGetControllerUEFIVersion(ctlrId, props);
    // The query's status is ignored, and the local starts at zero so that a defined value is
    // copied whatever the outcome.
    std::uint32_t cacheMode = 0;
    KadQueryCacheMode(ctlrId, &cacheMode);
    props->cacheMode = cacheMode;
    FillEnclosureCount(ctlrId, props);

    // The two failures here differ. A failed array query returns at once, so the mode page,
    // driver, time and path steps are skipped. A failed allocation only records
    // kStatusRequestFailed: the remaining steps still run, and the caller gets a partly filled
    // record with that status.
    StatusCode result = kStatusSuccess;
    LogMessage(4, "--Query Array data---");
    if (auto data = MakeZeroed<wire::ArrayConfigData>()) {
      const StatusCode status = kadGetArrayQueryData(&ctlrId, data.get());
      if (status != kStatusSuccess) {
        LogMessage(2, "eRetVal Non zero ");
        return status;
      }
      CountDevices(ctlrId, *data, props);
    } else {
      LogMessage(2, "--- Memory Allocation Failure in KadGetControllerProperties");
      result = kStatusRequestFailed;
    }

    KadFillModePage25Terms(ctlrId, props);
    FillDriverInformation(ctlrId, props);
    KadGetControllerTime(ctlrId, props->controllerTime);
    std::snprintf(props->devicePath, sizeof(props->devicePath), "%s",
                  gConfig.controllers[ctlrId].devicePath);
    return result;
  });
}

}  // namespace kad
