// What the main pipe accepts, and every way a packet is refused.
#include "tools/dravo-evtd/request_check.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace evtd_test {
namespace {

// The accepted pipe names below end in this number. The refused ones end in 4243, in 04242, or in
// no number at all.
constexpr std::uint32_t kSender = 4242;

// The packet starts zeroed, so fields that are not set read as 0 and the event text is empty.
// snprintf cuts a long name and still terminates it, so a name without a terminator has to be
// written into the field by hand.
kad::MainPipeRequest Request(std::uint8_t code, const char* pipe = "") {
  kad::MainPipeRequest request{};
  request.source = kad::kMainPipeSource;
  request.request = code;
  request.clientKind = kad::kMainPipeClientKind;
  std::snprintf(request.clientPipeName, sizeof request.clientPipeName, "%s", pipe);
  return request;
}

// The claimed size is separate from the object, so a case can present the same packet as 903 or 0
// bytes. A null result means accepted; otherwise it is the reason for refusal.
const char* Check(const kad::MainPipeRequest& request, evtd::CheckedRequest& out,
                  std::size_t size = sizeof(kad::MainPipeRequest)) {
  return evtd::CheckRequest({reinterpret_cast<const std::uint8_t*>(&request), size}, kSender, out);
}

TEST(RequestCheckTest, AcceptedRequests) {
  evtd::CheckedRequest out;
  EXPECT_EQ(Check(Request(1, "\\\\.\\Pipe\\Aen2Kad4242"), out), nullptr);
  EXPECT_EQ(out.kind, evtd::RequestKind::kRegister);
  EXPECT_EQ(out.clientPipe, "\\\\.\\Pipe\\Aen2Kad4242");
  // The name differs from the one above in the case of its letters and must still match.
  EXPECT_EQ(Check(Request(0, "\\\\.\\pipe\\AEN2KAD4242"), out), nullptr);
  EXPECT_EQ(out.kind, evtd::RequestKind::kDeregister);
  kad::MainPipeRequest event = Request(3);
  std::memset(event.event.text, 'x', sizeof event.event.text);  // no terminator of its own
  EXPECT_EQ(Check(event, out), nullptr);
  EXPECT_EQ(out.kind, evtd::RequestKind::kEvent);
  // The checked copy gives up its last character to a terminator: 511 characters and a NUL.
  EXPECT_EQ(std::strlen(out.event.text), 511u);
  // Like the event above, a stop carries an empty client pipe name and is still accepted.
  EXPECT_EQ(Check(Request(evtd::kStopRequest), out), nullptr);
  EXPECT_EQ(out.kind, evtd::RequestKind::kStop);
}

TEST(RequestCheckTest, RefusedPackets) {
  kad::MainPipeRequest wrongSource = Request(3);
  wrongSource.source = 'B';
  kad::MainPipeRequest unterminated = Request(1);
  // The whole field is filled, leaving no NUL for a string function to stop at.
  std::memset(unterminated.clientPipeName, 'a', sizeof unterminated.clientPipeName);
  struct Case {
    kad::MainPipeRequest request;
    std::size_t size;
    const char* reason;
  };
  // Each packet departs from an accepted one in one respect, so the reason shows which check
  // caught it. "Aen2Kad04242" has the same numeric value as the sender's id but different text:
  // parsing the digits and comparing numbers would let it through.
  const std::vector<Case> cases = {
      {Request(3), 903, "packet of the wrong size"},
      {Request(3), 0, "packet of the wrong size"},
      {wrongSource, sizeof(kad::MainPipeRequest), "wrong source byte"},
      {Request(2), sizeof(kad::MainPipeRequest), "unknown request"},
      {Request(0xFF), sizeof(kad::MainPipeRequest), "unknown request"},
      {unterminated, sizeof(kad::MainPipeRequest), "client pipe name is not NUL-terminated"},
      {Request(1, "\\\\.\\Pipe\\Aen2Kad4243"), sizeof(kad::MainPipeRequest),
       "client pipe name is not the sender's own"},
      {Request(1, "\\\\.\\Pipe\\Aen2Kad"), sizeof(kad::MainPipeRequest),
       "client pipe name is not the sender's own"},
      {Request(0, "\\\\.\\Pipe\\S2RMainPipe"), sizeof(kad::MainPipeRequest),
       "client pipe name is not the sender's own"},
      {Request(1, "\\\\.\\Pipe\\Aen2Kad04242"), sizeof(kad::MainPipeRequest),
       "client pipe name is not the sender's own"},
  };
  for (const Case& c : cases) {
    evtd::CheckedRequest out;
    const char* reason = Check(c.request, out, c.size);
    ASSERT_NE(reason, nullptr) << c.reason;
    EXPECT_STREQ(reason, c.reason);
  }
}

}  // namespace
}  // namespace evtd_test
