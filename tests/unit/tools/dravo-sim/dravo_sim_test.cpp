// The simulator host's pieces: its command line, the request reader, the main pipe's messages
// and the answers it builds from the library's hardware path.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kadlib/links/pipe_records.h"
#include "tools/dravo-sim/answer.h"
#include "tools/dravo-sim/registration.h"
#include "tools/dravo-sim/request_reader.h"
#include "tools/dravo-sim/sim_options.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using dravo::sim::RequestFault;

// Builds a header followed by inputSize bytes of fill. The reserved header bytes stay 0. The size
// is not compared with the operation table, so the tests can also build requests whose input is
// too short or too long.
Bytes Request(std::uint32_t operation, std::size_t inputSize, std::uint8_t fill = 0) {
  kad::SimMessageHeader header{};
  header.signature = kad::kSimStartSignature;
  header.marker = kad::kSimRequestMarker;
  header.operation = operation;
  Bytes bytes(sizeof(header) + inputSize, fill);
  std::memcpy(bytes.data(), &header, sizeof(header));
  return bytes;
}

struct OptionsCase {
  std::vector<std::string> args;
  bool ok;
};

TEST(SimOptionsTest, CommandLine) {
  // Numbers may be decimal or hexadecimal: 0x2c=0x6E is the same pair as 44=110. The refused lines
  // cover no verb or another one, an option without its value, a pair without '=', an index of 60,
  // text or a negative number where a number is due, a second directory and an unknown option.
  const OptionsCase cases[] = {
      {{"serve"}, true},
      {{"serve", "/opt/velmora", "--code", "44=110", "--short", "27=100", "--bad-signature", "6",
        "--bad-ack", "--no-ack"},
       true},
      {{"serve", "--code", "0x2c=0x6E"}, true},
      {{}, false},
      {{"watch"}, false},
      {{"serve", "--code"}, false},
      {{"serve", "--code", "44"}, false},
      {{"serve", "--code", "60=1"}, false},
      {{"serve", "--short", "27=x"}, false},
      {{"serve", "--bad-signature", "-1"}, false},
      {{"serve", "a", "b"}, false},
      {{"serve", "--verbose"}, false},
  };
  for (const OptionsCase& c : cases) {
    dravo::sim::SimOptions options;
    std::string error;
    EXPECT_EQ(dravo::sim::ParseSimOptions(c.args, &options, &error), c.ok)
        << testing::PrintToString(c.args) << " " << error;
  }
  dravo::sim::SimOptions options;
  std::string error;
  // The table above checks only acceptance; this parse checks where the values end up. The index
  // is given as 0x2c and looked up as 44.
  ASSERT_TRUE(dravo::sim::ParseSimOptions(
      {"serve", "/opt/velmora", "--code", "0x2c=110", "--short", "27=100", "--no-ack"}, &options,
      &error));
  EXPECT_EQ(options.dir, "/opt/velmora");
  // OptionFor returns a pointer that is null for an index not given, so the test stops here before
  // the next line would dereference it.
  ASSERT_NE(dravo::sim::OptionFor(options.codes, 44), nullptr);
  EXPECT_EQ(*dravo::sim::OptionFor(options.codes, 44), 110u);
  EXPECT_EQ(*dravo::sim::OptionFor(options.shortAnswers, 27), 100u);
  // Codes and short answers are kept apart: 27 was given to --short and must not turn up among the
  // codes.
  EXPECT_EQ(dravo::sim::OptionFor(options.codes, 27), nullptr);
  EXPECT_TRUE(options.noAck);
  EXPECT_FALSE(options.badAck);
}

struct ReaderCase {
  const char* name;
  Bytes bytes;
  RequestFault fault;
};

// Works on its own copy, so one good request can serve several cases. The offset has to lie inside
// the bytes, as it is not checked.
Bytes WithByte(Bytes bytes, std::size_t offset, std::uint8_t value) {
  bytes[offset] = value;
  return bytes;
}

TEST(SimRequestReaderTest, RequestsAreTakenOnlyWhole) {
  // Each refused request spoils one thing. Offset 3 is the last signature byte, 4 the marker, and
  // 5 and 11 lie in the reserved bytes. Operation 6 takes one byte of input, so 0 and 2 bytes are
  // both wrong. 0xFFFFFFFF has the same bits as -1, so a table lookup through a signed index has
  // to refuse that too.
  const ReaderCase cases[] = {
      {"controller list", Request(5, 0), RequestFault::kNone},
      {"create volume", Request(18, 84), RequestFault::kNone},
      {"empty", {}, RequestFault::kNoHeader},
      {"half a header", Bytes(15, 0), RequestFault::kNoHeader},
      {"signature", WithByte(Request(5, 0), 3, 0x88), RequestFault::kSignature},
      {"marker", WithByte(Request(5, 0), 4, 0x51), RequestFault::kHeaderField},
      {"reserved byte 5", WithByte(Request(5, 0), 5, 1), RequestFault::kHeaderField},
      {"reserved byte 11", WithByte(Request(5, 0), 11, 1), RequestFault::kHeaderField},
      {"pass-through", Request(45, 0), RequestFault::kUnknownOperation},
      {"past the table", Request(0xFFFFFFFF, 0), RequestFault::kUnknownOperation},
      {"input missing", Request(6, 0), RequestFault::kLength},
      {"input too long", Request(6, 2), RequestFault::kLength},
  };
  for (const ReaderCase& c : cases) {
    dravo::sim::SimRequest request;
    EXPECT_EQ(dravo::sim::ReadSimRequest(c.bytes, &request), c.fault) << c.name;
    // The row doubles as the sign of success: it is set, with input of exactly the row's size,
    // when the request is whole, and stays null on every fault listed here.
    if (c.fault == RequestFault::kNone) {
      ASSERT_NE(request.row, nullptr) << c.name;
      EXPECT_EQ(request.input.size(), request.row->inputSize) << c.name;
    } else {
      EXPECT_EQ(request.row, nullptr) << c.name;
    }
  }
}

// Kind 5 registers and kind 4 deregisters. The message is returned as raw bytes so that a case can
// alter single ones.
Bytes Message(std::uint8_t kind, const kad::SimPipeNames& names) {
  kad::SimRegistrationMessage message;
  kad::KadCreateSimRegMesg(&message, names.read, names.write, kind);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&message);
  return Bytes(bytes, bytes + sizeof(message));
}

TEST(SimMainPipeTest, RegistrationsNameTheSendersOwnPipes) {
  using dravo::sim::MainPipeMessage;
  const kad::SimPipeNames own = kad::KadSimPipeNames(4242);
  const kad::SimPipeNames other = kad::KadSimPipeNames(4243);
  // Writes a digit over the terminator of the read pipe's name, which starts at offset 108. The
  // result begins with the sender's full name but belongs to 42427, so a comparison by prefix
  // would accept it.
  Bytes longerName = Message(5, own);
  longerName[108 + std::strlen(own.read)] = '7';  // "S2R42427"
  // Shares the source byte with a registration but has another request code, so it must be passed
  // on as kOther and not refused.
  kad::MainPipeRequest event{};
  event.source = kad::kMainPipeSource;
  event.request = kad::kMainPipeFabricatedEvent;
  const auto* eventBytes = reinterpret_cast<const std::uint8_t*>(&event);
  // kRefused is for a registration whose contents are wrong: names that are not the sender's own,
  // or reserved bytes in use. kOther is for packets that are not registrations at all, by their
  // request, source or size.
  const struct {
    const char* name;
    Bytes bytes;
    MainPipeMessage kind;
  } cases[] = {
      {"register", Message(5, own), MainPipeMessage::kRegister},
      {"deregister", Message(4, own), MainPipeMessage::kDeregister},
      {"another process's pipes", Message(5, other), MainPipeMessage::kRefused},
      {"a longer name", longerName, MainPipeMessage::kRefused},
      {"reserved bytes", WithByte(Message(5, own), 50, 1), MainPipeMessage::kRefused},
      {"fabricated event", Bytes(eventBytes, eventBytes + sizeof(event)), MainPipeMessage::kOther},
      {"other source", WithByte(Message(5, own), 0, 0x42), MainPipeMessage::kOther},
      {"short", Bytes(100, 0x41), MainPipeMessage::kOther},
  };
  for (const auto& c : cases) {
    kad::SimPipeNames names{};
    EXPECT_EQ(dravo::sim::ReadMainPipeMessage(c.bytes, 4242, &names), c.kind) << c.name;
    // The names are compared only for a registration; for the other kinds the test expects nothing
    // of them.
    if (c.kind == MainPipeMessage::kRegister) {
      EXPECT_STREQ(names.read, own.read);
    }
  }
}

// The hardware path as the answers see it: the record of every call filled with 0x5A, the
// status chosen per test.
kad::StatusCode gHardwareStatus = 0;
// Index of the last call to ScriptedHardware. Setting it to -1 beforehand shows afterwards whether
// a call was made.
std::int32_t gHardwareIndex = -1;

// Fills the record before returning the status, even a failing one. An answer that wrongly passed
// on the record of a failed call would therefore show 0x5A bytes instead of the code.
kad::StatusCode ScriptedHardware(std::int32_t index, void* in, void* out) {
  gHardwareIndex = index;
  const kad::SimRequestRow* row = kad::FindSimRequestRow(index);
  if (row == nullptr || in == nullptr || out == nullptr) return kad::kStatusInvalidInput;
  std::memset(out, 0x5A, row->recordSize);
  return gHardwareStatus;
}

struct AnswerCase {
  const char* name;
  std::vector<std::string> options;
  Bytes request;
  kad::StatusCode hardware;
  std::uint32_t signature;
  Bytes data;  // after the header
};

// The four bytes of a status in the machine's own byte order, as they follow the header when an
// answer carries a code instead of a record.
Bytes Code(std::uint32_t code) {
  Bytes data(4);
  std::memcpy(data.data(), &code, sizeof(code));
  return data;
}

TEST(SimAnswerTest, AnswersComeFromTheHardwarePath) {
  const std::uint32_t good = kad::kSimStartSignature;
  // The data depends on the operation and the outcome. Operation 5 returns its 33-byte record, 18
  // a single byte, and 19 has no record to return, so it answers with a zero status. A failure is
  // cut down to its four-byte code. The short answer keeps 100 bytes, and the spoiled signature
  // leaves the data alone. An unknown operation gets a bare header, while 3 bytes of input for
  // operation 6 get the invalid-input code.
  const AnswerCase cases[] = {
      {"record", {}, Request(5, 0), 0, good, Bytes(33, 0x5A)},
      {"status only", {}, Request(19, 8), 0, good, Code(0)},
      {"new volume id", {}, Request(18, 84), 0, good, Bytes(1, 0x5A)},
      {"failure", {}, Request(6, 1), 0x10000001, good, Code(0x10000001)},
      {"no battery", {}, Request(44, 1), kad::kStatusSimBatteryAbsent, good, Code(101)},
      {"coded", {"--code", "44=110"}, Request(44, 1), 0, good, Code(110)},
      {"short", {"--short", "27=100"}, Request(27, 8), 0, good, Bytes(100, 0x5A)},
      {"bad signature", {"--bad-signature", "5"}, Request(5, 0), 0, 0, Bytes(33, 0x5A)},
      {"unknown operation", {}, Request(45, 0), 0, good, {}},
      {"malformed", {}, Request(6, 3), 0, good, Code(kad::kStatusInvalidInput)},
  };
  for (const AnswerCase& c : cases) {
    std::vector<std::string> args{"serve"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    dravo::sim::SimOptions options;
    std::string error;
    ASSERT_TRUE(dravo::sim::ParseSimOptions(args, &options, &error)) << c.name;
    // The callback is a plain function, so the status has to be set before AnswerRequest runs.
    gHardwareStatus = c.hardware;
    const Bytes answer = dravo::sim::AnswerRequest(c.request, options, ScriptedHardware);
    // The copy of the header and the iterator arithmetic below need at least a full header, so a
    // shorter answer ends the test here.
    ASSERT_GE(answer.size(), kad::kSimHeaderSize) << c.name;
    kad::SimMessageHeader header;
    std::memcpy(&header, answer.data(), sizeof(header));
    EXPECT_EQ(header.signature, c.signature) << c.name;
    EXPECT_EQ(Bytes(answer.begin() + kad::kSimHeaderSize, answer.end()), c.data) << c.name;
  }
  // A coded answer never reaches the hardware.
  gHardwareIndex = -1;
  dravo::sim::SimOptions options;
  std::string error;
  ASSERT_TRUE(dravo::sim::ParseSimOptions({"serve", "--code", "44=110"}, &options, &error));
  dravo::sim::AnswerRequest(Request(44, 1), options, ScriptedHardware);
  // Still -1, so the code 110 was answered from the options alone.
  EXPECT_EQ(gHardwareIndex, -1);
}

TEST(SimAnswerTest, AcknowledgementCarriesTheSignatureUnlessAskedNotTo) {
  dravo::sim::SimOptions options;
  Bytes ack = dravo::sim::Acknowledgement(options);
  ASSERT_EQ(ack.size(), kad::kSimHeaderSize);
  // The signature 0x89ABCDEF with its lowest byte first.
  EXPECT_EQ(Bytes(ack.begin(), ack.begin() + 4), (Bytes{0xEF, 0xCD, 0xAB, 0x89}));
  options.badAck = true;
  // With badAck set the four signature bytes must be zero.
  ack = dravo::sim::Acknowledgement(options);
  EXPECT_EQ(Bytes(ack.begin(), ack.begin() + 4), Bytes(4, 0));
}

}  // namespace
