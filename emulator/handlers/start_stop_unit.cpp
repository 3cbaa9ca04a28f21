// START STOP UNIT of a volume: a stopped volume keeps its array but refuses data commands until
// it is started again (the library stops a volume before it deletes that one array).
#include "emulator/handlers/handlers.h"

namespace emu {

Ioasc HandleStartStopUnit(Context& ctx) {
  Array& array = *ctx.target.array;
  const bool start = (ctx.cdb()[4] & 0x01) != 0;
  if (array.started != start) {
    array.started = start;
    ctx.changed = true;
  }
  return kGood;
}

}  // namespace emu
