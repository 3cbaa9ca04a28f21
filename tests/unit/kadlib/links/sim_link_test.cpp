// The simulator link against a scripted simulator: registration, the exchanges of the request
// and composite entries, and deregistration.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "kadlib/links/sim_link.h"
#include "kadlib/links/sim_sizes.h"
#include "platform/pipe.h"
#include "platform/pipe_listener.h"
#include "platform/thread.h"
#include "tests/support/kadlib/library_fixture.h"

namespace kadlib_test {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr char kMainPipe[] = "\\\\.\\pipe\\S2RMainPipe";
constexpr std::uint32_t kPeerWaitMs = 10000;

// A header with the start signature, then `data`.
Bytes Answer(const Bytes& data, std::uint32_t signature = kad::kSimStartSignature) {
  Bytes answer(kad::kSimHeaderSize + data.size());
  std::memcpy(answer.data(), &signature, sizeof(signature));
  answer[4] = 'S';
  std::copy(data.begin(), data.end(), answer.begin() + kad::kSimHeaderSize);
  return answer;
}

Bytes Code(std::uint32_t code) {
  Bytes data(4);
  std::memcpy(data.data(), &code, sizeof(code));
  return Answer(data);
}

template <class T>
Bytes Record(const T& record) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&record);
  return Answer(Bytes(bytes, bytes + sizeof(T)));
}

// Plays the simulator: takes the registration on the main pipe, connects to the two pipes it
// names, writes `acks`, then answers the n-th request with `answers[n]`; the next connection to
// the main pipe is the deregistration.
class ScriptedSimulator {
 public:
  ScriptedSimulator(std::vector<Bytes> acks, std::vector<Bytes> answers, bool deregisters = true)
      : acks_(std::move(acks)), answers_(std::move(answers)), deregisters_(deregisters) {
    listening_ = platform::PipeListen(kMainPipe, platform::PipeDirection::kInbound, 1024, nullptr,
                                      &main_) == platform::kErrorNone;
    if (listening_) thread_ = std::thread([this] { Serve(); });
  }
  ~ScriptedSimulator() {
    if (thread_.joinable()) thread_.join();
    for (platform::PipeHandle* pipe : {&toLibrary_, &fromLibrary_}) {
      if (*pipe != nullptr) platform::PipeClose(pipe);
    }
    if (main_ != nullptr) platform::PipeListenerClose(&main_);
  }

  // Waits until the script has run (the deregistration included).
  void Finish() {
    if (thread_.joinable()) thread_.join();
  }

  bool listening_ = false;
  kad::SimRegistrationMessage registration{};
  kad::SimRegistrationMessage deregistration{};
  std::vector<Bytes> requests;

 private:
  // Takes the next connection to the main pipe and the one message it brings.
  bool ReadMessage(kad::SimRegistrationMessage* message) {
    platform::PipeHandle pipe = nullptr;
    if (platform::PipeAccept(main_, kPeerWaitMs, &pipe) != platform::kErrorNone) return false;
    const bool whole = ReadWhole(pipe, message);
    platform::PipeClose(&pipe);
    return whole;
  }

  static bool ReadWhole(platform::PipeHandle pipe, kad::SimRegistrationMessage* message) {
    auto* bytes = reinterpret_cast<std::uint8_t*>(message);
    std::size_t have = 0;
    while (have < sizeof(*message)) {
      std::uint32_t got = 0;
      if (platform::PipeRead(pipe, {bytes + have, sizeof(*message) - have}, kPeerWaitMs, &got) !=
          platform::kErrorNone) {
        return false;
      }
      have += got;
    }
    return true;
  }

  void Serve() {
    if (!ReadMessage(&registration)) return;
    if (platform::PipeConnect(registration.readPipeName, platform::PipeAccess::kWrite,
                              &toLibrary_) != platform::kErrorNone ||
        platform::PipeConnect(registration.writePipeName, platform::PipeAccess::kRead,
                              &fromLibrary_) != platform::kErrorNone) {
      return;
    }
    std::uint32_t written = 0;
    for (const Bytes& ack : acks_) platform::PipeWrite(toLibrary_, ack, &written);
    for (const Bytes& answer : answers_) {
      Bytes request(kad::kSimMaxRequestSize);
      std::uint32_t got = 0;
      if (platform::PipeRead(fromLibrary_, request, kPeerWaitMs, &got) != platform::kErrorNone) {
        return;
      }
      request.resize(got);
      requests.push_back(request);
      platform::PipeWrite(toLibrary_, answer, &written);
    }
    if (deregisters_) ReadMessage(&deregistration);
  }

  std::vector<Bytes> acks_;
  std::vector<Bytes> answers_;
  bool deregisters_;
  platform::PipeListenerHandle main_ = nullptr;
  platform::PipeHandle toLibrary_ = nullptr;
  platform::PipeHandle fromLibrary_ = nullptr;
  std::thread thread_;
};

class SimLinkTest : public LibraryFixture {
 protected:
  void SetUp() override {
    LibraryFixture::SetUp();
    std::ofstream(home_.Path("conf/KadSimConf.txt")) << "SIM_FLAG = 1\n";
  }

  static kad::StatusCode Open() {
    kad::KadInitInput input{"KadTest"};
    return KadInvokeMethod(kad::kApiInit, &input, nullptr);
  }
  static kad::StatusCode Close() { return KadInvokeMethod(kad::kApiTerminate, nullptr, nullptr); }
};

TEST(SimPipeNamesTest, NamesCarryTheProcessId) {
  const kad::SimPipeNames names = kad::KadSimPipeNames(4242);
  EXPECT_STREQ(names.read, "\\\\.\\Pipe\\S2R4242");
  EXPECT_STREQ(names.write, "\\\\.\\Pipe\\R2S4242");
}

TEST_F(SimLinkTest, RegistrationAcknowledgedAtOnceAndDeregistrationAtTerminate) {
  ScriptedSimulator simulator({Answer({})}, {});
  ASSERT_TRUE(simulator.listening_);
  ASSERT_EQ(Open(), kad::kStatusSuccess);
  EXPECT_EQ(Close(), kad::kStatusSuccess);
  simulator.Finish();

  const kad::SimPipeNames names = kad::KadSimPipeNames(platform::CurrentProcessId());
  kad::SimRegistrationMessage expected;
  kad::KadCreateSimRegMesg(&expected, names.read, names.write, kad::kSimRegister);
  EXPECT_EQ(std::memcmp(&simulator.registration, &expected, sizeof(expected)), 0);
  EXPECT_EQ(expected.source, 0x41);
  EXPECT_EQ(expected.kind, 5);
  kad::KadCreateSimRegMesg(&expected, names.read, names.write, kad::kSimDeregister);
  EXPECT_EQ(std::memcmp(&simulator.deregistration, &expected, sizeof(expected)), 0);

  EXPECT_EQ(Sleeps(), (std::vector<std::uint32_t>{0, 1000}));
  for (const char* line :
       {"Mutex Acquired in KadInit()", "CreateNamedReadPipe() was successful.",
        "CreateNamedWritePipe() was successful.", "Main Pipe Connect successful.",
        "Registration Data Sent", "SIM PIPE Connect successful, registration Complete !",
        "Updating gConfig", "Mutex Released", " Successful deregistration "}) {
    EXPECT_TRUE(Logged(line)) << line;
  }
  EXPECT_TRUE(Logged(std::string("Read Pipe Name ") + names.read));
}

TEST_F(SimLinkTest, BadAcknowledgementIsRetriedFourMoreTimesThenFails) {
  const Bytes bad = Answer({}, 0x12345678);
  ScriptedSimulator simulator({bad, bad, bad, bad, bad}, {}, false);
  ASSERT_TRUE(simulator.listening_);
  EXPECT_EQ(Open(), kad::kStatusRequestFailed);
  EXPECT_EQ(Sleeps().size(), 10u);
  EXPECT_TRUE(Logged("Invalid ACK received 305419896"));
  EXPECT_TRUE(Logged("DEBUG: Retry Connection : 5"));
  EXPECT_FALSE(Logged("Updating gConfig"));
  kad::ContrList list{};
  EXPECT_EQ(KadInvokeMethod(kad::kApiGetContrList, nullptr, &list), kad::kStatusNotPermitted);
}

struct ExchangeCase {
  const char* name;
  std::int32_t index;
  Bytes input;   // the input record (empty: none)
  Bytes answer;  // what the simulator answers
  std::size_t outputSize;
  kad::StatusCode status;
  Bytes request;  // the expected request after the header
  Bytes output;   // the expected leading output bytes
  std::vector<std::string> logged;
};

Bytes PdProps100() { return Answer(Bytes(100, 0x5A)); }

const ExchangeCase kExchanges[] = {
    {"ControllerListHeaderOnly",
     kad::kApiGetContrList,
     {},
     Answer(Bytes(33, 0)),
     33,
     0,
     {},
     {},
     {"Sending opcode 5", "Read req for GET_CONTR_LIST", "Data Packet Size 33 bytes",
      "Data read from Pipe 49 bytes", "Start Signature matched", "Signature S"}},
    {"DeleteVolumeAnsweredZero",
     kad::kApiDeleteVdisk,
     Bytes(12, 0),
     Code(0),
     0,
     0,
     Bytes(8, 0),
     {},
     {"Simulator response Code 0"}},
    {"DeleteVolumeAnswered101",
     kad::kApiDeleteVdisk,
     Bytes(12, 0),
     Code(101),
     0,
     101,
     Bytes(8, 0),
     {},
     {"ERROR : Simulator response Code 101", "ERROR[101]: Failed to execute sim_ioctl"}},
    {"BatteryAnswered110",
     kad::kApiGetBatryProps,
     {0},
     Code(110),
     108,
     kad::kStatusSimBatteryAbsent,
     {0},
     Bytes(4, 0),
     {"ERROR : Simulator response Code 110"}},
    {"ShortPdProps",
     kad::kApiGetPdiskProps,
     {0, 0, 0, 0, 7, 0, 0, 0, 4, 0, 0, 0},
     PdProps100(),
     176,
     0,
     {0, 0, 0, 0, 7, 0, 0, 0},
     Bytes(100, 0x5A),
     {"ERROR : Not read all the data (SizeRead 116 bytes)",
      "ERROR : Received error from simulator ", "actualOutDataSize[100]--outDataSize[176]"}},
    {"CreateVolumeAnswersItsId",
     kad::kApiCreateVdisk,
     Bytes(84, 1),
     Answer({3}),
     1,
     0,
     Bytes(84, 1),
     {3},
     {"Read req for CREATE_VOLUME"}},
    {"SignatureMismatch",
     kad::kApiGetEnclrList,
     {0},
     Answer({1, 2}, 0),
     2,
     kad::kStatusRequestFailed,
     {0},
     {0, 0},
     {"ERROR : Start Signature mismatch in data from Sim"}},
};

class SimExchangeTest : public SimLinkTest, public ::testing::WithParamInterface<ExchangeCase> {};

TEST_P(SimExchangeTest, RequestAndAnswer) {
  const ExchangeCase& c = GetParam();
  ScriptedSimulator simulator({Answer({})}, {c.answer});
  ASSERT_TRUE(simulator.listening_);
  ASSERT_EQ(Open(), kad::kStatusSuccess);
  Bytes input = c.input;
  Bytes output(c.outputSize + 16, 0);
  EXPECT_EQ(KadInvokeMethod(c.index, input.empty() ? nullptr : input.data(), output.data()),
            c.status);
  ASSERT_EQ(Close(), kad::kStatusSuccess);
  simulator.Finish();

  ASSERT_EQ(simulator.requests.size(), 1u);
  Bytes expected = Answer(c.request);
  expected[4] = 0x50;
  const auto index = static_cast<std::uint32_t>(c.index);
  std::memcpy(expected.data() + 12, &index, sizeof(index));
  EXPECT_EQ(simulator.requests[0], expected);
  EXPECT_TRUE(std::equal(c.output.begin(), c.output.end(), output.begin()));
  // Nothing is written past the call's output record.
  EXPECT_EQ(Bytes(output.begin() + static_cast<std::ptrdiff_t>(c.outputSize), output.end()),
            Bytes(16, 0));
  for (const std::string& line : c.logged) EXPECT_TRUE(Logged(line)) << line;
}

INSTANTIATE_TEST_SUITE_P(Exchanges, SimExchangeTest, ::testing::ValuesIn(kExchanges),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(SimLinkTest, UnsupportedAndDispatchedIndicesNeverReachThePipes) {
  kad::ContrList list{};
  list.count = 9;
  ScriptedSimulator simulator({Answer({})}, {Record(list)});
  ASSERT_TRUE(simulator.listening_);
  ASSERT_EQ(Open(), kad::kStatusSuccess);
  std::uint8_t record[64] = {};
  for (int index : {4, 8, 10, 24, 32, 45, 46, 51, 53, 55, 60}) {
    EXPECT_EQ(KadInvokeMethod(index, record, record), kad::kStatusNotSupported) << index;
  }
  std::uint32_t version = 0;
  EXPECT_EQ(KadInvokeMethod(kad::kApiGetCompatVersion, nullptr, &version), kad::kStatusSuccess);
  EXPECT_EQ(version, 2u);
  // The one request the simulator saw is this one.
  kad::ContrList answered{};
  EXPECT_EQ(KadInvokeMethod(kad::kApiGetContrList, nullptr, &answered), kad::kStatusSuccess);
  EXPECT_EQ(answered.count, 9);
  ASSERT_EQ(Close(), kad::kStatusSuccess);
  simulator.Finish();
  EXPECT_EQ(simulator.requests.size(), 1u);
}

TEST_F(SimLinkTest, AllVirtualDiskPropertiesStopAtTheFirstFailure) {
  kad::VdList list{};
  list.vdCount = 3;
  list.vdId[0] = 4;
  list.vdId[1] = 6;
  list.vdId[2] = 7;
  kad::VdProps props{};
  props.vdId = 4;
  ScriptedSimulator simulator({Answer({})}, {Record(list), Record(props), Code(101)});
  ASSERT_TRUE(simulator.listening_);
  ASSERT_EQ(Open(), kad::kStatusSuccess);
  kad::CtlrIdRequest request{0};
  kad::AllVdProps all;
  std::memset(&all, 0xEE, sizeof(all));
  EXPECT_EQ(KadInvokeMethod(kad::kApiGetAllVdiskProps, &request, &all), 101u);
  EXPECT_EQ(all.vdCount, 1);
  EXPECT_EQ(all.vd[0].vdId, 4u);
  EXPECT_EQ(all.vd[1].vdId, 0u);  // zeroed first, and the failed answer is no record
  EXPECT_TRUE(Logged("ERROR :  Volume Property Query for 6 index failed"));
  ASSERT_EQ(Close(), kad::kStatusSuccess);
  simulator.Finish();
  ASSERT_EQ(simulator.requests.size(), 3u);
  EXPECT_EQ(simulator.requests[2][16 + 4], 6);  // the second disk's id
}

}  // namespace
}  // namespace kadlib_test
