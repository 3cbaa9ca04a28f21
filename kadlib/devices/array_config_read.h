// Reading the array configuration into a buffer of its own, as the operations that act on it
// begin: each names the log lines of its two failures.
#pragma once

#include <cstdint>
#include <memory>

#include "wire/array_config_records.h"
#include "kadlib/kadlib.h"

namespace kad {

struct ArrayConfigReadTexts {
  const char* allocationFailure;  // logged with 0x10000002 when the buffer cannot be had
  const char* queryFailure;       // logged with the status of a failed query
};

// Reserves the 16,388-byte buffer (zeroed) into `*data` and reads the configuration into it.
StatusCode ReadArrayConfig(std::uint8_t ctlrId, const ArrayConfigReadTexts& texts,
                           std::unique_ptr<wire::ArrayConfigData>* data);

}  // namespace kad
