// libFuzzer target for the simulator host's request reader and its answers: the input is one
// request as read from a client's pipe. A request taken must carry exactly its row's input; the
// answer is the header alone, a 4-byte code, or the row's complete data.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "kadlib/links/sim_sizes.h"
#include "tools/dravo-sim/answer.h"
#include "tools/dravo-sim/request_reader.h"

namespace {

void require(bool condition) {
  if (!condition) __builtin_trap();
}

// Stands in for the hardware path: fills every byte of the record the call has, and fails the
// calls of odd controllers.
kad::StatusCode ScriptedLibrary(std::int32_t index, void* in, void* out) {
  const kad::SimRequestRow* row = kad::FindSimRequestRow(index);
  require(row != nullptr && in != nullptr && out != nullptr);
  std::memset(out, 0xA5, row->recordSize);
  return (*static_cast<const std::uint8_t*>(in) & 1) != 0 ? kad::kStatusInvalidInput : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  dravo::sim::SimRequest request;
  const dravo::sim::RequestFault fault = dravo::sim::ReadSimRequest(bytes, &request);
  if (fault == dravo::sim::RequestFault::kNone) {
    require(request.row != nullptr);
    require(request.input.size() == request.row->inputSize);
  }
  const dravo::sim::SimOptions options;
  const std::vector<std::uint8_t> answer =
      dravo::sim::AnswerRequest(bytes, options, ScriptedLibrary);
  const std::size_t dataSize = answer.size() - kad::kSimHeaderSize;
  require(answer.size() >= kad::kSimHeaderSize);
  require(dataSize == 0 || dataSize == 4 ||
          (request.row != nullptr && dataSize == request.row->answerSize));
  return 0;
}
