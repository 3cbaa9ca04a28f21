// The ENTER and EXIT trace lines every routine of the front end and the library writes: construct
// a FunctionTrace first thing in the routine; its destructor writes the EXIT line on every return,
// after every other guard of the routine has released what it held.
#pragma once

#include "platform/api.h"

namespace platform {

class PLATFORM_API FunctionTrace {
 public:
  explicit FunctionTrace(const char* name);
  ~FunctionTrace();
  FunctionTrace(const FunctionTrace&) = delete;
  FunctionTrace& operator=(const FunctionTrace&) = delete;

 private:
  const char* name_;
};

}  // namespace platform
