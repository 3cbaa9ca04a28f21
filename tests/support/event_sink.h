// A stand-in for the event service in tests: it owns the main pipe "\\.\pipe\S2RMainPipe" of the
// test's installation and records every request that arrives, so that a test can assert the
// fabricated events an operation sent.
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

  // For a test's sleep hook: see above. Does nothing for other waits or without a sink.
  static void PaceSender(std::uint32_t ms);

 private:
  void Serve(platform::PipeListenerHandle listener);
  bool WaitForConnections(std::size_t count, std::uint32_t timeoutMs) const;

  platform::ManualEventHandle stop_ = nullptr;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<kad::MainPipeRequest> requests_;
  std::size_t connections_ = 0;
  std::atomic<std::size_t> pauses_{0};
  std::thread thread_;
};

}  // namespace dravo_test
