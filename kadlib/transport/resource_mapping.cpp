// The mapping between a disk's CompositePdId (enclosure index and slot, as the user writes it)
// and the ResourceHandle the controller gave it, through the enclosure list and each disk's
// resource slot information.
#include <algorithm>
#include <cstring>

#include "kadlib/global_config.h"
#include "platform/function_trace.h"
#include "wire/byte_order.h"
#include "kadlib/transport/command_set.h"
#include "kadlib/transport/configuration.h"
#include "kadlib/transport/transport.h"
#include "kadlib/zeroed_buffer.h"
#include "platform/log.h"
#include "wire/opcodes.h"

namespace kad {
namespace {

// SCSI peripheral device type of an enclosure services device.
inline constexpr std::uint8_t kPeripheralEnclosure = 0x0D;

std::size_t DescriptorCount(const wire::ResourceSlotInfo& info) {
  return std::min<std::size_t>(info.descriptorCount, wire::kMaxSlotDescriptors);
}

// The configuration table and its enclosure list, as both mappings start.
StatusCode ReadTableAndEnclosures(std::uint8_t ctlrId, wire::ConfigTable* table,
                                  EnclosureList* list) {
  const StatusCode status = KadGetConfigTbl(ctlrId, table);
  if (status != kStatusSuccess) return status;
  KadGetEnclosureList(ctlrId, *table, list);
  return kStatusSuccess;
}

}  // namespace

void KadGetEnclosureList(std::uint8_t ctlrId, const wire::ConfigTable& table, EnclosureList* list,
                         std::size_t inquiryLength) {
  const platform::FunctionTrace trace(__func__);
  list->count = 0;
  const std::size_t entries = std::max<std::size_t>(wire::ConfigEntryCount(table), 1);
  std::uint8_t inquiry[100] = {};
  inquiryLength = std::min(inquiryLength, sizeof(inquiry));
  for (std::size_t i = 0; i < entries; ++i) {
    const wire::ConfigEntry& entry = table.entries[i];
    if (entry.entryType != wire::kEntryOtherDevice) continue;
    KadSendTUR(ctlrId, entry.resourceHandle);
    const StatusCode status = KadScsiInquiry(ctlrId, entry.resourceHandle, wire::kRequestScsi,
                                             kStandardInquiry, {inquiry, inquiryLength});
    if (status == kStatusSuccess && (inquiry[0] & 0x1F) == kPeripheralEnclosure) {
      std::copy_n(inquiry, kEnclosureInquiryLength, list->inquiry[list->count]);
      list->handles[list->count++] = entry.resourceHandle;
      return;
    }
  }
}

StatusCode KadGetResourceSlotInfo(std::uint8_t ctlrId, std::uint32_t resHandle,
                                  std::uint32_t length, wire::ResourceSlotInfo* info) {
  const platform::FunctionTrace trace(__func__);
  if (info == nullptr || length > sizeof(*info)) return kStatusInvalidInput;
  LogMessage(4, "DEBUG: Looking for resHandle : <0x%x>", resHandle);
  std::memset(info, 0, sizeof(*info));
  Cdb cdb{wire::kOpServiceAction, wire::kActionQueryResourceSlotInfo};
  wire::PutBe32(cdb, 6, resHandle);
  const StatusCode result = SendIoaRead(ctlrId, wire::kControllerHandle, cdb,
                                        {reinterpret_cast<std::uint8_t*>(info), length}, nullptr);
  if (result != kStatusSuccess) LogMessage(2, "ERROR : Query resource slot info failed");
  return result;
}

StatusCode KadCompPdIdToResHandle(std::uint8_t ctlrId, std::uint32_t compositePdId,
                                  std::uint32_t* resHandle) {
  const platform::FunctionTrace trace(__func__);
  if (resHandle == nullptr) return kStatusInvalidInput;
  // Both halves are taken whole: an id whose enclosure or slot does not fit the controller's
  // one-byte fields names no disk, rather than the disk its low byte happens to name.
  const std::uint32_t slotId = CompositeSlot(compositePdId);
  const std::uint32_t enclosureIndex = CompositeEnclosure(compositePdId);
  auto table = MakeZeroed<wire::ConfigTable>();
  auto info = MakeZeroed<wire::ResourceSlotInfo>();
  if (!table || !info) return kStatusRequestFailed;
  EnclosureList enclosures{};
  const StatusCode status = ReadTableAndEnclosures(ctlrId, table.get(), &enclosures);
  if (status != kStatusSuccess) return status;
  if (enclosureIndex >= enclosures.count) {
    LogMessage(2, "ERROR: Failed to get Enclosure Handle");
    return kStatusNotFound;
  }
  const std::uint32_t enclosureHandle = enclosures.handles[enclosureIndex];
  LogMessage(4, "DEBUG : Looking for slot Id: < %d > , encl resHandle < %x >",
             static_cast<int>(slotId), enclosureHandle);

  for (std::size_t i = 0; i < wire::ConfigEntryCount(*table); ++i) {
    const wire::ConfigEntry& entry = table->entries[i];
    if (entry.entryType != wire::kEntryPhysicalDisk) continue;
    if (KadGetResourceSlotInfo(ctlrId, entry.resourceHandle, wire::kResourceSlotInfoSize,
                               info.get()) != kStatusSuccess) {
      LogMessage(4,
                 "DEBUG : Failed to get the resource slot info for <0x%x>, moving to next device",
                 entry.resourceHandle);
      continue;
    }
    LogMessage(4, "DEBUG : No. of Mapping descriptors < %d >", info->descriptorCount);
    for (std::size_t d = 0; d < DescriptorCount(*info); ++d) {
      const wire::SlotDescriptor& descriptor = info->descriptors[d];
      LogMessage(4, "Slot Id Got : < %d > ,  Encl resHandle < %x >", descriptor.slotId,
                 descriptor.enclosureHandle);
      if (descriptor.slotId == slotId && descriptor.enclosureHandle == enclosureHandle) {
        *resHandle = entry.resourceHandle;
        LogMessage(4, "DEBUG : Slot Id <%d>  matched to PD : 0x%x", static_cast<int>(slotId),
                   entry.resourceHandle);
        return kStatusSuccess;
      }
    }
  }
  LogMessage(2, "ERROR : Slot Id Could not be matched for any PD.");
  return kStatusNotFound;
}

StatusCode KadResHandleToCompPdId(std::uint8_t ctlrId, std::uint32_t resHandle,
                                  CompPdIdResult* result) {
  const platform::FunctionTrace trace(__func__);
  if (result == nullptr) return kStatusInvalidInput;
  auto table = MakeZeroed<wire::ConfigTable>();
  auto info = MakeZeroed<wire::ResourceSlotInfo>();
  if (!table || !info) return kStatusRequestFailed;
  EnclosureList enclosures{};
  StatusCode status = ReadTableAndEnclosures(ctlrId, table.get(), &enclosures);
  if (status != kStatusSuccess) return status;
  if (enclosures.count == 0) {
    LogMessage(2, "ERROR: No Enclosures Detected");
    return kStatusNotFound;
  }
  status = KadGetResourceSlotInfo(ctlrId, resHandle, wire::kResourceSlotInfoSize, info.get());
  if (status != kStatusSuccess) return status;
  // A device without a slot descriptor sits in no slot: it has no CompositePdId.
  if (DescriptorCount(*info) == 0) return kStatusNotFound;

  const wire::SlotDescriptor& descriptor = info->descriptors[0];
  result->slotId = descriptor.slotId;
  for (std::uint16_t i = 0; i < enclosures.count; ++i) {
    if (enclosures.handles[i] == descriptor.enclosureHandle) result->enclosureIndex = i;
  }
  result->compositePdId = MakeCompositePdId(result->enclosureIndex, result->slotId);
  return kStatusSuccess;
}

}  // namespace kad
