#include "emulator/config_views.h"

#include <algorithm>
#include <cstddef>

#include "emulator/answer.h"
#include "wire/byte_order.h"
#include "emulator/clock.h"
#include "emulator/derive.h"
#include "wire/array_config_records.h"
#include "wire/config_table.h"

namespace emu {
namespace {

using wire::ArrayRecord;
using wire::CapabilityEntry;
using wire::CapabilityRecordHeader;
using wire::ConfigEntry;
using wire::ConfigTable;
using wire::DeviceRecord;
using wire::RecordHeader;

constexpr std::uint8_t kConfigFormatId = 1;
constexpr std::uint16_t kMaxVolumes = 8;
// A 4-byte head and 64 entries of 32 bytes: 4 + 32 * 64 = 2052. The three constants have to change
// together.
constexpr std::size_t kCommandStatusSize = 2052;
constexpr std::size_t kCommandEntrySize = 32;
constexpr std::size_t kMaxCommandEntries = 64;

std::uint16_t ArrayIdOfDisk(const State& state, const Disk& disk) {
  const Array* array = ArrayOfDisk(state, disk.handle);
  return array != nullptr ? array->id : wire::kNoArrayId;
}

void PutEntry(Bytes& table, std::size_t index, std::uint8_t type, std::uint32_t handle) {
  const std::size_t at = offsetof(ConfigTable, entries) + sizeof(ConfigEntry) * index;
  table[at + offsetof(ConfigEntry, entryType)] = type;
  wire::PutLe32(table, at + offsetof(ConfigEntry, resourceHandle), handle);
}

// A view into the table, not a copy: what is written to it lands in the table. It holds while the
// table keeps its size, which BuildConfigTable fixes at the start.
std::span<std::uint8_t> EntryAt(Bytes& table, std::size_t index) {
  return std::span<std::uint8_t>(table).subspan(
      offsetof(ConfigTable, entries) + sizeof(ConfigEntry) * index, sizeof(ConfigEntry));
}

void PutRecordHeader(std::span<std::uint8_t> r, std::uint16_t type) {
  wire::PutLe16(r, offsetof(RecordHeader, record_type), type);
  wire::PutLe16(r, offsetof(RecordHeader, record_length), static_cast<std::uint16_t>(r.size()));
}

Bytes CapabilityRecord(const Controller& c) {
  Bytes r(sizeof(CapabilityRecordHeader) + sizeof(CapabilityEntry) * c.raid_levels.size(), 0);
  PutRecordHeader(r, wire::kRecordCapability);
  wire::PutLe16(r, offsetof(CapabilityRecordHeader, level_count),
                static_cast<std::uint16_t>(c.raid_levels.size()));
  for (std::size_t i = 0; i < c.raid_levels.size(); ++i) {
    const std::size_t at = sizeof(CapabilityRecordHeader) + sizeof(CapabilityEntry) * i;
    r[at + offsetof(CapabilityEntry, raid_code)] = c.raid_levels[i].code;
    r[at + offsetof(CapabilityEntry, max_devices)] = c.raid_levels[i].max_devices;
    r[at + offsetof(CapabilityEntry, min_devices)] = c.raid_levels[i].min_devices;
    wire::PutLe16(r, at + offsetof(CapabilityEntry, stripe_sizes), c.stripe_sizes);
    wire::PutLe16(r, at + 14, kMaxVolumes);  // volumes the controller can hold
  }
  return r;
}

Bytes ArrayRecordOf(const State& state, const Array& a) {
  Bytes r(sizeof(ArrayRecord), 0);
  PutRecordHeader(r, wire::kRecordArray);
  if (IsSpareProtected(state, a))
    r[offsetof(ArrayRecord, state_flags)] |= wire::kArraySpareProtected;
  std::uint8_t& candidacy = r[offsetof(ArrayRecord, candidacy)];
  if (IsStopCandidate(state, a)) candidacy |= wire::kArrayStopCandidate;
  if (IsResyncCandidate(state, a)) candidacy |= wire::kArrayResyncCandidate;
  wire::PutLe16(r, offsetof(ArrayRecord, stripe_size), a.stripe_kb);
  r[offsetof(ArrayRecord, raid_code)] = a.raid_code;
  r[11] = static_cast<std::uint8_t>(a.members.size());
  wire::PutLe16(r, offsetof(ArrayRecord, array_id), a.id);
  wire::PutLe32(r, offsetof(ArrayRecord, res_handle), HasVolume(state, a) ? a.handle : kNoHandle);
  wire::PutLe64(r, 28, VolumeBlocks(a));
  PutBytes(r, 36, 16, a.volume_id);
  wire::PutLe64(r, 52, a.member_blocks);
  r[60] = a.order_id;
  PutBytes(r, offsetof(ArrayRecord, vd_name), 16,
           std::span(reinterpret_cast<const std::uint8_t*>(a.name.data()), a.name.size()));
  return r;
}

Bytes DeviceRecordOf(const State& state, const Disk& d) {
  Bytes r(sizeof(DeviceRecord), 0);
  PutRecordHeader(r, wire::kRecordDevice);
  const Array* array = ArrayOfDisk(state, d.handle);
  std::uint8_t& flags = r[offsetof(DeviceRecord, state_flags)];
  if (array != nullptr) flags |= wire::kDevInArray;
  if (d.hot_spare) flags |= wire::kDevHotSpare;
  std::uint8_t& candidacy = r[offsetof(DeviceRecord, candidacy)];
  const bool free = IsFreeDisk(state, d);
  if (free) candidacy |= wire::kDevArrayCandidate;
  if (IsReclaimable(state, d)) candidacy |= 0x20;  // its metadata may be cleared
  if (IsRebuildCandidate(state, d)) candidacy |= wire::kDevRebuildCandidate;
  std::uint8_t& spare = r[offsetof(DeviceRecord, spare_flags)];
  if (free) spare |= wire::kDevSpareCandidate;
  if (d.hot_spare && !d.pinned_spare) spare |= wire::kDevSpareRemovable;
  wire::PutLe16(r, offsetof(DeviceRecord, array_id),
                array != nullptr ? array->id : wire::kNoArrayId);
  wire::PutLe32(r, offsetof(DeviceRecord, res_handle), d.handle);
  wire::PutLe64(r, 16, d.blocks);
  PutText(r, offsetof(DeviceRecord, vendor_id), 8, d.vendor);
  PutText(r, offsetof(DeviceRecord, product_id), 16, d.product);
  PutText(r, offsetof(DeviceRecord, serial_number), 8, d.serial);
  r[56] = d.slot;
  PutBytes(r, offsetof(DeviceRecord, wwn), 8, d.wwn);
  return r;
}

}  // namespace

Bytes BuildConfigTable(const State& state) {
  Bytes table(wire::kConfigTableSize, 0);
  std::size_t count = 0;
  PutEntry(table, count++, wire::kEntryOtherDevice, wire::kControllerHandle);
  if (state.enclosure.present)
    PutEntry(table, count++, wire::kEntryOtherDevice, state.enclosure.handle);
  for (const Disk& d : state.disks) {
    if (count == wire::kConfigTableMaxEntries) break;
    std::span<std::uint8_t> e = EntryAt(table, count);
    PutEntry(table, count++, wire::kEntryPhysicalDisk, d.handle);
    e[1] = static_cast<std::uint8_t>(d.interface);
    wire::PutLe16(e, 2, ArrayIdOfDisk(state, d));
    e[4] = static_cast<std::uint8_t>(static_cast<std::uint8_t>(d.media) << 4);
    e[5] = d.slot;
    if (d.hot_spare) e[6] |= 0x20;
  }
  for (const Array& a : state.arrays) {
    // A volume the controller is still bringing up is not listed yet.
    if (!HasVolume(state, a) || count == wire::kConfigTableMaxEntries) continue;
    std::span<std::uint8_t> e = EntryAt(table, count);
    PutEntry(table, count++, wire::kEntryVirtualDisk, a.handle);
    wire::PutLe16(e, 2, a.id);
    e[4] = a.raid_code;
    e[offsetof(ConfigEntry, vdId)] = a.order_id;
    wire::PutBe16(e, 13, a.stripe_kb);
    PutBytes(e, 16, 16, a.volume_id);
  }
  wire::PutLe16(table, offsetof(ConfigTable, entryCount), static_cast<std::uint16_t>(count));
  table[offsetof(ConfigTable, formatId)] = kConfigFormatId;
  return table;
}

Bytes BuildArrayConfig(const State& state) {
  std::vector<Bytes> records;
  records.push_back(CapabilityRecord(state.controller));
  // The disks come before the arrays: a host that looks for an array's members stops at the
  // array's own record.
  for (const Disk& d : state.disks) records.push_back(DeviceRecordOf(state, d));
  for (const Array& a : state.arrays) records.push_back(ArrayRecordOf(state, a));
  Bytes data(sizeof(wire::ArrayConfigHeader), 0);
  for (const Bytes& r : records) data.insert(data.end(), r.begin(), r.end());
  wire::PutLe16(data, offsetof(wire::ArrayConfigHeader, total_length),
                static_cast<std::uint16_t>(data.size()));
  data[offsetof(wire::ArrayConfigHeader, reserved)] =
      static_cast<std::uint8_t>(state.config_sequence);
  data[offsetof(wire::ArrayConfigHeader, record_count)] = static_cast<std::uint8_t>(records.size());
  return data;
}

Ioasc ReadMarkedConfig(const State& state, std::span<const std::uint8_t> sent,
                       std::vector<MarkedRecord>* marked) {
  marked->clear();
  if (sent.size() < sizeof(wire::ArrayConfigHeader)) return kInvalidParameterList;
  const std::size_t total = wire::GetLe16(sent, offsetof(wire::ArrayConfigHeader, total_length));
  if (total < sizeof(wire::ArrayConfigHeader) || total > sent.size()) return kInvalidParameterList;
  const Bytes current = BuildArrayConfig(state);
  if (total != current.size()) return kCommandSequenceError;
  const std::size_t count = sent[offsetof(wire::ArrayConfigHeader, record_count)];
  std::size_t at = sizeof(wire::ArrayConfigHeader);
  Bytes unmarked(sent.begin(), sent.begin() + static_cast<std::ptrdiff_t>(total));
  for (std::size_t i = 0; i < count; ++i) {
    if (at + sizeof(RecordHeader) > total) return kInvalidParameterList;
    const std::uint16_t type = wire::GetLe16(sent, at + offsetof(RecordHeader, record_type));
    const std::size_t length = wire::GetLe16(sent, at + offsetof(RecordHeader, record_length));
    if (length < sizeof(RecordHeader) || at + length > total) return kInvalidParameterList;
    if (type == wire::kRecordArray || type == wire::kRecordDevice) {
      const std::uint8_t flags = sent[at + offsetof(RecordHeader, cmd_flags)];
      unmarked[at + offsetof(RecordHeader, cmd_flags)] = 0;
      if ((flags & wire::kCmdIssue) != 0) {
        const bool array = type == wire::kRecordArray;
        if (length < (array ? sizeof(ArrayRecord) : sizeof(DeviceRecord)))
          return kInvalidParameterList;
        MarkedRecord m;
        m.type = type;
        m.cmd_flags = flags;
        m.handle = wire::GetLe32(sent, at + (array ? offsetof(ArrayRecord, res_handle)
                                                   : offsetof(DeviceRecord, res_handle)));
        m.array_id = wire::GetLe16(sent, at + (array ? offsetof(ArrayRecord, array_id)
                                                     : offsetof(DeviceRecord, array_id)));
        marked->push_back(m);
      }
    }
    at += length;
  }
  if (!std::equal(unmarked.begin(), unmarked.end(), current.begin())) {
    marked->clear();
    return kCommandSequenceError;
  }
  return kGood;
}

Bytes BuildCommandStatus(const State& state) {
  Bytes list(kCommandStatusSize, 0);
  std::size_t count = 0;
  for (const Task& t : state.tasks) {
    if (count == kMaxCommandEntries) break;
    const std::size_t at = 4 + kCommandEntrySize * count++;
    wire::PutLe16(list, at + 4, t.array_id);
    list[at + 6] = t.command;
    list[at + 8] = static_cast<std::uint8_t>(t.status);
    list[at + 9] = TaskPercent(t);
    wire::PutLe32(list, at + 16, t.handle);
    wire::PutLe32(list, at + 28, t.listed_handle != kNoHandle ? t.listed_handle : t.handle);
  }
  list[3] = static_cast<std::uint8_t>(count);
  return list;
}

}  // namespace emu
