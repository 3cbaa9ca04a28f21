// Locate (index 35) and the enclosure calls (39 to 42) against the emulated enclosure.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "emulator/ioasc.h"
#include "kadlib/devices/enclosure_services.h"
#include "kadlib/devices/locate.h"
#include "tests/support/kadlib/emulated_library.h"

namespace kadlib_controller_test {
namespace {

using EnclosureTest = EmulatedLibrary;

// Keys for counting two SCSI commands: 0x1C reads a diagnostic page from the enclosure and 0x1D
// sends one to it. The tests use them to tell reading from writing.
constexpr std::uint32_t kReceiveDiagnostic = ScsiKey(0x1C);
constexpr std::uint32_t kSendDiagnostic = ScsiKey(0x1D);

// Sends one locate request to controller 0. The state starts at 0xEE, a value no test expects, so
// a result of 0 must have been stored by the library, on refusals too.
kad::StatusCode Locate(std::uint32_t deviceType, std::uint32_t deviceId, std::uint32_t operation,
                       std::uint32_t* state) {
  kad::LocateRequest request{0, {}, deviceId, deviceType, operation};
  *state = 0xEE;
  return KadInvokeMethod(kad::kApiLocateDevice, &request, state);
}

std::uint32_t QueryPd(std::uint32_t slot) {
  std::uint32_t state = 0xEE;
  // EXPECT is used because the ASSERT macros return without a value and do not compile in a
  // function that returns one. After a failure the state is still returned, and the caller's
  // comparison judges it.
  EXPECT_EQ(Locate(kad::kDeviceTypePhysicalDisk, slot, kad::kLocateQuery, &state),
            kad::kStatusSuccess);
  return state;
}

TEST_F(EnclosureTest, LocateOnAndOffOfOneDisk) {
  // Slot 1 is already indicating, so the test can see whether switching slot 3 disturbs it.
  Open("default", [](emu::State& s) { s.enclosure.identify = {1}; });
  std::uint32_t state;
  ASSERT_EQ(Locate(kad::kDeviceTypePhysicalDisk, 3, kad::kLocateOn, &state), kad::kStatusSuccess);
  EXPECT_EQ(state, 0u);
  EXPECT_EQ(State(0).enclosure.identify, (emu::Bytes{1, 3})) << "only slot 3 selected";
  // The counts are checked before the queries run, so they belong to a single locate: four page
  // reads and one write.
  EXPECT_EQ(Count(0, kSendDiagnostic), 1u);
  EXPECT_EQ(Count(0, kReceiveDiagnostic), 4u);
  EXPECT_TRUE(Logged("Locate Operation on Physical Disk <0>-<3>"));
  EXPECT_EQ(QueryPd(3), 1u);
  EXPECT_EQ(QueryPd(0), 0u);
  EXPECT_EQ(QueryPd(1), 1u);
  EXPECT_EQ(Count(0, kSendDiagnostic), 1u) << "a query writes nothing";

  ASSERT_EQ(Locate(kad::kDeviceTypePhysicalDisk, 3, kad::kLocateOff, &state), kad::kStatusSuccess);
  // Switching slot 3 off must leave the light of slot 1 as it was before the test began.
  EXPECT_EQ(State(0).enclosure.identify, emu::Bytes{1});
  EXPECT_EQ(QueryPd(3), 0u);
}

TEST_F(EnclosureTest, LocateSendsAControlPageThatAsksForNothingElse) {
  // A failed disk's slot reads bypassed with a fault, and the enclosure reports its critical
  // condition: sent back as they read, both would be requests.
  Open("raid5-degraded", [](emu::State& s) { s.enclosure.removal = {1}; });
  std::uint32_t state;
  ASSERT_EQ(Locate(kad::kDeviceTypePhysicalDisk, 2, kad::kLocateOn, &state), kad::kStatusSuccess);
  ASSERT_EQ(Locate(kad::kDeviceTypePhysicalDisk, 1, kad::kLocateOn, &state), kad::kStatusSuccess);
  // Slot 2 stays on through both writes for slot 1, so a write for one slot must carry over the
  // indication of the others.
  ASSERT_EQ(Locate(kad::kDeviceTypePhysicalDisk, 1, kad::kLocateOff, &state), kad::kStatusSuccess);
  // One copy is taken, so all checks look at the same moment.
  const emu::Enclosure enclosure = State(0).enclosure;
  EXPECT_EQ(enclosure.identify, emu::Bytes{2});
  EXPECT_TRUE(enclosure.bypassed.empty());
  EXPECT_TRUE(enclosure.disabled.empty());
  EXPECT_TRUE(enclosure.insertion.empty());
  EXPECT_EQ(enclosure.indicators, 0u);
  EXPECT_TRUE(enclosure.removal.empty())
      << "the selected slot's element asks for what locate wants, nothing more";
}

TEST_F(EnclosureTest, LocateAVirtualDisk) {
  // Virtual disk 1 has its members in slots 2 and 3, and only one of them is lit at the start. The
  // query answers 1 only once both are.
  Open("boot-and-partitions", [](emu::State& s) { s.enclosure.identify = {2}; });
  std::uint32_t state;
  ASSERT_EQ(Locate(kad::kDeviceTypeVirtualDisk, 1, kad::kLocateQuery, &state), kad::kStatusSuccess);
  EXPECT_EQ(state, 0u) << "one member indicating, the other not";
  ASSERT_EQ(Locate(kad::kDeviceTypeVirtualDisk, 1, kad::kLocateOn, &state), kad::kStatusSuccess);
  // On and off store 0 even when they succeed; only a query reports whether the lights are on.
  EXPECT_EQ(state, 0u);
  EXPECT_EQ(State(0).enclosure.identify, (emu::Bytes{2, 3}));
  ASSERT_EQ(Locate(kad::kDeviceTypeVirtualDisk, 1, kad::kLocateQuery, &state), kad::kStatusSuccess);
  EXPECT_EQ(state, 1u);
  ASSERT_EQ(Locate(kad::kDeviceTypeVirtualDisk, 1, kad::kLocateOff, &state), kad::kStatusSuccess);
  // Off clears every member, including slot 2, which was lit before the first call.
  EXPECT_TRUE(State(0).enclosure.identify.empty());

  // The order id is changed while the library is open, and the next call must work with the new
  // value.
  Modify(0, [](emu::State& s) { s.arrays[1].order_id = 0x81; });
  ASSERT_EQ(Locate(kad::kDeviceTypeVirtualDisk, 1, kad::kLocateOn, &state), kad::kStatusSuccess)
      << "a partially configured virtual disk is found by its id";
  EXPECT_EQ(State(0).enclosure.identify, (emu::Bytes{2, 3}));
}

TEST_F(EnclosureTest, LocateRefusals) {
  Open("default", [](emu::State& s) { s.disks.pop_back(); });  // slot 5 empty
  struct Case {
    const char* name;
    std::uint32_t deviceType;
    std::uint32_t deviceId;
    std::uint32_t operation;
    kad::StatusCode status;
    const char* logged;
    std::uint64_t reads;
  };
  // The reads column shows how far each request gets. An unknown operation and an empty slot are
  // noticed only after the four page reads, while a wrong enclosure, an oversized slot, an unknown
  // volume or an unsupported type costs none. The empty and the oversized slot log the same line,
  // so the read count is what tells them apart.
  const Case cases[] = {
      {"operation 3", kad::kDeviceTypePhysicalDisk, 2, 3, kad::kStatusInvalidInput,
       "ERROR : Invalid locate Operation", 4},
      {"enclosure 1", kad::kDeviceTypePhysicalDisk, kad::MakeCompositePdId(1, 2), kad::kLocateOn,
       kad::kStatusNotFound, "ERROR: Failed to get Enclosure Handle for enclId : 1", 0},
      {"empty slot", kad::kDeviceTypePhysicalDisk, 5, kad::kLocateOn, kad::kStatusNotFound,
       "ERROR : Element Index could not be found, Unable to locate", 4},
      // Slot 259 is not slot 3 (its low byte), which holds a disk.
      {"slot wider than a byte", kad::kDeviceTypePhysicalDisk, kad::MakeCompositePdId(0, 0x100 + 3),
       kad::kLocateOn, kad::kStatusNotFound,
       "ERROR : Element Index could not be found, Unable to locate", 0},
      {"no such virtual disk", kad::kDeviceTypeVirtualDisk, 0, kad::kLocateOn, kad::kStatusNotFound,
       "ERROR:  Failed to get VD Index from Order ID for Locate", 0},
      {"device type 5", 5, 0, kad::kLocateOn, kad::kStatusInvalidInput,
       "ERROR: Locate not Supported on Device type provided", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the reads of earlier rows would add up and the per-row counts would be wrong.
    ResetCounters();
    std::uint32_t state;
    EXPECT_EQ(Locate(c.deviceType, c.deviceId, c.operation, &state), c.status);
    EXPECT_EQ(state, 0u);
    EXPECT_TRUE(Logged(c.logged));
    EXPECT_EQ(Count(0, kReceiveDiagnostic), c.reads);
    EXPECT_EQ(Count(0, kSendDiagnostic), 0u);
  }
  EXPECT_TRUE(State(0).enclosure.identify.empty());
  // The log also holds a general line for each device kind, besides the specific reason checked in
  // the loop.
  EXPECT_TRUE(Logged("ERROR: Failed to Locate Physical Disk"));
  EXPECT_TRUE(Logged("ERROR: Failed to Locate Volume"));
  // The helper always passes a valid output, so the null case is built by hand. The request is
  // otherwise correct, which leaves the null pointer as the reason for refusal; afterwards only
  // the controller id is changed.
  kad::LocateRequest request{0, {}, 2, kad::kDeviceTypePhysicalDisk, kad::kLocateOn};
  EXPECT_EQ(KadInvokeMethod(kad::kApiLocateDevice, &request, nullptr), kad::kStatusInvalidInput);
  request.ctlrId = 1;
  std::uint32_t state;
  EXPECT_EQ(KadInvokeMethod(kad::kApiLocateDevice, &request, &state), kad::kStatusInvalidInput);
}

TEST_F(EnclosureTest, LocateRequestsThatFail) {
  struct Case {
    const char* name;
    emu::FaultRule fault;
    const char* logged;
  };
  emu::FaultRule additional =
      CommandFault(emu::FaultRequest::kScsi, 0x1C, -1, emu::kInvalidRequest);
  // Naming the page limits the fault to reads of page 0x0A, so the other pages still answer and
  // the failure comes at that one step.
  additional.page = 0x0A;
  const Case cases[] = {
      {"additional element status", additional,
       "ERROR :  Failed to query Additional Status Desc Page"},
      {"enclosure control",
       CommandFault(emu::FaultRequest::kScsi, 0x1D, -1, emu::kInvalidParameterList),
       "ERROR : Send Diagnostic failed for locate on Pd <>-<>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open("default");
    AddFault(0, c.fault);
    std::uint32_t state;
    // The caller gets the injected status itself, not a general failure code.
    EXPECT_EQ(Locate(kad::kDeviceTypePhysicalDisk, 2, kad::kLocateOn, &state), c.fault.value);
    EXPECT_TRUE(Logged(c.logged));
    // Both rows end with this same line, although neither of them makes page 02 fail; the specific
    // line checked before it tells the causes apart.
    EXPECT_TRUE(Logged("ERROR : failed to query Diagnostics page 02 "));
    EXPECT_TRUE(State(0).enclosure.identify.empty());
    CloseLibrary();
  }
}

TEST_F(EnclosureTest, EnclosureWithoutAdditionalStatusLocatesNothing) {
  // The list leaves out page 0x0A, the one the slot search works on.
  Open("default", [](emu::State& s) { s.enclosure.diagnostic_pages = {0x00, 0x01, 0x02}; });
  std::uint32_t state;
  // The call reports success although no light is switched, so the status alone does not prove
  // that a disk is indicating.
  EXPECT_EQ(Locate(kad::kDeviceTypePhysicalDisk, 2, kad::kLocateOn, &state), kad::kStatusSuccess);
  EXPECT_EQ(state, 0u);
  // A single read shows that the call gives up before it asks for any further page.
  EXPECT_EQ(Count(0, kReceiveDiagnostic), 1u);
  EXPECT_TRUE(State(0).enclosure.identify.empty());
  EXPECT_TRUE(Logged("ERROR :  Essential Pages not supported , unable to get all properties"));
}

TEST_F(EnclosureTest, NoEnclosure) {
  Open("default", [](emu::State& s) { s.enclosure.present = false; });
  kad::CtlrIdRequest request{0};
  // The nonzero start values show that the call clears the list instead of leaving it as it found
  // it.
  kad::EnclList list{0xEE, {0xEE}};
  EXPECT_EQ(KadInvokeMethod(kad::kApiGetEnclrList, &request, &list), kad::kStatusSuccess);
  EXPECT_EQ(list.enclCount, 0);
  EXPECT_EQ(list.enclosureId[0], 0);
  kad::AllEnclProps all;
  std::memset(&all, 0xEE, sizeof(all));
  // Without an enclosure the calls that collect succeed with an empty result, while asking for
  // enclosure 0 by id, or locating a disk, ends in not found.
  EXPECT_EQ(KadInvokeMethod(kad::kApiGetAllEnclrProps, &request, &all), kad::kStatusSuccess);
  const kad::AllEnclProps none{};
  EXPECT_EQ(FirstDifference(all, none), -1);
  kad::EnclRequest one{0, 0};
  kad::EnclProps props;
  EXPECT_EQ(KadInvokeMethod(kad::kApiGetEnclrProps, &one, &props), kad::kStatusNotFound);
  EXPECT_TRUE(Logged("ERROR : Enclosure : 0 Could Not be located"));
  std::uint32_t state;
  EXPECT_EQ(Locate(kad::kDeviceTypePhysicalDisk, 2, kad::kLocateQuery, &state),
            kad::kStatusNotFound);
}

// Takes the length from the array type, because these fields are padded with spaces and need not
// end in a zero. The plain string constructor would run on into the next field.
template <std::size_t N>
std::string Field(const char (&field)[N]) {
  return std::string(field, N);
}

// The enclosure of the default scenario: 8 slots after power supplies, cooling, temperature,
// expander, controller electronics and voltage elements.
kad::EnclProps ExpectedDefaultProps() {
  // These values hold only together with the FailedDiskAndFan edit, which causes the 2 in group 0
  // and the 3 in group 3. A change to one function needs the matching change in the other.
  kad::EnclProps p{};
  // The text is copied without a terminating zero, and its length has to match the field: the
  // product id is padded to 16 characters.
  std::memcpy(p.productId, "VELMORA BP8     ", 16);
  std::memcpy(p.vendorId, "ZENTROVY", 8);
  std::memcpy(p.model, "ORA", 3);
  std::memcpy(p.serialNumber, "BP8A1193", 8);
  std::memcpy(p.firmwareLevel, "0107", 4);
  p.resHandle = 0x00FF0000;
  p.groups[0] = {8, {}, {1, 1, 2, 1}};  // slot 2 holds a failed disk
  p.groups[1] = {2, {}, {1, 1, 0, 0}};
  p.groups[2] = {1, {}, {1, 0, 0, 0}};
  // The last list holds status codes by element position, not totals. Three fans give a count of 3
  // and the codes 1, 3 and 1, and the fourth position has no element and stays 0.
  p.groups[3] = {3, {}, {1, 3, 1, 0}};
  p.groups[4] = {2, {}, {1, 1, 0, 0}};
  p.groups[5] = {2, {}, {1, 1, 0, 0}};
  // Group 6 is not set and keeps the zeros from the initialization, so the record must report
  // nothing for it.
  p.groups[7] = {1, {}, {1, 0, 0, 0}};
  return p;
}

void FailedDiskAndFan(emu::State& s) {
  s.disks[2].state = emu::DiskState::kFailed;
  // The fans are second in the emulated element list but come out as group 3 of the record, so the
  // two positions are not interchangeable.
  s.enclosure.elements[1].statuses[1] = 3;      // a noncritical fan
  s.enclosure.elements.push_back({0x07, {1}});  // a type the record does not collect
}

TEST_F(EnclosureTest, PropertiesOfTheEnclosure) {
  Open("default", FailedDiskAndFan);
  kad::EnclRequest request{0, 0};
  kad::EnclProps props;
  std::memset(&props, 0xEE, sizeof(props));
  ASSERT_EQ(KadInvokeMethod(kad::kApiGetEnclrProps, &request, &props), kad::kStatusSuccess);
  const kad::EnclProps expected = ExpectedDefaultProps();
  // The comparison covers the complete record, so the fill above also catches gaps that the
  // library does not write.
  EXPECT_EQ(FirstDifference(props, expected), -1);
  // Comparing the text separately gives a readable message on failure, where the check above
  // reports only a position.
  EXPECT_EQ(Field(props.productId), "VELMORA BP8     ");
  EXPECT_EQ(props.groups[0].count, 8);
  EXPECT_TRUE(Logged("INF: Device ID not recognized"));

  kad::CtlrIdRequest ctlr{0};
  kad::AllEnclProps all;
  std::memset(&all, 0xEE, sizeof(all));
  ASSERT_EQ(KadInvokeMethod(kad::kApiGetAllEnclrProps, &ctlr, &all), kad::kStatusSuccess);
  EXPECT_EQ(all.enclCount, 1);
  // Both calls must describe the enclosure identically; a field filled in by just one of them
  // fails here.
  EXPECT_EQ(FirstDifference(all.encl[0], expected), -1);
  EXPECT_TRUE(Logged("INFO: Found Max Supported Enclosures, Not Looking for more enclosures now"));

  kad::EnclList list{};
  ASSERT_EQ(KadInvokeMethod(kad::kApiGetEnclrList, &ctlr, &list), kad::kStatusSuccess);
  EXPECT_EQ(list.enclCount, 1);
  EXPECT_EQ(list.enclosureId[0], 0);

  request.enclosureId = 1;
  EXPECT_EQ(KadInvokeMethod(kad::kApiGetEnclrProps, &request, &props), kad::kStatusNotFound);
}

TEST_F(EnclosureTest, PageFailuresLeaveTheIdentityOnly) {
  // Builds a fault for reads of one page only, so every row fails at a different point of the same
  // sequence.
  const auto receiveFault = [](int page) {
    emu::FaultRule rule = CommandFault(emu::FaultRequest::kScsi, 0x1C, -1, emu::kInvalidRequest);
    rule.page = page;
    return rule;
  };
  struct Case {
    const char* name;
    emu::Bytes pages;
    int failingPage;
    const char* logged;
  };
  // Three rows make a listed page fail. In the last, the status page is not listed at all and -1
  // means that no fault is added.
  const Case cases[] = {
      {"supported pages",
       {0x00, 0x01, 0x02, 0x0A},
       0x00,
       "ERROR :  Failed to query Supported Pages"},
      {"configuration",
       {0x00, 0x01, 0x02, 0x0A},
       0x01,
       "ERROR :  Failed to query Cofiguration Page"},
      {"status", {0x00, 0x01, 0x02, 0x0A}, 0x02, "ERROR :  Failed to query Status Page"},
      {"no status page",
       {0x00, 0x01, 0x0A},
       -1,
       "ERROR :  Essential Pages not supported , unable to get all properties"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open("default", [&c](emu::State& s) {
      FailedDiskAndFan(s);
      s.enclosure.diagnostic_pages = c.pages;
    });
    if (c.failingPage >= 0) AddFault(0, receiveFault(c.failingPage));
    kad::EnclRequest request{0, 0};
    kad::EnclProps props;
    // A page that cannot be read is not an error for the caller: the call succeeds, and only the
    // log tells why the groups are empty.
    EXPECT_EQ(KadInvokeMethod(kad::kApiGetEnclrProps, &request, &props), kad::kStatusSuccess);
    kad::EnclProps identity = ExpectedDefaultProps();
    // With the groups cleared the expected record is the identity alone. The whole record is
    // compared, so groups filled in before the failure would be noticed.
    std::memset(identity.groups, 0, sizeof(identity.groups));
    EXPECT_EQ(FirstDifference(props, identity), -1);
    EXPECT_TRUE(Logged(c.logged));
    CloseLibrary();
  }
}

TEST_F(EnclosureTest, EnclosureFirmwareIsNotSupported) {
  Open("default");
  kad::EnclFwRequest request{};
  EXPECT_EQ(KadInvokeMethod(kad::kApiUpdateEnclrFirmware, &request, nullptr),
            kad::kStatusInvalidInput)
      << "an empty name";
  // All 256 bytes are filled, which leaves the name without a terminating zero.
  std::memset(request.fileName, 'a', sizeof(request.fileName));
  EXPECT_EQ(KadInvokeMethod(kad::kApiUpdateEnclrFirmware, &request, nullptr),
            kad::kStatusInvalidInput)
      << "256 characters";
  // Both bad names are refused before anything is opened. The accepted name below raises the count
  // to 1, but still sends no request.
  EXPECT_EQ(Count(0, emu::CounterKey(emu::CounterKind::kOpen)), 0u);
  // Ending the name in the last byte gives the longest valid one, so the status changes from
  // invalid input to not supported.
  request.fileName[255] = '\0';
  EXPECT_EQ(KadInvokeMethod(kad::kApiUpdateEnclrFirmware, &request, nullptr),
            kad::kStatusNotSupported)
      << "255 characters";
  EXPECT_EQ(Count(0, emu::CounterKey(emu::CounterKind::kOpen)), 1u);
  EXPECT_EQ(Requests(), 0u);
  request.ctlrId = 1;
  EXPECT_EQ(KadInvokeMethod(kad::kApiUpdateEnclrFirmware, &request, nullptr),
            kad::kStatusInvalidInput);
}

// The page walks on pages the emulator does not make: secondary enclosures, types without
// elements, and descriptors a slot search must pass over.
TEST(SesWalkTest, TypeHeadersAfterEverySubenclosure) {
  // The page is built from an 8-byte header, the enclosure descriptors and then the type headers.
  // A descriptor has a 4-byte head whose third byte is its number of type headers and whose fourth
  // is the length that follows: 2 headers and 36 bytes here, 1 and 8 for the secondary.
  std::vector<std::uint8_t> config(8, 0);
  config[1] = 1;  // one secondary enclosure
  const std::vector<std::uint8_t> primary = {0, 0, 2, 36};
  config.insert(config.end(), primary.begin(), primary.end());
  config.resize(config.size() + 36, 0);
  const std::vector<std::uint8_t> secondary = {0, 1, 1, 8};
  config.insert(config.end(), secondary.begin(), secondary.end());
  config.resize(config.size() + 8, 0);
  // The type headers start only after both descriptors, at 8 + 40 + 12 = 60. A walk that skipped
  // the primary alone would start at 48 and read the secondary descriptor as a header. The first
  // two bytes of each are the element type and the number of elements.
  const std::vector<std::uint8_t> headers = {0x02, 2, 0, 0, 0x04, 0, 0, 0, 0x01, 3, 1, 0};
  config.insert(config.end(), headers.begin(), headers.end());
  const kad::SesTypeHeaders types(config);
  ASSERT_EQ(types.count(), 3u);
  EXPECT_EQ(types.elementType(2), 0x01);
  EXPECT_EQ(types.possibleElements(2), 3);
  std::size_t offset = 0;
  // The status page has an 8-byte header, and each type starts with an overall element of 4 bytes.
  // Type 0 has its overall element at 8 and its elements at 12 and 16. Type 1 has no elements but
  // still takes 4 bytes at 20. Type 2 has its overall element at 24, so index 2 is at 28 and index
  // 4 at 36.
  const std::pair<std::size_t, std::size_t> cases[] = {{0, 12}, {1, 16}, {2, 28}, {4, 36}};
  for (const auto& [index, expected] : cases) {
    ASSERT_TRUE(kad::SesElementStatusOffset(types, index, &offset)) << index;
    EXPECT_EQ(offset, expected) << index;
  }
  // The types have 2 + 0 + 3 elements, so index 4 is the last.
  EXPECT_FALSE(kad::SesElementStatusOffset(types, 5, &offset));
  config.resize(config.size() - 4);
  EXPECT_EQ(kad::SesTypeHeaders(config).count(), 2u) << "a header cut off by the page's end";
}

TEST(SesWalkTest, SlotSearchTakesOnlyAValidSasSlotDescriptor) {
  std::vector<std::uint8_t> page(8, 0);
  page[0] = 0x0A;
  // In byte 0 the low four bits are the protocol, 6 for SAS, 0x10 says that an element index is
  // present and 0x80 marks the entry invalid. Byte 1 is the length after the first two bytes, byte
  // 3 the element index and byte 7 the slot. The first four entries all carry slot 3 with indexes
  // 1 to 4, so accepting one of them would return its index instead of 9.
  const std::vector<std::vector<std::uint8_t>> descriptors = {
      {0x10, 6, 0, 1, 0, 0x00, 0, 3},                           // another protocol
      {0x96, 6, 0, 2, 0, 0x00, 0, 3},                           // invalid
      {0x06, 6, 0, 3, 0, 0x00, 0, 3},                           // no element index
      {0x16, 14, 0, 4, 0, 0x40, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0},  // an expander
      {0x16, 6, 0, 5, 0, 0x00, 0, 2},                           // another slot
      {0x16, 6, 0, 9, 0, 0x00, 0, 3},                           // slot 3
      {0x16, 6, 0, 12, 0, 0x00, 0, 6},                          // slot 6, past the page length
  };
  // The length field does not count the first 4 bytes of the page, so the other half of the 8-byte
  // header is included from the start.
  std::size_t length = 4;
  for (const auto& d : descriptors) {
    page.insert(page.end(), d.begin(), d.end());
    // The slot 6 entry is in the buffer but left out of the length: 60 is stored, so the page ends
    // at 64 while the buffer has 72 bytes. Finding slot 6 would mean that the stored length was
    // ignored.
    if (d[7] != 6) length += d.size();
  }
  // The high byte goes first here, unlike the lengths in the array configuration block.
  page[2] = static_cast<std::uint8_t>(length >> 8);
  page[3] = static_cast<std::uint8_t>(length);
  std::uint8_t index = 0;
  ASSERT_TRUE(kad::SesSlotElementIndex(page, 3, &index));
  EXPECT_EQ(index, 9);
  EXPECT_TRUE(kad::SesSlotElementIndex(page, 2, &index));
  EXPECT_EQ(index, 5);
  EXPECT_FALSE(kad::SesSlotElementIndex(page, 6, &index));
  // Twenty bytes hold the header, the first entry and half of the second, while the length field
  // still says 60. The search has to stop at the end of the buffer and not trust the field.
  EXPECT_FALSE(kad::SesSlotElementIndex(std::vector<std::uint8_t>(page.begin(), page.begin() + 20),
                                        3, &index))
      << "the page cut off in the buffer";
}

}  // namespace
}  // namespace kadlib_controller_test
