#include "emulator/state_check.h"

#include <algorithm>
#include <set>

#include "emulator/config_views.h"
#include "emulator/derive.h"
#include "emulator/extents.h"
#include "emulator/faults.h"
#include "wire/array_config_records.h"
#include "wire/config_table.h"

namespace emu {
namespace {

// Bases for derived handles: a disk adds its slot and a volume its array id, so slot 5 becomes
// 0x00010005 and array 3 becomes 0x00020003. The disk and volume ranges stay apart as long as
// slots and ids are below 0x10000.
constexpr std::uint32_t kEnclosureHandle = 0x00FF0000;
constexpr std::uint32_t kFirstDiskHandle = 0x00010000;
constexpr std::uint32_t kFirstVolumeHandle = 0x00020000;
constexpr std::size_t kMaxRecords = 255;
// The error texts below spell out the port and slot limits as plain numbers, so a change here has
// to be made there too.
constexpr std::size_t kMaxPorts = 64;
constexpr std::size_t kMaxSlots = 64;
constexpr std::size_t kMaxElementTypes = 16;
constexpr std::size_t kMaxElements = 128;  // the SES pages of 1032 bytes hold them all

// A SAS disk's port address is its world wide name plus one.
Bytes WwnFromSasAddress(Bytes address) {
  // Subtracts one from a big-endian number, starting at the last byte. A byte that was 0 wraps to
  // FF and borrows from the byte before it, so an address ending in 01 00 gives one ending in 00
  // FF.
  for (auto it = address.rbegin(); it != address.rend(); ++it) {
    if ((*it)-- != 0) break;
  }
  return address;
}

// Capacity in blocks of the smallest member. Handles that match no disk are passed over, and the
// result is 0 when none matches, which leaves it to CheckArray to refuse the array.
std::uint64_t SmallestMember(const State& state, const Array& array) {
  std::uint64_t smallest = 0;
  for (std::uint32_t handle : array.members) {
    const Disk* disk = FindDisk(state, handle);
    if (disk != nullptr && (smallest == 0 || disk->blocks < smallest)) smallest = disk->blocks;
  }
  return smallest;
}

Bytes VolumeIdFor(const State& state, const Array& array) {
  Bytes id(16, 0);
  id[0] = 0x60;  // NAA 6, the controller's own identifier space
  // Then the controller's own address, so that volumes of two controllers never share an id.
  if (!state.controller.ports.empty() && state.controller.ports[0].size() == 8)
    std::copy(state.controller.ports[0].begin() + 1, state.controller.ports[0].end(),
              id.begin() + 1);
  id[14] = static_cast<std::uint8_t>(array.id >> 8);
  id[15] = static_cast<std::uint8_t>(array.id);
  return id;
}

// Returns false in every case, so that a check can store its reason and leave in one statement.
// `error` must not be null.
bool Fail(std::string* error, std::string text) {
  *error = std::move(text);
  return false;
}

bool FitsWidth(const std::string& text, std::size_t width) { return text.size() <= width; }

// The width is an upper limit only: shorter and empty texts pass, and a field that must be filled
// needs its own test, as in CheckDisk.
bool CheckText(std::string* error, std::string_view what, const std::string& text,
               std::size_t width) {
  if (FitsWidth(text, width)) return true;
  return Fail(error, std::string(what) + " \"" + text + "\" is longer than " +
                         std::to_string(width) + " characters");
}

bool CheckController(const Controller& c, std::string* error) {
  if (!CheckText(error, "controller vendor", c.vendor, 8) ||
      !CheckText(error, "controller product", c.product, 16) ||
      !CheckText(error, "controller revision", c.revision, 4) ||
      !CheckText(error, "controller serial", c.serial, 8) ||
      !CheckText(error, "controller part number", c.part_number, 12) ||
      !CheckText(error, "controller plant", c.plant, 4) ||
      !CheckText(error, "firmware version", c.firmware_version, 4) ||
      !CheckText(error, "UEFI version", c.uefi_version, 2))
    return false;
  const Battery& b = c.battery;
  if (!CheckText(error, "battery install date", b.install_date, 8) ||
      !CheckText(error, "battery serial", b.serial, 16) ||
      !CheckText(error, "battery country", b.country, 2) ||
      !CheckText(error, "battery product number", b.product_number, 6) ||
      !CheckText(error, "battery model", b.model, 8))
    return false;
  if (c.ports.size() > kMaxPorts) return Fail(error, "more than 64 controller ports");
  for (const Bytes& port : c.ports) {
    if (port.size() != 8) return Fail(error, "a controller port address is not 8 bytes");
  }
  if (c.bios_version.size() != 3) return Fail(error, "the BIOS version is not 3 bytes");
  // CompleteState does not fill these ids, so an empty one is refused here, in the defaults as
  // much as in the current settings.
  if (c.settings.boot_volume.size() != 16 || c.defaults.boot_volume.size() != 16)
    return Fail(error, "a boot volume id is not 16 bytes");
  return true;
}

bool CheckDisk(const State& state, const Disk& d, std::string* error) {
  const std::string which = "disk in slot " + std::to_string(d.slot);
  if (!CheckText(error, which + ": vendor", d.vendor, 8) ||
      !CheckText(error, which + ": product", d.product, 16) ||
      !CheckText(error, which + ": revision", d.revision, 4) ||
      !CheckText(error, which + ": serial", d.serial, 20) ||
      !CheckText(error, which + ": ATA model", d.ata_model, 40))
    return false;
  if (d.vendor.empty() || d.product.empty() || d.serial.empty())
    return Fail(error, which + ": vendor, product and serial are required");
  if (d.blocks == 0) return Fail(error, which + ": no capacity (blocks)");
  if (d.block_size != 512 && d.block_size != 4096)
    return Fail(error, which + ": the block size must be 512 or 4096");
  if (d.sas_address.size() != 8 || d.wwn.size() != 8)
    return Fail(error, which + ": the SAS address and the WWN must be 8 bytes");
  if (state.enclosure.present && d.slot >= state.enclosure.slots)
    return Fail(error,
                which + ": the enclosure has " + std::to_string(state.enclosure.slots) + " slots");
  if (d.hot_spare && ArrayOfDisk(state, d.handle) != nullptr)
    return Fail(error, which + ": a hot spare cannot be an array member");
  if (d.pinned_spare && !d.hot_spare)
    return Fail(error, which + ": only a hot spare can be pinned");
  if (!ExtentsFit(d.sectors, d.blocks, d.block_size))
    return Fail(error, which + ": the written sectors overlap or do not fit");
  return true;
}

bool CheckArray(const State& state, const Array& a, std::string* error) {
  const std::string which = "array " + std::to_string(a.id);
  if (a.id == wire::kNoArrayId) return Fail(error, "array id 255 means no array");
  if (!CheckText(error, which + ": name", a.name, 16)) return false;
  if (a.members.empty()) return Fail(error, which + ": no members");
  if (a.volume_id.size() != 16) return Fail(error, which + ": the volume id is not 16 bytes");
  if (a.stripe_kb == 0 || (a.stripe_kb & (a.stripe_kb - 1)) != 0)
    return Fail(error, which + ": the stripe size is not a power of two");
  std::uint32_t block_size = 0;
  for (std::uint32_t handle : a.members) {
    const Disk* disk = FindDisk(state, handle);
    if (disk == nullptr) return Fail(error, which + ": a member is not one of the disks");
    if (ArrayOfDisk(state, handle) != &a)
      return Fail(error, which + ": a member belongs to another array as well");
    if (std::count(a.members.begin(), a.members.end(), handle) != 1)
      return Fail(error, which + ": a disk is listed twice");
    if (block_size != 0 && disk->block_size != block_size)
      return Fail(error, which + ": the members' block sizes differ");
    block_size = disk->block_size;
    if (disk->blocks < a.member_blocks)
      return Fail(error, which + ": a member is smaller than the member size");
  }
  for (const BadBlock& b : a.bad_blocks) {
    if (b.blocks == 0 || b.lba + b.blocks > VolumeBlocks(a))
      return Fail(error, which + ": a bad block range lies outside the volume");
  }
  if (!ExtentsFit(a.sectors, VolumeBlocks(a), block_size))
    return Fail(error, which + ": the written sectors overlap or do not fit");
  return true;
}

bool CheckUnique(const State& state, std::string* error) {
  std::set<std::uint32_t> handles = {wire::kControllerHandle, 0};
  const auto add = [&](std::uint32_t handle, const std::string& what) {
    if (handles.insert(handle).second) return true;
    return Fail(error, what + ": the resource handle is not unique");
  };
  if (state.enclosure.present && !add(state.enclosure.handle, "the enclosure")) return false;
  std::set<std::uint8_t> slots;
  for (const Disk& d : state.disks) {
    if (!slots.insert(d.slot).second)
      return Fail(error, "two disks in slot " + std::to_string(d.slot));
    if (!add(d.handle, "disk in slot " + std::to_string(d.slot))) return false;
  }
  std::set<std::uint16_t> ids;
  std::set<std::uint8_t> vd_ids;
  for (const Array& a : state.arrays) {
    if (!ids.insert(a.id).second) return Fail(error, "two arrays with id " + std::to_string(a.id));
    if (!IsActiveArray(a)) continue;
    if (!add(a.handle, "array " + std::to_string(a.id))) return false;
    if (!vd_ids.insert(a.order_id & 0x7F).second)
      return Fail(error, "two arrays with virtual disk id " + std::to_string(a.order_id & 0x7F));
  }
  return true;
}

bool CheckSizes(const State& state, std::string* error) {
  const std::size_t volumes = static_cast<std::size_t>(
      std::count_if(state.arrays.begin(), state.arrays.end(), IsActiveArray));
  const std::size_t entries = 1 + (state.enclosure.present ? 1 : 0) + state.disks.size() + volumes;
  if (entries > wire::kConfigTableMaxEntries)
    return Fail(error, "more resources than the configuration table holds");
  if (1 + state.arrays.size() + state.disks.size() > kMaxRecords ||
      BuildArrayConfig(state).size() > wire::kArrayConfigBufferSize)
    return Fail(error, "more records than the array configuration holds");
  if (state.enclosure.present && (state.enclosure.slots == 0 || state.enclosure.slots > kMaxSlots))
    return Fail(error, "the enclosure must have 1 to 64 slots");
  std::size_t elements = state.enclosure.slots;
  for (const EnclosureElement& e : state.enclosure.elements) elements += e.statuses.size();
  if (state.enclosure.elements.size() > kMaxElementTypes || elements > kMaxElements)
    return Fail(error, "more enclosure elements than its SES pages hold");
  const Enclosure& e = state.enclosure;
  for (const Bytes* slots : {&e.identify, &e.bypassed, &e.removal, &e.insertion, &e.disabled}) {
    std::set<std::uint8_t> seen;
    for (std::uint8_t slot : *slots) {
      if (slot >= e.slots || !seen.insert(slot).second)
        return Fail(error,
                    "a slot of the enclosure's lists is not one of its slots, or is listed twice");
    }
  }
  if (e.indicators > 0x0F) return Fail(error, "the enclosure has four indicators (bits 3-0)");
  return true;
}

}  // namespace

void CompleteState(State& state) {
  std::sort(state.disks.begin(), state.disks.end(),
            [](const Disk& a, const Disk& b) { return a.slot < b.slot; });
  if (state.enclosure.present && state.enclosure.handle == 0)
    state.enclosure.handle = kEnclosureHandle;
  for (Disk& d : state.disks) {
    if (d.handle == 0) d.handle = kFirstDiskHandle + d.slot;
    if (d.wwn.empty() && d.sas_address.size() == 8) d.wwn = WwnFromSasAddress(d.sas_address);
    if (d.rotation_rate == 0) {
      d.rotation_rate = d.media == Media::kSsd ? 1 : d.form_factor == 2 ? 7200 : 10000;
    }
    if (d.ata_model.empty() && IsSataInterface(d.interface)) d.ata_model = d.product;
  }
  for (Array& a : state.arrays) {
    if (a.handle == 0) a.handle = IsActiveArray(a) ? kFirstVolumeHandle + a.id : kNoHandle;
    if (a.volume_id.empty()) a.volume_id = VolumeIdFor(state, a);
    if (a.member_blocks == 0) {
      // Each member gives whole stripes of its smallest member's capacity.
      const std::uint64_t stripe_blocks =
          std::max<std::uint64_t>(1, std::uint64_t{a.stripe_kb} * 1024 / VolumeBlockSize(state, a));
      a.member_blocks = SmallestMember(state, a) / stripe_blocks * stripe_blocks;
    }
  }
  std::sort(state.counters.begin(), state.counters.end(),
            [](const Counter& a, const Counter& b) { return a.key < b.key; });
}

bool CheckState(const State& state, std::string* error) {
  if (state.port > 15) return Fail(error, "the port must be 0 to 15");
  if (!CheckController(state.controller, error) || !CheckUnique(state, error) ||
      !CheckSizes(state, error))
    return false;
  for (const Disk& d : state.disks) {
    if (!CheckDisk(state, d, error)) return false;
  }
  for (const Array& a : state.arrays) {
    if (!CheckArray(state, a, error)) return false;
  }
  for (const Task& t : state.tasks) {
    if (t.array_id != 0xFFFF && FindArray(state, t.array_id) == nullptr)
      return Fail(error,
                  "a task names array " + std::to_string(t.array_id) + ", which is not there");
    if (t.duration == 0) return Fail(error, "a task lasts no time (duration 0)");
  }
  for (const FaultRule& rule : state.faults) {
    const char* reason = nullptr;
    if (!CheckFaultRule(rule, &reason)) return Fail(error, reason);
  }
  return true;
}

}  // namespace emu
