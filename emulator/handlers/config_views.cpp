// Query config table (0xC5), query array config (0xF0) and query command status (0xCB).
#include "wire/byte_order.h"
#include "emulator/config_views.h"
#include "emulator/handlers/handlers.h"

namespace emu {

Ioasc HandleQueryConfigTable(Context& ctx) {
  return ctx.Answer(BuildConfigTable(ctx.state), wire::GetBe32(ctx.cdb(), 10));
}

Ioasc HandleQueryArrayConfig(Context& ctx) {
  return ctx.Answer(BuildArrayConfig(ctx.state), wire::GetBe32(ctx.cdb(), 10));
}

Ioasc HandleQueryCommandStatus(Context& ctx) {
  return ctx.Answer(BuildCommandStatus(ctx.state), wire::GetBe32(ctx.cdb(), 10));
}

}  // namespace emu
