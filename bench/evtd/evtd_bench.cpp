// The event service's figures: records per second into the ring file, events per second through
// the main pipe into the ring (one connection per event, as the library sends them), and the wall
// time of one fabricated event as the library sends it, with the service listening (the library's
// 100 ms pause after delivery) and without it (a second attempt one second later, then failure).
//
//   build/bin/evtd_bench
#include <benchmark/benchmark.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "kadlib/global_config.h"
#include "kadlib/links/fabricated_event.h"
#include "platform/pipe.h"
#include "tests/support/event_collector.h"
#include "tests/support/install_home.h"
#include "tests/support/temp_dir.h"
#include "tools/dravo-evtd/event_service.h"

namespace {

evtd::RecordLine* Line() {
  static evtd::RecordLine line;
  kad::AenEventRecord event{};
  std::snprintf(event.text, sizeof event.text, "%s", "cache mode is disabled ");
  evtd::FormatRecord(event, 1767225600, line);
  return &line;
}

// A fresh installation with the service serving it on a thread of this process.
class RunningService {
 public:
  RunningService() {
    dravo_test::SetInstallHomeForTest(home_.path());
    home_.MakeDir("run");
    home_.MakeDir("log");
    std::snprintf(kad::gConfig.mainPipeName, sizeof kad::gConfig.mainPipeName, "%s",
                  kad::kMainPipeName);
    std::string note;
    ring_.Open(home_.Path("log/AenEventsLog.log"), evtd::kDefaultCapacity, note);
    log_ = std::tmpfile();
    service_ = std::make_unique<evtd::EventService>(ring_, log_);
    thread_ = std::thread([this] { service_->Serve(stop_); });
    dravo_test::WaitForMainPipe();
  }
  ~RunningService() {
    stop_ = 1;
    thread_.join();
    std::fclose(log_);
  }
  const evtd::EventRing& ring() const { return ring_; }

 private:
  dravo_test::TempDir home_;
  evtd::EventRing ring_;
  std::FILE* log_ = nullptr;
  std::unique_ptr<evtd::EventService> service_;
  volatile std::sig_atomic_t stop_ = 0;
  std::thread thread_;
};

void BM_RingAppend(benchmark::State& state) {
  dravo_test::TempDir dir;
  evtd::EventRing ring;
  std::string note;
  ring.Open(dir.Path("AenEventsLog.log"), evtd::kDefaultCapacity, note);
  for (auto _ : state) benchmark::DoNotOptimize(ring.Append(*Line()));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RingAppend);

void BM_EventsThroughTheMainPipe(benchmark::State& state) {
  RunningService service;
  kad::MainPipeRequest request{};
  request.source = kad::kMainPipeSource;
  request.request = kad::kMainPipeFabricatedEvent;
  for (auto _ : state) {
    platform::PipeHandle pipe = nullptr;
    while (platform::PipeConnect(evtd::kMainPipe, platform::PipeAccess::kWrite, &pipe) != 0) {
    }
    std::uint32_t written = 0;
    platform::PipeWrite(pipe, {reinterpret_cast<const std::uint8_t*>(&request), sizeof request},
                        &written);
    platform::PipeClose(&pipe);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EventsThroughTheMainPipe)->UseRealTime();

void BM_FabricatedEventWithService(benchmark::State& state) {
  RunningService service;
  kad::AenEventRecord event{};
  for (auto _ : state) kad::KadSendFabricatedEvent(event);
}
BENCHMARK(BM_FabricatedEventWithService)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->UseRealTime();

void BM_FabricatedEventWithoutService(benchmark::State& state) {
  dravo_test::TempDir home;
  dravo_test::SetInstallHomeForTest(home.path());
  home.MakeDir("run");
  kad::AenEventRecord event{};
  for (auto _ : state) kad::KadSendFabricatedEvent(event);
}
BENCHMARK(BM_FabricatedEventWithoutService)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
