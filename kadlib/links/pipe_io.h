// Writing and reading the local pipes shared by the event and simulator links.
#pragma once

#include <cstdint>
#include <span>

#include "kadlib/kadlib.h"
#include "platform/pipe.h"

namespace kad {

// A connected pipe, closed on every path out of the scope that connected it.
class PipeConnection {
 public:
  PipeConnection() = default;
  ~PipeConnection() {
    if (handle_ != nullptr) platform::PipeClose(&handle_);
  }
  PipeConnection(const PipeConnection&) = delete;
  PipeConnection& operator=(const PipeConnection&) = delete;

  platform::PipeHandle* slot() { return &handle_; }
  platform::PipeHandle get() const { return handle_; }

 private:
  platform::PipeHandle handle_ = nullptr;
};

// Writes all of `data`, up to 7 attempts: 0, or 0x10000002.
StatusCode KadWriteToPipe(platform::PipeHandle pipe, std::span<const std::uint8_t> data,
                          std::uint32_t* written);
// Reads one answer of up to `buffer.size()` bytes within 4 seconds: 0 (also for a shorter
// answer, which is logged), 0x10000001 without a read-count output, or 0x10000002.
StatusCode KadReadFromPipe(platform::PipeHandle pipe, std::span<std::uint8_t> buffer,
                           std::uint32_t* read);

}  // namespace kad
