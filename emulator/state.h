// The emulated controller's state: what its firmware and its miniport driver know about
// themselves, the enclosure, the disks and the arrays. Every answer the emulator gives is derived
// from this model on demand (see derive.h); nothing derived is stored.
//
// Each record lists its fields once, in `Fields`, for the state file, the scenario loader and
// `dravo-emu show`. The field names there are the keys of the state file and of scenario files.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "wire/array_config_records.h"
#include "wire/config_table.h"
#include "wire/ioa_packet.h"

namespace emu {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::uint32_t kNoHandle = 0xFFFFFFFF;

template <class E>
struct EnumName {
  E value;
  std::string_view name;
};

// Interface code of a disk's configuration table entry (byte 1).
enum class Interface : std::uint8_t { kSas = 0, kSata = 2, kSasAlt = 4, kSataAlt = 6 };
inline constexpr EnumName<Interface> kInterfaceNames[] = {{Interface::kSas, "sas"},
                                                          {Interface::kSata, "sata"},
                                                          {Interface::kSasAlt, "sas-alt"},
                                                          {Interface::kSataAlt, "sata-alt"}};
constexpr std::span<const EnumName<Interface>> EnumNames(Interface) { return kInterfaceNames; }

// Media type of a disk's configuration table entry (byte 4 bits 4-6); the code field has room
// for media a management tool does not know by name (kOther).
enum class Media : std::uint8_t { kSsd = 0, kHdd = 1, kOther = 2 };
inline constexpr EnumName<Media> kMediaNames[] = {
    {Media::kSsd, "ssd"}, {Media::kHdd, "hdd"}, {Media::kOther, "other"}};
constexpr std::span<const EnumName<Media>> EnumNames(Media) { return kMediaNames; }

enum class DiskState : std::uint8_t { kActive, kFailed, kRwProtected, kMissing };
inline constexpr EnumName<DiskState> kDiskStateNames[] = {{DiskState::kActive, "active"},
                                                          {DiskState::kFailed, "failed"},
                                                          {DiskState::kRwProtected, "rw-protected"},
                                                          {DiskState::kMissing, "missing"}};
constexpr std::span<const EnumName<DiskState>> EnumNames(DiskState) { return kDiskStateNames; }

// Status of a background task, as the command status list reports it.
enum class TaskStatus : std::uint8_t { kCompleted = 0, kInProgress = 2, kFailed = 4 };
inline constexpr EnumName<TaskStatus> kTaskStatusNames[] = {
    {TaskStatus::kCompleted, "completed"},
    {TaskStatus::kInProgress, "in-progress"},
    {TaskStatus::kFailed, "failed"}};
constexpr std::span<const EnumName<TaskStatus>> EnumNames(TaskStatus) { return kTaskStatusNames; }

// What a fault rule does to the requests it matches.
enum class FaultKind : std::uint8_t {
  kStatus,          // answer with the adapter status `value`, the command not carried out
  kStatusWithData,  // the command is carried out and answers, its status says `value` (a
                    // recovered error or a unit attention with a good transfer)
  kDriver,          // the driver refuses the request with the system error `value`
  kTransfer,        // the command is carried out, then the transfer back fails (error 1117)
};
inline constexpr EnumName<FaultKind> kFaultKindNames[] = {
    {FaultKind::kStatus, "status"},
    {FaultKind::kStatusWithData, "status-with-data"},
    {FaultKind::kDriver, "driver"},
    {FaultKind::kTransfer, "transfer"}};
constexpr std::span<const EnumName<FaultKind>> EnumNames(FaultKind) { return kFaultKindNames; }

// Which requests a fault rule looks at.
enum class FaultRequest : std::uint8_t { kAny, kScsi, kIoa, kPd, kDriverQuery, kOpen };
inline constexpr EnumName<FaultRequest> kFaultRequestNames[] = {
    {FaultRequest::kAny, "any"},
    {FaultRequest::kScsi, "scsi"},
    {FaultRequest::kIoa, "ioa"},
    {FaultRequest::kPd, "pd"},
    {FaultRequest::kDriverQuery, "driver"},
    {FaultRequest::kOpen, "open"}};
constexpr std::span<const EnumName<FaultRequest>> EnumNames(FaultRequest) {
  return kFaultRequestNames;
}

// Mode page 0x25, the controller's persistent settings (terms 1 and 3).
struct ModeSettings {
  static constexpr bool kRecord = true;
  std::uint8_t spinup_count = 2;  // term 1 byte 2: disks spun up together
  std::uint8_t spinup_delay = 6;  // term 1 byte 3
  std::uint8_t rebuild_mode = 0;  // term 3 byte 2: 0 automatic rebuild, else manual
  std::uint8_t rom_flags = 0;     // term 3 byte 7: bit 7 option ROM disabled, bit 6 user input
  Bytes boot_volume = Bytes(16);  // term 3 bytes 8-23: volume id of the boot volume, zero: none

  template <class V, class S>
  static void Fields(V& v, S& s) {
    v("spinup_count", s.spinup_count);
    v("spinup_delay", s.spinup_delay);
    v("rebuild_mode", s.rebuild_mode);
    v("rom_flags", s.rom_flags);
    v("boot_volume", s.boot_volume);
  }
  bool operator==(const ModeSettings&) const = default;
};

// The cache battery, as the battery information request reports it.
struct Battery {
  static constexpr bool kRecord = true;
  bool present = true;
  std::uint8_t type = 3;    // 3 lithium ion
  std::uint8_t status = 0;  // 0 normal
  std::uint8_t charge = 0;  // 0 fully charged, 1 low, 2 critical, 3 charging
  std::string install_date = "20240311";
  std::string serial = "BT7Q20240311A017";
  std::string country = "PL";
  std::string product_number = "BT7730";
  std::string model = "ZBU-7730";
  std::uint16_t time_to_replace = 912;  // days
  std::uint8_t lifetime = 240;          // hours of backup when new
  std::uint8_t charge_remaining = 100;  // percent
  std::uint8_t replacement = 0;         // 0 not required
  std::uint16_t run_time = 72;          // minutes
  std::uint16_t capacity = 1650;        // mAh
  std::uint8_t design_voltage = 4;
  std::uint8_t voltage = 4;
  std::uint8_t min_temperature = 0;
  std::uint8_t max_temperature = 60;
  std::uint8_t temperature = 31;

  template <class V, class S>
  static void Fields(V& v, S& s) {
    v("present", s.present);
    v("type", s.type);
    v("status", s.status);
    v("charge", s.charge);
    v("install_date", s.install_date);
    v("serial", s.serial);
    v("country", s.country);
    v("product_number", s.product_number);
    v("model", s.model);
    v("time_to_replace", s.time_to_replace);
    v("lifetime", s.lifetime);
    v("charge_remaining", s.charge_remaining);
    v("replacement", s.replacement);
    v("run_time", s.run_time);
    v("capacity", s.capacity);
    v("design_voltage", s.design_voltage);
    v("voltage", s.voltage);
    v("min_temperature", s.min_temperature);
    v("max_temperature", s.max_temperature);
    v("temperature", s.temperature);
  }
  bool operator==(const Battery&) const = default;
};

// One RAID level of the capability record.
struct RaidLevel {
  static constexpr bool kRecord = true;
  std::uint8_t code = 0;
  std::uint8_t min_devices = 0;
  std::uint8_t max_devices = 0;

  template <class V, class S>
  static void Fields(V& v, S& s) {
    v("code", s.code);
    v("min_devices", s.min_devices);
    v("max_devices", s.max_devices);
  }
  bool operator==(const RaidLevel&) const = default;
};

// A microcode download (WRITE BUFFER mode 7) as its target assembles it. Pieces must arrive in
// order, each where the previous one ended; a piece at offset 0 starts a new image. Only what
// describes the image is kept, never the image itself: its length, a checksum and its first
// bytes, which may hold the header that names the version the image brings (see
// handlers/write_buffer.cpp).
struct FirmwareDownload {
  static constexpr bool kRecord = true;
  std::uint64_t received = 0;   // bytes assembled so far
  std::uint32_t pieces = 0;     // pieces of the current image
  std::uint64_t checksum = 0;   // FNV-1a (64 bits) of the bytes assembled; 0 before the first
  Bytes header;                 // the image's first 16 bytes, as far as they have arrived
  std::uint32_t installed = 0;  // images whose header named a version, taken when complete

  template <class V, class S>
  static void Fields(V& v, S& s) {
    v("received", s.received);
    v("pieces", s.pieces);
    v("checksum", s.checksum);
    v("header", s.header);
    v("installed", s.installed);
  }
  bool operator==(const FirmwareDownload&) const = default;
};

// The controller itself and its miniport driver.
struct Controller {
  static constexpr bool kRecord = true;
  // Standard inquiry data.
  std::uint8_t peripheral_type = 0x0C;  // storage array controller, never an enclosure (0x0D)
  std::string vendor = "ZENTROVY";
  std::string product = "VELMORA Q7730";
  std::string revision = "0211";
  std::string serial = "ZQ7A0042";
  std::string part_number = "ZT-73050-A02";
  std::string plant = "GD03";
  // Vital product data.
  Bytes vpd_pages = {0x00, 0x03, 0x88, 0xC4, 0xD0};
  std::string firmware_version = "2.11";  // page 0x03 bytes 12-15
  std::uint32_t cache_mb = 512;           // page 0xC4 bytes 12-15
  std::uint32_t nvram_kb = 128;           // page 0xC4 bytes 8-11
  std::uint16_t compat_version = 2;       // page 0xD0 bytes 6-7; the library needs 2
  std::vector<Bytes> ports = {
      {0x50, 0x0A, 0x0B, 0x8C, 0x1D, 0x2E, 0x3F, 0x00},
      {0x50, 0x0A, 0x0B, 0x8C, 0x1D, 0x2E, 0x3F, 0x01},
      {0x50, 0x0A, 0x0B, 0x8C, 0x1D, 0x2E, 0x3F, 0x02},
      {0x50, 0x0A, 0x0B, 0x8C, 0x1D, 0x2E, 0x3F, 0x03},
      {0x50, 0x0A, 0x0B, 0x8C, 0x1D, 0x2E, 0x3F, 0x04},
      {0x50, 0x0A, 0x0B, 0x8C, 0x1D, 0x2E, 0x3F, 0x05},
      {0x50, 0x0A, 0x0B, 0x8C, 0x1D, 0x2E, 0x3F, 0x06},
      {0x50, 0x0A, 0x0B, 0x8C, 0x1D, 0x2E, 0x3F, 0x07}};  // page 0x88: one SAS address per port
  // Images readable with READ BUFFER.
  Bytes bios_version = {3, 4, 12};  // buffer 0x0E bytes 1816-1818
  std::string uefi_version = "21";  // buffer 0x01 at 0x10000, bytes 46-47; empty: no UEFI driver
  // RAID capabilities.
  std::uint16_t stripe_sizes = 0x01F0;  // bit n: 2^n KB
  std::vector<RaidLevel> raid_levels = {{0xA0, 2, 2}, {0x50, 3, 8}};
  // Settings.
  ModeSettings settings;
  ModeSettings defaults;
  bool cache_enabled = true;
  std::uint64_t timestamp_ms = 0;     // controller time when set ...
  std::uint64_t timestamp_clock = 0;  // ... at this clock tick (a tick is one second)
  bool all_devices_supported = false;
  bool tasks_disabled = false;  // background tasks stopped until the controller is reset
  Battery battery;
  FirmwareDownload download;           // the controller's own microcode
  std::uint32_t new_volume_delay = 0;  // seconds a new volume takes to show in the config table
  // The miniport driver.
  std::uint32_t driver_version = 0x02010F03;  // 2.1.15.3, most significant byte first
  std::uint16_t pci_vendor = 0x1F3C;
  std::uint16_t pci_device = 0x0730;
  std::uint16_t pci_subvendor = 0x1F3C;
  std::uint16_t pci_subdevice = 0x0A10;
  std::uint32_t adapter_id = 3;

  template <class V, class S>
  static void Fields(V& v, S& s) {
    v("peripheral_type", s.peripheral_type);
    v("vendor", s.vendor);
    v("product", s.product);
    v("revision", s.revision);
    v("serial", s.serial);
    v("part_number", s.part_number);
    v("plant", s.plant);
    v("vpd_pages", s.vpd_pages);
    v("firmware_version", s.firmware_version);
    v("cache_mb", s.cache_mb);
    v("nvram_kb", s.nvram_kb);
    v("compat_version", s.compat_version);
    v("ports", s.ports);
    v("bios_version", s.bios_version);
    v("uefi_version", s.uefi_version);
    v("stripe_sizes", s.stripe_sizes);
    v("raid_levels", s.raid_levels);
    v("settings", s.settings);
    v("defaults", s.defaults);
    v("cache_enabled", s.cache_enabled);
    v("timestamp_ms", s.timestamp_ms);
    v("timestamp_clock", s.timestamp_clock);
    v("all_devices_supported", s.all_devices_supported);
    v("tasks_disabled", s.tasks_disabled);
    v("battery", s.battery);
    v("download", s.download);
    v("new_volume_delay", s.new_volume_delay);
    v("driver_version", s.driver_version);
    v("pci_vendor", s.pci_vendor);
    v("pci_device", s.pci_device);
    v("pci_subvendor", s.pci_subvendor);
    v("pci_subdevice", s.pci_subdevice);
    v("adapter_id", s.adapter_id);
  }
  bool operator==(const Controller&) const = default;
};

// One element type of the enclosure's SES configuration, with the status code of each element.
struct EnclosureElement {
  static constexpr bool kRecord = true;
  std::uint8_t type = 0;  // SES element type code
  Bytes statuses;         // one SES element status code per element

  template <class V, class S>
  static void Fields(V& v, S& s) {
    v("type", s.type);
    v("statuses", s.statuses);
  }
  bool operator==(const EnclosureElement&) const = default;
};

// The enclosure services device holding the disk slots.
struct Enclosure {
  static constexpr bool kRecord = true;
  bool present = true;
  std::uint32_t handle = 0;  // 0: assigned when the state is completed
  std::string vendor = "ZENTROVY";
  std::string product = "VELMORA BP8";
  std::string revision = "0107";
  std::string serial = "BP8A1193";
  std::uint8_t slots = 8;
  Bytes identify;  // slots whose identify (locate) indication is on
  // What enclosure control pages asked of the slots and of the enclosure's own indicators: the
  // slots bypassed, prepared for removal, readied for insertion and disabled (ascending), and the
  // INFO, NON-CRIT, CRIT and UNRECOV indicators (bits 3-0) requested.
  Bytes bypassed;
  Bytes removal;
  Bytes insertion;
  Bytes disabled;
  std::uint8_t indicators = 0;
  Bytes diagnostic_pages = {0x00, 0x01, 0x02, 0x0A};  // the SES pages it answers
  std::vector<EnclosureElement> elements = {{0x02, {1, 1}}, {0x03, {1, 1, 1}}, {0x04, {1, 1}},
                                            {0x18, {1}},    {0x08, {1}},       {0x12, {1, 1}}};

  template <class V, class S>
  static void Fields(V& v, S& s) {
    v("present", s.present);
    v("handle", s.handle);
    v("vendor", s.vendor);
    v("product", s.product);
    v("revision", s.revision);
    v("serial", s.serial);
    v("slots", s.slots);
    v("identify", s.identify);
    v("bypassed", s.bypassed);
    v("removal", s.removal);
    v("insertion", s.insertion);
    v("disabled", s.disabled);
    v("indicators", s.indicators);
    v("diagnostic_pages", s.diagnostic_pages);
    v("elements", s.elements);
  }
  bool operator==(const Enclosure&) const = default;
};

// A range of a volume's or a disk's blocks that was written: `data` holds `blocks` blocks, or is
// empty when they were all written with zeros. Extents never overlap; blocks outside them read as
// zeros.
struct Extent {
  static constexpr bool kRecord = true;
  std::uint64_t lba = 0;
  std::uint64_t blocks = 0;
  Bytes data;

  template <class V, class S>
  static void Fields(V& v, S& s) {
    v("lba", s.lba);
    v("blocks", s.blocks);
    v("data", s.data);
  }
  bool operator==(const Extent&) const = default;
};

// A physical disk in one enclosure slot.
struct Disk {
  static constexpr bool kRecord = true;
  std::uint8_t slot = 0;
  std::uint32_t handle = 0;  // 0: assigned when the state is completed
  std::string vendor;
  std::string product;
  std::string revision;
  std::string serial;
  std::string ata_model;  // SATA: the model of the IDENTIFY data; empty: vendor and product
  Bytes wwn;              // 8 bytes; empty: derived from the SAS address
  Bytes sas_address;      // 8 bytes
  Interface interface = Interface::kSas;
  Media media = Media::kHdd;
  std::uint64_t blocks = 0;
  std::uint32_t block_size = 512;
  std::uint16_t rotation_rate = 0;    // rpm; 1 for solid state; 0: from the media type
  std::uint8_t form_factor = 3;       // VPD 0xB1 nominal form factor: 3 is 2.5 inch
  std::uint8_t link_rate = 10;        // SAS negotiated link rate: 8 1.5, 9 3.0, 10 6.0 Gb/s
  std::uint8_t second_link_rate = 0;  // a dual-ported disk's second port; 0: one port only
  std::uint8_t ie_log_params = 1;     // parameters of the informational exceptions log page
  Bytes vpd_pages = {0x00, 0x80, 0x83, 0xB1};  // vital product data pages, ascending
  Bytes log_pages = {0x00, 0x2F};              // log pages, ascending
  DiskState state = DiskState::kActive;
  bool hot_spare = false;
  bool pinned_spare = false;    // a hot spare the controller keeps: it refuses to remove it
  FirmwareDownload download;    // the disk's microcode
  std::vector<Extent> sectors;  // what was written to the disk itself, through the pipe

  template <class V, class S>
  static void Fields(V& v, S& s) {
    v("slot", s.slot);
    v("handle", s.handle);
    v("vendor", s.vendor);
    v("product", s.product);
    v("revision", s.revision);
    v("serial", s.serial);
    v("ata_model", s.ata_model);
    v("wwn", s.wwn);
    v("sas_address", s.sas_address);
    v("interface", s.interface);
    v("media", s.media);
    v("blocks", s.blocks);
    v("block_size", s.block_size);
    v("rotation_rate", s.rotation_rate);
    v("form_factor", s.form_factor);
    v("link_rate", s.link_rate);
    v("second_link_rate", s.second_link_rate);
    v("ie_log_params", s.ie_log_params);
    v("vpd_pages", s.vpd_pages);
    v("log_pages", s.log_pages);
    v("state", s.state);
    v("hot_spare", s.hot_spare);
    v("pinned_spare", s.pinned_spare);
    v("download", s.download);
    v("sectors", s.sectors);
  }
  bool operator==(const Disk&) const = default;
};

struct BadBlock {
  static constexpr bool kRecord = true;
  std::uint64_t lba = 0;
  std::uint32_t blocks = 0;

  template <class V, class S>
  static void Fields(V& v, S& s) {
    v("lba", s.lba);
    v("blocks", s.blocks);
  }
  bool operator==(const BadBlock&) const = default;
};

// An array (volume set). Ids below 64 are active arrays, each with a volume the host sees;
// 64 and above are inactive or foreign arrays, without a volume.
struct Array {
  static constexpr bool kRecord = true;
  std::uint16_t id = 0;
  std::uint8_t order_id = 0;  // virtual disk id in the low 7 bits, bit 7 partially configured
  std::uint8_t raid_code = 0xA0;
  std::uint16_t stripe_kb = 128;
  std::string name;
  std::uint32_t handle = 0;  // the volume's handle; 0: assigned when the state is completed
  Bytes volume_id;           // 16 bytes; empty: derived when the state is completed
  std::vector<std::uint32_t> members;  // member disk handles, in member order
  std::uint64_t member_blocks = 0;     // blocks used on each member; 0: from the smallest member
  bool started = true;                 // START STOP UNIT
  std::uint64_t visible_at = 0;        // clock tick from which the volume is in the config table
  std::uint32_t reads = 0;             // READ and WRITE commands to the volume, as the
  std::uint32_t writes = 0;            // driver's statistics report them
  std::vector<Extent> sectors;         // written contents
  std::vector<BadBlock> bad_blocks;

  template <class V, class S>
  static void Fields(V& v, S& s) {
    v("id", s.id);
    v("order_id", s.order_id);
    v("raid_code", s.raid_code);
    v("stripe_kb", s.stripe_kb);
    v("name", s.name);
    v("handle", s.handle);
    v("volume_id", s.volume_id);
    v("member_handles", s.members);
    v("member_blocks", s.member_blocks);
    v("started", s.started);
    v("visible_at", s.visible_at);
    v("reads", s.reads);
    v("writes", s.writes);
    v("sectors", s.sectors);
    v("bad_blocks", s.bad_blocks);
  }
  bool operator==(const Array&) const = default;
};

// A background task. `command` is the opcode of the request that started it (0xF6 rebuild,
// 0xF3 resync, 0xF1 array build, 0x04 format); `array_id` 0xFFFF marks a task on one disk.
struct Task {
  static constexpr bool kRecord = true;
  std::uint8_t command = 0;
  std::uint16_t array_id = 0xFFFF;
  std::uint32_t handle = kNoHandle;  // the disk (or volume) the task works on
  // The handle the status list gives in its second handle field (the task queries read it);
  // kNoHandle: the task's handle, as in both fields of every entry a controller makes itself.
  std::uint32_t listed_handle = kNoHandle;
  TaskStatus status = TaskStatus::kInProgress;
  std::uint32_t duration = 100;  // clock ticks from start to completion
  std::uint32_t elapsed = 0;

  template <class V, class S>
  static void Fields(V& v, S& s) {
    v("command", s.command);
    v("array_id", s.array_id);
    v("handle", s.handle);
    v("listed_handle", s.listed_handle);
    v("status", s.status);
    v("duration", s.duration);
    v("elapsed", s.elapsed);
  }
  bool operator==(const Task&) const = default;
};

// An event the firmware reports of its own changes, as its event queue keeps it. `type`,
// `device_type`, `code` and `severity` take the values of the event records the event service
// forwards; `detail` is the one-byte value of a progress event (percent done).
struct ControllerEvent {
  static constexpr bool kRecord = true;
  std::uint32_t sequence = 0;  // 1 for the device's first event, then one more each
  std::uint64_t time = 0;      // controller time, seconds
  std::uint32_t type = 0;
  std::uint32_t device_type = 0;
  std::uint32_t device = kNoHandle;
  std::uint32_t code = 0;
  std::uint32_t severity = 2;
  std::uint8_t detail = 0;
  std::string text;

  template <class V, class S>
  static void Fields(V& v, S& s) {
    v("sequence", s.sequence);
    v("time", s.time);
    v("type", s.type);
    v("device_type", s.device_type);
    v("device", s.device);
    v("code", s.code);
    v("severity", s.severity);
    v("detail", s.detail);
    v("text", s.text);
  }
  bool operator==(const ControllerEvent&) const = default;
};

// A fault rule: the requests it matches and what happens to them. Of the matching requests the
// first `skip` pass untouched, the next `times` (every one when 0) get the fault.
struct FaultRule {
  static constexpr bool kRecord = true;
  FaultRequest request = FaultRequest::kAny;
  std::int32_t opcode = -1;          // CDB byte 0 or driver query opcode; -1: any
  std::int32_t service_action = -1;  // -1: any
  std::int32_t page = -1;            // CDB byte 2 (an inquiry or mode page); -1: any
  std::int64_t handle = -1;          // the request's resource handle; -1: any
  std::uint32_t skip = 0;
  std::uint32_t times = 1;
  FaultKind kind = FaultKind::kStatus;
  std::uint32_t value = 0;  // adapter status or system error
  std::uint32_t seen = 0;   // matching requests so far

  template <class V, class S>
  static void Fields(V& v, S& s) {
    v("request", s.request);
    v("opcode", s.opcode);
    v("service_action", s.service_action);
    v("page", s.page);
    v("handle", s.handle);
    v("skip", s.skip);
    v("times", s.times);
    v("kind", s.kind);
    v("value", s.value);
    v("seen", s.seen);
  }
  bool operator==(const FaultRule&) const = default;
};

// Requests seen, by command (see counters.h for the keys).
struct Counter {
  static constexpr bool kRecord = true;
  std::uint32_t key = 0;
  std::uint64_t count = 0;

  template <class V, class S>
  static void Fields(V& v, S& s) {
    v("key", s.key);
    v("count", s.count);
  }
  bool operator==(const Counter&) const = default;
};

// The whole emulated device behind one port.
struct State {
  static constexpr bool kRecord = true;
  std::uint32_t port = 0;
  std::uint64_t clock = 0;            // ticks of one second; drives tasks and the time stamp
  std::uint32_t config_sequence = 0;  // advanced by every configuration change
  Controller controller;
  Enclosure enclosure;
  std::vector<Disk> disks;
  std::vector<Array> arrays;
  std::vector<Task> tasks;
  std::vector<FaultRule> faults;
  std::vector<Counter> counters;        // sorted by key
  std::uint32_t event_sequence = 0;     // sequence number of the newest event recorded
  std::vector<ControllerEvent> events;  // the event queue, oldest first (events.h)

  template <class V, class S>
  static void Fields(V& v, S& s) {
    v("port", s.port);
    v("clock", s.clock);
    v("config_sequence", s.config_sequence);
    v("controller", s.controller);
    v("enclosure", s.enclosure);
    v("disks", s.disks);
    v("arrays", s.arrays);
    v("tasks", s.tasks);
    v("faults", s.faults);
    v("counters", s.counters);
    v("event_sequence", s.event_sequence);
    v("events", s.events);
  }
  bool operator==(const State&) const = default;
};

}  // namespace emu
