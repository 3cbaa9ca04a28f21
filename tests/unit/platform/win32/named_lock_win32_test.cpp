// The access rule of a named mutex is given in the descriptor language; bad text is refused.
#include <gtest/gtest.h>

#include "platform/named_lock.h"

namespace platform_test {
namespace {

TEST(NamedLockWin32Test, MalformedDescriptorIsRefused) {
  platform::NamedLockHandle lock = nullptr;
  EXPECT_NE(platform::NamedLockCreate("Global\\KadMutxBadSddl", "D:(nonsense", &lock),
            platform::kErrorNone);
  EXPECT_EQ(lock, nullptr);
}

}  // namespace
}  // namespace platform_test
