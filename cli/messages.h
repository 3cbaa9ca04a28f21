// The final line of every run and the texts behind the status codes.
#pragma once

#include <cstddef>

#include "cli/status_codes.h"

inline constexpr std::size_t kMessageBufferSize = 512;

// A message with run-time values that replaces the table text on the final line (empty: none).
extern char gMessageBuffer[kMessageBufferSize];

// The table message of `code` (the default row for a code not in the table), unformatted.
const char* message_text(StatusCode code);
// Prints "\nReturn Code: 0x%04X: " and the message buffer or the table message, then clears the
// buffer. A table message is also logged at level 5.
void print_return_code(StatusCode code);
