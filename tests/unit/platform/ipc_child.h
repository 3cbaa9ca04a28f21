// The parts a child process plays for the inter-process tests, and how a test starts one.
#pragma once

#include <string>
#include <vector>

#include "tests/support/child_process.h"

namespace platform_test {

// Roles:
//   take-lock NAME MARKER  waits for the named lock, creates MARKER, releases, exits 0
//   hold-lock NAME MARKER  waits for the named lock, creates MARKER, holds it until killed
//   echo-pipe IN OUT       connects to the server pipes IN (reads) and OUT (writes), writes
//                          "hello" to OUT, then writes back every read until IN is closed
//   send-ids NAME          connects to the listener NAME and writes "<own pid> <server's pid>"
// The installation directory is the parent's (inherited environment or machine-wide registry).
int RunChild(int argc, char** argv);

// Starts this executable in the child role `arguments`.
bool StartChild(dravo_test::ChildProcess& child, const std::vector<std::string>& arguments);

// Waits (up to 30 s) for a file to appear.
bool WaitForFile(const std::string& path);

}  // namespace platform_test
