/*
 * A single thread accepts one pipe connection at a time, reads one fixed-size request from it,
 * answers it if it is a registration, then records it and wakes the waiters. mutex_ guards the
 * recorded requests and the connection count, while clientMutex_ guards the client's pipe and the
 * scripted answer; Serve takes them one after the other, not nested. gActiveSink lets the static
 * sleep hook find the running sink.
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

}  // namespace

EventSink::EventSink() {
  if (platform::ManualEventCreate(&stop_) != platform::kErrorNone) return;
  platform::PipeListenerHandle listener = nullptr;
  if (platform::PipeListen(kMainPipe, platform::PipeDirection::kInbound, 1024, nullptr,
                           &listener) != platform::kErrorNone) {
    // Returning before the thread starts leaves thread_ not joinable, which is how ok() reports
    // the failure.
    return;
  }
  thread_ = std::thread([this, listener] { Serve(listener); });
  gActiveSink.store(this);
}

EventSink::~EventSink() {
  EventSink* self = this;
  // Clears the pointer only if it still names this sink, so destroying an older sink does not
  // unregister a newer one.
  gActiveSink.compare_exchange_strong(self, nullptr);
  if (thread_.joinable()) {
    // Serve passes stop_ to both its accept and its read, so setting it ends either wait. The
    // event may be closed only after the join, as the thread uses it until then.
    platform::ManualEventSet(stop_);
    thread_.join();
  }
  if (stop_ != nullptr) platform::ManualEventClose(&stop_);
  DropClient();
}

void EventSink::AnswerRegistrations(std::uint8_t kind, std::uint32_t result, bool answer) {
  const std::lock_guard<std::mutex> lock(clientMutex_);
  answerKind_ = kind;
  answerResult_ = result;
  answer_ = answer;
}

void EventSink::Answer(const kad::MainPipeRequest& request) {
  if (request.request != kad::kMainPipeRegister) return;
  const std::lock_guard<std::mutex> lock(clientMutex_);
  if (!answer_) return;
  if (client_ != nullptr) platform::PipeClose(&client_);
  // One byte longer than the field, so a name that fills the field completely is still terminated.
  char name[sizeof(request.clientPipeName) + 1] = {};
  std::memcpy(name, request.clientPipeName, sizeof(request.clientPipeName));
  if (platform::PipeConnect(name, platform::PipeAccess::kWrite, &client_) != platform::kErrorNone) {
    return;
  }
  kad::AenNotification answer{};
  answer.kind = answerKind_;
  // The result travels in the first four bytes of the event area; eventSize stays 0.
  std::memcpy(&answer.event, &answerResult_, sizeof(answerResult_));
  std::uint32_t written = 0;
  platform::PipeWrite(client_, {reinterpret_cast<const std::uint8_t*>(&answer), sizeof(answer)},
                      &written);
}

bool EventSink::SendToClient(std::span<const std::uint8_t> bytes) {
  const std::lock_guard<std::mutex> lock(clientMutex_);
  std::uint32_t written = 0;
  return client_ != nullptr && platform::PipeWrite(client_, bytes, &written) == 0;
}

bool EventSink::Notify(const kad::AenEventRecord& event) {
  kad::AenNotification notification{};
  notification.kind = kad::kNotificationKind;
  notification.eventSize = sizeof(event);
  notification.event = event;
  return SendToClient({reinterpret_cast<const std::uint8_t*>(&notification), sizeof(notification)});
}

void EventSink::DropClient() {
  const std::lock_guard<std::mutex> lock(clientMutex_);
  if (client_ != nullptr) platform::PipeClose(&client_);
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
      // A timeout, a broken connection or the stop event ends the read early. Such a request is
      // neither answered nor recorded, but its connection is still counted.
      if (error != platform::kErrorNone) break;
      have += got;
    }
    platform::PipeClose(&peer);
    kad::MainPipeRequest request;
    std::memcpy(&request, bytes, sizeof(request));
    // Answering comes before recording, so once WaitForRequests has seen a registration, its
    // answer has been attempted and client_ is ready for SendToClient.
    if (have == sizeof(bytes)) Answer(request);
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      if (have == sizeof(bytes)) requests_.push_back(request);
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
  // Requests() returns a copy, so mutex_ is not held while the events are picked out.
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
  // The nth pause waits for n connections in total: the third returns once connections_ reaches 3,
  // at once if it already has, and after 5 s at the latest.
  sink->WaitForConnections(++sink->pauses_, kRestOfRequestMs);
}

}  // namespace dravo_test
