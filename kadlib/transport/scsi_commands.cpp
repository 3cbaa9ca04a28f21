// Standard SCSI commands through the controller: INQUIRY, MODE SENSE/SELECT(6), READ CAPACITY,
// START STOP UNIT, TEST UNIT READY, READ BUFFER, READ and WRITE.
#include <algorithm>
#include <limits>

#include "kadlib/global_config.h"
#include "platform/function_trace.h"
#include "wire/byte_order.h"
#include "kadlib/transport/command_set.h"
#include "kadlib/transport/transport.h"
#include "platform/log.h"
#include "wire/opcodes.h"

namespace kad {
namespace {

StatusCode Send(std::uint8_t ctlrId, std::uint32_t handle, const Cdb& cdb, std::uint8_t type,
                std::span<std::uint8_t> data, int direction, wire::IoaStatus* status) {
  wire::IoaStatus own{};
  return ztv_ioctl(ControllerDevice(ctlrId), handle, cdb, type, data, direction,
                   status != nullptr ? status : &own);
}

// Hands the status back unchanged, so that it can wrap a Send call directly in a return statement.
StatusCode LogOnFailure(StatusCode status, const char* text) {
  if (status != kStatusSuccess) LogMessage(4, "%s", text);
  return status;
}

std::uint8_t CapacityRequestType(bool isVirtualDisk) {
  return isVirtualDisk ? wire::kRequestScsi : wire::kRequestPdDirect;
}

// Fills a READ/WRITE block for `blocks` blocks at `lba`.
void FillTransferCdb(Cdb& cdb, std::uint8_t opcode10, std::uint8_t opcode16, std::uint8_t byte1,
                     std::uint64_t lba, std::uint32_t blocks) {
  const auto low = static_cast<std::uint32_t>(lba);
  const bool needs16 =
      (lba >> 32) != 0 || low + blocks < low || blocks > std::numeric_limits<std::uint16_t>::max();
  cdb[1] = byte1;
  if (needs16) {
    cdb[0] = opcode16;
    wire::PutBe64(cdb, 2, lba);
    wire::PutBe32(cdb, 10, blocks);
  } else {
    cdb[0] = opcode10;
    wire::PutBe32(cdb, 2, low);
    wire::PutBe16(cdb, 7, static_cast<std::uint16_t>(blocks));
  }
}

StatusCode Transfer(std::uint8_t ctlrId, std::uint32_t handle, std::uint64_t lba,
                    std::uint32_t byteLength, std::uint32_t blockSize,
                    std::span<std::uint8_t> buffer, wire::IoaStatus* status, bool write) {
  // A block size of 0 cannot form a block count; a buffer shorter than the transfer is refused.
  if (blockSize == 0 || buffer.size() < byteLength) return kStatusInvalidInput;
  Cdb cdb{};
  if (write) {
    FillTransferCdb(cdb, wire::kOpWrite10, wire::kOpWrite16, 0x08, lba, byteLength / blockSize);
  } else {
    FillTransferCdb(cdb, wire::kOpRead10, wire::kOpRead16, 0x00, lba, byteLength / blockSize);
  }
  return LogOnFailure(Send(ctlrId, handle, cdb, wire::kRequestScsi, buffer.first(byteLength),
                           write ? kDataOut : kDataIn, status),
                      "--- Error in Retrieving Data");
}

}  // namespace

StatusCode KadScsiInquiry(std::uint8_t ctlrId, std::uint32_t resourceHandle,
                          std::uint8_t requestType, std::uint8_t page,
                          std::span<std::uint8_t> buffer) {
  const platform::FunctionTrace trace(__func__);
  if (buffer.size() > std::numeric_limits<std::uint16_t>::max()) return kStatusInvalidInput;
  Cdb cdb{wire::kOpInquiry};
  if (page != kStandardInquiry) {
    cdb[1] = 0x01;
    cdb[2] = page;
  }
  wire::PutBe16(cdb, 3, static_cast<std::uint16_t>(buffer.size()));
  return LogOnFailure(Send(ctlrId, resourceHandle, cdb, requestType, buffer, kDataIn, nullptr),
                      "--- Error in Retrieving Data");
}

StatusCode KadModeSense(std::uint8_t ctlrId, std::uint8_t pageCode,
                        std::span<std::uint8_t> buffer) {
  const platform::FunctionTrace trace(__func__);
  if (buffer.size() < kModeSenseLength) return kStatusInvalidInput;
  Cdb cdb{wire::kOpModeSense6};
  cdb[2] = pageCode;
  cdb[4] = kModeSenseLength;
  return LogOnFailure(Send(ctlrId, wire::kControllerHandle, cdb, wire::kRequestScsi,
                           buffer.first(kModeSenseLength), kDataIn, nullptr),
                      "--- error in Mode Sense");
}

StatusCode KadModeSelect(std::uint8_t ctlrId, std::span<std::uint8_t> data,
                         wire::IoaStatus* status) {
  const platform::FunctionTrace trace(__func__);
  if (data.size() > kModeSenseLength) return kStatusInvalidInput;
  Cdb cdb{wire::kOpModeSelect6, 0x11};
  cdb[4] = static_cast<std::uint8_t>(data.size());
  return LogOnFailure(
      Send(ctlrId, wire::kControllerHandle, cdb, wire::kRequestScsi, data, kDataOut, status),
      "--- error in Mode Select");
}

StatusCode KadReadCapacity(std::uint8_t ctlrId, std::uint32_t handle,
                           std::span<std::uint8_t, 8> data, wire::IoaStatus* status,
                           bool isVirtualDisk) {
  const platform::FunctionTrace trace(__func__);
  std::fill(data.begin(), data.end(), 0);
  const Cdb cdb{wire::kOpReadCapacity10};
  return LogOnFailure(
      Send(ctlrId, handle, cdb, CapacityRequestType(isVirtualDisk), data, kDataIn, status),
      "--- Error in Retrieving Data");
}

StatusCode KadReadCapacity16(std::uint8_t ctlrId, std::uint32_t handle,
                             std::span<std::uint8_t, 32> data, wire::IoaStatus* status,
                             bool isVirtualDisk) {
  const platform::FunctionTrace trace(__func__);
  std::fill(data.begin(), data.end(), 0);
  Cdb cdb{wire::kOpServiceActionIn16, wire::kActionReadCapacity16};
  wire::PutBe32(cdb, 10, static_cast<std::uint32_t>(data.size()));
  return LogOnFailure(
      Send(ctlrId, handle, cdb, CapacityRequestType(isVirtualDisk), data, kDataIn, status),
      "--- Error in Retrieving Data");
}

StatusCode KadStartStopDevice(std::uint8_t ctlrId, std::uint32_t handle, bool start,
                              wire::IoaStatus* status) {
  const platform::FunctionTrace trace(__func__);
  Cdb cdb{wire::kOpStartStopUnit};
  cdb[4] = start ? 1 : 0;
  return LogOnFailure(Send(ctlrId, handle, cdb, wire::kRequestScsi, {}, kNoData, status),
                      "--- Start Stop device Failed.");
}

StatusCode KadSendTUR(std::uint8_t ctlrId, std::uint32_t handle) {
  const platform::FunctionTrace trace(__func__);
  const Cdb cdb{};
  return LogOnFailure(Send(ctlrId, handle, cdb, wire::kRequestScsi, {}, kNoData, nullptr),
                      "--- Test Unit Failed");
}

StatusCode KadReadBuffer(std::uint8_t ctlrId, std::uint32_t offset, std::span<std::uint8_t> buffer,
                         std::uint8_t mode, std::uint8_t bufferId, wire::IoaStatus* status) {
  const platform::FunctionTrace trace(__func__);
  if (offset > 0xFFFFFF || buffer.size() > 0xFFFFFF) return kStatusInvalidInput;
  Cdb cdb{wire::kOpReadBuffer, mode, bufferId};
  wire::PutBe24(cdb, 3, offset);
  wire::PutBe24(cdb, 6, static_cast<std::uint32_t>(buffer.size()));
  return LogOnFailure(
      Send(ctlrId, wire::kControllerHandle, cdb, wire::kRequestScsi, buffer, kDataIn, status),
      "--- Error in Retrieving Data");
}

StatusCode KadReadSectors(std::uint8_t ctlrId, std::uint32_t handle, std::uint64_t lba,
                          std::uint32_t byteLength, std::uint32_t blockSize,
                          std::span<std::uint8_t> buffer, wire::IoaStatus* status) {
  const platform::FunctionTrace trace(__func__);
  return Transfer(ctlrId, handle, lba, byteLength, blockSize, buffer, status, false);
}

StatusCode KadWriteSectors(std::uint8_t ctlrId, std::uint32_t handle, std::uint64_t lba,
                           std::span<std::uint8_t> buffer, std::uint32_t byteLength,
                           std::uint32_t blockSize, wire::IoaStatus* status) {
  const platform::FunctionTrace trace(__func__);
  return Transfer(ctlrId, handle, lba, byteLength, blockSize, buffer, status, true);
}

}  // namespace kad
