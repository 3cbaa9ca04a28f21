#include "tools/dravo-sim/answer.h"

#include <algorithm>
#include <cstring>

#include "kadlib/links/pipe_records.h"
#include "tools/dravo-sim/request_reader.h"

namespace dravo::sim {
namespace {

// Bigger than every input record of the calls the simulator answers: the bytes a request does
// not carry are 0, as the caller's zeroed record had them.
inline constexpr std::size_t kInputRecordSpace = 512;
// Answered by a code alone, the "simulator" codes of the battery query.
inline constexpr kad::StatusCode kSimNoBattery = 101;

std::vector<std::uint8_t> Header(bool goodSignature) {
  kad::SimMessageHeader header{};
  header.signature = goodSignature ? kad::kSimStartSignature : 0;
  header.marker = 'S';
  std::vector<std::uint8_t> bytes(sizeof(header));
  std::memcpy(bytes.data(), &header, sizeof(header));
  return bytes;
}

void AppendCode(std::vector<std::uint8_t>& answer, kad::StatusCode code) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&code);
  answer.insert(answer.end(), bytes, bytes + sizeof(code));
}

// The call's data as the hardware path gives it: the complete answer, or the call's status alone.
std::vector<std::uint8_t> HardwareData(const kad::SimRequestRow& row,
                                       std::span<const std::uint8_t> input, LibraryEntry library) {
  std::uint8_t in[kInputRecordSpace] = {};
  std::copy(input.begin(), input.end(), in);
  std::vector<std::uint8_t> out(kad::kSimMaxResponseSize, 0);
  const kad::StatusCode status = library(row.index, in, out.data());
  std::vector<std::uint8_t> data;
  if (status == kad::kStatusSimBatteryAbsent && row.batteryCodes) {
    AppendCode(data, kSimNoBattery);
  } else if (status != kad::kStatusSuccess) {
    AppendCode(data, status);
  } else {
    data.assign(out.begin(), out.begin() + row.answerSize);
  }
  return data;
}

}  // namespace

std::vector<std::uint8_t> Acknowledgement(const SimOptions& options) {
  return Header(!options.badAck);
}

std::vector<std::uint8_t> AnswerRequest(std::span<const std::uint8_t> bytes,
                                        const SimOptions& options, LibraryEntry library) {
  SimRequest request;
  const RequestFault fault = ReadSimRequest(bytes, &request);
  // The library reads the header alone for an operation without a row.
  if (fault == RequestFault::kUnknownOperation) return Header(true);
  std::vector<std::uint8_t> answer = Header(true);
  if (fault != RequestFault::kNone) {
    AppendCode(answer, kad::kStatusInvalidInput);
    return answer;
  }
  const std::int32_t index = request.row->index;
  std::vector<std::uint8_t> data;
  if (const std::uint32_t* code = OptionFor(options.codes, index)) {
    AppendCode(data, *code);
  } else {
    data = HardwareData(*request.row, request.input, library);
  }
  if (const std::uint32_t* size = OptionFor(options.shortAnswers, index)) {
    data.resize(std::min<std::size_t>(*size, data.size()));
  }
  if (std::find(options.badSignatures.begin(), options.badSignatures.end(), index) !=
      options.badSignatures.end()) {
    answer = Header(false);
  }
  answer.insert(answer.end(), data.begin(), data.end());
  return answer;
}

}  // namespace dravo::sim
