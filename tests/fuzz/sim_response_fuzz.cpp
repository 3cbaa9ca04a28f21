// libFuzzer target for the library's reading of a simulator answer: the first byte picks the
// call (a row of the size table, or an operation without one), the rest is the answer as read.
// The call's output record is exactly its size, so a copy past it is caught; the data size must
// be what the answer carried after its header.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "kadlib/links/sim_link.h"
#include "kadlib/links/sim_sizes.h"

namespace {

void require(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  constexpr std::size_t kRows = std::size(kad::kSimRequestRows);
  const std::size_t pick = data[0] % (kRows + 1);
  const std::uint32_t operation =
      pick < kRows ? static_cast<std::uint32_t>(kad::kSimRequestRows[pick].index) : 45;
  const std::size_t recordSize = pick < kRows ? kad::kSimRequestRows[pick].recordSize : 0;
  // The answer as KadReadFromPipe leaves it: never more than the call's expected size.
  const std::size_t expected =
      kad::kSimHeaderSize + (pick < kRows ? kad::kSimRequestRows[pick].outputSize : 0);
  std::size_t length = size - 1;
  if (length > expected) length = expected;
  const std::vector<std::uint8_t> response(data + 1, data + 1 + length);
  std::vector<std::uint8_t> output(recordSize);

  std::size_t dataSize = 99999;
  kad::KadReadSimResponse(operation, response, output, &dataSize);
  require(dataSize == 0 || dataSize + kad::kSimHeaderSize == response.size());
  return 0;
}
