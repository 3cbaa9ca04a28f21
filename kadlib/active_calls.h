// The count of calls in progress that keeps KadTerminate away. A call may go on in a thread of its
// own after KadInvokeMethod returned (a background quick initialization): that thread counts as a
// call of its own until it ends, so the library is not closed under it.
#pragma once

#include "kadlib/kadlib.h"

namespace kad {

// Counts one more call in progress; 0x10000002 when activeLock cannot be taken (nothing counted).
StatusCode BeginActiveCall();
// Ends a counted call; 0x10000002 when activeLock cannot be taken.
StatusCode EndActiveCall();

}  // namespace kad
