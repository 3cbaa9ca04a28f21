// A stand-in for the event service in tests: it owns the main pipe "\\.\pipe\S2RMainPipe" of the
// test's installation and records every request that arrives, so that a test can assert the
// fabricated events an operation sent. It answers registrations as it is told and can then write
// whatever a test scripts to the registered client's pipe.
//
// Tests replace the library's waits. The library pauses 100 ms after each delivered event so that
// the service can listen again; a test's sleep hook passes that pause to PaceSender, which waits
// until the sink has taken the connection in and awaits the next one.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "kadlib/links/pipe_records.h"
#include "platform/manual_event.h"
#include "platform/pipe.h"
#include "platform/pipe_listener.h"

namespace dravo_test {

class EventSink {
 public:
  // Starts listening at once (the installation directory must be set); see ok().
  EventSink();
  ~EventSink();
  EventSink(const EventSink&) = delete;
  EventSink& operator=(const EventSink&) = delete;

  bool ok() const { return thread_.joinable(); }

  // Everything received, in arrival order.
  std::vector<kad::MainPipeRequest> Requests() const;
  // The records of the fabricated-event requests, in arrival order.
  std::vector<kad::AenEventRecord> Events() const;
  // Waits until `count` whole requests have arrived: false when they did not within the time.
  bool WaitForRequests(std::size_t count, std::uint32_t timeoutMs = 10000) const;

  // The answer to registrations: its kind byte and result (default "C", 0); no answer at all when
  // `answer` is false.
  void AnswerRegistrations(std::uint8_t kind, std::uint32_t result, bool answer = true);
  // Writes `bytes` to the client that registered last: false without one or when it fails.
  bool SendToClient(std::span<const std::uint8_t> bytes);
  // An event as the service forwards it.
  bool Notify(const kad::AenEventRecord& event);
  // Closes the connection to the registered client, as a service that stops would.
  void DropClient();

  // For a test's sleep hook: see above. Does nothing for other waits or without a sink.
  static void PaceSender(std::uint32_t ms);

 private:
  void Serve(platform::PipeListenerHandle listener);
  void Answer(const kad::MainPipeRequest& request);
  bool WaitForConnections(std::size_t count, std::uint32_t timeoutMs) const;

  platform::ManualEventHandle stop_ = nullptr;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<kad::MainPipeRequest> requests_;
  std::size_t connections_ = 0;
  std::atomic<std::size_t> pauses_{0};
  std::mutex clientMutex_;
  platform::PipeHandle client_ = nullptr;
  std::uint8_t answerKind_ = kad::kNotificationKind;
  std::uint32_t answerResult_ = 0;
  bool answer_ = true;
  std::thread thread_;
};

}  // namespace dravo_test
