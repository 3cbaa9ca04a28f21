#include "tools/dravo-sim/server.h"

#include <atomic>
#include <cstdio>
#include <list>
#include <memory>
#include <thread>

#include "kadlib/links/sim_sizes.h"
#include "platform/pipe.h"
#include "platform/pipe_listener.h"
#include "tools/dravo-sim/registration.h"

namespace dravo::sim {
namespace {

constexpr char kMainPipe[] = "\\\\.\\pipe\\S2RMainPipe";
constexpr std::uint32_t kMainPipeBufferSize = 1024;
// A message that has begun arrives whole well within this.
constexpr std::uint32_t kRestOfMessageMs = 5000;
// The main pipe as the event service serves it: guests and anonymous users denied.
constexpr char kMainPipeSecurity[] =
    "D:(D;OICI;GA;;;BG)(D;OICI;GA;;;AN)(A;OICI;GRGWGX;;;AU)(A;OICI;GA;;;BA)";

class Client {
 public:
  Client(std::uint32_t processId, const SimOptions& options, LibraryEntry library)
      : processId_(processId), options_(options), library_(library) {}
  ~Client() {
    if (thread_.joinable()) thread_.join();
    for (platform::PipeHandle* pipe : {&toClient_, &fromClient_}) {
      if (*pipe != nullptr) platform::PipeClose(pipe);
    }
  }
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  // Connects to the client's pipes and starts serving it: false when a pipe cannot be reached.
  bool Start(const kad::SimPipeNames& names) {
    if (platform::PipeConnect(names.read, platform::PipeAccess::kWrite, &toClient_) !=
            platform::kErrorNone ||
        platform::PipeConnect(names.write, platform::PipeAccess::kRead, &fromClient_) !=
            platform::kErrorNone) {
      return false;
    }
    thread_ = std::thread([this] { Run(); });
    return true;
  }
  bool done() const { return done_.load(); }
  std::uint32_t processId() const { return processId_; }

 private:
  void Run() {
    if (!options_.noAck && Write(Acknowledgement(options_))) {
      std::uint8_t request[kad::kSimMaxRequestSize + 1];
      std::uint32_t got = 0;
      // The client's requests come one at a time, each in one write; the client leaving (or
      // dying) ends the read.
      while (platform::PipeRead(fromClient_, request, platform::kPipeWaitForever, &got) ==
                 platform::kErrorNone &&
             Write(AnswerRequest({request, got}, options_, library_))) {
      }
    }
    done_.store(true);
  }
  bool Write(const std::vector<std::uint8_t>& bytes) {
    std::uint32_t written = 0;
    return platform::PipeWrite(toClient_, bytes, &written) == platform::kErrorNone;
  }

  std::uint32_t processId_;
  const SimOptions& options_;
  LibraryEntry library_;
  platform::PipeHandle toClient_ = nullptr;
  platform::PipeHandle fromClient_ = nullptr;
  std::atomic<bool> done_{false};
  std::thread thread_;
};

// One message from the main pipe's next peer, and who sent it: false when none came whole.
bool ReadMessage(platform::PipeHandle peer, std::vector<std::uint8_t>* message,
                 std::uint32_t* processId) {
  message->assign(sizeof(kad::SimRegistrationMessage), 0);
  std::size_t have = 0;
  while (have < message->size()) {
    std::uint32_t got = 0;
    if (platform::PipeRead(peer, {message->data() + have, message->size() - have}, kRestOfMessageMs,
                           &got) != platform::kErrorNone) {
      break;
    }
    have += got;
  }
  message->resize(have);
  return platform::PipePeerProcessId(peer, processId) == platform::kErrorNone;
}

}  // namespace

int Serve(const SimOptions& options, LibraryEntry library) {
  platform::PipeListenerHandle listener = nullptr;
  const platform::SysError error =
      platform::PipeListen(kMainPipe, platform::PipeDirection::kInbound, kMainPipeBufferSize,
                           kMainPipeSecurity, &listener);
  if (error != platform::kErrorNone) {
    std::fprintf(stderr, "dravo-sim: cannot serve the main pipe (error %u)%s\n",
                 static_cast<unsigned>(error),
                 error == platform::kErrorPipeBusy ? ": another service owns it" : "");
    return 1;
  }
  std::printf("dravo-sim: serving\n");
  std::fflush(stdout);

  std::list<std::unique_ptr<Client>> clients;
  for (;;) {
    platform::PipeHandle peer = nullptr;
    if (platform::PipeAccept(listener, platform::kPipeWaitForever, &peer) != platform::kErrorNone) {
      continue;
    }
    std::vector<std::uint8_t> message;
    std::uint32_t processId = 0;
    const bool known = ReadMessage(peer, &message, &processId);
    platform::PipeClose(&peer);
    clients.remove_if([](const std::unique_ptr<Client>& client) { return client->done(); });
    kad::SimPipeNames names{};
    const MainPipeMessage kind =
        known ? ReadMainPipeMessage(message, processId, &names) : MainPipeMessage::kOther;
    if (kind == MainPipeMessage::kRefused) {
      std::fprintf(stderr, "dravo-sim: refused a message of process %u naming other pipes\n",
                   static_cast<unsigned>(processId));
    } else if (kind == MainPipeMessage::kRegister) {
      auto client = std::make_unique<Client>(processId, options, library);
      if (client->Start(names)) {
        clients.push_back(std::move(client));
      } else {
        std::fprintf(stderr, "dravo-sim: cannot reach the pipes of process %u\n",
                     static_cast<unsigned>(processId));
      }
    }
    // A deregistered client closes its pipes next, which ends its thread.
  }
}

}  // namespace dravo::sim
