// MODE SENSE and MODE SELECT, (6) and (10), of the controller's settings page 0x25.
//
// The page: code and length, two reserved bytes, then terms of an id byte, a length byte and
// that many bytes: term 1 (spin-up) and term 3 (persistent RAID parameters, with the boot volume).
// The 10-byte forms carry their mode data length (header bytes 0-1) little-endian, as the
// controller's own structures do, in MODE SENSE and in MODE SELECT alike; the block descriptor
// length is always 0.
#include <algorithm>
#include <iterator>

#include "emulator/answer.h"
#include "wire/byte_order.h"
#include "emulator/derive.h"
#include "emulator/handlers/handlers.h"

namespace emu {
namespace {

constexpr std::uint8_t kPageCode = 0x25;
constexpr std::uint8_t kAllPages = 0x3F;
constexpr std::uint8_t kTermSpinup = 1;
constexpr std::uint8_t kTermRaid = 3;
constexpr std::uint8_t kSpinupLength = 2;
constexpr std::uint8_t kRaidLength = 22;
constexpr std::size_t kHeader6 = 4;
constexpr std::size_t kHeader10 = 8;

enum PageControl : std::uint8_t { kCurrent = 0, kChangeable = 1, kDefault = 2, kSaved = 3 };

Bytes Page(const ModeSettings& s) {
  Bytes p(8 + 2 + kRaidLength, 0);
  p[0] = kPageCode;
  p[1] = static_cast<std::uint8_t>(p.size() - 2);
  const std::uint8_t spinup[] = {kTermSpinup, kSpinupLength, s.spinup_count, s.spinup_delay};
  std::copy(std::begin(spinup), std::end(spinup), p.begin() + 4);
  const std::uint8_t raid[] = {kTermRaid, kRaidLength, s.rebuild_mode, 0, 0, 0, 0, s.rom_flags};
  std::copy(std::begin(raid), std::end(raid), p.begin() + 8);
  PutBytes(p, 16, 16, s.boot_volume);
  return p;
}

// Every field the host may change, as the changeable values show it.
ModeSettings ChangeableMask() {
  ModeSettings mask;
  mask.spinup_count = mask.spinup_delay = mask.rebuild_mode = 0xFF;
  mask.rom_flags = 0xC0;
  mask.boot_volume.assign(16, 0xFF);
  return mask;
}

// The page the command block asks for, or false for a page the controller does not have.
bool SensePage(const Context& ctx, Bytes* page) {
  const std::uint8_t code = ctx.cdb()[2] & 0x3F;
  if (code != kPageCode && code != kAllPages) return false;
  const Controller& c = ctx.state.controller;
  switch (static_cast<PageControl>(ctx.cdb()[2] >> 6)) {
    case kChangeable:
      *page = Page(ChangeableMask());
      break;
    case kDefault:
      *page = Page(c.defaults);
      break;
    case kCurrent:
    case kSaved:
      *page = Page(c.settings);
      break;
  }
  return true;
}

// Applies one page 0x25 from a MODE SELECT parameter list to `settings`.
Ioasc ApplyPage(std::span<const std::uint8_t> page, ModeSettings* settings) {
  if (page.size() < 4) return kInvalidParameterList;
  bool spinup = false;
  bool raid = false;
  std::size_t at = 4;
  while (at < page.size()) {
    if (at + 2 > page.size() || at + 2 + page[at + 1] > page.size()) return kInvalidParameterList;
    const std::span<const std::uint8_t> term = page.subspan(at, 2 + page[at + 1]);
    if (term[0] == kTermSpinup && term[1] >= kSpinupLength) {
      settings->spinup_count = term[2];
      settings->spinup_delay = term[3];
      spinup = true;
    } else if (term[0] == kTermRaid && term[1] >= kRaidLength) {
      settings->rebuild_mode = term[2];
      settings->rom_flags = term[7];
      settings->boot_volume.assign(term.begin() + 8, term.begin() + 24);
      raid = true;
    } else {
      return kInvalidParameterList;
    }
    at += term.size();
  }
  return spinup && raid ? kGood : kInvalidParameterList;
}

// The boot volume must be none (all zero) or one of the volumes.
bool BootVolumeIsValid(const State& state, const Bytes& id) {
  if (std::all_of(id.begin(), id.end(), [](std::uint8_t b) { return b == 0; })) return true;
  return std::any_of(state.arrays.begin(), state.arrays.end(),
                     [&](const Array& a) { return IsActiveArray(a) && a.volume_id == id; });
}

// MODE SELECT with a parameter list whose header is `header` bytes long.
Ioasc Select(Context& ctx, std::size_t length, std::size_t header) {
  if ((ctx.cdb()[1] & 0x10) == 0) return kInvalidRequest;  // only the page format is known
  const std::span<const std::uint8_t> list = ctx.Parameters(length);
  if (list.size() < length || length < header) return kInvalidParameterList;
  const bool descriptors = header == kHeader6 ? list[3] != 0 : (list[6] | list[7]) != 0;
  if (descriptors) return kInvalidParameterList;
  // The mode data length may be left 0; given, it must count the bytes after its own field, in
  // the byte order the controller answers MODE SENSE with.
  const std::size_t stated = header == kHeader6 ? list[0] : wire::GetLe16(list, 0);
  const std::size_t own = header == kHeader6 ? 1 : 2;
  if (stated != 0 && stated != length - own) return kInvalidParameterList;
  ModeSettings settings = ctx.state.controller.settings;
  std::size_t at = header;
  while (at < list.size()) {
    if (at + 2 > list.size() || (list[at] & 0x3F) != kPageCode) return kInvalidParameterList;
    const std::size_t size = 2 + list[at + 1];
    if (at + size > list.size()) return kInvalidParameterList;
    if (const Ioasc bad = ApplyPage(list.subspan(at, size), &settings); bad != kGood) return bad;
    at += size;
  }
  if (!BootVolumeIsValid(ctx.state, settings.boot_volume)) return kParameterValueInvalid;
  if (settings != ctx.state.controller.settings) {
    ctx.state.controller.settings = settings;
    ctx.changed = true;
  }
  return kGood;
}

}  // namespace

Ioasc HandleModeSense6(Context& ctx) {
  Bytes page;
  if (!SensePage(ctx, &page)) return kInvalidRequest;
  Bytes d(kHeader6, 0);
  d.insert(d.end(), page.begin(), page.end());
  d[0] = static_cast<std::uint8_t>(d.size() - 1);
  return ctx.Answer(d, ctx.cdb()[4]);
}

Ioasc HandleModeSense10(Context& ctx) {
  Bytes page;
  if (!SensePage(ctx, &page)) return kInvalidRequest;
  Bytes d(kHeader10, 0);
  d.insert(d.end(), page.begin(), page.end());
  wire::PutLe16(d, 0, static_cast<std::uint16_t>(d.size() - 2));
  return ctx.Answer(d, wire::GetBe16(ctx.cdb(), 7));
}

Ioasc HandleModeSelect6(Context& ctx) { return Select(ctx, ctx.cdb()[4], kHeader6); }

Ioasc HandleModeSelect10(Context& ctx) {
  return Select(ctx, wire::GetBe16(ctx.cdb(), 7), kHeader10);
}

}  // namespace emu
