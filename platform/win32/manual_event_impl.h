// The Windows manual-reset event.
#pragma once

#include <windows.h>

#include "platform/manual_event.h"

namespace platform {

struct ManualEvent {
  HANDLE event;
};

}  // namespace platform
