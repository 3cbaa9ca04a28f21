// The emulator's handling of packets it cannot carry out: what the driver refuses outright and
// what the controller answers with an Illegal Request status, without ever touching a byte
// outside the buffer (the sanitizer build checks that).
#include <random>

#include <gtest/gtest.h>

#include "emulator/ioasc.h"
#include "tests/support/emulator/packets.h"

namespace emu::test {
namespace {

// A disk of the default scenario, used for commands that the controller knows but does not accept
// for a disk.
constexpr std::uint32_t kDisk0 = 0x00010000;

TEST(PacketTest, DriverRefusesWhatItCannotAnswerIn) {
  State state = ScenarioState("default");
  struct Case {
    const char* what;
    std::uint32_t control_code;
    std::size_t size;
  };
  // The header takes 28 bytes, so 27 is one too few. With 600 bytes the header fits but the status
  // block does not, so the controller would have nowhere to put an answer and the driver has to
  // refuse.
  const Case cases[] = {
      {"another control code", 0x4D004, 900},
      {"shorter than the header", platform::kIoctlScsiMiniport, 27},
      {"no room for the status block", platform::kIoctlScsiMiniport, 600},
  };
  for (const Case& c : cases) {
    Bytes packet = IoaPacket(wire::kRequestScsi, wire::kControllerHandle, MakeCdb({0x00}), 0);
    packet.resize(c.size);
    // Calls Execute itself, because the control code is one of the things varied and Send takes
    // none.
    const Outcome outcome = Execute(state, c.control_code, packet);
    EXPECT_EQ(outcome.error, platform::kErrorInvalidParameter) << c.what;
  }
  Bytes unknown_code = IoaPacket(wire::kRequestScsi, wire::kControllerHandle, MakeCdb({0x00}), 0);
  // Here the size and the outer control code are right, and only the code inside the header, at
  // byte 16, is unknown.
  wire::PutLe32(unknown_code, 16, 0x0E000000);
  EXPECT_EQ(Send(state, unknown_code).error, platform::kErrorInvalidParameter);
}

TEST(PacketTest, MalformedRequestBlocksGetInvalidRequest) {
  State state = ScenarioState("default");
  struct Case {
    const char* what;
    std::size_t at;  // byte to change
    std::uint8_t value;
  };
  // Each row changes a single byte of an inquiry that is otherwise good. Lengths are
  // little-endian, so the byte changed is the lowest: the data length at 60 drops from 100 to 9
  // while the packet keeps its size.
  const Case cases[] = {
      {"header length", 0, 27},       {"signature", 4, 'X'},
      {"length field", 24, 0},        {"data length", 60, 9},
      {"status block length", 72, 0}, {"additional data offset without descriptor", 76, 80},
      {"descriptor length", 56, 8},
  };
  for (const Case& c : cases) {
    Bytes packet =
        IoaPacket(wire::kRequestScsi, wire::kControllerHandle, MakeCdb({0x12, 0, 0, 0, 100}), 100);
    packet[c.at] = c.value;
    const Outcome outcome = Send(state, packet);
    // The driver lets all of these through. The controller finds the mistake and reports it in the
    // status block, so a caller must look at both results.
    EXPECT_EQ(outcome.error, platform::kErrorNone) << c.what;
    EXPECT_EQ(IoascOf(packet), kInvalidRequest) << c.what;
    EXPECT_EQ(DataOf(packet)[0], 0) << c.what << ": no data answered";
  }
}

TEST(PacketTest, AdditionalDataMustFitItsArea) {
  State state = ScenarioState("default");
  const Bytes additional(32, 0);
  Bytes packet = IoaPacket(wire::kRequestIoa, wire::kControllerHandle, MakeCdb({0xFB, 0x80}), 0,
                           true, additional);
  Send(state, packet);
  // Shows that the packet is good before it is changed, so the later refusal can only come from
  // the new length.
  EXPECT_EQ(IoascOf(packet), kGood);
  wire::PutLe16(packet, 78, 256);  // more than the 255 bytes the area holds
  // The same packet is sent again with the first answer's status still in it, so the second check
  // also shows that the status is written anew.
  Send(state, packet);
  EXPECT_EQ(IoascOf(packet), kInvalidRequest);
}

TEST(PacketTest, UnknownRequestsGetTheControllersIllegalRequestCodes) {
  State state = ScenarioState("default");
  struct Case {
    const char* what;
    std::uint8_t type;
    std::uint32_t handle;
    Cdb cdb;
    std::uint32_t ioasc;
  };
  // Three answers are kept apart: a request that is not understood, a handle that names nothing,
  // and a known command sent to the wrong kind of device. Opcodes belong to a request type, so
  // 0x12 is unknown as an IOA request and 0xC5 is unknown as a SCSI request.
  const Case cases[] = {
      {"request type 2", 2, wire::kControllerHandle, MakeCdb({0x00}), kInvalidRequest},
      {"request type 7", 7, wire::kControllerHandle, MakeCdb({0x00}), kInvalidRequest},
      {"unknown handle", wire::kRequestScsi, 0x12345678, MakeCdb({0x00}), kInvalidHandle},
      {"unknown handle, IOA", wire::kRequestIoa, 0x00000001, MakeCdb({0xC2}), kInvalidHandle},
      {"unknown SCSI opcode", wire::kRequestScsi, wire::kControllerHandle, MakeCdb({0xE7}),
       kInvalidRequest},
      {"unknown IOA opcode", wire::kRequestIoa, wire::kControllerHandle, MakeCdb({0xE7}),
       kInvalidRequest},
      {"unknown service action", wire::kRequestIoa, wire::kControllerHandle, MakeCdb({0xD2, 0x7F}),
       kInvalidRequest},
      {"SCSI command as IOA request", wire::kRequestIoa, wire::kControllerHandle, MakeCdb({0x12}),
       kInvalidRequest},
      {"IOA command as SCSI request", wire::kRequestScsi, wire::kControllerHandle, MakeCdb({0xC5}),
       kInvalidRequest},
      {"pipe to the controller", wire::kRequestPdDirect, wire::kControllerHandle, MakeCdb({0x12}),
       kNotAllowedToHandle},
      {"config table to a disk", wire::kRequestIoa, kDisk0, MakeCdb({0xC5}), kNotAllowedToHandle},
      {"mode sense to a disk", wire::kRequestScsi, kDisk0, MakeCdb({0x1A, 0, 0x25, 0, 255}),
       kNotAllowedToHandle},
      {"read capacity of the controller", wire::kRequestScsi, wire::kControllerHandle,
       MakeCdb({0x25}), kNotAllowedToHandle},
  };
  for (const Case& c : cases) {
    // The 64-byte data area is far from what some of these commands would use, but the type,
    // handle and opcode already decide the answer.
    Bytes packet = IoaPacket(c.type, c.handle, c.cdb, 64);
    const Outcome outcome = Send(state, packet);
    EXPECT_EQ(outcome.error, platform::kErrorNone) << c.what;
    EXPECT_EQ(IoascOf(packet), c.ioasc) << c.what;
  }
}

TEST(PacketTest, DataDirectionMustMatchTheCommand) {
  State state = ScenarioState("default");
  // An inquiry returns data, so marking its data area as outgoing contradicts the command.
  Bytes inquiry_out = IoaPacket(wire::kRequestScsi, wire::kControllerHandle,
                                MakeCdb({0x12, 0, 0, 0, 100}), 100, true);
  Send(state, inquiry_out);
  EXPECT_EQ(IoascOf(inquiry_out), kInvalidRequest);
  // The opposite case: MODE SELECT needs data from the caller, but the packet is marked as
  // expecting some.
  Bytes select_in =
      IoaPacket(wire::kRequestScsi, wire::kControllerHandle, MakeCdb({0x15, 0x11, 0, 0, 36}), 36);
  Send(state, select_in);
  EXPECT_EQ(IoascOf(select_in), kInvalidRequest);
}

TEST(PacketTest, AnswersStopAtTheAllocationLengthAndTheDataArea) {
  State state = ScenarioState("default");
  // The data area is larger than the allocation length: the rest stays as sent.
  Bytes packet =
      IoaPacket(wire::kRequestScsi, wire::kControllerHandle, MakeCdb({0x12, 0, 0, 0, 8}), 100);
  // The pattern makes untouched bytes visible. The inquiry may return 8 bytes, so byte 8 is the
  // first that must keep it.
  std::fill(MutableDataOf(packet).begin(), MutableDataOf(packet).end(), 0xEE);
  Send(state, packet);
  EXPECT_EQ(IoascOf(packet), kGood);
  EXPECT_EQ(TextAt(DataOf(packet), 8, 1), "\xEE");
  // The allocation length is larger than the data area: the answer is cut at the area.
  Bytes small = IoaPacket(wire::kRequestIoa, wire::kControllerHandle,
                          MakeCdb({0xC5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00, 0x10, 0x50}), 16);
  Send(state, small);
  // A shortened answer is still a good one, since the status gives no sign of the cut.
  EXPECT_EQ(IoascOf(small), kGood);
  // The command asks for 0x1050, or 4176, bytes, but the packet must keep its 16-byte data area
  // and not grow.
  EXPECT_EQ(small.size(), wire::kIoaRequestFixedSize + 16);
}

TEST(PacketTest, DriverQueriesAnswerWithTheirSizes) {
  State state = ScenarioState("default");
  for (const std::uint8_t opcode : std::initializer_list<std::uint8_t>{1, 2, 3, 4, 5, 7}) {
    // The exact size must be accepted and one byte less refused, which fixes the limit from both
    // sides.
    const std::uint32_t size = wire::DriverQueryDataSize(opcode);
    Bytes packet = DriverPacket(opcode, size);
    EXPECT_EQ(Send(state, packet).error, platform::kErrorNone) << int{opcode};
    Bytes too_small = DriverPacket(opcode, size - 1);
    // For a one-byte answer the shorter packet would have no data area at all, and that case is
    // left out.
    if (size > 1) {
      EXPECT_EQ(Send(state, too_small).error, platform::kErrorInvalidParameter) << int{opcode};
    }
  }
  // Numbers next to and between the known ones, with 64 bytes of room, so the number itself is
  // what gets refused.
  for (const std::uint8_t opcode : std::initializer_list<std::uint8_t>{0, 6, 8, 0xFF}) {
    Bytes packet = DriverPacket(opcode, 64);
    EXPECT_EQ(Send(state, packet).error, platform::kErrorInvalidParameter) << int{opcode};
  }
  Bytes bad_signature = DriverPacket(1, 24);
  // The signature starts at byte 4, so this spoils its second letter in a query that would
  // otherwise be answered.
  bad_signature[5] = 'X';
  EXPECT_EQ(Send(state, bad_signature).error, platform::kErrorInvalidParameter);
}

TEST(PacketTest, DriverQueryAnswers) {
  State state = ScenarioState("default");
  Bytes version = DriverPacket(wire::kQueryDriverVersion, 24);
  Send(state, version);
  // The answer begins after the 28-byte header, and the version is its second 32-bit field.
  EXPECT_EQ(wire::GetLe32(version, 28 + 4), 0x02010F03u);  // shown as 2.1.15.3
  Bytes pci = DriverPacket(wire::kQueryPciInformation, 256);
  Send(state, pci);
  // The answer is laid out like PCI configuration space: vendor and device id at 0 and 2,
  // subsystem vendor and subsystem id at 44 and 46.
  EXPECT_EQ(wire::GetLe16(pci, 28 + 0), 0x1F3C);
  EXPECT_EQ(wire::GetLe16(pci, 28 + 2), 0x0730);
  EXPECT_EQ(wire::GetLe16(pci, 28 + 44), 0x1F3C);
  EXPECT_EQ(wire::GetLe16(pci, 28 + 46), 0x0A10);
  Bytes adapter = DriverPacket(wire::kQueryAdapterId, 4);
  Send(state, adapter);
  EXPECT_EQ(wire::GetLe32(adapter, 28), 3u);
  // Statistics: a count, then per virtual disk id its reads and writes.
  state.arrays.push_back(Array{});
  // The order id chooses the entry that the counts go into, so the numbers below are looked for in
  // entry 2.
  state.arrays.back().order_id = 2;
  state.arrays.back().reads = 7;
  state.arrays.back().writes = 9;
  Bytes stats = DriverPacket(wire::kQueryStatistics, 772);
  Send(state, stats);
  // The count is 8 although there is a single array, so it gives the number of entries and not of
  // volumes.
  EXPECT_EQ(wire::GetLe32(stats, 28), 8u);
  // Entries take 12 bytes after the 4-byte count. Entry 2 starts at 4 + 24 = 28 in the data, with
  // its reads 4 bytes further on and its writes 8.
  EXPECT_EQ(wire::GetLe32(stats, 28 + 4 + 12 * 2 + 4), 7u);
  EXPECT_EQ(wire::GetLe32(stats, 28 + 4 + 12 * 2 + 8), 9u);
  // An entry without a volume reads as zero.
  EXPECT_EQ(wire::GetLe32(stats, 28 + 4 + 12 * 1 + 4), 0u);
}

// Every known command with random command block bytes, data lengths, directions and handles:
// whatever the answer, nothing is read or written outside the packet (the sanitizers watch).
TEST(PacketTest, RandomRequestsStayInsideTheirPackets) {
  // The fixed seed repeats the same requests on every run of a build, so the number printed on a
  // failure is enough to find the request again.
  std::mt19937 random(4711);
  const std::uint8_t opcodes[] = {0x00, 0x12, 0x15, 0x1A, 0x25, 0x3C, 0x55, 0x5A, 0x9E,
                                  0xA3, 0xA4, 0xC2, 0xC5, 0xCB, 0xD2, 0xF0, 0xFB};
  const std::uint32_t handles[] = {wire::kControllerHandle,
                                   0x00FF0000,
                                   0x00010000,
                                   0x00010005,
                                   0x00020000,
                                   0x00020001,
                                   0x12345678};
  const std::uint8_t types[] = {wire::kRequestScsi, wire::kRequestIoa, wire::kRequestPdDirect, 3};
  // One state serves all the requests, so changes made by earlier ones pile up and later ones meet
  // states that no scenario describes.
  State state = ScenarioState("boot-and-partitions");
  for (int i = 0; i < 5000; ++i) {
    Cdb cdb{};
    for (auto& b : cdb) b = static_cast<std::uint8_t>(random());
    cdb[0] = opcodes[random() % std::size(opcodes)];
    // Purely random service actions would seldom be known ones, so for this opcode they are drawn
    // from 0x13 to 0x1A.
    if (cdb[0] == 0xD2) cdb[1] = static_cast<std::uint8_t>(0x13 + random() % 8);
    // About a third of the requests get 0 to 7 bytes, where reading or writing past the end is
    // most likely. The others get up to 19999.
    const std::size_t length = random() % 3 == 0 ? random() % 8 : random() % 20000;
    // The compiler may evaluate the random calls among these arguments in any order, so a
    // different compiler can produce other requests from the same seed.
    Bytes packet =
        IoaPacket(types[random() % std::size(types)], handles[random() % std::size(handles)], cdb,
                  length, random() % 2 == 0);
    // Random contents start after the fixed part, so the lengths and offsets in the request block
    // stay valid and the commands themselves get to read the data.
    for (std::size_t j = wire::kIoaRequestFixedSize; j < packet.size(); ++j)
      packet[j] = static_cast<std::uint8_t>(random());
    const Outcome outcome = Send(state, packet);
    // The driver must accept each of these, as their headers are well formed. The controller's
    // status is left unchecked because it depends on the random bytes.
    ASSERT_EQ(outcome.error, platform::kErrorNone) << i;
    ASSERT_EQ(packet.size(), wire::kIoaRequestFixedSize + length);
  }
}

}  // namespace
}  // namespace emu::test
