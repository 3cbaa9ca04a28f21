#include "platform/progress.h"

#include <atomic>

namespace platform {
namespace {

std::atomic<ProgressSink> gSink{nullptr};

}  // namespace

void SetProgressSink(ProgressSink sink) { gSink.store(sink); }

void ReportProgress(const char* task, std::uint64_t done, std::uint64_t total) {
  if (const ProgressSink sink = gSink.load(); sink != nullptr) sink(task, done, total);
}

}  // namespace platform
