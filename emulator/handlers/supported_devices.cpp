// Set all supported devices (0xFB, byte 1 = 0x80): the host accepts every device the controller
// supports; discovery sends it once per controller.
#include "emulator/handlers/handlers.h"

namespace emu {

Ioasc HandleSetAllSupportedDevices(Context& ctx) {
  if (ctx.cdb()[1] != 0x80) return kInvalidRequest;
  if (!ctx.state.controller.all_devices_supported) {
    ctx.state.controller.all_devices_supported = true;
    ctx.changed = true;
  }
  return kGood;
}

}  // namespace emu
