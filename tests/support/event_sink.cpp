#include "tests/support/event_sink.h"

#include <chrono>
#include <cstring>

namespace dravo_test {
namespace {

constexpr char kMainPipe[] = "\\\\.\\pipe\\S2RMainPipe";
constexpr std::uint32_t kSenderPause = 100;
constexpr std::uint32_t kRestOfRequestMs = 5000;

std::atomic<EventSink*> gActiveSink{nullptr};

}  // namespace

EventSink::EventSink() {
  if (platform::ManualEventCreate(&stop_) != platform::kErrorNone) return;
  platform::PipeListenerHandle listener = nullptr;
  if (platform::PipeListen(kMainPipe, platform::PipeDirection::kInbound, 1024, nullptr,
                           &listener) != platform::kErrorNone) {
    return;
  }
  thread_ = std::thread([this, listener] { Serve(listener); });
  gActiveSink.store(this);
}

EventSink::~EventSink() {
  EventSink* self = this;
  gActiveSink.compare_exchange_strong(self, nullptr);
  if (thread_.joinable()) {
    platform::ManualEventSet(stop_);
    thread_.join();
  }
  if (stop_ != nullptr) platform::ManualEventClose(&stop_);
}

void EventSink::Serve(platform::PipeListenerHandle listener) {
  for (;;) {
    platform::PipeHandle peer = nullptr;
    if (platform::PipeAccept(listener, platform::kPipeWaitForever, &peer, stop_) !=
        platform::kErrorNone) {
      break;
    }
    std::uint8_t bytes[sizeof(kad::MainPipeRequest)];
    std::size_t have = 0;
    while (have < sizeof(bytes)) {
      std::uint32_t got = 0;
      const platform::SysError error = platform::PipeRead(
          peer, {bytes + have, sizeof(bytes) - have}, kRestOfRequestMs, &got, stop_);
      if (error != platform::kErrorNone) break;
      have += got;
    }
    platform::PipeClose(&peer);
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      if (have == sizeof(bytes)) {
        kad::MainPipeRequest request;
        std::memcpy(&request, bytes, sizeof(request));
        requests_.push_back(request);
      }
      ++connections_;
    }
    changed_.notify_all();
  }
  platform::PipeListenerClose(&listener);
}

std::vector<kad::MainPipeRequest> EventSink::Requests() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

std::vector<kad::AenEventRecord> EventSink::Events() const {
  std::vector<kad::AenEventRecord> events;
  for (const kad::MainPipeRequest& request : Requests()) {
    if (request.request == kad::kMainPipeFabricatedEvent) events.push_back(request.event);
  }
  return events;
}

bool EventSink::WaitForRequests(std::size_t count, std::uint32_t timeoutMs) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                           [&] { return requests_.size() >= count; });
}

bool EventSink::WaitForConnections(std::size_t count, std::uint32_t timeoutMs) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                           [&] { return connections_ >= count; });
}

void EventSink::PaceSender(std::uint32_t ms) {
  EventSink* sink = gActiveSink.load();
  if (ms != kSenderPause || sink == nullptr) return;
  sink->WaitForConnections(++sink->pauses_, kRestOfRequestMs);
}

}  // namespace dravo_test
