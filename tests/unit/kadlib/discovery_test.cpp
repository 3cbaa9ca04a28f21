// Controller discovery: compatible, incompatible and absent controllers, the controller table
// and its locks, the incompatible-controller event.
#include <gtest/gtest.h>

#include <cstring>

#include "kadlib/global_config.h"
#include "tests/support/event_sink.h"
#include "tests/support/kadlib/emulated_fixture.h"

namespace kadlib_test {
namespace {

// Opens the library on emulated controllers and checks how discovery sorts what it finds: into the
// controller table, into the list of incompatible controllers, or into neither. Install chooses
// the emulated setup, and Modify or AddFault then change it; both have to happen before
// OpenLibrary, because discovery runs inside that call. The outcome is read from the global
// kad::gConfig, from the emulator's own state and from the log.
class DiscoveryTest : public EmulatedFixture {};

TEST_F(DiscoveryTest, CompatibleControllerJoinsTheTable) {
  Install("default");
  ASSERT_EQ(OpenLibrary(), kad::kStatusSuccess);
  EXPECT_EQ(kad::gConfig.ctrlCount, 1);
  const kad::ControllerEntry& entry = kad::gConfig.controllers[0];
  EXPECT_EQ(entry.ctlrId, 0);
  EXPECT_STREQ(entry.devicePath, "\\\\.\\Scsi0:");
  EXPECT_NE(entry.ctrlMutex, nullptr);
  EXPECT_NE(entry.openLock, nullptr);
  EXPECT_EQ(entry.openCount, 0);
  EXPECT_EQ(entry.deviceHandle, platform::kInvalidDevice);  // closed again after discovery
  // The slot after the last controller keeps the marker for an unused entry.
  EXPECT_EQ(kad::gConfig.controllers[1].ctlrId, kad::kNoControllerId);
  EXPECT_EQ(kad::gConfig.incompatCount, 0);

  EXPECT_TRUE(State(0).controller.all_devices_supported);  // KadInitIOA
  EXPECT_TRUE(Logged("ioctl in DiscoverController Succeeded"));
  EXPECT_TRUE(Logged("KadDiscoverController returnes 0"));
  // The search goes on to further ports after a hit, and a port that cannot be opened is logged
  // without failing the discovery.
  EXPECT_TRUE(Logged(" Error: Failed to open Scsi Device \\\\.\\Scsi1: Error Code: 2"));
  EXPECT_TRUE(Logged("CDB[12000000640000000000000000000000]"));
  // The second inquiry asks for page 0xD0 with 0x18, or 24, bytes. A controller has to answer both
  // to be considered.
  EXPECT_TRUE(Logged("CDB[1201D000180000000000000000000000]"));
}

TEST_F(DiscoveryTest, ControllerIdsFollowDiscoveryOrderNotPorts) {
  Install("two-controllers");
  ASSERT_EQ(OpenLibrary(), kad::kStatusSuccess);
  ASSERT_EQ(kad::gConfig.ctrlCount, 2);
  kad::ContrList list;
  ASSERT_EQ(KadInvokeMethod(kad::kApiGetContrList, nullptr, &list), kad::kStatusSuccess);
  EXPECT_EQ(list.count, 2);
  EXPECT_EQ(list.ctlrIds[0], 0);
  EXPECT_EQ(list.ctlrIds[1], 1);
  // Ids are handed out as 0 and 1 without gaps. The paths are merely required to differ, so the
  // test does not depend on the port numbers.
  EXPECT_STRNE(kad::gConfig.controllers[0].devicePath, kad::gConfig.controllers[1].devicePath);
}

class IncompatibleVersionTest : public DiscoveryTest,
                                public ::testing::WithParamInterface<std::uint16_t> {};

TEST_P(IncompatibleVersionTest, OnlyIncompatibleControllersOpenNothing) {
  Install("default");
  Modify(0, [](emu::State& s) { s.controller.compat_version = GetParam(); });
  // The sink has to be listening before the library is opened, because the event is sent during
  // that call.
  dravo_test::EventSink sink;
  ASSERT_TRUE(sink.ok());

  EXPECT_EQ(OpenLibrary(), kad::kStatusOnlyIncompatible);
  EXPECT_TRUE(Logged("Incompatible IOA(\\\\.\\Scsi0:) detected : ZTVSIS version not supported"));
  // The log shows the code in decimal; 268435472 is 0x10000010.
  EXPECT_TRUE(Logged("KadDiscoverController returnes 268435472"));
  kad::ContrList list;
  // The library did not open, so the normal list is refused, while the list of incompatible
  // controllers can still be read.
  EXPECT_EQ(KadInvokeMethod(kad::kApiGetContrList, nullptr, &list), kad::kStatusNotPermitted);
  ASSERT_EQ(KadInvokeMethod(kad::kApiGetIncompatContrList, nullptr, &list), kad::kStatusSuccess);
  EXPECT_EQ(list.count, 1);
  EXPECT_EQ(list.ctlrIds[0], 0);
  EXPECT_STREQ(kad::gConfig.incompatible[0].devicePath, "\\\\.\\Scsi0:");
  // The initialisation that would set this flag must not touch a controller with an unsupported
  // version.
  EXPECT_FALSE(State(0).controller.all_devices_supported);

  ASSERT_TRUE(sink.WaitForRequests(1));
  const kad::AenEventRecord event = sink.Events().at(0);
  // The controller has no place in the controller table, so the event carries 255 and not the 0 it
  // has in the incompatible list.
  EXPECT_EQ(event.ctlrId, 255);
  EXPECT_EQ(event.deviceId, 0xFFFFFFFFu);
  EXPECT_EQ(event.eventType, 19u);
  EXPECT_EQ(event.deviceType, 2u);
  EXPECT_EQ(event.severity, 1u);
  EXPECT_EQ(event.eventCode, 9079u);
  EXPECT_STREQ(event.text, "Incompatible controller firmware detected");
}

// Version 2 is the supported one, so the values test one below and one above it.
INSTANTIATE_TEST_SUITE_P(Discovery, IncompatibleVersionTest, ::testing::Values(1, 3));

TEST_F(DiscoveryTest, CompatibleControllerBesideAnIncompatibleOne) {
  Install("two-controllers");
  Modify(0, [](emu::State& s) { s.controller.compat_version = 1; });
  ASSERT_EQ(OpenLibrary(), kad::kStatusSuccess);  // no event service: still open
  EXPECT_EQ(kad::gConfig.ctrlCount, 1);
  EXPECT_EQ(kad::gConfig.incompatCount, 1);
  // The remaining controller moves up to slot 0 although it sits on a later port.
  EXPECT_STREQ(kad::gConfig.controllers[0].devicePath, "\\\\.\\Scsi2:");
  EXPECT_STREQ(kad::gConfig.incompatible[0].devicePath, "\\\\.\\Scsi0:");
  EXPECT_TRUE(Logged("ERROR: Failed to open main even  after retry."));
}

TEST_F(DiscoveryTest, NoControllerAtAll) {
  Install("none");
  EXPECT_EQ(OpenLibrary(), kad::kStatusNotFound);
  EXPECT_EQ(kad::gConfig.ctrlCount, 0);
  EXPECT_EQ(kad::gConfig.incompatCount, 0);
  EXPECT_TRUE(Logged("KadDiscoverController returnes 268435459"));
}

TEST_F(DiscoveryTest, PortThatDoesNotAnswerTheInquiriesIsSkipped) {
  Install("default");
  // Fails each inquiry, so not even the standard one succeeds. Such a port counts as absent, not
  // as incompatible.
  AddFault(0, StatusFault(emu::FaultRequest::kScsi, 0x12, 0x05240000));
  EXPECT_EQ(OpenLibrary(), kad::kStatusNotFound);
  EXPECT_EQ(kad::gConfig.incompatCount, 0);
  ASSERT_EQ(CloseLibrary(), kad::kStatusNotPermitted);

  Install("default");
  emu::FaultRule page = StatusFault(emu::FaultRequest::kScsi, 0x12, 0x05240000);
  // Narrows the fault to page 0xD0. The standard inquiry now succeeds, yet without the page the
  // port is skipped just the same.
  page.page = 0xD0;
  AddFault(0, page);
  EXPECT_EQ(OpenLibrary(), kad::kStatusNotFound);
}

}  // namespace
}  // namespace kadlib_test
