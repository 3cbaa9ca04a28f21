// One simulator exchange: a request with the call's input record on the write pipe, then the
// answer on the read pipe, under simLock so that the answer read belongs to the request sent.
#include <algorithm>
#include <cstring>

#include "kadlib/global_config.h"
#include "kadlib/links/pipe_io.h"
#include "kadlib/links/sim_link.h"
#include "kadlib/links/sim_sizes.h"
#include "kadlib/zeroed_buffer.h"
#include "platform/function_trace.h"
#include "platform/log.h"

namespace kad {
namespace {

inline constexpr std::size_t kResponseCodeSize = 4;

StatusCode KadSimGetInputData(std::uint32_t operation, std::span<const std::uint8_t> input,
                              std::uint8_t (&request)[kSimMaxRequestSize], std::size_t* size) {
  if (input.size() > kSimMaxRequestSize - kSimHeaderSize) return kStatusInvalidInput;
  SimMessageHeader header{};
  header.signature = kSimStartSignature;
  header.marker = kSimRequestMarker;
  header.operation = operation;
  std::memcpy(request, &header, sizeof(header));
  if (!input.empty()) std::memcpy(request + kSimHeaderSize, input.data(), input.size());
  *size = kSimHeaderSize + input.size();
  LogMessage(4, "Sending opcode %d", static_cast<int>(operation));
  return kStatusSuccess;
}

StatusCode KadSendSimReq(std::uint32_t operation, std::span<const std::uint8_t> request) {
  std::uint32_t written = 0;
  const StatusCode status = KadWriteToPipe(gConfig.simWritePipe, request, &written);
  LogMessage(4, "Opcode Sent %d", static_cast<int>(operation));
  return status;
}

std::size_t KadGetReadDataSize(std::uint32_t operation) {
  LogMessage(4, "Header Size %d bytes", static_cast<int>(kSimHeaderSize));
  const SimRequestRow* row = FindSimRequestRow(static_cast<std::int32_t>(operation));
  std::size_t output = 0;
  if (row != nullptr) {
    LogMessage(4, "Read req for %s", row->name);
    output = row->outputSize;
  } else {
    LogMessage(2, "Invalid KAD API ");
  }
  LogMessage(4, "Data Packet Size %d bytes", static_cast<int>(output));
  return kSimHeaderSize + output;
}

StatusCode KadGetSimData(std::span<std::uint8_t> response, std::uint32_t* read) {
  const StatusCode status = KadReadFromPipe(gConfig.simReadPipe, response, read);
  if (status == kStatusSuccess) {
    LogMessage(4, "Data Successfully received from Sim (%d bytes)", static_cast<int>(*read));
  }
  return status;
}

// Whether the four data bytes of an answer are only a response code, not the call's record: a
// call whose complete answer is four bytes takes them as its record as well.
bool IsCodeOnly(std::uint32_t operation, std::size_t dataSize) {
  const SimRequestRow* row = FindSimRequestRow(static_cast<std::int32_t>(operation));
  return dataSize == kResponseCodeSize && (row == nullptr || row->answerSize != kResponseCodeSize);
}

}  // namespace

StatusCode KadReadSimResponse(std::uint32_t operation, std::span<const std::uint8_t> response,
                              std::span<std::uint8_t> output, std::size_t* dataSize) {
  *dataSize = 0;
  SimMessageHeader header{};
  if (!response.empty()) {
    std::memcpy(&header, response.data(), std::min(response.size(), sizeof(header)));
  }
  if (header.signature != kSimStartSignature) {
    LogMessage(2, "ERROR : Start Signature mismatch in data from Sim");
    return kStatusRequestFailed;
  }
  LogMessage(4, "Start Signature matched");
  LogMessage(4, "Signature %c", header.marker);

  // An answer shorter than its header carries no data.
  const std::size_t size = response.size() > kSimHeaderSize ? response.size() - kSimHeaderSize : 0;
  if (size == 0) return kStatusSuccess;
  const std::uint8_t* data = response.data() + kSimHeaderSize;
  const std::size_t copied = std::min(size, output.size());
  if (copied != 0 && !IsCodeOnly(operation, size)) std::memcpy(output.data(), data, copied);
  StatusCode status = kStatusSuccess;
  if (size == kResponseCodeSize) {
    std::uint32_t code;
    std::memcpy(&code, data, sizeof(code));
    if (code != 0) {
      LogMessage(4, "ERROR : Simulator response Code %d", static_cast<int>(code));
    } else {
      LogMessage(4, "Simulator response Code %d", static_cast<int>(code));
    }
    status = code;
  }
  *dataSize = size;
  return status;
}

StatusCode sim_ioctl(std::uint32_t operation, std::span<const std::uint8_t> input,
                     std::span<std::uint8_t> output, std::size_t* dataSize) {
  const platform::FunctionTrace trace(__func__);
  *dataSize = 0;
  const platform::MutexGuard sim(gConfig.simLock);
  if (!sim.acquired()) return kStatusRequestFailed;

  std::uint8_t request[kSimMaxRequestSize];
  std::size_t requestSize = 0;
  StatusCode status = KadSimGetInputData(operation, input, request, &requestSize);
  if (status != kStatusSuccess) return status;
  status = KadSendSimReq(operation, {request, requestSize});
  if (status != kStatusSuccess) return status;
  LogMessage(4, "Data Successfully sent to Sim");

  ZeroedBuffer response(KadGetReadDataSize(operation));
  if (!response.ok()) return kStatusRequestFailed;
  std::uint32_t read = 0;
  status = KadGetSimData(response.span(), &read);
  if (status != kStatusSuccess) return status;

  return KadReadSimResponse(operation, response.span().first(read), output, dataSize);
}

}  // namespace kad
