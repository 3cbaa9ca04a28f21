/*
 * Serves an inbound named pipe on a thread of its own and stores the whole requests that arrive.
 * The constructor opens the first pipe instance, and the thread then opens the next one before it
 * finishes with the current one. The mutex guards the stored requests and the connection count,
 * whose changes wake the waiting methods. The static pacing call finds the sink through a global
 * pointer and matches pauses with connections.
 */
#include "tests/support/event_sink.h"

#include <chrono>
#include <cstring>

namespace dravo_test {
namespace {

constexpr char kMainPipe[] = "\\\\.\\pipe\\S2RMainPipe";
constexpr std::uint32_t kSenderPause = 100;
constexpr std::uint32_t kRestOfRequestMs = 5000;

std::atomic<EventSink*> gActiveSink{nullptr};

platform::PipeHandle Listen() {
  platform::PipeHandle server = nullptr;
  if (platform::PipeCreateServer(kMainPipe, platform::PipeDirection::kInbound, 1024, nullptr,
                                 &server) != platform::kErrorNone) {
    return nullptr;
  }
  return server;
}

}  // namespace

EventSink::EventSink() {
  if (platform::ManualEventCreate(&stop_) != platform::kErrorNone) return;
  // The pipe is opened here, not on the thread, so that a peer can connect as soon as the
  // constructor returns.
  platform::PipeHandle first = Listen();
  if (first == nullptr) return;
  thread_ = std::thread([this, first] { Serve(first); });
  gActiveSink.store(this);
}

EventSink::~EventSink() {
  EventSink* self = this;
  // Clears the pointer only if it still names this sink, so one registered later stays registered.
  gActiveSink.compare_exchange_strong(self, nullptr);
  if (thread_.joinable()) {
    platform::ManualEventSet(stop_);
    thread_.join();
  }
  if (stop_ != nullptr) platform::ManualEventClose(&stop_);
}

void EventSink::Serve(platform::PipeHandle current) {
  while (current != nullptr) {
    std::uint8_t bytes[sizeof(kad::MainPipeRequest)];
    std::uint32_t got = 0;
    const platform::SysError first =
        platform::PipeRead(current, bytes, platform::kPipeWaitForever, &got, stop_);
    // Stop was signalled; the instance still open is closed after the loop.
    if (first == platform::kErrorOperationAborted) break;
    // A peer came (and may already be gone): the next one gets a server of its own.
    platform::PipeHandle next = Listen();
    std::size_t have = first == platform::kErrorNone ? got : 0;
    while (first == platform::kErrorNone && have < sizeof(bytes)) {
      const platform::SysError error = platform::PipeRead(
          current, {bytes + have, sizeof(bytes) - have}, kRestOfRequestMs, &got, stop_);
      if (error != platform::kErrorNone) break;
      have += got;
    }
    platform::PipeClose(&current);
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      // A request cut short is dropped, but its connection still counts below, or the sender's
      // pause would wait out its whole time.
      if (have == sizeof(bytes)) {
        kad::MainPipeRequest request;
        std::memcpy(&request, bytes, sizeof(request));
        requests_.push_back(request);
      }
      ++connections_;
    }
    changed_.notify_all();
    current = next;
  }
  if (current != nullptr) platform::PipeClose(&current);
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
  // The third pause waits for the third connection, which is counted only after the next instance
  // has been asked for. After five seconds it returns anyway.
  sink->WaitForConnections(++sink->pauses_, kRestOfRequestMs);
}

}  // namespace dravo_test
