// The controller access sequence of every per-controller operation, as one frame: check the
// controller id, take the controller's system-wide lock (unless the operation is one of the
// read-only ones that skip it), open the controller device with the operation's sharing mode.
// The destructor closes the device and releases the lock, whatever the operation's outcome, so
// every exit releases exactly what was taken.
//
//   const platform::FunctionTrace trace(__func__);          // first: its EXIT line comes last
//   ControllerAccess access;
//   if (StatusCode s = access.Begin(request->ctlrId, kShareNone); s != kStatusSuccess) return s;
//   ... requests on access.id() ...
#pragma once

#include <cstdint>

#include "kadlib/kadlib.h"

namespace kad {

enum class ControllerLock { kTake, kSkip };

// 0x10000001 when `ctlrId` names no discovered controller (not below the controller count or 32).
StatusCode CheckControllerId(std::uint8_t ctlrId);

class ControllerAccess {
 public:
  ControllerAccess() = default;
  ~ControllerAccess();
  ControllerAccess(const ControllerAccess&) = delete;
  ControllerAccess& operator=(const ControllerAccess&) = delete;

  // 0, 0x10000001 for a bad id, 0x10000002 when the lock cannot be taken, or the open's status.
  StatusCode Begin(std::uint8_t ctlrId, int sharing, ControllerLock lock = ControllerLock::kTake);
  std::uint8_t id() const { return ctlrId_; }
  // Whether Begin failed at the device open (the operations that log an open failure ask).
  bool openFailed() const { return openFailed_; }

 private:
  std::uint8_t ctlrId_ = 0;
  bool locked_ = false;
  bool opened_ = false;
  bool openFailed_ = false;
};

}  // namespace kad
