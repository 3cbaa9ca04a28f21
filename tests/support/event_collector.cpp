/*
 * Keeps a copy of each event the callback receives in one process-wide list guarded by gMutex.
 * Waiters block on gChanged and get a copy of the whole list. The list grows until it is cleared,
 * so a count waited for includes whatever earlier steps left in it.
 */
#include "tests/support/event_collector.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/pipe.h"

namespace dravo_test {
namespace {

std::mutex gMutex;
std::condition_variable gChanged;
std::vector<kad::AenEventRecord> gEvents;

}  // namespace

void CollectEvent(kad::AenEventRecord* event) {
  {
    const std::lock_guard<std::mutex> lock(gMutex);
    gEvents.push_back(*event);
  }
  gChanged.notify_all();
}

void ClearCollectedEvents() {
  const std::lock_guard<std::mutex> lock(gMutex);
  gEvents.clear();
}

std::vector<kad::AenEventRecord> WaitForCollectedEvents(std::size_t count) {
  std::unique_lock<std::mutex> lock(gMutex);
  // Events collected before the call count too. A timeout returns the shorter list, so the caller
  // must check its size.
  gChanged.wait_for(lock, std::chrono::seconds(10), [&] { return gEvents.size() >= count; });
  return gEvents;
}

bool MainPipeServed() {
  platform::PipeHandle probe = nullptr;
  if (platform::PipeConnect("\\\\.\\pipe\\S2RMainPipe", platform::PipeAccess::kWrite, &probe) !=
      platform::kErrorNone) {
    return false;
  }
  platform::PipeClose(&probe);
  return true;
}

bool WaitForMainPipe() {
  for (int i = 0; i < 500; ++i) {
    if (MainPipeServed()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

}  // namespace dravo_test
