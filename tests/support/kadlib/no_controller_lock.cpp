// A controller lock that is never taken, in place of kadlib/controller_lock.cpp: linked among the
// objects of the one test that shows what the real lock prevents, so that the library archive's
// lock is never pulled in there.
#include "kadlib/controller_lock.h"

namespace kad {

StatusCode KadWaitOnMutex(std::uint8_t) { return kStatusSuccess; }

StatusCode KadReleaseMutex(std::uint8_t) { return kStatusSuccess; }

}  // namespace kad
