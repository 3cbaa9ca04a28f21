// INQUIRY: the standard data and the vital product data pages of the controller, the enclosure,
// the disks and the volumes.
#include <algorithm>

#include "emulator/answer.h"
#include "wire/byte_order.h"
#include "emulator/derive.h"
#include "emulator/handlers/disk_access.h"
#include "emulator/handlers/handlers.h"

namespace emu {
namespace {

constexpr std::uint8_t kEnclosureType = 0x0D;
constexpr std::uint8_t kDirectAccessType = 0x00;
constexpr std::size_t kStandardLength = 100;

// The common frame of standard inquiry data: SPC-4, response format 2, tagged queueing.
Bytes StandardData(std::uint8_t type, std::string_view vendor, std::string_view product,
                   std::string_view revision) {
  Bytes d(kStandardLength, 0);
  d[0] = type;
  d[2] = 0x06;
  d[3] = 0x12;  // HiSup, response data format 2
  // The additional length counts the bytes after this one: 100 - 5 = 95.
  d[4] = static_cast<std::uint8_t>(kStandardLength - 5);
  d[7] = 0x02;  // CmdQue
  PutText(d, 8, 8, vendor);
  PutText(d, 16, 16, product);
  PutText(d, 32, 4, revision);
  return d;
}

// Also supplies the type in the vital product data pages, so both forms of INQUIRY report the same
// one for a target.
std::uint8_t PeripheralType(const Context& ctx) {
  switch (ctx.target.kind) {
    case TargetKind::kController:
      return ctx.state.controller.peripheral_type;
    case TargetKind::kEnclosure:
      return kEnclosureType;
    case TargetKind::kDisk:
    case TargetKind::kVolume:
      break;
  }
  return kDirectAccessType;
}

// Fills the common frame with the target's identity, then adds what differs by target, mostly from
// byte 36 on: a serial number of 8 bytes, or for a volume its name in 16.
Bytes StandardInquiry(const Context& ctx) {
  const State& s = ctx.state;
  switch (ctx.target.kind) {
    case TargetKind::kController: {
      const Controller& c = s.controller;
      Bytes d = StandardData(PeripheralType(ctx), c.vendor, c.product, c.revision);
      PutText(d, 36, 8, c.serial);
      PutText(d, 44, 12, c.part_number);
      PutText(d, 96, 4, c.plant);
      return d;
    }
    case TargetKind::kEnclosure: {
      const Enclosure& e = s.enclosure;
      Bytes d = StandardData(PeripheralType(ctx), e.vendor, e.product, e.revision);
      d[6] = 0x40;  // EncServ
      PutText(d, 36, 8, e.serial);
      return d;
    }
    case TargetKind::kDisk: {
      const Disk& k = *ctx.target.disk;
      Bytes d = StandardData(kDirectAccessType, k.vendor, k.product, k.revision);
      PutText(d, 36, 8, k.serial);
      return d;
    }
    case TargetKind::kVolume: {
      const Array& a = *ctx.target.array;
      const Controller& c = s.controller;
      Bytes d = StandardData(kDirectAccessType, c.vendor, "LOGICAL VOLUME", c.revision);
      PutText(d, 36, 16, a.name);
      return d;
    }
  }
  return {};
}

// A vital product data page: its header and `body`.
Bytes Page(std::uint8_t type, std::uint8_t code, const Bytes& body) {
  Bytes d(4 + body.size(), 0);
  d[0] = type;
  d[1] = code;
  // The page length leaves out the 4-byte header: a 20-byte body makes a 24-byte page that states
  // 20.
  wire::PutBe16(d, 2, static_cast<std::uint16_t>(body.size()));
  std::copy(body.begin(), body.end(), d.begin() + 4);
  return d;
}

Bytes TextBody(std::string_view text) { return Bytes(text.begin(), text.end()); }

// An NAA designator of the logical unit (device identification page body).
Bytes NaaDesignator(const Bytes& id) {
  Bytes body(4 + id.size(), 0);
  body[0] = 0x01;  // binary
  body[1] = 0x03;  // NAA, associated with the logical unit
  // The length is a single byte and counts the id alone: an 8-byte id gives 8 here and a 12-byte
  // body.
  body[3] = static_cast<std::uint8_t>(id.size());
  std::copy(id.begin(), id.end(), body.begin() + 4);
  return body;
}

// Builds one 36-byte descriptor per controller port, so two ports give 72 bytes with the second
// starting at byte 36. Bytes not set here stay zero.
Bytes PortsBody(const Controller& c) {
  constexpr std::size_t kDescriptor = 36;
  Bytes body(kDescriptor * c.ports.size(), 0);
  for (std::size_t i = 0; i < c.ports.size(); ++i) {
    const std::size_t at = kDescriptor * i;
    wire::PutBe16(body, at + 2, static_cast<std::uint16_t>(i + 1));  // relative port
    wire::PutBe16(body, at + 10, kDescriptor - 12);                  // target port descriptors
    PutBytes(body, at + 12, 8, c.ports[i]);                          // the port's SAS address
  }
  return body;
}

// The supported pages of each target, in ascending order.
Bytes SupportedPages(const Context& ctx) {
  // The lists of the controller and the disks come from the emulated state; those of the enclosure
  // and the volumes are fixed here and have to match the cases in VitalPage.
  switch (ctx.target.kind) {
    case TargetKind::kController:
      return ctx.state.controller.vpd_pages;
    case TargetKind::kEnclosure:
      return {0x00, 0x80};
    case TargetKind::kDisk:
      return ctx.target.disk->vpd_pages;
    case TargetKind::kVolume:
      return {0x00, 0x80, 0x83};
  }
  return {};
}

// Page `code` of the target, or false when it is not among its supported pages.
bool VitalPage(const Context& ctx, std::uint8_t code, Bytes* page) {
  // Two gates apply: the code must be in the target's list, and the switch must know how to build
  // it. A code added to a list in the state without a case below is still refused. *page is
  // written only on success.
  const Bytes supported = SupportedPages(ctx);
  if (std::find(supported.begin(), supported.end(), code) == supported.end()) return false;
  const State& s = ctx.state;
  Bytes body;
  switch (ctx.target.kind) {
    case TargetKind::kController: {
      const Controller& c = s.controller;
      switch (code) {
        case 0x00:
          body = supported;
          break;
        case 0x03:
          body.assign(20, 0);
          // Offsets into the body are 4 less than in the finished page, since Page puts the header
          // in front: byte 8 here becomes byte 12.
          PutText(body, 8, 4, c.firmware_version);
          break;
        case 0x80:
          body = TextBody(c.serial);
          break;
        case 0x88:
          body = PortsBody(c);
          break;
        case 0xC4:
          body.assign(24, 0);
          wire::PutBe32(body, 4, c.nvram_kb);
          wire::PutBe32(body, 8, c.cache_mb);
          break;
        case 0xD0:
          body.assign(20, 0);
          wire::PutBe16(body, 2, c.compat_version);
          break;
        default:
          return false;
      }
      break;
    }
    case TargetKind::kEnclosure:
      // The enclosure's list holds just 0x00 and 0x80, so after the check above a code other than
      // 0x00 can only be the serial number page.
      body = code == 0x00 ? supported : TextBody(s.enclosure.serial);
      break;
    case TargetKind::kDisk: {
      const Disk& k = *ctx.target.disk;
      switch (code) {
        case 0x00:
          body = supported;
          break;
        case 0x80:
          body = TextBody(k.serial);
          break;
        case 0x83:
          body = NaaDesignator(k.wwn);
          break;
        case 0xB1:  // block device characteristics
          body.assign(60, 0);
          // A rate of 1 means a medium that does not rotate; other disks give their rotation rate,
          // 7200 being stored as 0x1C 0x20.
          wire::PutBe16(body, 0, k.media == Media::kSsd ? 1 : k.rotation_rate);
          // The form factor has only the low four bits of this byte, so the mask keeps a larger
          // value out of the bits above.
          body[3] = static_cast<std::uint8_t>(k.form_factor & 0x0F);
          break;
        default:
          return false;
      }
      break;
    }
    case TargetKind::kVolume: {
      const Array& a = *ctx.target.array;
      switch (code) {
        case 0x00:
          body = supported;
          break;
        case 0x80:
          // Hexadecimal text of the same id that page 0x83 gives in binary, so a host can match
          // the two pages.
          body = TextBody(HexString(a.volume_id));
          break;
        case 0x83:
          body = NaaDesignator(a.volume_id);
          break;
        default:
          return false;
      }
      break;
    }
  }
  *page = Page(PeripheralType(ctx), code, body);
  return true;
}

}  // namespace

Ioasc HandleInquiry(Context& ctx) {
  // Comes first, since a missing disk must not answer even a malformed INQUIRY.
  if (const Ioasc refused = DiskRefusal(ctx); refused != kGood) return refused;
  const auto cdb = ctx.cdb();
  const bool evpd = (cdb[1] & 0x01) != 0;
  const std::size_t allocation = wire::GetBe16(cdb, 3);
  if (!evpd) {
    // A page code has meaning only with the EVPD bit set; without it a nonzero byte 2 is refused.
    if (cdb[2] != 0) return kInvalidRequest;
    return ctx.Answer(StandardInquiry(ctx), allocation);
  }
  Bytes page;
  if (!VitalPage(ctx, cdb[2], &page)) return kInvalidRequest;
  return ctx.Answer(page, allocation);
}

}  // namespace emu
