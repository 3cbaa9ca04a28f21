// Reading one request of a registered client: the 16-byte header, then exactly the leading part
// of the input record that the call's row names.
#pragma once

#include <cstdint>
#include <span>

#include "kadlib/links/sim_sizes.h"

namespace dravo::sim {

enum class RequestFault {
  kNone,
  kNoHeader,          // fewer bytes than a header
  kSignature,         // not the start signature
  kHeaderField,       // a marker other than 0x50, or reserved bytes set
  kUnknownOperation,  // an operation answered by no row
  kLength,            // more or fewer input bytes than the row names
};

struct SimRequest {
  const kad::SimRequestRow* row = nullptr;
  std::span<const std::uint8_t> input;  // a view into the bytes read
};

RequestFault ReadSimRequest(std::span<const std::uint8_t> bytes, SimRequest* request);

}  // namespace dravo::sim
