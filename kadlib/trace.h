// The ENTER and EXIT trace lines every library function writes: construct a FunctionTrace first
// thing in the function, and its destructor writes the EXIT line on every return, after every
// other guard of the function has released what it held.
#pragma once

namespace kad {

class FunctionTrace {
 public:
  explicit FunctionTrace(const char* name);
  ~FunctionTrace();
  FunctionTrace(const FunctionTrace&) = delete;
  FunctionTrace& operator=(const FunctionTrace&) = delete;

 private:
  const char* name_;
};

}  // namespace kad
