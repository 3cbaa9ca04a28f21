/*
 * Kills and reaps a child that is still held when its object goes.
 */
#include "tests/support/child_process.h"

namespace dravo_test {

ChildProcess::~ChildProcess() {
  if (process_ < 0) return;
  Kill();
  Wait();
}

}  // namespace dravo_test
