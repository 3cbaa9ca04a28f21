// The simulator link is not part of this build yet: a library configured for simulator mode
// does not open.
#include "kadlib/session.h"
#include "platform/function_trace.h"
#include "platform/log.h"

namespace kad {

StatusCode KadRegisterToSimulator() {
  const platform::FunctionTrace trace(__func__);
  LogMessage(2, "ERROR : Simulator link not available");
  return kStatusNotSupported;
}

}  // namespace kad
