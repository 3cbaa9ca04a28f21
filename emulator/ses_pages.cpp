#include "emulator/ses_pages.h"

#include <algorithm>

#include "emulator/answer.h"
#include "wire/byte_order.h"
#include "emulator/derive.h"

namespace emu {
namespace {

constexpr std::size_t kPageHeader = 8;    // code, flags, page length, generation code
constexpr std::uint32_t kGeneration = 0;  // the configuration never changes
constexpr std::size_t kDescriptor = 4;
constexpr std::uint8_t kSasProtocol = 0x06;
constexpr std::uint8_t kElementIndexPresent = 0x10;
constexpr std::uint8_t kInvalid = 0x80;
constexpr std::uint8_t kExpanderDescriptorType = 0x40;
// Device slot element bits. The status and the control form share their places: what a status
// element reports in a bit, a control element requests with it.
constexpr std::uint8_t kSelect = 0x80;       // byte 0, control only
constexpr std::uint8_t kDisabled = 0x20;     // byte 0: DISABLED / DISABLE
constexpr std::uint8_t kInsert = 0x08;       // byte 2: READY TO INSERT / RQST INSERT
constexpr std::uint8_t kRemove = 0x04;       // byte 2: RMV / RQST REMOVE
constexpr std::uint8_t kIdentify = 0x02;     // byte 2: IDENT / RQST IDENT
constexpr std::uint8_t kFaultSensed = 0x40;  // byte 3, status only
constexpr std::uint8_t kBypassA = 0x08;      // byte 3: BYPASSED A / ENABLE BYP A
constexpr std::uint8_t kBypassB = 0x04;      // byte 3: BYPASSED B / ENABLE BYP B
// Page header byte 1: the enclosure's INFO, NON-CRIT, CRIT and UNRECOV indicators.
constexpr std::uint8_t kIndicatorBits = 0x0F;
constexpr std::uint8_t kNonCritical = 0x04;
constexpr std::uint8_t kCritical = 0x02;
constexpr std::uint8_t kUnrecoverable = 0x01;
constexpr std::uint8_t kStatusNonCritical = 0x03;
constexpr std::uint8_t kStatusUnrecoverable = 0x04;
constexpr std::uint8_t kStatusOk = 0x01;
constexpr std::uint8_t kStatusCritical = 0x02;
constexpr std::uint8_t kStatusNotInstalled = 0x05;
constexpr std::size_t kPhyDescriptor = 28;

bool Listed(const Bytes& slots, std::uint8_t slot) {
  return std::find(slots.begin(), slots.end(), slot) != slots.end();
}

// Adds or removes `slot`, keeping the list ascending.
void SetListed(Bytes& slots, std::uint8_t slot, bool on) {
  std::erase(slots, slot);
  if (on) slots.insert(std::upper_bound(slots.begin(), slots.end(), slot), slot);
}

// A slot's status element: its status code and what was asked of it; the enclosure bypasses a
// failed device on its own.
Bytes SlotElement(const State& state, std::uint8_t slot, std::uint8_t status) {
  const Enclosure& e = state.enclosure;
  const Disk* disk = FindDiskInSlot(state, slot);
  const bool failed = disk != nullptr && disk->state == DiskState::kFailed;
  Bytes element = {static_cast<std::uint8_t>(status & 0x0F), slot, 0, 0};
  if (Listed(e.disabled, slot)) element[0] |= kDisabled;
  if (Listed(e.insertion, slot)) element[2] |= kInsert;
  if (Listed(e.removal, slot)) element[2] |= kRemove;
  if (Listed(e.identify, slot)) element[2] |= kIdentify;
  if (failed) element[3] |= kFaultSensed;
  if (failed || Listed(e.bypassed, slot)) element[3] |= kBypassA | kBypassB;
  return element;
}

// The indicators the status page header reports: those the elements' statuses raise, and those
// a control page requested.
std::uint8_t Indicators(const State& state, const std::vector<SesElementType>& types) {
  std::uint8_t flags = state.enclosure.indicators;
  for (const SesElementType& t : types) {
    for (std::uint8_t status : t.statuses) {
      if ((status & 0x0F) == kStatusCritical) flags |= kCritical;
      if ((status & 0x0F) == kStatusNonCritical) flags |= kNonCritical;
      if ((status & 0x0F) == kStatusUnrecoverable) flags |= kUnrecoverable;
    }
  }
  return flags;
}

// A disk marked missing counts as an empty slot. Of the others only a failed one is critical; a
// read/write protected disk still reports OK.
std::uint8_t SlotStatus(const State& state, std::uint8_t slot) {
  const Disk* disk = FindDiskInSlot(state, slot);
  if (disk == nullptr || disk->state == DiskState::kMissing) return kStatusNotInstalled;
  return disk->state == DiskState::kFailed ? kStatusCritical : kStatusOk;
}

Bytes WithHeader(std::uint8_t page, const Bytes& body) {
  Bytes d(kPageHeader, 0);
  d[0] = page;
  wire::PutBe16(d, 2, static_cast<std::uint16_t>(body.size() + 4));
  wire::PutBe32(d, 4, kGeneration);
  d.insert(d.end(), body.begin(), body.end());
  return d;
}

Bytes SupportedPages(const Enclosure& e) {
  Bytes d(4, 0);
  wire::PutBe16(d, 2, static_cast<std::uint16_t>(e.diagnostic_pages.size()));
  d.insert(d.end(), e.diagnostic_pages.begin(), e.diagnostic_pages.end());
  return d;
}

// One enclosure descriptor (the primary enclosure, no secondary ones), then the type headers.
Bytes Configuration(const State& state, const std::vector<SesElementType>& types) {
  const Enclosure& e = state.enclosure;
  Bytes body(40, 0);
  body[2] = static_cast<std::uint8_t>(types.size());
  // Must be set before the type headers are appended: it covers the enclosure descriptor alone, 40
  // - 4 = 36.
  body[3] = static_cast<std::uint8_t>(body.size() - 4);
  PutBytes(body, 4, 8, state.controller.ports.empty() ? Bytes{} : state.controller.ports[0]);
  PutText(body, 12, 8, e.vendor);
  PutText(body, 20, 16, e.product);
  PutText(body, 36, 4, e.revision);
  for (const SesElementType& t : types) {
    // The count leaves out the overall element, though the status page sends one for each type.
    body.insert(body.end(), {t.type, static_cast<std::uint8_t>(t.statuses.size()), 0, 0});
  }
  Bytes d = WithHeader(0x01, body);
  d[1] = 0;  // secondary enclosures
  return d;
}

Bytes Status(const State& state, const std::vector<SesElementType>& types) {
  Bytes body;
  for (const SesElementType& t : types) {
    body.insert(
        body.end(),
        {static_cast<std::uint8_t>(t.statuses.empty() ? kStatusNotInstalled : kStatusOk), 0, 0, 0});
    for (std::size_t i = 0; i < t.statuses.size(); ++i) {
      const Bytes element = t.type == kDeviceSlotElement
                                ? SlotElement(state, static_cast<std::uint8_t>(i), t.statuses[i])
                                : Bytes{static_cast<std::uint8_t>(t.statuses[i] & 0x0F), 0, 0, 0};
      body.insert(body.end(), element.begin(), element.end());
    }
  }
  Bytes page = WithHeader(0x02, body);
  page[1] = Indicators(state, types);
  return page;
}

Bytes SlotDescriptor(const State& state, std::uint8_t index, std::uint8_t slot) {
  const Disk* disk = FindDiskInSlot(state, slot);
  const bool present = disk != nullptr && disk->state != DiskState::kMissing;
  Bytes d(8 + (present ? kPhyDescriptor : 0), 0);
  d[0] = static_cast<std::uint8_t>((present ? 0 : kInvalid) | kElementIndexPresent | kSasProtocol);
  d[1] = static_cast<std::uint8_t>(d.size() - 2);
  d[3] = index;
  d[4] = present ? 1 : 0;  // phy descriptors
  d[7] = slot;
  if (present) {
    d[8] = 0x10;                                             // an end device
    d[11] = IsSataInterface(disk->interface) ? 0x01 : 0x08;  // SATA device or SSP target
    PutBytes(d, 12, 8, state.controller.ports.empty() ? Bytes{} : state.controller.ports[0]);
    PutBytes(d, 20, 8, disk->sas_address);
    d[28] = slot;  // phy identifier
  }
  return d;
}

Bytes ExpanderDescriptor(std::uint8_t index) {
  Bytes d(16, 0);
  d[0] = kElementIndexPresent | kSasProtocol;
  d[1] = static_cast<std::uint8_t>(d.size() - 2);
  d[3] = index;
  d[5] = kExpanderDescriptorType;
  // The address in bytes 8 to 15 is made up from 0x50 and the element index, so that expanders
  // differ from each other.
  d[8] = 0x50;
  d[15] = index;
  return d;
}

Bytes AdditionalStatus(const State& state, const std::vector<SesElementType>& types) {
  Bytes body;
  std::size_t index = 0;
  for (const SesElementType& t : types) {
    for (std::size_t i = 0; i < t.statuses.size(); ++i, ++index) {
      Bytes d;
      if (t.type == kDeviceSlotElement)
        d = SlotDescriptor(state, static_cast<std::uint8_t>(index), static_cast<std::uint8_t>(i));
      if (t.type == kSasExpanderElement) d = ExpanderDescriptor(static_cast<std::uint8_t>(index));
      body.insert(body.end(), d.begin(), d.end());
    }
  }
  return WithHeader(0x0A, body);
}

}  // namespace

std::vector<SesElementType> SesElementTypes(const State& state) {
  std::vector<SesElementType> types;
  for (const EnclosureElement& e : state.enclosure.elements) types.push_back({e.type, e.statuses});
  SesElementType slots{kDeviceSlotElement, {}};
  for (std::uint8_t slot = 0; slot < state.enclosure.slots; ++slot)
    slots.statuses.push_back(SlotStatus(state, slot));
  types.push_back(slots);
  return types;
}

Bytes BuildSesPage(const State& state, std::uint8_t page) {
  const Enclosure& e = state.enclosure;
  if (std::find(e.diagnostic_pages.begin(), e.diagnostic_pages.end(), page) ==
      e.diagnostic_pages.end())
    return {};
  const std::vector<SesElementType> types = SesElementTypes(state);
  switch (page) {
    case 0x00:
      return SupportedPages(e);
    case 0x01:
      return Configuration(state, types);
    case 0x02:
      return Status(state, types);
    case 0x0A:
      return AdditionalStatus(state, types);
    default:
      return {};
  }
}

Ioasc ApplyEnclosureControl(State& state, std::span<const std::uint8_t> page, bool* changed) {
  const std::vector<SesElementType> types = SesElementTypes(state);
  std::size_t expected = kPageHeader;
  for (const SesElementType& t : types) expected += kDescriptor * (1 + t.statuses.size());
  if (page.size() != expected || page[0] != 0x02 || wire::GetBe16(page, 2) + 4u != page.size())
    return kInvalidParameterList;
  if ((page[1] & ~kIndicatorBits) != 0 || wire::GetBe32(page, 4) != kGeneration)
    return kInvalidParameterList;
  Enclosure requested = state.enclosure;
  requested.indicators |= page[1];
  std::size_t at = kPageHeader;
  for (const SesElementType& t : types) {
    at += kDescriptor;  // the overall element
    for (std::size_t i = 0; i < t.statuses.size(); ++i, at += kDescriptor) {
      // An element without SELECT asks for nothing, whatever its other bits hold.
      if (t.type != kDeviceSlotElement || (page[at] & kSelect) == 0) continue;
      const auto slot = static_cast<std::uint8_t>(i);
      SetListed(requested.disabled, slot, (page[at] & kDisabled) != 0);
      SetListed(requested.insertion, slot, (page[at + 2] & kInsert) != 0);
      SetListed(requested.removal, slot, (page[at + 2] & kRemove) != 0);
      SetListed(requested.identify, slot, (page[at + 2] & kIdentify) != 0);
      SetListed(requested.bypassed, slot, (page[at + 3] & (kBypassA | kBypassB)) != 0);
    }
  }
  if (!(requested == state.enclosure)) {
    state.enclosure = std::move(requested);
    *changed = true;
  }
  return kGood;
}

}  // namespace emu
