/*
 * Builds the text that shows one emulated port: DescribeState for its hardware, arrays, tasks and
 * fault rules, DescribeCounters for its request counts. The section functions append to one shared
 * string, so the order of the calls in DescribeState is the order of the report. An array's
 * condition and a disk's part in a rebuild are worked out by helper functions at print time. The
 * state is only read, and the caller decides where the text goes.
 */
#include "tools/dravo-emu/show_state.h"

#include <cstdarg>
#include <cstdio>

#include "emulator/answer.h"
#include "emulator/clock.h"
#include "emulator/counters.h"
#include "emulator/derive.h"
#include "emulator/record_traits.h"

namespace emu {
namespace {

// One call adds at most 511 characters, because vsnprintf cuts what does not fit in the buffer;
// keep each call to a line or so. The attribute makes GCC and Clang check the arguments against
// the format: 2 is the position of the format, 3 that of the first value.
__attribute__((format(printf, 2, 3))) void Append(std::string& out, const char* format, ...) {
  char line[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  out += line;
}

// `items` joined with `separator`.
std::string Join(const std::vector<std::string>& items, const char* separator) {
  std::string text;
  for (const std::string& item : items) {
    if (!text.empty()) text.append(separator);
    text.append(item);
  }
  return text;
}

// Slot numbers joined with ",", or "none".
std::string SlotList(const Bytes& slots) {
  std::vector<std::string> numbers;
  for (std::uint8_t slot : slots) numbers.push_back(std::to_string(slot));
  return numbers.empty() ? "none" : Join(numbers, ",");
}

const char* MediaText(Media media) {
  switch (media) {
    case Media::kSsd:
      return "SSD";
    case Media::kHdd:
      return "HDD";
    case Media::kOther:
      break;
  }
  return "?";
}

// The product is made in 64 bits and comes before the shift, so whole bytes are divided by 2^30
// and rounded down: 1953525168 blocks of 512 bytes print as 931.
unsigned long long GiB(std::uint64_t blocks, std::uint32_t block_size) {
  return static_cast<unsigned long long>(blocks * block_size >> 30);
}

// The code alone does not tell a plain mirror from striped mirrors: 0xA0 with two members is RAID
// 1, with four it is RAID 10.
const char* RaidName(std::uint8_t code, std::size_t members) {
  switch (code) {
    case 0x00:
      return "RAID 0";
    case 0x50:
      return "RAID 5";
    case 0x60:
      return "RAID 6";
    case 0xA0:
      return members == 2 ? "RAID 1" : "RAID 10";
    default:
      return "unknown";
  }
}

const char* ConditionName(ArrayCondition condition) {
  switch (condition) {
    case ArrayCondition::kOptimal:
      return "optimal";
    case ArrayCondition::kDegraded:
      return "degraded";
    case ArrayCondition::kRebuilding:
      return "rebuilding";
    case ArrayCondition::kFailed:
      return "failed";
  }
  return "";
}

// An unlisted command can still be told apart in the report, since DescribeTasks prints the
// command byte next to this name.
const char* TaskName(std::uint8_t command) {
  switch (command) {
    case 0xF6:
      return "rebuild";
    case 0xF3:
      return "resync";
    case 0xF1:
      return "build";
    case 0x04:
      return "format";
    default:
      return "task";
  }
}

// A handle that matches no disk in the state is printed as the handle itself, so the reader still
// sees which device is meant.
std::string SlotOf(const State& state, std::uint32_t handle) {
  const Disk* disk = FindDisk(state, handle);
  if (disk != nullptr) return "slot " + std::to_string(disk->slot);
  char text[24];
  std::snprintf(text, sizeof text, "handle 0x%08X", handle);
  return text;
}

// Finds the active array whose volume id equals the boot setting and names it by the low seven
// bits of its order id. An id that is not all zero but fits no active array, even if an inactive
// one has it, is printed in hex; an id of zeros counts as no boot volume.
std::string BootVolume(const State& state) {
  const Bytes& id = state.controller.settings.boot_volume;
  for (const Array& a : state.arrays) {
    if (IsActiveArray(a) && a.volume_id == id)
      return "virtual disk " + std::to_string(a.order_id & 0x7F);
  }
  for (std::uint8_t b : id) {
    if (b != 0) return "unknown volume " + HexString(id);
  }
  return "none";
}

void DescribeController(const State& s, std::string& out) {
  const Controller& c = s.controller;
  Append(out, "Port %u: %s %s, serial %s, firmware %s, clock %llu\n", s.port, c.vendor.c_str(),
         c.product.c_str(), c.serial.c_str(), c.firmware_version.c_str(),
         static_cast<unsigned long long>(s.clock));
  Append(out, "  Controller: revision %s, part number %s, plant %s, interface version %u\n",
         c.revision.c_str(), c.part_number.c_str(), c.plant.c_str(), c.compat_version);
  // The BIOS version may hold fewer than three bytes, so each is tested before use and a missing
  // one prints as 00. The driver version packs four numbers into 32 bits, highest first:
  // 0x01020304 prints as 1.2.3.4.
  Append(
      out,
      "    BIOS %02u.%02u.%02u, UEFI %s, cache %u MB (%s), driver %u.%u.%u.%u, adapter id 0x%X\n",
      c.bios_version.size() > 0 ? c.bios_version[0] : 0u,
      c.bios_version.size() > 1 ? c.bios_version[1] : 0u,
      c.bios_version.size() > 2 ? c.bios_version[2] : 0u,
      c.uefi_version.empty() ? "none" : c.uefi_version.c_str(), c.cache_mb,
      c.cache_enabled ? "enabled" : "disabled", c.driver_version >> 24,
      (c.driver_version >> 16) & 0xFF, (c.driver_version >> 8) & 0xFF, c.driver_version & 0xFF,
      c.adapter_id);
  Append(out, "    PCI %04X:%04X, subsystem %04X:%04X, %u ports, time stamp %llu ms\n",
         c.pci_vendor, c.pci_device, c.pci_subvendor, c.pci_subdevice,
         static_cast<unsigned>(c.ports.size()),
         static_cast<unsigned long long>(ControllerTimeMs(s)));
  // The two ROM flags have opposite senses: bit 0x80 set means the option ROM is disabled, while
  // bit 0x40 set means user input is enabled.
  const ModeSettings& m = c.settings;
  Append(out,
         "    Settings: rebuild %s, spin-up %u disks every %u s, option ROM %s, user input %s, "
         "boot volume %s\n",
         m.rebuild_mode == 0 ? "automatic" : "manual", m.spinup_count, m.spinup_delay,
         (m.rom_flags & 0x80) != 0 ? "disabled" : "enabled",
         (m.rom_flags & 0x40) != 0 ? "enabled" : "disabled", BootVolume(s).c_str());
  const Battery& b = c.battery;
  if (b.present) {
    Append(out, "    Battery: type %u, status %u, charge state %u, %u %% charged, serial %s\n",
           b.type, b.status, b.charge, b.charge_remaining, b.serial.c_str());
  } else {
    out += "    Battery: none\n";
  }
}

void DescribeEnclosure(const State& s, std::string& out) {
  const Enclosure& e = s.enclosure;
  if (!e.present) {
    out += "  Enclosure: none\n";
    return;
  }
  Append(out, "  Enclosure 0x%08X: %s %s %s, serial %s, %u slots, identify on: %s\n", e.handle,
         e.vendor.c_str(), e.product.c_str(), e.revision.c_str(), e.serial.c_str(), e.slots,
         SlotList(e.identify).c_str());
  // Only what a control page asked beyond identify: an enclosure nobody asked anything else of
  // shows no such line.
  if (e.bypassed.empty() && e.removal.empty() && e.insertion.empty() && e.disabled.empty() &&
      e.indicators == 0)
    return;
  // Bit 0 is the first name and bit 3 the last, so indicators 0x5 print as "unrecov,non-crit".
  std::vector<std::string> indicators;
  constexpr const char* kIndicatorNames[] = {"unrecov", "crit", "non-crit", "info"};
  for (unsigned bit = 0; bit < 4; ++bit) {
    if ((e.indicators >> bit) & 1u) indicators.push_back(kIndicatorNames[bit]);
  }
  Append(out, "    Requested: bypass %s; removal %s; insertion %s; disable %s; indicators %s\n",
         SlotList(e.bypassed).c_str(), SlotList(e.removal).c_str(), SlotList(e.insertion).c_str(),
         SlotList(e.disabled).c_str(), indicators.empty() ? "none" : Join(indicators, ",").c_str());
}

void DescribeDisks(const State& s, std::string& out) {
  if (s.disks.empty()) {
    out += "  Disks: none\n";
    return;
  }
  out += "  Disks:\n";
  // The column widths must match the row format below; Size is 9 wide because a row prints five
  // digits and " GiB".
  Append(out, "    %-4s %-10s %-8s %-16s %-4s %-8s %9s %-4s %-5s %-12s %s\n", "Slot", "Handle",
         "Vendor", "Product", "Rev", "Serial", "Size", "If", "Media", "State", "Use");
  for (const Disk& d : s.disks) {
    // Array membership is tested before the spare flag, so a disk that has both shows its array.
    // The rebuild candidate note is separate and can follow any of the uses.
    std::string use = "free";
    if (const Array* a = ArrayOfDisk(s, d.handle)) {
      use = "array " + std::to_string(a->id);
      if (!IsActiveArray(*a)) use += " (inactive)";
      if (IsRebuildTarget(s, d.handle)) use += ", rebuilding";
    } else if (d.hot_spare) {
      use = d.pinned_spare ? "hot spare (pinned)" : "hot spare";
    }
    if (IsRebuildCandidate(s, d)) use += ", rebuild candidate";
    Append(out, "    %-4u 0x%08X %-8s %-16s %-4s %-8s %5llu GiB %-4s %-5s %-12s %s\n", d.slot,
           d.handle, d.vendor.c_str(), d.product.c_str(), d.revision.c_str(), d.serial.c_str(),
           GiB(d.blocks, d.block_size), IsSataInterface(d.interface) ? "SATA" : "SAS",
           MediaText(d.media), std::string(EnumToName(d.state)).c_str(), use.c_str());
  }
}

void DescribeArrays(const State& s, std::string& out) {
  if (s.arrays.empty()) {
    out += "  Arrays: none\n";
    return;
  }
  out += "  Arrays:\n";
  for (const Array& a : s.arrays) {
    std::vector<std::string> slots;
    for (std::uint32_t h : a.members) slots.push_back(SlotOf(s, h));
    const std::string members = Join(slots, ", ");
    // order_id carries the virtual disk number and a flag in one value, hence the two masks. An
    // inactive array gets a shorter line without virtual disk number, handle, size or condition.
    if (IsActiveArray(a)) {
      Append(out,
             "    Array %u: virtual disk %u%s, %s, stripe %u KB, \"%s\", handle 0x%08X, %llu GiB, "
             "%s%s\n",
             a.id, a.order_id & wire::kVdIdMask,
             (a.order_id & wire::kPartiallyConfigured) != 0 ? " (partially configured)" : "",
             RaidName(a.raid_code, a.members.size()), a.stripe_kb, a.name.c_str(), a.handle,
             GiB(VolumeBlocks(a), VolumeBlockSize(s, a)), ConditionName(ConditionOf(s, a)),
             a.started ? "" : ", stopped");
    } else {
      Append(out, "    Array %u: inactive, %s, stripe %u KB, \"%s\"\n", a.id,
             RaidName(a.raid_code, a.members.size()), a.stripe_kb, a.name.c_str());
    }
    Append(out, "      members: %s; %u written extents, %u bad block ranges\n", members.c_str(),
           static_cast<unsigned>(a.sectors.size()), static_cast<unsigned>(a.bad_blocks.size()));
  }
}

void DescribeTasks(const State& s, std::string& out) {
  // Stopped tasks keep their place and progress but no longer advance with the clock.
  const char* stopped = s.controller.tasks_disabled ? " (stopped by the host)" : "";
  if (s.tasks.empty()) {
    Append(out, "  Tasks: none%s\n", stopped);
    return;
  }
  Append(out, "  Tasks%s:\n", stopped);
  for (const Task& t : s.tasks) {
    // An array_id of 0xFFFF marks a task without an array, so only the handle is shown. Otherwise
    // the array comes first and the disk is added when the handle names one, as in "array 2, slot
    // 5".
    const std::string where = t.array_id == 0xFFFF
                                  ? SlotOf(s, t.handle)
                                  : "array " + std::to_string(t.array_id) +
                                        (FindDisk(s, t.handle) ? ", " + SlotOf(s, t.handle) : "");
    Append(out, "    %s (0x%02X) on %s: %s, %u %% (%u of %u ticks)\n", TaskName(t.command),
           t.command, where.c_str(), std::string(EnumToName(t.status)).c_str(), TaskPercent(t),
           t.elapsed, t.duration);
  }
}

// A negative value means the rule does not select on this field, so it adds nothing. The leading
// space lets the caller string the parts together: opcode 42 gives " opcode 0x2A".
std::string Selector(std::int64_t value, const char* name) {
  if (value < 0) return "";
  char text[40];
  std::snprintf(text, sizeof text, " %s 0x%llX", name, static_cast<unsigned long long>(value));
  return text;
}

void DescribeFaults(const State& s, std::string& out) {
  if (s.faults.empty()) {
    out += "  Faults: none\n";
    return;
  }
  out += "  Faults:\n";
  int number = 1;
  for (const FaultRule& f : s.faults) {
    const std::string match = std::string(EnumToName(f.request)) + Selector(f.opcode, "opcode") +
                              Selector(f.service_action, "sa") + Selector(f.page, "page") +
                              Selector(f.handle, "handle");
    // A rule made with --nth 3 --times 2 reads "let 2 pass, then fail 2"; a count of 0 has no
    // limit.
    const std::string times = f.times == 0 ? "every one" : std::to_string(f.times);
    Append(out, "    %d. %s -> %s %u (0x%08X): let %u pass, then fail %s; %u seen\n", number++,
           match.c_str(), std::string(EnumToName(f.kind)).c_str(), f.value, f.value, f.skip,
           times.c_str(), f.seen);
  }
}

}  // namespace

std::string DescribeState(const State& state) {
  std::string out;
  DescribeController(state, out);
  DescribeEnclosure(state, out);
  DescribeDisks(state, out);
  DescribeArrays(state, out);
  std::vector<std::string> slots;
  // A disk with the spare flag is listed here even when its Use column shows an array instead.
  for (const Disk& d : state.disks) {
    if (d.hot_spare) slots.push_back(std::to_string(d.slot));
  }
  const std::string spares = Join(slots, ", ");
  Append(out, "  Hot spares: %s\n", spares.empty() ? "none" : ("slot " + spares).c_str());
  DescribeTasks(state, out);
  DescribeFaults(state, out);
  return out;
}

// The total is summed from the lines printed, so it agrees with them; with no counters the report
// is the port line and a total of 0.
std::string DescribeCounters(const State& state) {
  std::string out;
  Append(out, "Port %u:\n", state.port);
  std::uint64_t total = 0;
  for (const Counter& c : state.counters) {
    Append(out, "  %-56s %10llu\n", CounterName(c.key).c_str(),
           static_cast<unsigned long long>(c.count));
    total += c.count;
  }
  Append(out, "  %-56s %10llu\n", "total", static_cast<unsigned long long>(total));
  return out;
}

}  // namespace emu
