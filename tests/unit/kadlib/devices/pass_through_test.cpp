// Pass-through commands: SCSI commands to a disk, to the controller and to the driver, ATA
// commands to a SATA disk, their addressing, their input checks and the controller's lock.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <future>
#include <mutex>
#include <string>
#include <thread>

#include "emulator/derive.h"
#include "kadlib/controller_lock.h"
#include "wire/byte_order.h"
#include "wire/ioa_packet.h"
#include "tests/support/kadlib/create_fixture.h"

namespace kadlib_create_test {
namespace {

using emu::CounterKind;

constexpr std::uint32_t kSasDisk = 0x00000000;
constexpr std::uint32_t kSataDisk = 0x00000004;
constexpr std::uint32_t kNotAllowedToHandle = 0x05258000;

kad::PassThruRequest ScsiRequest(std::uint32_t deviceId, std::uint32_t idKind,
                                 std::uint32_t requestType, std::initializer_list<std::uint8_t> cdb,
                                 std::span<std::uint8_t> data, wire::IoaStatus* status) {
  kad::PassThruRequest request{};
  request.deviceId = deviceId;
  request.idKind = idKind;
  request.requestType = requestType;
  std::copy(cdb.begin(), cdb.end(), request.cdb);
  request.dataLength = static_cast<std::uint32_t>(data.size());
  request.dataBuffer = data.empty() ? nullptr : data.data();
  request.direction = data.empty() ? kad::kDirectionNone : kad::kDirectionIn;
  request.statusBlock = status;
  return request;
}

// IDENTIFY DEVICE as a PIO data-in of one block: protocol 4, and the transfer length in the
// sector count, counted in blocks, to the host.
kad::AtaPassThruRequest IdentifyRequest(std::uint32_t compositePdId,
                                        std::span<std::uint8_t, 512> data,
                                        wire::IoaStatus* status) {
  kad::AtaPassThruRequest request{};
  request.compositePdId = compositePdId;
  request.dataLength = 512;
  request.dataBuffer = data.data();
  request.direction = kad::kDirectionIn;
  request.protocol = 4 << 1;
  request.flags = 0x0E;
  request.count = 1;
  request.device = 0xA0;
  request.command = 0xEC;
  request.statusBlock = status;
  return request;
}

// ATA strings keep two characters per word, swapped.
std::string AtaString(const std::uint8_t* data, std::size_t firstWord, std::size_t words) {
  std::string text;
  for (std::size_t i = 0; i < 2 * words; ++i)
    text += static_cast<char>(data[2 * firstWord + (i ^ 1)]);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

class PassThroughTest : public CreateFixture {};

TEST_F(PassThroughTest, InquiryThroughThePipeReachesTheDisk) {
  Start("default");
  std::uint8_t data[96] = {};
  wire::IoaStatus status{};
  status.ioasc = 0xDEADBEEF;
  kad::PassThruRequest request =
      ScsiRequest(0x00000003, 1, kad::kPassThruToDisk, {0x12, 0x00, 0x00, 0x00, 96}, data, &status);
  ASSERT_EQ(KadInvokeMethod(kad::kApiSendPassThru, &request, nullptr), kad::kStatusSuccess);
  EXPECT_EQ(status.ioasc, 0u);
  const emu::Disk disk = DiskInSlot(3);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data) + 8, 8), disk.vendor);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data) + 16, 10), disk.product);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data) + 36, 8), disk.serial);
  EXPECT_EQ(Requests(CounterKind::kPd, 0x12), 1u);
}

TEST_F(PassThroughTest, HandleIsUsedAsItIsUnlessTheIdIsACompositePdId) {
  Start("default");
  std::uint8_t page[32] = {};
  wire::IoaStatus status{};
  kad::PassThruRequest controller = ScsiRequest(0xFFFFFFFF, 0, kad::kPassThruThroughController,
                                                {0x12, 0x01, 0x03, 0x00, 32}, page, &status);
  ASSERT_EQ(KadInvokeMethod(kad::kApiSendPassThru, &controller, nullptr), kad::kStatusSuccess);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(page) + 12, 4), "2.11");

  std::uint8_t capacity[8] = {};
  const std::uint32_t handle = DiskInSlot(1).handle;
  kad::PassThruRequest disk =
      ScsiRequest(handle, 2, kad::kPassThruThroughController, {0x25}, capacity, &status);
  ASSERT_EQ(KadInvokeMethod(kad::kApiSendPassThru, &disk, nullptr), kad::kStatusSuccess);
  EXPECT_EQ(wire::GetBe32(capacity, 0), 1172123568u - 1);
  EXPECT_EQ(wire::GetBe32(capacity, 4), 512u);
}

TEST_F(PassThroughTest, DeviceStatusComesBackInTheStatusBlockAndTheResult) {
  Start("default");
  std::uint8_t data[64] = {};
  wire::IoaStatus status{};
  // A log page the disk does not have.
  kad::PassThruRequest request = ScsiRequest(kSasDisk, 1, kad::kPassThruToDisk,
                                             {0x4D, 0x00, 0x0D, 0, 0, 0, 0, 0, 64}, data, &status);
  EXPECT_EQ(KadInvokeMethod(kad::kApiSendPassThru, &request, nullptr), 0x05240000u);
  EXPECT_EQ(status.ioasc, 0x05240000u);
  // TEST UNIT READY to a disk that is not there.
  kad::PassThruRequest missing =
      ScsiRequest(0x00000007, 1, kad::kPassThruToDisk, {0x00}, {}, &status);
  EXPECT_EQ(KadInvokeMethod(kad::kApiSendPassThru, &missing, nullptr), kad::kStatusNotFound);
  EXPECT_TRUE(Logged("ERROR : Failed to get the Device resource Handle. Cannot Continue"));
}

TEST_F(PassThroughTest, DiskKeepsWhatIsWrittenToItThroughThePipe) {
  Start("default");
  wire::IoaStatus status{};
  std::uint8_t written[1024];
  for (std::size_t i = 0; i < sizeof written; ++i) written[i] = static_cast<std::uint8_t>(i * 7);
  kad::PassThruRequest write = ScsiRequest(kSasDisk, 1, kad::kPassThruToDisk,
                                           {0x2A, 0, 0, 0, 0x10, 0x00, 0, 0, 2}, written, &status);
  write.direction = kad::kDirectionOut;
  ASSERT_EQ(KadInvokeMethod(kad::kApiSendPassThru, &write, nullptr), kad::kStatusSuccess);

  // READ (16) of three blocks from the one before: zeros, then the two written.
  std::uint8_t read[1536] = {};
  kad::PassThruRequest readBack =
      ScsiRequest(kSasDisk, 1, kad::kPassThruToDisk,
                  {0x88, 0, 0, 0, 0, 0, 0, 0, 0x0F, 0xFF, 0, 0, 0, 3}, read, &status);
  ASSERT_EQ(KadInvokeMethod(kad::kApiSendPassThru, &readBack, nullptr), kad::kStatusSuccess);
  EXPECT_EQ(std::count(read, read + 512, 0), 512);
  EXPECT_EQ(std::memcmp(read + 512, written, sizeof written), 0);
  EXPECT_EQ(DiskInSlot(0).sectors.size(), 1u);
}

TEST_F(PassThroughTest, DiskAnswersWhatItCannotDoWithCheckCondition) {
  Start("default");
  std::uint8_t block[512] = {};
  wire::IoaStatus status{};
  const auto senseOf = [&status] {
    return std::vector<int>{status.reserved4[0], status.reserved4[1], status.details[0],
                            status.details[2],   status.details[12],  status.details[13]};
  };
  // An operation code the disk does not know: ILLEGAL REQUEST, invalid command operation code.
  kad::PassThruRequest unknown =
      ScsiRequest(kSasDisk, 1, kad::kPassThruToDisk, {0xC7}, {}, &status);
  EXPECT_EQ(KadInvokeMethod(kad::kApiSendPassThru, &unknown, nullptr), 0x05240000u);
  EXPECT_EQ(senseOf(), (std::vector<int>{0x02, 18, 0x70, 0x05, 0x20, 0x00}));
  // A block beyond the disk's last one: ILLEGAL REQUEST, LBA out of range.
  kad::PassThruRequest beyond =
      ScsiRequest(kSasDisk, 1, kad::kPassThruToDisk, {0x28, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 1},
                  block, &status);
  EXPECT_EQ(KadInvokeMethod(kad::kApiSendPassThru, &beyond, nullptr), 0x05240000u);
  EXPECT_EQ(senseOf(), (std::vector<int>{0x02, 18, 0x70, 0x05, 0x21, 0x00}));
  // Good commands carry no sense.
  kad::PassThruRequest ready = ScsiRequest(kSasDisk, 1, kad::kPassThruToDisk, {0x00}, {}, &status);
  EXPECT_EQ(KadInvokeMethod(kad::kApiSendPassThru, &ready, nullptr), kad::kStatusSuccess);
  EXPECT_EQ(senseOf(), (std::vector<int>{0, 0, 0, 0, 0, 0}));
}

TEST_F(PassThroughTest, AtaSectorCommandsMoveTheSataDisksBlocks) {
  Start("default");
  wire::IoaStatus status{};
  std::uint8_t sector[512];
  std::fill(std::begin(sector), std::end(sector), 0x5A);
  kad::AtaPassThruRequest write{};
  write.compositePdId = kSataDisk;
  write.dataLength = sizeof sector;
  write.dataBuffer = sector;
  write.direction = kad::kDirectionOut;
  write.protocol = 5 << 1 | 1;  // PIO data-out
  write.flags = 0x02;
  write.count = 1;
  write.lbaLow = 0x0107;  // LBA 0x0000'0100'0007: the extended byte is LBA 31:24
  write.device = 0x40;
  write.command = 0x34;  // WRITE SECTORS EXT
  write.statusBlock = &status;
  ASSERT_EQ(KadInvokeMethod(kad::kApiSendSataPassThru, &write, nullptr), kad::kStatusSuccess);

  std::uint8_t read[512] = {};
  kad::AtaPassThruRequest readBack = write;
  readBack.dataBuffer = read;
  readBack.direction = kad::kDirectionIn;
  readBack.protocol = 4 << 1 | 1;
  readBack.flags = 0x0A;
  readBack.command = 0x24;  // READ SECTORS EXT
  ASSERT_EQ(KadInvokeMethod(kad::kApiSendSataPassThru, &readBack, nullptr), kad::kStatusSuccess);
  EXPECT_EQ(std::memcmp(read, sector, sizeof sector), 0);
  ASSERT_EQ(DiskInSlot(4).sectors.size(), 1u);
  EXPECT_EQ(DiskInSlot(4).sectors[0].lba, 0x01000007u);

  // A PIO data-in block carrying a write command, and a command the disk does not take.
  readBack.command = 0x34;
  EXPECT_EQ(KadInvokeMethod(kad::kApiSendSataPassThru, &readBack, nullptr), 0x05240000u);
  readBack.command = 0xF1;  // SECURITY SET PASSWORD: aborted
  EXPECT_EQ(KadInvokeMethod(kad::kApiSendSataPassThru, &readBack, nullptr), 0x04448700u);
}

TEST_F(PassThroughTest, IdentifyDeviceAnswersTheSataDisksIdentity) {
  Start("default");
  std::uint8_t data[512] = {};
  wire::IoaStatus status{};
  kad::AtaPassThruRequest request = IdentifyRequest(kSataDisk, data, &status);
  ASSERT_EQ(KadInvokeMethod(kad::kApiSendSataPassThru, &request, nullptr), kad::kStatusSuccess);

  EXPECT_EQ(CommandBlocks(0x85), std::vector<std::string>{CdbHex({0x85, 0x08, 0x0E, 0, 0, 0, 1, 0,
                                                                  0, 0, 0, 0, 0, 0xA0, 0xEC})});
  const emu::Disk disk = DiskInSlot(4);
  EXPECT_EQ(AtaString(data, 27, 20), disk.ata_model);
  EXPECT_EQ(AtaString(data, 10, 10), disk.serial);
  EXPECT_EQ(AtaString(data, 23, 4), disk.revision);
  std::uint64_t sectors = 0;
  for (int i = 3; i >= 0; --i)
    sectors = sectors << 16 | wire::GetLe16(data, static_cast<std::size_t>(200 + 2 * i));
  EXPECT_EQ(sectors, disk.blocks);
  EXPECT_EQ(wire::GetLe16(data, 2 * 217), 1u);  // solid state
  EXPECT_EQ(data[510], 0xA5);
  unsigned sum = 0;
  for (std::uint8_t b : data) sum += b;
  EXPECT_EQ(sum % 256, 0u);
}

TEST_F(PassThroughTest, RegistersKeepTheExtendedByteFirst) {
  Start("default");
  wire::IoaStatus status{};
  kad::AtaPassThruRequest request{};
  request.compositePdId = kSataDisk;
  request.direction = kad::kDirectionNone;
  request.protocol = 3 << 1 | 1;  // non-data, 48-bit
  request.flags = 0x20;           // check condition
  request.features = 0x1122;
  request.count = 0x3344;
  request.lbaLow = 0x5566;
  request.lbaMid = 0x7788;
  request.lbaHigh = 0x99AA;
  request.device = 0x40;
  request.command = 0xE5;  // CHECK POWER MODE
  request.statusBlock = &status;
  EXPECT_EQ(KadInvokeMethod(kad::kApiSendSataPassThru, &request, nullptr), kad::kStatusSuccess);
  EXPECT_EQ(CommandBlocks(0x85),
            std::vector<std::string>{CdbHex({0x85, 0x07, 0x20, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66,
                                             0x77, 0x88, 0x99, 0xAA, 0x40, 0xE5, 0x00})});
}

TEST_F(PassThroughTest, SasDiskRefusesAtaCommands) {
  Start("default");
  std::uint8_t data[512] = {};
  wire::IoaStatus status{};
  kad::AtaPassThruRequest request = IdentifyRequest(kSasDisk, data, &status);
  EXPECT_EQ(KadInvokeMethod(kad::kApiSendSataPassThru, &request, nullptr), kNotAllowedToHandle);
  request.compositePdId = 0x00000007;
  EXPECT_EQ(KadInvokeMethod(kad::kApiSendSataPassThru, &request, nullptr), kad::kStatusNotFound);
  EXPECT_TRUE(Logged("ERROR : Failed to get the Device resource Handle. Cannot Continue"));
}

TEST_F(PassThroughTest, DataLengthWithoutABufferIsRefusedBeforeTheLock) {
  Start("default");
  const std::uint64_t opens = Count(0, emu::CounterKey(CounterKind::kOpen));
  wire::IoaStatus status{};
  kad::PassThruRequest scsi = ScsiRequest(kSasDisk, 1, kad::kPassThruToDisk, {0x12}, {}, &status);
  scsi.dataLength = 512;
  std::uint8_t data[512];
  kad::AtaPassThruRequest ata = IdentifyRequest(kSataDisk, data, &status);
  ata.dataBuffer = nullptr;
  kad::PassThruRequest wrongController =
      ScsiRequest(kSasDisk, 1, kad::kPassThruToDisk, {0x00}, {}, &status);
  wrongController.ctlrId = 1;
  // Lengths the request packet cannot carry (848 + N wraps its 32-bit length) or beyond 16 MiB:
  // the buffer behind them is never looked at.
  kad::PassThruRequest wrapping =
      ScsiRequest(kSasDisk, 1, kad::kPassThruToDisk, {0x28}, data, &status);
  wrapping.dataLength = 0xFFFFFFFFu - 847;
  kad::PassThruRequest overLimit = wrapping;
  overLimit.dataLength = kad::kMaxPassThruDataLength + 1;
  kad::AtaPassThruRequest ataOverLimit = IdentifyRequest(kSataDisk, data, &status);
  ataOverLimit.dataLength = kad::kMaxPassThruDataLength + 1;
  // The lock is held elsewhere: a call that took it would never return.
  ASSERT_EQ(kad::KadWaitOnMutex(0), kad::kStatusSuccess);
  auto refused = std::async(std::launch::async, [&] {
    return std::vector<kad::StatusCode>{
        KadInvokeMethod(kad::kApiSendPassThru, &scsi, nullptr),
        KadInvokeMethod(kad::kApiSendSataPassThru, &ata, nullptr),
        KadInvokeMethod(kad::kApiSendPassThru, &wrongController, nullptr),
        KadInvokeMethod(kad::kApiSendPassThru, nullptr, nullptr),
        KadInvokeMethod(kad::kApiSendPassThru, &wrapping, nullptr),
        KadInvokeMethod(kad::kApiSendPassThru, &overLimit, nullptr),
        KadInvokeMethod(kad::kApiSendSataPassThru, &ataOverLimit, nullptr)};
  });
  const bool returned = refused.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
  kad::KadReleaseMutex(0);
  ASSERT_TRUE(returned);
  EXPECT_EQ(refused.get(), std::vector<kad::StatusCode>(7, kad::kStatusInvalidInput));
  EXPECT_EQ(Count(0, emu::CounterKey(CounterKind::kOpen)), opens);
}

// Holds controller 0's lock on a thread of its own until released.
class LockHolder {
 public:
  LockHolder()
      : thread_([this] {
          kad::KadWaitOnMutex(0);
          std::unique_lock<std::mutex> lock(mutex_);
          held_ = true;
          changed_.notify_all();
          changed_.wait(lock, [this] { return released_; });
          kad::KadReleaseMutex(0);
        }) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return held_; });
  }
  ~LockHolder() { Release(); }
  void Release() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      released_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool held_ = false;
  bool released_ = false;
  std::thread thread_;
};

TEST_F(PassThroughTest, DriverQueryGoesWithoutTheLockAndCommandsWaitForIt) {
  Start("default");
  std::uint8_t version[24] = {};
  wire::IoaStatus status{};
  kad::PassThruRequest query =
      ScsiRequest(0, 0, kad::kPassThruDriverQuery, {wire::kQueryDriverVersion}, version, &status);
  kad::PassThruRequest command =
      ScsiRequest(kSasDisk, 1, kad::kPassThruToDisk, {0x00}, {}, &status);
  LockHolder holder;
  auto answered = std::async(
      std::launch::async, [&] { return KadInvokeMethod(kad::kApiSendPassThru, &query, nullptr); });
  ASSERT_EQ(answered.wait_for(std::chrono::seconds(20)), std::future_status::ready);
  EXPECT_EQ(answered.get(), kad::kStatusSuccess);
  EXPECT_EQ(wire::GetLe32(version, 4), State(0).controller.driver_version);
  EXPECT_EQ(Requests(CounterKind::kDriverQuery, wire::kQueryDriverVersion), 1u);

  auto waiting = std::async(std::launch::async, [&] {
    return KadInvokeMethod(kad::kApiSendPassThru, &command, nullptr);
  });
  EXPECT_EQ(waiting.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
  holder.Release();
  EXPECT_EQ(waiting.get(), kad::kStatusSuccess);
  EXPECT_EQ(Requests(CounterKind::kPd, 0x00), 1u);
}

TEST_F(PassThroughTest, DriverQueryOfTheWrongSizeIsTheDriversRefusal) {
  Start("default");
  std::uint8_t answer[255] = {};
  wire::IoaStatus status{};
  kad::PassThruRequest query =
      ScsiRequest(0, 0, kad::kPassThruDriverQuery, {wire::kQueryPciInformation}, answer, &status);
  EXPECT_EQ(KadInvokeMethod(kad::kApiSendPassThru, &query, nullptr), kad::kStatusInvalidInput);
  EXPECT_EQ(Requests(CounterKind::kDriverQuery, wire::kQueryPciInformation), 0u);
}

}  // namespace
}  // namespace kadlib_create_test
