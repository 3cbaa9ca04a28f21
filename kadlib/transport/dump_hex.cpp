/*
 * Logs a byte block as one labelled line of uppercase hex digits.
 */
#include <cstdio>

#include "platform/function_trace.h"
#include "kadlib/transport/transport.h"
#include "kadlib/zeroed_buffer.h"
#include "platform/log.h"

namespace kad {

StatusCode KadDumpHex(const std::uint8_t* bytes, std::size_t length, const char* label) {
  const platform::FunctionTrace trace(__func__);
  if (bytes == nullptr || label == nullptr) {
    LogMessage(2, "KadDumpHex: received NULL!! rejecting request");
    return kStatusInvalidInput;
  }
  // Two digits per byte plus the terminator: 3 bytes need 7 characters, and a zero length logs
  // empty brackets.
  ZeroedBuffer digits(2 * length + 1);
  if (!digits.ok()) {
    LogMessage(2, "KadDumpHex: Failed to allocate Memory!");
    return kStatusInvalidInput;
  }
  char* text = reinterpret_cast<char*>(digits.data());
  // The size 3 covers two digits and a terminator, which the next byte's digits overwrite.
  for (std::size_t i = 0; i < length; ++i) std::snprintf(text + 2 * i, 3, "%.2X", bytes[i]);
  LogMessage(4, "%s[%s]", label, text);
  return kStatusSuccess;
}

}  // namespace kad
