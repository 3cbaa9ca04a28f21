// REPORT TIMESTAMP and SET TIMESTAMP: a 48-bit count of milliseconds that runs on with the
// emulator's clock.
#include "wire/byte_order.h"
#include "emulator/clock.h"
#include "emulator/handlers/handlers.h"

namespace emu {
namespace {

constexpr std::size_t kParameterLength = 12;
constexpr std::uint8_t kOriginPowerOn = 0x00;
constexpr std::uint8_t kOriginSet = 0x02;  // set by SET TIMESTAMP

}  // namespace

Ioasc HandleReportTimestamp(Context& ctx) {
  const Controller& c = ctx.state.controller;
  Bytes d(kParameterLength, 0);
  wire::PutBe16(d, 0, kParameterLength - 2);
  d[2] = c.timestamp_ms == 0 && c.timestamp_clock == 0 ? kOriginPowerOn : kOriginSet;
  wire::PutBe48(d, 4, ControllerTimeMs(ctx.state) & 0xFFFFFFFFFFFFull);
  return ctx.Answer(d, wire::GetBe32(ctx.cdb(), 6));
}

Ioasc HandleSetTimestamp(Context& ctx) {
  const std::size_t length = wire::GetBe32(ctx.cdb(), 6);
  const std::span<const std::uint8_t> list = ctx.Parameters(length);
  if (length < 10 || list.size() < length) return kInvalidParameterList;
  Controller& c = ctx.state.controller;
  c.timestamp_ms =
      static_cast<std::uint64_t>(wire::GetBe16(list, 4)) << 32 | wire::GetBe32(list, 6);
  c.timestamp_clock = ctx.state.clock;
  ctx.changed = true;
  return kGood;
}

}  // namespace emu
