// The event service of one installation: owns the main pipe, logs every event in the ring and
// forwards it, in arrival order, to every registered client.
#pragma once

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/pipe.h"
#include "platform/pipe_listener.h"
#include "tools/dravo-evtd/event_ring.h"
#include "tools/dravo-evtd/request_check.h"

namespace evtd {

// The main pipe's security: its owner, administrators and SYSTEM only; guests, anonymous and
// network users are denied.
inline constexpr char kMainPipeSddl[] =
    "D:(D;OICI;GA;;;BG)(D;OICI;GA;;;AN)(D;OICI;GA;;;NU)(A;OICI;GA;;;OW)(A;OICI;GA;;;SY)"
    "(A;OICI;GA;;;BA)";
inline constexpr char kMainPipe[] = "\\\\.\\pipe\\S2RMainPipe";

class EventService {
 public:
  // `log` takes the service's own lines (one per refused packet, client dropped, and so on).
  // `incompatiblePresent`, when given, is asked at each registration: true refuses it (result 2).
  // `controllerEvents`, when given, is asked a few times a second for the events the
  // controllers queued, which are delivered like those arriving on the main pipe.
  using EventSource = std::function<std::vector<kad::AenEventRecord>()>;
  EventService(EventRing& ring, std::FILE* log, bool (*incompatiblePresent)() = nullptr,
               EventSource controllerEvents = nullptr)
      : ring_(ring),
        log_(log),
        incompatiblePresent_(incompatiblePresent),
        controllerEvents_(std::move(controllerEvents)) {}
  ~EventService();
  EventService(const EventService&) = delete;
  EventService& operator=(const EventService&) = delete;

  // Serves until a stop request or `stop` becomes non-zero: 0, or 1 when the main pipe cannot be
  // had (another service owns it).
  int Serve(const volatile std::sig_atomic_t& stop);

  // One packet from `senderPid`, as it arrived: refused ones are logged and dropped. True for a
  // stop request.
  bool Handle(std::span<const std::uint8_t> packet, std::uint32_t senderPid);
  // Logs and forwards an event, stamped with the time of its arrival.
  void Deliver(kad::AenEventRecord event);

 private:
  void Register(const std::string& pipe, std::uint32_t pid);
  void Deregister(std::uint32_t pid);
  void TakeConnection(platform::PipeHandle peer, bool& stopRequested);

  EventRing& ring_;
  std::FILE* log_;
  bool (*incompatiblePresent_)();
  EventSource controllerEvents_;
  std::map<std::uint32_t, platform::PipeHandle> clients_;  // by process id
};

}  // namespace evtd
