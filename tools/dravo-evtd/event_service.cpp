/*
 * Runs the event service as one loop on one thread: each pass delivers the controllers' queued
 * events when they are due, then waits briefly for one connection on the main pipe. A connection's
 * bytes go through Handle, which has them checked and then registers or deregisters the sender,
 * delivers an event or reports a stop. Events from both sources meet in Deliver, which writes the
 * ring first and the client pipes second. The client map owns its pipe handles, so whatever
 * removes an entry closes the handle too.
 */
#include "tools/dravo-evtd/event_service.h"

#include <chrono>
#include <cstring>

#include "kadlib/links/pipe_records.h"
#include "platform/clock.h"

namespace evtd {
namespace {

constexpr std::uint32_t kAcceptPollMs = 200;
// A sender writes its whole request at once; one that does not within this time is dropped.
constexpr std::uint32_t kRequestReadMs = 2000;
constexpr std::uint32_t kAccepted = 0;
constexpr std::uint32_t kIncompatibleControllers = 2;

// A view of the caller's object, not a copy: the notification must outlive the write that uses it.
std::span<const std::uint8_t> Bytes(const kad::AenNotification& notification) {
  return {reinterpret_cast<const std::uint8_t*>(&notification), sizeof(notification)};
}

// Reads up to a whole request: the number of bytes that came.
std::size_t ReadRequest(platform::PipeHandle peer, std::span<std::uint8_t> buffer) {
  std::size_t have = 0;
  while (have < buffer.size()) {
    std::uint32_t got = 0;
    // The time limit holds for each read, not for the request as a whole. Any error ends the loop,
    // and a request cut short is later refused for its size.
    if (platform::PipeRead(peer, buffer.subspan(have), kRequestReadMs, &got) !=
        platform::kErrorNone) {
      break;
    }
    have += got;
  }
  return have;
}

}  // namespace

EventService::~EventService() {
  for (auto& client : clients_) platform::PipeClose(&client.second);
}

void EventService::Register(const std::string& pipe, std::uint32_t pid) {
  // Done before the new pipe is opened, so a process whose new registration fails is left
  // unregistered.
  Deregister(pid);  // a process registers once; a new registration replaces the old
  platform::PipeHandle client = nullptr;
  const platform::SysError error =
      platform::PipeConnect(pipe.c_str(), platform::PipeAccess::kWrite, &client);
  if (error != platform::kErrorNone) {
    std::fprintf(log_, "dravo-evtd: cannot open the client pipe of process %u (error %u)\n", pid,
                 error);
    return;
  }
  const std::uint32_t result = incompatiblePresent_ != nullptr && incompatiblePresent_()
                                   ? kIncompatibleControllers
                                   : kAccepted;
  kad::AenNotification answer{};
  answer.kind = kad::kNotificationKind;
  // The result travels in the first bytes of the event field; eventSize is not set here, as it is
  // for a real event.
  std::memcpy(&answer.event, &result, sizeof result);
  std::uint32_t written = 0;
  if (platform::PipeWrite(client, Bytes(answer), &written) != platform::kErrorNone) {
    std::fprintf(log_, "dravo-evtd: process %u went away while registering\n", pid);
    platform::PipeClose(&client);
    return;
  }
  if (result != kAccepted) {
    std::fprintf(log_, "dravo-evtd: process %u refused: incompatible controllers present\n", pid);
    platform::PipeClose(&client);
    return;
  }
  // Stored only once the answer is written, so a client gets its answer before any event. Until
  // here the handle belongs to this method, which is why each early return after the connect
  // closes it.
  clients_[pid] = client;
  std::fprintf(log_, "dravo-evtd: process %u registered\n", pid);
}

void EventService::Deregister(std::uint32_t pid) {
  auto found = clients_.find(pid);
  if (found == clients_.end()) return;
  platform::PipeClose(&found->second);
  clients_.erase(found);
  std::fprintf(log_, "dravo-evtd: process %u deregistered\n", pid);
}

// The event is taken by value so that it can be stamped here. Log record and notification share
// one arrival time, and a failed log write does not keep the event from the clients.
void EventService::Deliver(kad::AenEventRecord event) {
  const std::int64_t arrival = platform::CurrentUnixTime();
  event.timeStamp = static_cast<std::uint64_t>(arrival);
  RecordLine line;
  FormatRecord(event, arrival, line);
  if (!ring_.Append(line)) std::fprintf(log_, "dravo-evtd: cannot write the event log\n");
  kad::AenNotification notification{};
  notification.kind = kad::kNotificationKind;
  notification.eventSize = sizeof(kad::AenEventRecord);
  notification.event = event;
  for (auto client = clients_.begin(); client != clients_.end();) {
    std::uint32_t written = 0;
    if (platform::PipeWrite(client->second, Bytes(notification), &written) ==
        platform::kErrorNone) {
      ++client;
      continue;
    }
    std::fprintf(log_, "dravo-evtd: process %u has gone; dropped\n", client->first);
    platform::PipeClose(&client->second);
    // erase returns the next entry, so the loop goes on without touching the removed one; the pid
    // is logged before that.
    client = clients_.erase(client);
  }
}

bool EventService::Handle(std::span<const std::uint8_t> packet, std::uint32_t senderPid) {
  CheckedRequest request;
  const char* refused = CheckRequest(packet, senderPid, request);
  if (refused != nullptr) {
    std::fprintf(log_, "dravo-evtd: dropped a packet of %u bytes from process %u: %s\n",
                 static_cast<unsigned>(packet.size()), senderPid, refused);
    return false;
  }
  switch (request.kind) {
    case RequestKind::kRegister:
      Register(request.clientPipe, senderPid);
      return false;
    case RequestKind::kDeregister:
      // Goes by the sender's process id, not by the pipe name in the packet, so a process can only
      // remove itself.
      Deregister(senderPid);
      return false;
    case RequestKind::kEvent:
      Deliver(request.event);
      return false;
    case RequestKind::kStop:
      return true;
  }
  return false;
}

void EventService::TakeConnection(platform::PipeHandle peer, bool& stopRequested) {
  std::uint32_t pid = 0;
  // Asked while the connection is open, since the handle is closed before the packet is handled.
  const bool known = platform::PipePeerProcessId(peer, &pid) == platform::kErrorNone;
  std::uint8_t buffer[sizeof(kad::MainPipeRequest)];
  const std::size_t size = ReadRequest(peer, buffer);
  platform::PipeClose(&peer);
  // A connection that says nothing is someone asking whether the service is there.
  if (size == 0) return;
  if (!known) {
    std::fprintf(log_, "dravo-evtd: dropped a packet from an unknown process\n");
    return;
  }
  stopRequested = Handle({buffer, size}, pid);
}

int EventService::Serve(const volatile std::sig_atomic_t& stop) {
  platform::PipeListenerHandle listener = nullptr;
  const platform::SysError error = platform::PipeListen(
      kMainPipe, platform::PipeDirection::kInbound, 1024, kMainPipeSddl, &listener);
  if (error == platform::kErrorPipeBusy) {
    std::fprintf(log_, "dravo-evtd: another event service owns the main pipe\n");
    return 1;
  }
  if (error != platform::kErrorNone) {
    std::fprintf(log_, "dravo-evtd: cannot serve the main pipe (error %u)\n", error);
    return 1;
  }
  bool stopRequested = false;
  // Due at once, so the first pass already calls the source.
  auto nextCollect = std::chrono::steady_clock::now();
  while (stop == 0 && !stopRequested) {
    if (controllerEvents_ && std::chrono::steady_clock::now() >= nextCollect) {
      for (const kad::AenEventRecord& event : controllerEvents_()) Deliver(event);
      // Counted from the end of the delivery, so a slow collection is not followed by a burst of
      // overdue ones.
      nextCollect = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAcceptPollMs);
    }
    platform::PipeHandle peer = nullptr;
    // The wait is bounded so that the loop gets back to the stop flag and the controllers even
    // when nobody connects. A timeout is the normal idle case.
    const platform::SysError accepted = platform::PipeAccept(listener, kAcceptPollMs, &peer);
    if (accepted == platform::kErrorNone) {
      TakeConnection(peer, stopRequested);
    } else if (accepted != platform::kErrorTimeout) {
      std::fprintf(log_, "dravo-evtd: accepting a connection failed (error %u)\n", accepted);
      // Keeps an accept that fails at once from turning the loop into a busy one that floods the
      // log.
      platform::SleepMs(kAcceptPollMs);
    }
  }
  platform::PipeListenerClose(&listener);
  return 0;
}

}  // namespace evtd
