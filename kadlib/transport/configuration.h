// The controller's configuration table, the requests that read and return its array
// configuration, virtual disk deletion with its protections, and the mapping between a disk's
// CompositePdId and its ResourceHandle.
#pragma once

#include <cstdint>

#include "wire/array_config_records.h"
#include "kadlib/kadlib.h"
#include "wire/config_table.h"
#include "wire/ioa_packet.h"

namespace kad {

// Reads the whole table (zeroed first). `status`, when given, receives the status block.
StatusCode KadGetConfigTbl(std::uint8_t ctlrId, wire::ConfigTable* table,
                           wire::IoaStatus* status = nullptr);
// The table entry of `resHandle`: 0x10000003 when there is none.
StatusCode KadGetConfigEntry(std::uint8_t ctlrId, std::uint32_t resHandle, wire::ConfigEntry* entry,
                             wire::IoaStatus* status);

// Reads the array configuration; `input` is any record whose first byte is the controller id.
StatusCode kadGetArrayQueryData(const void* input, wire::ArrayConfigData* data);
// Sends the whole block back as the parameter data of a configuration request (`opcode` with
// `action` in byte 1, total_length in bytes 10-13). 0x10000001 when total_length does not fit the
// buffer.
StatusCode SendArrayConfig(std::uint8_t ctlrId, std::uint8_t opcode, std::uint8_t action,
                           wire::ArrayConfigData* data, wire::IoaStatus* status);
// Stop Array Protection with the block as marked: action 0 deletes the marked array, action 1
// removes the marked hot spares; the driver is then asked to rescan.
inline constexpr std::uint8_t kUnconfigureArray = 0;
inline constexpr std::uint8_t kUnconfigureSpares = 1;
StatusCode KadPerformUnconfigureArray(std::uint8_t ctlrId, wire::ArrayConfigData* data,
                                      std::uint8_t action, wire::IoaStatus* status);

// Deletes the array `arrayId` (stopping its volume first when it is a virtual disk), unless it is
// the boot volume or holds partitions.
StatusCode KadDeleteVdUtil(std::uint8_t ctlrId, std::uint16_t arrayId, wire::IoaStatus* status);
// 0, 0x1000000E for the boot volume, 0x1000000D for a volume with partitions (in that order).
// A check that cannot tell refuses: the status of the boot volume query, the volume lookup or the
// partition check that failed. A failed volume, whose data no host can reach, is permitted
// without its partition check; so is an inactive array, which has no volume.
StatusCode KadVdDeletePermitted(std::uint8_t ctlrId, std::uint16_t arrayId);
// Whether the first 512 bytes of the volume hold an MBR with a used partition entry, read as
// whole blocks of the volume's block length. 0 with the answer, or the status of the capacity
// read or of the read that failed (0x10000002 for a block length that no read can be formed of),
// with `*partitionFound` false.
StatusCode KadQueryPartitionInfo(std::uint8_t ctlrId, std::uint32_t vdHandle, bool* partitionFound);

inline constexpr std::size_t kEnclosureInquiryLength = 44;

// The enclosures of the controller (at most one) found from its configuration table, with the
// first 44 bytes of each one's standard inquiry data (its identity).
struct EnclosureList {
  std::uint8_t count;
  std::uint32_t handles[1];
  std::uint8_t inquiry[1][kEnclosureInquiryLength];
};
// Examines the table's entries from the first (always at least one) and keeps the first
// enclosure services device whose standard inquiry of `inquiryLength` bytes answers.
void KadGetEnclosureList(std::uint8_t ctlrId, const wire::ConfigTable& table, EnclosureList* list,
                         std::size_t inquiryLength = kEnclosureInquiryLength);

StatusCode KadGetResourceSlotInfo(std::uint8_t ctlrId, std::uint32_t resHandle,
                                  std::uint32_t length, wire::ResourceSlotInfo* info);

StatusCode KadCompPdIdToResHandle(std::uint8_t ctlrId, std::uint32_t compositePdId,
                                  std::uint32_t* resHandle);

struct CompPdIdResult {
  std::uint16_t slotId;
  std::uint16_t enclosureIndex;  // left as the caller set it when the enclosure is not listed
  std::uint32_t compositePdId;
};
StatusCode KadResHandleToCompPdId(std::uint8_t ctlrId, std::uint32_t resHandle,
                                  CompPdIdResult* result);

}  // namespace kad
