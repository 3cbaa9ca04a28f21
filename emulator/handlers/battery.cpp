// Battery information (0xD2/0x18): 128 bytes; without a battery all of them are zero, which
// reads as battery type 0 (missing).
#include "emulator/answer.h"
#include "wire/byte_order.h"
#include "emulator/handlers/handlers.h"

namespace emu {

Ioasc HandleBatteryInformation(Context& ctx) {
  constexpr std::size_t kLength = 128;
  Bytes d(kLength, 0);
  const Battery& b = ctx.state.controller.battery;
  if (b.present) {
    d[4] = b.type;
    d[5] = b.status;
    d[6] = b.charge;
    PutText(d, 8, 8, b.install_date);
    PutText(d, 16, 16, b.serial);
    PutText(d, 32, 2, b.country);
    PutText(d, 34, 6, b.product_number);
    PutText(d, 40, 8, b.model);
    wire::PutLe16(d, 48, b.time_to_replace);
    d[52] = b.lifetime;
    d[53] = b.charge_remaining;
    d[54] = b.replacement;
    wire::PutLe16(d, 56, b.run_time);
    wire::PutLe16(d, 60, b.capacity);
    d[64] = b.design_voltage;
    d[65] = b.min_temperature;
    d[66] = b.max_temperature;
    d[67] = b.voltage;
    d[68] = b.temperature;
  }
  return ctx.Answer(d, wire::GetBe32(ctx.cdb(), 10));
}

}  // namespace emu
