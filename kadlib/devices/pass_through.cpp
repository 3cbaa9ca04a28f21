// Pass-through commands of the caller's own making (indices 45 and 46): a SCSI command to a disk,
// to any resource of the controller or to the driver itself, and an ATA command to a SATA disk
// wrapped in ATA PASS-THROUGH (16). The library only addresses the command and holds the
// controller's lock around it; command block, data and direction go to the transport unchanged.
#include "kadlib/api_entries.h"
#include "kadlib/controller_access.h"
#include "kadlib/global_config.h"
#include "platform/function_trace.h"
#include "wire/byte_order.h"
#include "kadlib/transport/configuration.h"
#include "kadlib/transport/transport.h"
#include "platform/log.h"
#include "wire/opcodes.h"
#include "kadlib/controller_frame.h"

namespace kad {
namespace {

inline constexpr std::uint32_t kIdIsCompositePdId = 1;
static_assert(kPassThruStatusSize == sizeof(wire::IoaStatus));

// A data length needs its buffer, and the controller must be one of the table's. The caller's
// length goes into the request packet after its 848 fixed bytes and is allocated once more there:
// a length the packet's 32-bit length field cannot carry, or beyond what any one command moves
// (16 MiB, the most a 24-bit length addresses), is refused before anything is allocated or sent.
bool IsValidInput(std::uint8_t ctlrId, std::uint32_t dataLength, const void* dataBuffer) {
  return (dataLength == 0 || dataBuffer != nullptr) && dataLength <= kMaxPassThruDataLength &&
         CheckControllerId(ctlrId) == kStatusSuccess;
}

std::span<std::uint8_t> DataOf(void* buffer, std::uint32_t length) {
  return {static_cast<std::uint8_t*>(buffer), buffer != nullptr ? length : 0u};
}

StatusCode MapDisk(std::uint8_t ctlrId, std::uint32_t compositePdId, std::uint32_t* handle) {
  const StatusCode status = KadCompPdIdToResHandle(ctlrId, compositePdId, handle);
  if (status != kStatusSuccess) {
    LogMessage(2, "ERROR : Failed to get the Device resource Handle. Cannot Continue");
  }
  return status;
}

// Driver queries go to the driver itself, on a shared open and without the controller's lock.
StatusCode SendDriverQuery(const PassThruRequest& request) {
  return InControllerFrame(request.ctlrId, kReadOnlyFrame, [&](std::uint8_t ctlrId) -> StatusCode {
    return ztv_query_driver(ctlrId, ControllerDevice(ctlrId), request.cdb,
                            DataOf(request.dataBuffer, request.dataLength));
  });
}

// The ATA PASS-THROUGH (16) block of the SAT standard; each u16 register pair carries the
// extended (previous) register in its high byte, which the block sends first.
void FillAtaCdb(const AtaPassThruRequest& request, Cdb& cdb) {
  cdb[0] = wire::kOpAtaPassThrough16;
  cdb[1] = request.protocol;
  cdb[2] = request.flags;
  wire::PutBe16(cdb, 3, request.features);
  wire::PutBe16(cdb, 5, request.count);
  wire::PutBe16(cdb, 7, request.lbaLow);
  wire::PutBe16(cdb, 9, request.lbaMid);
  wire::PutBe16(cdb, 11, request.lbaHigh);
  cdb[13] = request.device;
  cdb[14] = request.command;
}

}  // namespace

StatusCode KadSendPassThru(void* in, void* /*out*/) {
  const platform::FunctionTrace trace(__func__);
  auto* request = static_cast<PassThruRequest*>(in);
  if (request == nullptr ||
      !IsValidInput(request->ctlrId, request->dataLength, request->dataBuffer)) {
    return kStatusInvalidInput;
  }
  if (request->requestType == kPassThruDriverQuery) return SendDriverQuery(*request);

  return InControllerFrame(request->ctlrId, [&](std::uint8_t ctlrId) -> StatusCode {
    std::uint32_t handle = request->deviceId;
    if (request->idKind == kIdIsCompositePdId) {
      if (StatusCode s = MapDisk(ctlrId, request->deviceId, &handle); s != kStatusSuccess) {
        return s;
      }
    }
    return ztv_ioctl(ControllerDevice(ctlrId), handle, request->cdb,
                     static_cast<std::uint8_t>(request->requestType),
                     DataOf(request->dataBuffer, request->dataLength),
                     static_cast<int>(request->direction),
                     static_cast<wire::IoaStatus*>(request->statusBlock));
  });
}

StatusCode KadSendSataPassThru(void* in, void* /*out*/) {
  const platform::FunctionTrace trace(__func__);
  auto* request = static_cast<AtaPassThruRequest*>(in);
  if (request == nullptr ||
      !IsValidInput(request->ctlrId, request->dataLength, request->dataBuffer)) {
    return kStatusInvalidInput;
  }
  return InControllerFrame(request->ctlrId, [&](std::uint8_t ctlrId) -> StatusCode {
    std::uint32_t handle = 0;
    if (StatusCode s = MapDisk(ctlrId, request->compositePdId, &handle); s != kStatusSuccess) {
      return s;
    }
    Cdb cdb{};
    FillAtaCdb(*request, cdb);
    return ztv_ioctl(ControllerDevice(ctlrId), handle, cdb, wire::kRequestPdDirect,
                     DataOf(request->dataBuffer, request->dataLength),
                     static_cast<int>(request->direction),
                     static_cast<wire::IoaStatus*>(request->statusBlock));
  });
}

}  // namespace kad
