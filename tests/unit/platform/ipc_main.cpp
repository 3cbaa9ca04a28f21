// The test executable of the inter-process services. Started with "--child ROLE ...", it plays a
// peer process's part for a test instead of running the tests.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/unit/platform/ipc_child.h"

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "--child") == 0) {
    return platform_test::RunChild(argc - 2, argv + 2);
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
