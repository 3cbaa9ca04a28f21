// Reading an event log ring of 100 000 records of 128 characters (12.8 MB), as dumplog does: the
// header, the count of the records, one pass of the ring from the oldest record, and the time of
// every record judged against the window.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "commands/controller/event_ring.h"
#include "commands/controller/event_times.h"

namespace {

constexpr int kRecords = 100000;
constexpr std::size_t kRecordSize = 128;

std::string ring_path() {
  static const std::string path = [] {
    const std::string file =
        (std::filesystem::temp_directory_path() / "dravo-bench-AenEventsLog.log").string();
    std::ofstream out(file, std::ios::binary);
    std::string header = "RECORD_SIZE=128 MAX_NUM_REC=100000 FIRST_REC_LOC=70001 VALID_RECS=100000";
    header.resize(kRecordSize - 1, ' ');
    out << header << '\n';
    for (int n = 1; n <= kRecords; ++n) {
      char stamp[32];
      std::snprintf(stamp, sizeof stamp, "|%02d/%02d/2026 %02d:%02d:%02d\n", 1 + n % 12, 1 + n % 28,
                    n % 24, n % 60, (n / 60) % 60);
      std::string record =
          "Controller:" + std::to_string(n % 2) + " Code:9115 Event " + std::to_string(n);
      record.resize(kRecordSize - std::string(stamp).size(), ' ');
      out << record << stamp;
    }
    return file;
  }();
  return path;
}

void ReadRing(benchmark::State& state) {
  const std::string path = ring_path();
  std::string record;
  for (auto _ : state) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    EventRing ring(file);
    if (ring.open() != fe::kSuccess) state.SkipWithError("the ring was refused");
    std::size_t count = 0;
    while (ring.next(record)) ++count;
    std::fclose(file);
    benchmark::DoNotOptimize(count);
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(ReadRing)->Unit(benchmark::kMillisecond);

// The whole selection of a dump over every record: the ring, each record's time and the window.
void SelectFromRing(benchmark::State& state) {
  const std::string path = ring_path();
  TimeWindow window{};
  open_time_window("01/01/2026 00:00:00", "06/30/2026 23:59:59", window);
  std::string record;
  for (auto _ : state) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    EventRing ring(file);
    if (ring.open() != fe::kSuccess) state.SkipWithError("the ring was refused");
    std::size_t selected = 0;
    while (ring.next(record)) {
      std::tm time{};
      if (getRecordTimeStamp(record, time) == fe::kSuccess &&
          matchTimeStamp(window, time) == fe::kSuccess) {
        ++selected;
      }
    }
    std::fclose(file);
    benchmark::DoNotOptimize(selected);
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(SelectFromRing)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
