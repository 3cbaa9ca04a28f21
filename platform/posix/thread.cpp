/*
 * Asks Linux for the caller's process and kernel thread numbers, as unsigned 32-bit values.
 */
#include "platform/thread.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

std::uint32_t CurrentProcessId() { return static_cast<std::uint32_t>(getpid()); }

std::uint32_t CurrentThreadId() { return static_cast<std::uint32_t>(syscall(SYS_gettid)); }

}  // namespace platform
