/*
 * Checks the exit status derived from a status code together with the verb and the ids of the
 * command, one table row at a time.
 */
#include "cli/exit_status.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(ExitStatus, NothingFoundWhereAllWereAskedForIsNoFailure) {
  struct Case {
    const char* verb;
    StatusCode code;
    std::int32_t controllerId;
    std::int32_t targetId;
    int status;
  };
  // The id that belongs to the missing object decides: for show, controller 3 not found gives 1
  // but all controllers give 0, and a single physical disk not found on all controllers still
  // gives 1. For delete the status is 1 even with both ids set to all. With no task running,
  // showtask and rebuild give 0.
  const Case cases[] = {
      {"show", fe::kSuccess, 0, 0, 0},
      {"show", fe::kNoControllerAttached, kAllObjects, 0, 0},
      {"show", fe::kNoControllerAttached, 0, 0, 1},
      {"show", fe::kControllerNotFound, kAllObjects, 0, 0},
      {"show", fe::kControllerNotFound, 3, 0, 1},
      {"show", fe::kVirtualDiskNotFound, 0, kAllObjects, 0},
      {"show", fe::kVirtualDiskNotFound, 0, 2, 1},
      {"show", fe::kPhysicalDiskNotFound, 0, kAllObjects, 0},
      {"show", fe::kPhysicalDiskNotFound, kAllObjects, 0x00000001, 1},
      {"delete", fe::kVirtualDiskNotFound, kAllObjects, kAllObjects, 1},
      {"showtask", fe::kNoTaskRunning, 0, 0, 0},
      {"rebuild", fe::kNoTaskRunning, 0, 0, 0},
      {"showtask", fe::kNoControllerAttached, kAllObjects, 0, 1},
      {"show", fe::kInvalidControllerId, 0, 0, 1},
      {"show", 0x02040100, kAllObjects, kAllObjects, 1},
  };
  for (const Case& c : cases) {
    ParsedCommand command{};
    std::strcpy(command.verb, c.verb);
    command.controllerId = c.controllerId;
    command.targetId = c.targetId;
    EXPECT_EQ(exit_status_for(c.code, command), c.status)
        << c.verb << " 0x" << std::hex << c.code << " ctlr " << c.controllerId;
  }
}

}  // namespace
