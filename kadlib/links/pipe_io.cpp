/*
 * Wraps one platform pipe write and one platform pipe read in logging and maps their errors to
 * library status codes. The two functions share no state: a caller sends its request with the
 * first, then collects the answer with the second on the handle it owns. A success from the read
 * says only that bytes arrived, so the caller must compare the returned count with the size it
 * expected.
 */
#include "kadlib/links/pipe_io.h"

#include "platform/function_trace.h"
#include "platform/log.h"

namespace kad {
namespace {

inline constexpr int kWriteAttempts = 7;
inline constexpr std::uint32_t kReadTimeoutMs = 4000;
inline constexpr std::uint32_t kSimErrorAnswerSize = 20;
inline constexpr std::size_t kSimErrorCodeOffset = 16;

}  // namespace

StatusCode KadWriteToPipe(platform::PipeHandle pipe, std::span<const std::uint8_t> data,
                          std::uint32_t* written) {
  const platform::FunctionTrace trace(__func__);
  std::uint32_t count = 0;
  // Attempts follow each other without a pause, and each one passes the whole of `data` again.
  // `*written` is set only on success.
  for (int attempt = 1; attempt <= kWriteAttempts; ++attempt) {
    const platform::SysError error = platform::PipeWrite(pipe, data, &count);
    if (error == platform::kErrorNone) {
      if (written != nullptr) *written = count;
      LogMessage(4, "Request sent to Simulator successfully.(SizeWritten %d bytes)",
                 static_cast<int>(count));
      return kStatusSuccess;
    }
    LogMessage(2, "ERROR : %d Occurred while writing to the client", static_cast<int>(error));
    LogMessage(4, "Write error: retrying... ");
    LogMessage(4, "Count is %d", attempt);
  }
  return kStatusRequestFailed;
}

StatusCode KadReadFromPipe(platform::PipeHandle pipe, std::span<std::uint8_t> buffer,
                           std::uint32_t* read) {
  const platform::FunctionTrace trace(__func__);
  if (read == nullptr) {
    LogMessage(2, "ERROR : SizeRead Variable is NULL");
    return kStatusInvalidInput;
  }
  *read = 0;
  LogMessage(4, "Waiting for Response");
  const platform::SysError error = platform::PipeRead(pipe, buffer, kReadTimeoutMs, read);
  if (error == platform::kErrorTimeout) {
    LogMessage(2, "ERROR : Read Wait Timeout");
    return kStatusRequestFailed;
  }
  if (error != platform::kErrorNone) {
    LogMessage(2, "ERROR : %d Response from Sim read failed", static_cast<int>(error));
    return kStatusRequestFailed;
  }
  const bool complete = *read == buffer.size();
  if (complete) {
    LogMessage(4, "Data read from Pipe %d bytes", static_cast<int>(*read));
  } else {
    LogMessage(2, "ERROR : Not read all the data (SizeRead %d bytes)", static_cast<int>(*read));
    LogMessage(4, "INFO : Size read should be %d bytes on success or %d bytes on failure",
               static_cast<int>(buffer.size()), static_cast<int>(kSimErrorAnswerSize));
  }
  // A 20-byte answer carries an error code at offset 16. With a larger buffer it is always logged;
  // when 20 bytes is also the full expected size, only codes above 100 are. Neither case changes
  // the returned status.
  if (*read == kSimErrorAnswerSize) {
    const std::uint8_t code = buffer[kSimErrorCodeOffset];
    if (!complete || code > 100) LogMessage(2, "ERROR : %d Sim Error Code", code);
  }
  return kStatusSuccess;
}

}  // namespace kad
