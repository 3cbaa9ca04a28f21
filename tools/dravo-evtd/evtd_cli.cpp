/*
 * Turns the command line into one of four commands and runs it. The directory given is set for the
 * whole process before the command starts, and InstallDir and RingPath then read it back from the
 * platform. serve puts the ring, the controller events and the service together and stays in the
 * service's loop; stop and status find a running service by connecting to its main pipe. Messages
 * about failures go to err, while the answers of status go to out even when no service runs.
 */
#include "tools/dravo-evtd/evtd_cli.h"

#include <cstring>

#include "kadlib/links/pipe_records.h"
#include "platform/clock.h"
#include "platform/install_dir.h"
#include "platform/pipe.h"
#include "tools/dravo-evtd/event_ring.h"
#include "tools/dravo-evtd/controller_events.h"
#include "tools/dravo-evtd/event_service.h"
#include "tools/dravo-evtd/incompatible_check.h"
#include "tools/dravo-evtd/watch.h"

namespace evtd {
namespace {

constexpr char kUsage[] =
    "usage: dravo-evtd serve [DIR] [--capacity N] | stop [DIR] | status [DIR] | watch [DIR]\n";
constexpr char kRingFile[] = "AenEventsLog.log";
constexpr std::uint32_t kMaxCapacity = 1000000;
constexpr int kStopWaitRounds = 100;
constexpr std::uint32_t kStopWaitMs = 100;

struct Options {
  std::string command;
  std::string dir;
  std::uint32_t capacity = kDefaultCapacity;
};

bool ParseCapacity(const std::string& text, std::uint32_t& capacity) {
  // At most seven digits, enough for kMaxCapacity, keep stoul from throwing on an overflow.
  // Leading zeros count: 0001000 gives 1000, but 00001000 is refused.
  if (text.empty() || text.size() > 7 ||
      text.find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  capacity = static_cast<std::uint32_t>(std::stoul(text));
  return capacity >= 1 && capacity <= kMaxCapacity;
}

bool ParseOptions(const std::vector<std::string>& args, Options& options) {
  if (args.empty()) return false;
  options.command = args[0];
  for (std::size_t i = 1; i < args.size(); ++i) {
    // Only serve takes a capacity. For another command, or with no value after it, the option
    // falls through to the last branch and is refused for its dash, as is a second directory.
    if (args[i] == "--capacity" && options.command == "serve" && i + 1 < args.size()) {
      if (!ParseCapacity(args[++i], options.capacity)) return false;
    } else if (options.dir.empty() && !args[i].empty() && args[i][0] != '-') {
      options.dir = args[i];
    } else {
      return false;
    }
  }
  return options.command == "serve" || options.command == "stop" || options.command == "status" ||
         options.command == "watch";
}

std::string InstallDir() {
  char dir[512];
  return GetInstallDir(dir, sizeof dir) == 0 ? dir : "";
}

std::string RingPath() {
  char dir[512];
  // The file name is appended without a separator, so the directory has to end with one.
  return GetLogDir(dir, sizeof dir) == 0 ? std::string(dir) + kRingFile : "";
}

// The process serving the main pipe, asked without sending anything: false when none does.
bool ServiceProcess(std::uint32_t& pid) {
  platform::PipeHandle pipe = nullptr;
  if (platform::PipeConnect(kMainPipe, platform::PipeAccess::kWrite, &pipe) !=
      platform::kErrorNone) {
    return false;
  }
  // On the client's end of the pipe the peer is the serving process. The service sees this probe
  // as a connection without data and ignores it.
  const bool known = platform::PipePeerProcessId(pipe, &pid) == platform::kErrorNone;
  platform::PipeClose(&pipe);
  return known;
}

int Serve(const Options& options, const volatile std::sig_atomic_t& stop, std::FILE* out,
          std::FILE* err) {
  const std::string path = RingPath();
  EventRing ring;
  std::string note;
  if (path.empty() || !ring.Open(path, options.capacity, note)) {
    std::fprintf(err, "dravo-evtd: %s\n",
                 path.empty() ? "no installation directory" : note.c_str());
    return 1;
  }
  // A note after a successful open tells that an unreadable log was moved aside and a new ring
  // begun.
  if (!note.empty()) std::fprintf(err, "dravo-evtd: %s\n", note.c_str());
  // Declared before the service, whose callback holds a reference to it; like the ring, it must
  // live as long as the service does.
  ControllerEvents controllers(InstallDir());
  EventService service(ring, err, IncompatibleControllerPresent,
                       [&controllers] { return controllers.Collect(); });
  std::fprintf(out, "dravo-evtd: serving %s (event log %s, %u of %u records)\n",
               InstallDir().c_str(), path.c_str(), ring.header().valid, ring.header().capacity);
  std::fflush(out);
  const int result = service.Serve(stop);
  if (result == 0) std::fprintf(out, "dravo-evtd: stopped\n");
  return result;
}

int Stop(std::FILE* out, std::FILE* err) {
  std::uint32_t pid = 0;
  platform::PipeHandle pipe = nullptr;
  // The probe closes its own connection, so a second one is opened to carry the request. The
  // process id is taken now because it can no longer be asked for once the service has ended.
  if (!ServiceProcess(pid) || platform::PipeConnect(kMainPipe, platform::PipeAccess::kWrite,
                                                    &pipe) != platform::kErrorNone) {
    std::fprintf(err, "dravo-evtd: no event service serves %s\n", InstallDir().c_str());
    return 1;
  }
  kad::MainPipeRequest request{};
  request.source = kad::kMainPipeSource;
  request.request = kStopRequest;
  std::uint32_t written = 0;
  const platform::SysError error = platform::PipeWrite(
      pipe, {reinterpret_cast<const std::uint8_t*>(&request), sizeof(request)}, &written);
  platform::PipeClose(&pipe);
  if (error != platform::kErrorNone) {
    std::fprintf(err, "dravo-evtd: the stop request did not reach the service (error %u)\n", error);
    return 1;
  }
  // The service sends no reply to a stop request, so its end is seen by the main pipe no longer
  // answering. 100 rounds of 100 ms give it about 10 seconds, plus the time the probes take.
  for (int round = 0; round < kStopWaitRounds; ++round) {
    std::uint32_t still = 0;
    if (!ServiceProcess(still)) {
      std::fprintf(out, "dravo-evtd: the event service (process %u) has stopped\n", pid);
      return 0;
    }
    platform::SleepMs(kStopWaitMs);
  }
  std::fprintf(err, "dravo-evtd: the event service (process %u) did not stop\n", pid);
  return 1;
}

// The ring's fill as its header says, without opening it for writing.
void PrintRingFill(std::FILE* out) {
  const std::string path = RingPath();
  std::FILE* file = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
  char line[kRecordSize];
  RingHeader header;
  // Only the header line is read; the records are not checked here as they are when the ring is
  // opened.
  const bool read = file != nullptr && std::fread(line, 1, sizeof line, file) == sizeof line &&
                    ParseRingHeader(line, sizeof line, header);
  if (file != nullptr) std::fclose(file);
  if (read) {
    std::fprintf(out, "dravo-evtd: event log %s: %u of %u records\n", path.c_str(), header.valid,
                 header.capacity);
  } else {
    std::fprintf(out, "dravo-evtd: no readable event log at %s\n", path.c_str());
  }
}

int Status(std::FILE* out) {
  std::uint32_t pid = 0;
  const bool served = ServiceProcess(pid);
  if (served) {
    std::fprintf(out, "dravo-evtd: process %u serves %s\n", pid, InstallDir().c_str());
  } else {
    std::fprintf(out, "dravo-evtd: no event service serves %s\n", InstallDir().c_str());
  }
  PrintRingFill(out);
  // The exit status tells only whether a service runs; an unreadable log does not change it.
  return served ? 0 : 1;
}

}  // namespace

int RunDravoEvtd(const std::vector<std::string>& args, const volatile std::sig_atomic_t& stop,
                 std::FILE* out, std::FILE* err) {
  Options options;
  if (!ParseOptions(args, options)) {
    std::fputs(kUsage, err);
    return 2;
  }
  // Has to come before the commands, which all look up the directory or the log path through the
  // process-wide setting.
  if (!options.dir.empty() && SetInstallDirForProcess(options.dir.c_str()) != 0) {
    std::fprintf(err, "dravo-evtd: cannot use the directory %s\n", options.dir.c_str());
    return 1;
  }
  if (options.command == "serve") return Serve(options, stop, out, err);
  if (options.command == "stop") return Stop(out, err);
  if (options.command == "status") return Status(out);
  // Only watch is left, since ParseOptions lets no other command through.
  return Watch(stop, out, err);
}

}  // namespace evtd
