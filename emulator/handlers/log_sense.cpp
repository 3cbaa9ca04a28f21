// LOG SENSE of a disk, through the controller or through the pipe: the supported pages list
// (page 0x00) and the informational exceptions page (0x2F), whose parameters each carry 8 bytes:
// the exception's additional sense code and qualifier (none), the most recent temperature and
// the trip temperature.
#include <algorithm>

#include "wire/byte_order.h"
#include "emulator/handlers/disk_access.h"
#include "emulator/handlers/handlers.h"

namespace emu {
namespace {

constexpr std::uint8_t kSupportedPages = 0x00;
constexpr std::uint8_t kInformationalExceptions = 0x2F;
constexpr std::size_t kParameterLength = 8;
constexpr std::uint8_t kTemperature = 34;
constexpr std::uint8_t kTripTemperature = 65;

Bytes LogPage(std::uint8_t code, const Bytes& body) {
  Bytes page(4 + body.size(), 0);
  page[0] = code;
  wire::PutBe16(page, 2, static_cast<std::uint16_t>(body.size()));
  std::copy(body.begin(), body.end(), page.begin() + 4);
  return page;
}

Bytes InformationalExceptions(const Disk& disk) {
  Bytes body;
  for (std::uint16_t code = 0; code < disk.ie_log_params; ++code) {
    const std::size_t at = body.size();
    body.resize(at + 4 + kParameterLength, 0);
    wire::PutBe16(body, at, code);
    body[at + 2] = 0x03;  // binary format, list parameter
    body[at + 3] = kParameterLength;
    body[at + 6] = kTemperature;
    body[at + 7] = kTripTemperature;
  }
  return body;
}

}  // namespace

Ioasc HandleLogSense(Context& ctx) {
  if (const Ioasc refused = DiskRefusal(ctx); refused != kGood) return refused;
  const Disk& disk = *ctx.target.disk;
  const auto cdb = ctx.cdb();
  const std::uint8_t code = cdb[2] & 0x3F;
  const Bytes& pages = disk.log_pages;
  if (cdb[3] != 0 || std::find(pages.begin(), pages.end(), code) == pages.end())
    return kInvalidRequest;
  const Bytes page = code == kSupportedPages ? LogPage(code, pages)
                     : code == kInformationalExceptions
                         ? LogPage(code, InformationalExceptions(disk))
                         : LogPage(code, {});
  return ctx.Answer(page, wire::GetBe16(cdb, 7));
}

}  // namespace emu
