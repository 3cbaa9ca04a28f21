// Requests per second through the emulator's device backend, with the state in memory and in
// its state file, and the cost of loading and saving the default state.
//
//   build/bin/emulator_bench
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "wire/byte_order.h"
#include "emulator/device_backend.h"
#include "emulator/paths.h"
#include "emulator/port_state.h"
#include "emulator/registry.h"
#include "emulator/scenario/installation.h"
#include "emulator/scenario/scenario.h"
#include "wire/ioa_packet.h"

namespace {

constexpr int kMemoryPort = 7;

emu::Bytes Packet(std::uint8_t type, std::initializer_list<std::uint8_t> cdb, std::uint32_t length,
                  std::uint32_t allocation_at) {
  emu::Bytes b(wire::kIoaRequestFixedSize + length, 0);
  wire::PutLe32(b, 0, wire::kPacketHeaderLength);
  std::memcpy(b.data() + 4, wire::kPacketSignature, sizeof wire::kPacketSignature);
  wire::PutLe32(b, 12, 2);
  wire::PutLe32(b, 16, wire::kIoaControlCode);
  wire::PutLe32(b, 24, static_cast<std::uint32_t>(b.size() - wire::kPacketHeaderLength));
  wire::PutLe32(b, 40, wire::kControllerHandle);
  wire::PutLe32(b, 60, length);
  wire::PutLe16(b, 72, wire::kStatusBlockLength);
  b[92] = type;
  b[93] = wire::kFlagAlways | wire::kFlagBasicForm;
  std::copy(cdb.begin(), cdb.end(), b.begin() + 96);
  if (allocation_at == 3) {
    wire::PutBe16(std::span(b).subspan(96), 3, static_cast<std::uint16_t>(length));
  } else {
    wire::PutBe32(std::span(b).subspan(96), allocation_at, length);
  }
  return b;
}

emu::Bytes InquiryPacket() { return Packet(0, {0x12}, 100, 3); }
emu::Bytes ArrayConfigPacket() { return Packet(1, {0xF0}, 16388, 10); }

emu::State DefaultState() {
  std::vector<emu::State> states;
  std::string error;
  emu::LoadScenario("default", &states, &error);
  // at() throws std::out_of_range if the load produced no state, so a bench does not run on an
  // absent one.
  return states.at(0);
}

// An installation of the default scenario below the temporary directory.
class Installation {
 public:
  Installation()
      : dir_((std::filesystem::temp_directory_path() / "dravo-emulator-bench").string()) {
    std::string error;
    if (!emu::CreateInstallation(dir_, "default", &error)) dir_.clear();
  }
  ~Installation() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
};

void Requests(benchmark::State& bench, std::unique_ptr<platform::Device> device,
              emu::Bytes packet) {
  if (!device) {
    bench.SkipWithError("the device did not open");
    return;
  }
  std::uint32_t returned = 0;
  for (auto _ : bench) {
    if (device->Control(platform::kIoctlScsiMiniport, packet, returned) != 0) {
      bench.SkipWithError("a request failed");
      return;
    }
    benchmark::DoNotOptimize(packet.data());
  }
  bench.SetItemsProcessed(bench.iterations());
}

std::unique_ptr<platform::Device> OpenPort(emu::DeviceBackend& backend, int port) {
  std::unique_ptr<platform::Device> device;
  platform::SysError error = 0;
  const std::string path = "\\\\.\\Scsi" + std::to_string(port) + ":";
  // Success needs both a true result and a zero error; otherwise the caller gets null, which
  // Requests reports as a device that did not open.
  if (!backend.Open(path.c_str(), platform::DeviceAccess::kReadWrite,
                    platform::DeviceShare::kShareNone, device, error) ||
      error != 0)
    device.reset();
  return device;
}

void InMemory(benchmark::State& bench, emu::Bytes packet) {
  // The port is installed before OpenPort asks for it and removed only after the requests are
  // done.
  emu::InstallMemoryPort(kMemoryPort, DefaultState());
  emu::DeviceBackend backend([](std::string*) { return false; });
  Requests(bench, OpenPort(backend, kMemoryPort), std::move(packet));
  emu::RemoveMemoryPort(kMemoryPort);
}

void WithStateFile(benchmark::State& bench, emu::Bytes packet) {
  // Declared first and so destroyed last: the backend is gone before the directory is deleted.
  Installation installation;
  const std::string dir = installation.dir();
  emu::DeviceBackend backend([&](std::string* d) {
    *d = dir;
    return !dir.empty();
  });
  Requests(bench, OpenPort(backend, 0), std::move(packet));
}

void BM_InquiryInMemory(benchmark::State& bench) { InMemory(bench, InquiryPacket()); }
void BM_ArrayConfigInMemory(benchmark::State& bench) { InMemory(bench, ArrayConfigPacket()); }
void BM_InquiryWithStateFile(benchmark::State& bench) { WithStateFile(bench, InquiryPacket()); }
void BM_ArrayConfigWithStateFile(benchmark::State& bench) {
  WithStateFile(bench, ArrayConfigPacket());
}

// What the first change of a process costs: the state file read and checked, then written back
// (a new file renamed over the old one), all under the file lock.
void BM_LoadAndSaveDefaultState(benchmark::State& bench) {
  Installation installation;
  for (auto _ : bench) {
    // A new PortState on each pass keeps the load inside the measured time; the clock increment
    // gives it something to save.
    const auto port = emu::PortState::FromFile(emu::StateFilePath(installation.dir(), 0),
                                               emu::LockFilePath(installation.dir(), 0));
    if (port->Transact([](emu::State& s) {
          ++s.clock;
          return true;
        }) != 0) {
      bench.SkipWithError("the state could not be loaded and saved");
      return;
    }
  }
  bench.SetItemsProcessed(bench.iterations());
}

BENCHMARK(BM_InquiryInMemory);
BENCHMARK(BM_ArrayConfigInMemory);
BENCHMARK(BM_InquiryWithStateFile);
BENCHMARK(BM_ArrayConfigWithStateFile);
BENCHMARK(BM_LoadAndSaveDefaultState)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
