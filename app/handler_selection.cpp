#include "app/handler_selection.h"

#include "commands/target_handlers.h"

HandlerTriple gHandlers;

StatusCode select_handlers() {
  switch (gParsedCommand.targetKind) {
    case kTargetController:
      gHandlers = {validate_controller, execute_controller, format_controller};
      break;
    case kTargetPhysicalDisk:
      gHandlers = {validate_physdisk, execute_physdisk, format_physdisk};
      break;
    case kTargetVirtualDisk:
      gHandlers = {validate_virtdisk, execute_virtdisk, format_virtdisk};
      break;
    default:
      break;
  }
  return fe::kSuccess;
}
