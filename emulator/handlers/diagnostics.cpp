// RECEIVE DIAGNOSTIC RESULTS and SEND DIAGNOSTIC of the enclosure: its SES pages (ses_pages.h).
#include "wire/byte_order.h"
#include "emulator/handlers/handlers.h"
#include "emulator/ses_pages.h"

namespace emu {
namespace {

constexpr std::uint8_t kPageCodeValid = 0x01;
constexpr std::uint8_t kPageFormat = 0x10;
constexpr std::uint8_t kEnclosureControl = 0x02;

}  // namespace

Ioasc HandleReceiveDiagnostic(Context& ctx) {
  if ((ctx.cdb()[1] & kPageCodeValid) == 0) return kInvalidRequest;
  const Bytes page = BuildSesPage(ctx.state, ctx.cdb()[2]);
  // An empty page is how BuildSesPage reports a page code it does not build, so it is refused here
  // rather than answered with no data.
  if (page.empty()) return kInvalidRequest;
  return ctx.Answer(page, wire::GetBe16(ctx.cdb(), 3));
}

Ioasc HandleSendDiagnostic(Context& ctx) {
  if ((ctx.cdb()[1] & kPageFormat) == 0) return kInvalidRequest;
  const std::size_t length = wire::GetBe16(ctx.cdb(), 3);
  const std::span<const std::uint8_t> page = ctx.Parameters(length);
  // The list must hold all the bytes the command block announces, and at least 4. This has to come
  // before page[0] is read, since a length of 0 could leave nothing to index.
  if (page.size() < length || length < 4) return kInvalidParameterList;
  if (page[0] != kEnclosureControl) return kParameterNotSupported;
  return ApplyEnclosureControl(ctx.state, page, &ctx.changed);
}

}  // namespace emu
