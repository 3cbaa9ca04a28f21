// Stop all background tasks (0xD2/0x16 with byte 3 = 0x80, "all tasks"): the running tasks stop
// where they are and no task makes progress until the controller is reset; they stay in the
// command status list as in progress.
#include "emulator/handlers/handlers.h"

namespace emu {

Ioasc HandleStopAllBackgroundTasks(Context& ctx) {
  constexpr std::uint8_t kAllTasks = 0x80;
  if (ctx.cdb()[3] != kAllTasks) return kInvalidRequest;
  if (!ctx.state.controller.tasks_disabled) {
    ctx.state.controller.tasks_disabled = true;
    ctx.changed = true;
  }
  return kGood;
}

}  // namespace emu
