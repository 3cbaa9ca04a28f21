// The controller handler frame: what the session checks make of the library's answers, and the
// session and controller list on every path of execute_controller.
#include <gtest/gtest.h>

#include "commands/library_session.h"
#include "commands/target_handlers.h"
#include "tests/support/commands/scripted_library.h"

namespace {

using namespace controller_test;

class ControllerFrame : public ScriptedLibrary {};

TEST_F(ControllerFrame, SessionStatusFromTheLibraryOpen) {
  struct Case {
    StatusCode init;
    StatusCode session;
    int closes;  // a refused session is closed again when this call opened the library
  };
  for (const Case& c : {Case{0, 0, 0}, Case{kad::kStatusNotFound, fe::kNoControllerAttached, 0},
                        Case{kad::kStatusOnlyIncompatible, fe::kNoControllerAttached, 0},
                        Case{kad::kStatusAlreadyOpen, 0, 0},
                        Case{kad::kStatusRequestFailed, kad::kStatusRequestFailed, 0}}) {
    SetUp();
    answer(kad::kApiInit, [&](void* in, void*) {
      EXPECT_STREQ(static_cast<kad::KadInitInput*>(in)->clientName, "Dravo");
      return c.init;
    });
    EXPECT_EQ(output_of([&] { EXPECT_EQ(open_library_session(), c.session) << c.init; }), "");
    EXPECT_EQ(calls_of(kad::kApiTerminate), c.closes);
    // The two checks run whatever the open returned.
    EXPECT_EQ(calls_of(kad::kApiGetCompatVersion), 1);
    EXPECT_EQ(calls_of(kad::kApiGetIncompatContrList), 1);
  }
}

TEST_F(ControllerFrame, IncompatibleVersionAndControllers) {
  answer(kad::kApiGetCompatVersion, [](void*, void* out) {
    const std::uint32_t version = 3;
    std::memcpy(out, &version, sizeof version);
    return 0u;
  });
  answer(kad::kApiGetIncompatContrList, [](void*, void* out) {
    static_cast<kad::ContrList*>(out)->count = 1;
    return 0u;
  });
  EXPECT_EQ(output_of([&] { EXPECT_EQ(open_library_session(), kad::kStatusNotSupported); }),
            "Incompartible KadLib Vesrion used.\n"
            "An incompatible controller is detected. Please upgrade management tools.\n");
  EXPECT_EQ(calls_of(kad::kApiTerminate), 1);

  // A version call that fails is no mismatch; a failing list call is the session's status.
  SetUp();
  answer(kad::kApiGetCompatVersion, [](void*, void*) { return kad::kStatusNotPermitted; });
  answer(kad::kApiGetIncompatContrList, [](void*, void*) { return 0x05258000u; });
  EXPECT_EQ(output_of([&] { EXPECT_EQ(open_library_session(), 0x05258000u); }).substr(0, 12),
            "0x05258000: ");
}

TEST_F(ControllerFrame, NoControllersOrNamedOneMissing) {
  struct Case {
    std::initializer_list<const char*> args;
    std::vector<std::uint8_t> listed;
    StatusCode status;
  };
  const Case cases[] = {
      {{"show", "ctlr'*'"}, {}, fe::kNoControllerAttached},
      {{"show", "ctlr3"}, {0, 1}, fe::kControllerNotFound},
      {{"showtask", "ctlr2"}, {0, 1}, fe::kControllerNotFound},
  };
  for (const Case& c : cases) {
    SetUp();
    list_controllers(c.listed);
    ResultRecordArray& records = gResultRecords;
    EXPECT_EQ(execute_controller(command(c.args), records), c.status) << *c.args.begin();
    EXPECT_EQ(calls_of(kad::kApiTerminate), 1);
    EXPECT_EQ(gControllerList, nullptr);
  }
}

TEST_F(ControllerFrame, ListCallFailureIsShownAndEndsTheCommand) {
  answer(kad::kApiGetContrList, [](void*, void*) { return 0x04448500u; });
  ParsedCommand& show = command({"show", "ctlr'*'"});
  const std::string out =
      output_of([&] { EXPECT_EQ(execute_controller(show, gResultRecords), 0x04448500u); });
  EXPECT_EQ(out.substr(0, 12), "0x04448500: ");
  EXPECT_EQ(calls_of(kad::kApiTerminate), 1);
  EXPECT_EQ(gControllerList, nullptr);
}

TEST_F(ControllerFrame, ShowversionWithoutAControllerShowsTheProgramVersion) {
  for (const std::vector<std::uint8_t>& listed : {std::vector<std::uint8_t>{}, {1}}) {
    SetUp();
    list_controllers(listed);
    ParsedCommand& showversion = command({"showversion"});
    EXPECT_EQ(execute_controller(showversion, gResultRecords), 0u);
    EXPECT_STREQ(showversion.verb, "showversion_nc");
    EXPECT_EQ(calls_of(kad::kApiTerminate), 1);
    EXPECT_EQ(calls_of(kad::kApiGetContrProps), 0);
    ASSERT_EQ(format_controller(showversion, gResultRecords), 0u);
    EXPECT_EQ(showversion.resultCount, 1);
  }

  // No session at all: the same, without a session to close.
  SetUp();
  answer(kad::kApiInit, [](void*, void*) { return kad::kStatusNotFound; });
  ParsedCommand& noSession = command({"showversion"});
  EXPECT_EQ(execute_controller(noSession, gResultRecords), 0u);
  EXPECT_STREQ(noSession.verb, "showversion_nc");
  EXPECT_EQ(calls_of(kad::kApiTerminate), 0);
}

TEST_F(ControllerFrame, AFailingVerbReleasesTheList) {
  list_controllers({0});
  answer(kad::kApiGetContrProps, [](void*, void*) { return kad::kStatusRequestFailed; });
  EXPECT_EQ(execute_controller(command({"show", "ctlr0"}), gResultRecords),
            kad::kStatusRequestFailed);
  EXPECT_EQ(gControllerList, nullptr);
  EXPECT_EQ(calls_of(kad::kApiTerminate), 1);
}

}  // namespace
