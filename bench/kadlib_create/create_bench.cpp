// The library's longest operations on an emulated controller: KadCreateVdisk of a RAID 1 with
// its quick initialization (158 writes of 104 KiB), and KadUpdateFirmware of a 16 MiB controller
// image (4096 pieces). Each runs against a state in memory and against its state file, with an
// event sink owning the main pipe; the download's two events include the library's specified
// 100 ms pause after each.
//
//   build/bin/kadlib_create_bench
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "emulator/registry.h"
#include "emulator/scenario/installation.h"
#include "emulator/scenario/scenario.h"
#include "kadlib/kadlib.h"
#include "tests/support/event_sink.h"
#include "tests/support/install_home.h"

namespace {

enum class Storage { kMemory, kStateFile };

emu::State DefaultState() {
  std::vector<emu::State> states;
  std::string error;
  emu::LoadScenario("default", &states, &error);
  return states.at(0);
}

// An installation below the temporary directory whose port 0 is the default scenario, in memory
// or in its state file; the library is opened on it.
class Controller {
 public:
  explicit Controller(Storage storage)
      : dir_((std::filesystem::temp_directory_path() / "dravo-create-bench").string()),
        memory_(storage == Storage::kMemory) {
    std::string error;
    ok_ = emu::CreateInstallation(dir_, memory_ ? "none" : "default", &error);
    dravo_test::SetInstallHomeForTest(dir_);
    if (memory_) emu::InstallMemoryPort(0, DefaultState());
    kad::KadInitInput input{"KadBench"};
    ok_ = ok_ && KadInvokeMethod(kad::kApiInit, &input, nullptr) == kad::kStatusSuccess;
  }
  ~Controller() {
    KadInvokeMethod(kad::kApiTerminate, nullptr, nullptr);
    if (memory_) emu::RemoveMemoryPort(0);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  bool ok() const { return ok_; }
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
  bool memory_;
  bool ok_ = false;
};

kad::StatusCode CreateRaid1(std::uint32_t first, std::uint32_t second) {
  kad::VdCreateRequest request{};
  request.raidLevel = 1;
  request.stripeSize = 128;
  std::snprintf(request.vdName, sizeof(request.vdName), "Bench");
  request.pdCount = 2;
  request.compositePdId[0] = first;
  request.compositePdId[1] = second;
  std::uint8_t vdId = 0;
  return KadInvokeMethod(kad::kApiCreateVdisk, &request, &vdId);
}

kad::StatusCode DeleteVd0() {
  kad::DeviceIdRequest request{};
  request.deviceType = kad::kDeviceTypeVirtualDisk;
  return KadInvokeMethod(kad::kApiDeleteVdisk, &request, nullptr);
}

void CreateVdisk(benchmark::State& bench, Storage storage) {
  Controller controller(storage);
  if (!controller.ok()) {
    bench.SkipWithError("no emulated controller");
    return;
  }
  for (auto _ : bench) {
    if (CreateRaid1(0, 1) != kad::kStatusSuccess) {
      bench.SkipWithError("the creation failed");
      return;
    }
    bench.PauseTiming();
    const kad::StatusCode deleted = DeleteVd0();
    bench.ResumeTiming();
    if (deleted != kad::kStatusSuccess) {
      bench.SkipWithError("the new disk could not be deleted");
      return;
    }
  }
}

void UpdateFirmware(benchmark::State& bench, Storage storage) {
  Controller controller(storage);
  dravo_test::EventSink sink;
  if (!controller.ok() || !sink.ok()) {
    bench.SkipWithError("no emulated controller or no event sink");
    return;
  }
  kad::CtlrFwRequest request{};
  const std::string image = controller.dir() + "/fw16.bin";
  std::ofstream(image, std::ios::binary) << std::string(16 * 1024 * 1024, '\x5A');
  std::snprintf(request.fileName, sizeof(request.fileName), "%s", image.c_str());
  for (auto _ : bench) {
    if (KadInvokeMethod(kad::kApiUpdateFirmware, &request, nullptr) != kad::kStatusSuccess) {
      bench.SkipWithError("the download failed");
      return;
    }
  }
  bench.SetBytesProcessed(bench.iterations() * 16 * 1024 * 1024);
}

void BM_CreateVdiskWithQuickInitInMemory(benchmark::State& b) { CreateVdisk(b, Storage::kMemory); }
void BM_CreateVdiskWithQuickInitWithStateFile(benchmark::State& b) {
  CreateVdisk(b, Storage::kStateFile);
}
void BM_UpdateFirmware16MiBInMemory(benchmark::State& b) { UpdateFirmware(b, Storage::kMemory); }
void BM_UpdateFirmware16MiBWithStateFile(benchmark::State& b) {
  UpdateFirmware(b, Storage::kStateFile);
}

BENCHMARK(BM_CreateVdiskWithQuickInitInMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateVdiskWithQuickInitWithStateFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateFirmware16MiBInMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateFirmware16MiBWithStateFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
