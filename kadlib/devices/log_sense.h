// LOG SENSE of a physical disk through the AFDASD pipe, for the operations that gather a disk's
// properties. It takes no lock of its own: its caller holds the controller's access frame.
#pragma once

#include <cstdint>

#include "kadlib/kadlib.h"

namespace kad {

struct LogSenseRequest {
  std::uint8_t pageCode;
  std::uint8_t subpageCode;
  std::uint16_t allocationLength;  // bytes of `buffer`
  std::uint32_t resHandle;         // the disk
  std::uint8_t* buffer;
};

StatusCode KadSendLogSense(std::uint8_t ctlrId, const LogSenseRequest& request);

}  // namespace kad
