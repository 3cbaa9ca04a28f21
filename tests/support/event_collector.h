// The client's side of event registration in tests: a callback that keeps every event it is given
// (one store per process, as there is one registration per process), and whether the main pipe is
// served yet.
#pragma once

#include <cstddef>
#include <vector>

#include "kadlib/kadlib.h"

namespace dravo_test {

void CollectEvent(kad::AenEventRecord* event);
void ClearCollectedEvents();
// The events collected so far, once there are `count` of them (or after 10 s).
std::vector<kad::AenEventRecord> WaitForCollectedEvents(std::size_t count);

// True when some process serves "\\.\pipe\S2RMainPipe" (asked with a connection that writes
// nothing).
bool MainPipeServed();
// Waits up to 5 s for that.
bool WaitForMainPipe();

}  // namespace dravo_test
