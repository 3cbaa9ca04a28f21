// Firmware download to the controller and to a disk: the pieces and their offsets, what the
// emulated target assembled, the events, the file name limits and the failures.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "emulator/derive.h"
#include "emulator/paths.h"
#include "emulator/port_state.h"
#include "emulator/registry.h"
#include "emulator/scenario/scenario.h"
#include "platform/progress.h"
#include "tests/support/event_sink.h"
#include "tests/support/kadlib/create_fixture.h"

namespace kadlib_create_test {
namespace {

using emu::CounterKind;

constexpr std::uint32_t kDiskInSlot2 = 0x00000002;
constexpr std::uint32_t kIoaMicrocodeError = 0x04448400;

std::vector<std::uint8_t> Image(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
  return bytes;
}

// An image with the header the emulated targets read their new version from.
std::vector<std::uint8_t> VersionedImage(const char (&version)[5], std::size_t size) {
  std::vector<std::uint8_t> bytes = Image(size);
  std::memcpy(bytes.data(), "VLMFWIMG", 8);
  for (std::size_t i = 0; i < 4; ++i)
    bytes[8 + i] = static_cast<std::uint8_t>(size >> (24 - 8 * i));
  std::memcpy(bytes.data() + 12, version, 4);
  return bytes;
}

std::uint64_t Fnv1a(const std::vector<std::uint8_t>& bytes) {
  std::uint64_t hash = 0xCBF29CE484222325ull;
  for (std::uint8_t b : bytes) hash = (hash ^ b) * 0x100000001B3ull;
  return hash;
}

std::string WriteBufferBlock(std::uint32_t offset, std::uint32_t length) {
  return CdbHex({0x3B, 0x07, 0x00, static_cast<std::uint8_t>(offset >> 16),
                 static_cast<std::uint8_t>(offset >> 8), static_cast<std::uint8_t>(offset),
                 static_cast<std::uint8_t>(length >> 16), static_cast<std::uint8_t>(length >> 8),
                 static_cast<std::uint8_t>(length)});
}

kad::CtlrFwRequest ControllerRequest(const std::string& file) {
  kad::CtlrFwRequest request{};
  std::snprintf(request.fileName, sizeof(request.fileName), "%s", file.c_str());
  return request;
}

kad::PdFwRequest DiskRequest(std::uint32_t compositePdId, const std::string& file) {
  kad::PdFwRequest request{};
  request.compositePdId = compositePdId;
  std::snprintf(request.fileName, sizeof(request.fileName), "%s", file.c_str());
  return request;
}

std::vector<std::uint32_t> Codes(const std::vector<kad::AenEventRecord>& events) {
  std::vector<std::uint32_t> codes;
  for (const kad::AenEventRecord& e : events) codes.push_back(e.eventCode);
  return codes;
}

class FirmwareDownloadTest : public CreateFixture {};

struct PieceCase {
  std::size_t size;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> pieces;  // offset, length
};

class ControllerPiecesTest : public FirmwareDownloadTest,
                             public ::testing::WithParamInterface<PieceCase> {};

TEST_P(ControllerPiecesTest, PiecesGoAtTheirOffsetsAfterTestUnitReady) {
  const PieceCase& c = GetParam();
  Start("default");
  dravo_test::EventSink sink;
  ASSERT_TRUE(sink.ok());
  const std::vector<std::uint8_t> image = Image(c.size);
  kad::CtlrFwRequest request = ControllerRequest(WriteFile("fw.bin", image));

  ASSERT_EQ(KadInvokeMethod(kad::kApiUpdateFirmware, &request, nullptr), kad::kStatusSuccess);

  std::vector<std::string> expected;
  for (const auto& [offset, length] : c.pieces)
    expected.push_back(WriteBufferBlock(offset, length));
  EXPECT_EQ(CommandBlocks(0x3B), expected);
  // TEST UNIT READY is the last command before the first piece.
  const std::vector<std::string> lines = LogLines();
  const auto firstPiece = std::find_if(
      lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("CDB[3B", 0) == 0; });
  const auto lastBlock = std::find_if(std::make_reverse_iterator(firstPiece), lines.rend(),
                                      [](const std::string& l) { return l.rfind("CDB[", 0) == 0; });
  ASSERT_NE(lastBlock, lines.rend());
  EXPECT_EQ(*lastBlock, "CDB[" + CdbHex({}) + "]");

  // As the state file holds it once the device is closed, not only in this process's view.
  emu::State inFile;
  ASSERT_EQ(emu::PortState::FromFile(emu::StateFilePath(home_.path(), 0),
                                     emu::LockFilePath(home_.path(), 0))
                ->Snapshot(&inFile),
            0u);
  const emu::FirmwareDownload download = inFile.controller.download;
  EXPECT_EQ(download.received, c.size);
  EXPECT_EQ(download.pieces, c.pieces.size());
  if (c.size != 0) {
    EXPECT_EQ(download.checksum, Fnv1a(image));
  }
  EXPECT_EQ(State(0).controller.firmware_version, "2.11");  // no header: taken as it is

  ASSERT_TRUE(sink.WaitForRequests(2));
  const std::vector<kad::AenEventRecord> events = sink.Events();
  ASSERT_EQ(Codes(events), (std::vector<std::uint32_t>{9115, 9116}));
  for (const kad::AenEventRecord& e : events) {
    EXPECT_EQ(e.ctlrId, 0);
    EXPECT_EQ(e.eventType, kad::kEventOperationProgress);
    EXPECT_EQ(e.deviceType, kad::kEventDeviceController);
    EXPECT_EQ(e.deviceId, 0xFFFFFFFFu);
    EXPECT_EQ(e.severity, 2u);
  }
  EXPECT_STREQ(events[0].text, "Firmware update started");
  EXPECT_STREQ(events[1].text, "Firmware update completed");
  EXPECT_TRUE(Logged("Write Operation count: " + std::to_string(c.pieces.size())));
  EXPECT_TRUE(Logged("Firmware File Size: " + std::to_string(c.size) + " bytes"));
  EXPECT_TRUE(Logged("Flashing firmware image. Please wait..."));
  EXPECT_TRUE(Logged("Test Unit successful"));
}

INSTANTIATE_TEST_SUITE_P(Sizes, ControllerPiecesTest,
                         ::testing::Values(PieceCase{10000,
                                                     {{0, 4096}, {4096, 4096}, {8192, 1808}}},
                                           PieceCase{8192, {{0, 4096}, {4096, 4096}}},
                                           PieceCase{1, {{0, 1}}}, PieceCase{0, {}}));

// What a progress sink saw: the task and the done/total pairs, in order.
std::vector<std::pair<std::uint64_t, std::uint64_t>> gProgress;
std::string gProgressTask;

TEST_F(FirmwareDownloadTest, ProgressIsReportedAfterEveryPiece) {
  Start("default");
  gProgress.clear();
  platform::SetProgressSink([](const char* task, std::uint64_t done, std::uint64_t total) {
    gProgressTask = task;
    gProgress.emplace_back(done, total);
  });
  kad::CtlrFwRequest request = ControllerRequest(WriteFile("fw.bin", Image(10000)));
  const kad::StatusCode status = KadInvokeMethod(kad::kApiUpdateFirmware, &request, nullptr);
  platform::SetProgressSink(nullptr);

  ASSERT_EQ(status, kad::kStatusSuccess);
  EXPECT_EQ(gProgressTask, "Firmware download");
  EXPECT_EQ(gProgress, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{
                           {4096, 10000}, {8192, 10000}, {10000, 10000}}));
}

TEST_F(FirmwareDownloadTest, ImageWithAVersionHeaderChangesTheReportedVersion) {
  Start("default");
  kad::CtlrFwRequest controller =
      ControllerRequest(WriteFile("ctlr.bin", VersionedImage("2.14", 9000)));
  ASSERT_EQ(KadInvokeMethod(kad::kApiUpdateFirmware, &controller, nullptr), kad::kStatusSuccess);
  kad::PdFwRequest disk =
      DiskRequest(kDiskInSlot2, WriteFile("disk.bin", VersionedImage("C207", 5000)));
  ASSERT_EQ(KadInvokeMethod(kad::kApiUpdatePdFirmware, &disk, nullptr), kad::kStatusSuccess);

  const emu::State state = State(0);
  EXPECT_EQ(state.controller.firmware_version, "2.14");
  EXPECT_EQ(state.controller.download.installed, 1u);
  const emu::Disk& slot2 = *emu::FindDiskInSlot(state, 2);
  EXPECT_EQ(slot2.revision, "C207");
  EXPECT_EQ(slot2.download.received, 5000u);
  EXPECT_EQ(emu::FindDiskInSlot(state, 3)->revision, "C112");  // the other disks keep theirs
}

TEST_F(FirmwareDownloadTest, DiskImageGoesToTheDiskWithTheDiskEvents) {
  Start("default");
  dravo_test::EventSink sink;
  ASSERT_TRUE(sink.ok());
  const std::vector<std::uint8_t> image = Image(4097);
  kad::PdFwRequest request = DiskRequest(kDiskInSlot2, WriteFile("disk.bin", image));

  ASSERT_EQ(KadInvokeMethod(kad::kApiUpdatePdFirmware, &request, nullptr), kad::kStatusSuccess);

  EXPECT_EQ(CommandBlocks(0x3B),
            (std::vector<std::string>{WriteBufferBlock(0, 4096), WriteBufferBlock(4096, 1)}));
  const emu::FirmwareDownload download = DiskInSlot(2).download;
  EXPECT_EQ(download.received, 4097u);
  EXPECT_EQ(download.checksum, Fnv1a(image));
  EXPECT_EQ(State(0).controller.download.received, 0u);
  ASSERT_TRUE(sink.WaitForRequests(2));
  const std::vector<kad::AenEventRecord> events = sink.Events();
  ASSERT_EQ(Codes(events), (std::vector<std::uint32_t>{9130, 9131}));
  for (const kad::AenEventRecord& e : events) {
    EXPECT_EQ(e.deviceType, kad::kEventDevicePhysicalDisk);
    EXPECT_EQ(e.deviceId, kDiskInSlot2);
    EXPECT_EQ(e.severity, 2u);
  }
  EXPECT_STREQ(events[0].text, "PD Firmware update started");
  EXPECT_STREQ(events[1].text, "PD Firmware update completed");
  EXPECT_TRUE(Logged("PD Firmware File Size: 4097 bytes"));
  EXPECT_FALSE(Logged("Flashing firmware image. Please wait..."));
  EXPECT_FALSE(Logged("Test Unit successful"));
}

TEST_F(FirmwareDownloadTest, FileNameOf255CharactersIsTakenAnd256Refused) {
  Start("default");
  const std::string directory = home_.Path("");
  ASSERT_LT(directory.size(), 200u);
  const std::string longest = WriteFile(std::string(255 - directory.size(), 'f'), Image(100));
  ASSERT_EQ(longest.size(), 255u);
  kad::CtlrFwRequest accepted = ControllerRequest(longest);
  EXPECT_EQ(KadInvokeMethod(kad::kApiUpdateFirmware, &accepted, nullptr), kad::kStatusSuccess);
  EXPECT_EQ(State(0).controller.download.received, 100u);

  const std::uint64_t opens = Count(0, emu::CounterKey(CounterKind::kOpen));
  kad::CtlrFwRequest tooLong{};
  std::memset(tooLong.fileName, 'f', sizeof(tooLong.fileName));  // no room left for the end
  kad::PdFwRequest diskTooLong{};
  std::memset(diskTooLong.fileName, 'f', sizeof(diskTooLong.fileName));
  kad::CtlrFwRequest empty{};
  kad::PdFwRequest diskEmpty{};
  EXPECT_EQ(KadInvokeMethod(kad::kApiUpdateFirmware, &tooLong, nullptr), kad::kStatusInvalidInput);
  EXPECT_EQ(KadInvokeMethod(kad::kApiUpdatePdFirmware, &diskTooLong, nullptr),
            kad::kStatusInvalidInput);
  EXPECT_EQ(KadInvokeMethod(kad::kApiUpdateFirmware, &empty, nullptr), kad::kStatusInvalidInput);
  EXPECT_EQ(KadInvokeMethod(kad::kApiUpdatePdFirmware, &diskEmpty, nullptr),
            kad::kStatusInvalidInput);
  EXPECT_EQ(KadInvokeMethod(kad::kApiUpdateFirmware, nullptr, nullptr), kad::kStatusInvalidInput);
  EXPECT_EQ(Count(0, emu::CounterKey(CounterKind::kOpen)), opens);  // refused before any open
}

TEST_F(FirmwareDownloadTest, MissingFileFailsAfterTheLockWithNothingSent) {
  Start("default");
  kad::CtlrFwRequest request = ControllerRequest(home_.Path("absent.bin"));
  EXPECT_EQ(KadInvokeMethod(kad::kApiUpdateFirmware, &request, nullptr), kad::kStatusRequestFailed);
  EXPECT_TRUE(Logged("Failed to open file."));
  EXPECT_EQ(Requests(CounterKind::kScsi, 0x00), 0u);
}

TEST_F(FirmwareDownloadTest, DiskThatMapsToNoHandleGetsNothing) {
  Start("default");
  dravo_test::EventSink sink;
  ASSERT_TRUE(sink.ok());
  // A slot without a disk, and an enclosure the controller does not have.
  kad::PdFwRequest request = DiskRequest(0x00000007, WriteFile("disk.bin", Image(5000)));
  EXPECT_EQ(KadInvokeMethod(kad::kApiUpdatePdFirmware, &request, nullptr), kad::kStatusNotFound);
  request.compositePdId = 0x00010002;
  EXPECT_EQ(KadInvokeMethod(kad::kApiUpdatePdFirmware, &request, nullptr), kad::kStatusNotFound);
  EXPECT_EQ(Requests(CounterKind::kScsi, 0x3B), 0u);
  EXPECT_FALSE(sink.WaitForRequests(1, 50));
}

TEST_F(FirmwareDownloadTest, FailingPieceEndsTheDownloadWithTheFailedEvent) {
  Start("default");
  emu::FaultRule rule =
      kadlib_test::StatusFault(emu::FaultRequest::kScsi, 0x3B, kIoaMicrocodeError);
  rule.skip = 1;
  AddFault(0, rule);
  dravo_test::EventSink sink;
  ASSERT_TRUE(sink.ok());
  kad::CtlrFwRequest request = ControllerRequest(WriteFile("fw.bin", Image(3 * 4096)));

  EXPECT_EQ(KadInvokeMethod(kad::kApiUpdateFirmware, &request, nullptr), kIoaMicrocodeError);

  EXPECT_EQ(CommandBlocks(0x3B).size(), 2u);  // the third piece is not sent
  EXPECT_EQ(State(0).controller.download.received, 4096u);
  EXPECT_TRUE(Logged("--- Error in FW Download"));
  ASSERT_TRUE(sink.WaitForRequests(2));
  const std::vector<kad::AenEventRecord> events = sink.Events();
  ASSERT_EQ(Codes(events), (std::vector<std::uint32_t>{9115, 9117}));
  EXPECT_EQ(events[1].severity, 3u);
  EXPECT_STREQ(events[1].text, "Firmware update failed");
  EXPECT_FALSE(sink.WaitForRequests(3, 50));
}

TEST_F(FirmwareDownloadTest, FailingDiskPieceSendsTheDiskFailedEvent) {
  Start("default");
  AddFault(0, kadlib_test::StatusFault(emu::FaultRequest::kScsi, 0x3B, kIoaMicrocodeError));
  dravo_test::EventSink sink;
  ASSERT_TRUE(sink.ok());
  kad::PdFwRequest request = DiskRequest(kDiskInSlot2, WriteFile("disk.bin", Image(100)));
  EXPECT_EQ(KadInvokeMethod(kad::kApiUpdatePdFirmware, &request, nullptr), kIoaMicrocodeError);
  ASSERT_TRUE(sink.WaitForRequests(2));
  const std::vector<kad::AenEventRecord> events = sink.Events();
  ASSERT_EQ(Codes(events), (std::vector<std::uint32_t>{9130, 9132}));
  EXPECT_EQ(events[1].severity, 2u);
  EXPECT_STREQ(events[1].text, "PD Firmware update Failed");
}

TEST_F(FirmwareDownloadTest, TargetThatIsNotReadyGetsNoPieceAndNoEvent) {
  Start("default");
  emu::FaultRule rule = kadlib_test::StatusFault(emu::FaultRequest::kScsi, 0x00, 0x02048000);
  rule.handle = 0xFFFFFFFF;
  AddFault(0, rule);
  dravo_test::EventSink sink;
  ASSERT_TRUE(sink.ok());
  kad::CtlrFwRequest request = ControllerRequest(WriteFile("fw.bin", Image(100)));
  EXPECT_EQ(KadInvokeMethod(kad::kApiUpdateFirmware, &request, nullptr), 0x02048000u);
  EXPECT_TRUE(Logged("--- Test Unit Failed"));
  EXPECT_EQ(Requests(CounterKind::kScsi, 0x3B), 0u);
  EXPECT_FALSE(sink.WaitForRequests(1, 50));
}

TEST_F(FirmwareDownloadTest, ImageLargerThanTheOffsetsReachIsRefusedBeforeAnythingIsSent) {
  Start("default");
  const std::string path = home_.Path("huge.bin");
  {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fseek(file, 16 * 1024 * 1024, SEEK_SET);  // 16 MiB and one byte
    std::fputc(1, file);
    std::fclose(file);
  }
  dravo_test::EventSink sink;
  ASSERT_TRUE(sink.ok());
  kad::CtlrFwRequest controller = ControllerRequest(path);
  kad::PdFwRequest disk = DiskRequest(kDiskInSlot2, path);
  EXPECT_EQ(KadInvokeMethod(kad::kApiUpdateFirmware, &controller, nullptr),
            kad::kStatusInvalidInput);
  EXPECT_EQ(KadInvokeMethod(kad::kApiUpdatePdFirmware, &disk, nullptr), kad::kStatusInvalidInput);
  EXPECT_EQ(Requests(CounterKind::kScsi, 0x00), 0u);
  EXPECT_EQ(Requests(CounterKind::kScsi, 0x3B), 0u);
  EXPECT_FALSE(sink.WaitForRequests(1, 50));
}

// The largest image the 24-bit offset reaches; an in-memory port keeps the 4096 pieces quick.
TEST_F(FirmwareDownloadTest, ImageOfExactly16MiBEndsAtTheLastOffset) {
  std::vector<emu::State> states;
  std::string error;
  ASSERT_TRUE(emu::LoadScenario("default", &states, &error)) << error;
  emu::InstallMemoryPort(0, states.at(0));
  struct RemovePort {
    ~RemovePort() { emu::RemoveMemoryPort(0); }
  } removePort;
  const std::vector<std::uint8_t> image = Image(16 * 1024 * 1024);
  kad::CtlrFwRequest request = ControllerRequest(WriteFile("fw.bin", image));
  ASSERT_EQ(OpenLibrary(), kad::kStatusSuccess);

  EXPECT_EQ(KadInvokeMethod(kad::kApiUpdateFirmware, &request, nullptr), kad::kStatusSuccess);

  const std::vector<std::string> blocks = CommandBlocks(0x3B);
  ASSERT_EQ(blocks.size(), 4096u);
  EXPECT_EQ(blocks.back(), WriteBufferBlock(0xFFF000, 4096));
  CloseLibrary();
  emu::State state;
  ASSERT_EQ(emu::MemoryPort(0)->Snapshot(&state), 0u);
  EXPECT_EQ(state.controller.download.received, image.size());
  EXPECT_EQ(state.controller.download.checksum, Fnv1a(image));
}

}  // namespace
}  // namespace kadlib_create_test
