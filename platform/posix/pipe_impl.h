// The POSIX pipe handle: one connected stream socket and, for a server pipe, its claim on the
// name.
#pragma once

#include "platform/pipe.h"
#include "platform/posix/socket_claim.h"

namespace platform {

struct Pipe {
  bool canRead = false;
  bool canWrite = false;
  int fd = -1;        // the connection, once there is one
  SocketClaim claim;  // a server pipe's name, held until it is closed
};

}  // namespace platform
