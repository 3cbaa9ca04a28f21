#include "kadlib/transport/packet_common.h"

#include <cstring>

#include "platform/log.h"
#include "platform/clock.h"

namespace kad {

void FillPacketHeader(wire::PacketHeader& header, std::uint32_t timeout, std::uint32_t controlCode,
                      std::uint32_t length) {
  header.headerLength = wire::kPacketHeaderLength;
  std::memcpy(header.signature, wire::kPacketSignature, sizeof(header.signature));
  header.timeout = timeout;
  header.controlCode = controlCode;
  header.returnCode = 0;
  header.length = length;
}

void LogDriverFailure(platform::SysError error) {
  LogMessage(1, "ZTV_WIN_DRIVER_IOCTL: Error in DeviceIoControl : %d", static_cast<int>(error));
  // Only a busy driver costs a wait; nothing is sent again here.
  if (error == platform::kErrorBusy) {
    LogMessage(4, "ERROR : Device Busy , Waiting for %d mili sec", static_cast<int>(kBusyWaitMs));
    platform::SleepMs(kBusyWaitMs);
  }
}

}  // namespace kad
