#include "tools/dravo-sim/request_reader.h"

#include <cstring>

#include "kadlib/links/pipe_records.h"

namespace dravo::sim {

RequestFault ReadSimRequest(std::span<const std::uint8_t> bytes, SimRequest* request) {
  *request = SimRequest{};
  if (bytes.size() < kad::kSimHeaderSize) return RequestFault::kNoHeader;
  kad::SimMessageHeader header;
  std::memcpy(&header, bytes.data(), sizeof(header));
  if (header.signature != kad::kSimStartSignature) return RequestFault::kSignature;
  const bool reservedClear = header.reserved5[0] == 0 && header.reserved5[1] == 0 &&
                             header.reserved5[2] == 0 && header.reserved8 == 0;
  if (header.marker != kad::kSimRequestMarker || !reservedClear) return RequestFault::kHeaderField;
  if (header.operation > static_cast<std::uint32_t>(kad::kApiIndexCount)) {
    return RequestFault::kUnknownOperation;
  }
  const kad::SimRequestRow* row =
      kad::FindSimRequestRow(static_cast<std::int32_t>(header.operation));
  if (row == nullptr) return RequestFault::kUnknownOperation;
  if (bytes.size() != kad::kSimHeaderSize + row->inputSize) return RequestFault::kLength;
  request->row = row;
  request->input = bytes.subspan(kad::kSimHeaderSize);
  return RequestFault::kNone;
}

}  // namespace dravo::sim
