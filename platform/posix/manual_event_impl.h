// The POSIX manual-reset event: an eventfd that is readable once set and never drained.
#pragma once

#include "platform/manual_event.h"

namespace platform {

struct ManualEvent {
  int fd;
};

}  // namespace platform
