// Writing and reading the local pipes shared by the event and simulator links.
#pragma once

#include <cstdint>
#include <span>

#include "kadlib/kadlib.h"
#include "platform/pipe.h"

namespace kad {

// Writes all of `data`, up to 7 attempts: 0, or 0x10000002.
StatusCode KadWriteToPipe(platform::PipeHandle pipe, std::span<const std::uint8_t> data,
                          std::uint32_t* written);
// Reads one answer of up to `buffer.size()` bytes within 4 seconds: 0 (also for a shorter
// answer, which is logged), 0x10000001 without a read-count output, or 0x10000002.
StatusCode KadReadFromPipe(platform::PipeHandle pipe, std::span<std::uint8_t> buffer,
                           std::uint32_t* read);

}  // namespace kad
