#include "emulator/core.h"

#include <algorithm>
#include <cstring>

#include "wire/byte_order.h"
#include "emulator/counters.h"
#include "emulator/derive.h"
#include "emulator/dispatch.h"
#include "emulator/driver_queries.h"
#include "emulator/faults.h"
#include "wire/ioa_packet.h"
#include "platform/device_io.h"

namespace emu {
namespace {

using wire::IoaRequest;
using wire::PacketHeader;

constexpr std::size_t kStatusOffset = offsetof(IoaRequest, status);
constexpr std::size_t kDataOffset = wire::kIoaRequestFixedSize;
constexpr std::size_t kAdditionalBase = 32;  // the additional data offset counts from here

bool HeaderIsValid(std::span<const std::uint8_t> buffer) {
  return wire::GetLe32(buffer, offsetof(PacketHeader, headerLength)) == wire::kPacketHeaderLength &&
         std::memcmp(buffer.data() + offsetof(PacketHeader, signature), wire::kPacketSignature,
                     sizeof wire::kPacketSignature) == 0 &&
         wire::GetLe32(buffer, offsetof(PacketHeader, length)) ==
             buffer.size() - wire::kPacketHeaderLength;
}

// A disk reached through the pipe answers as a SCSI device does, and the status block carries
// what it said: its status byte in byte 4 (CHECK CONDITION for a failed command), the length of
// its sense data in byte 5 and fixed-format sense data from byte 32, whose key, code and
// qualifier are those of the disk's answer. The adapter status is the controller's own word for
// it: what only a disk says (an operation code it does not know, a block beyond its last) is an
// invalid request to the controller.
constexpr std::size_t kDeviceStatusAt = 4;
constexpr std::size_t kSenseLengthAt = 5;
constexpr std::size_t kSenseAt = 32;
constexpr std::uint8_t kCheckCondition = 0x02;
constexpr std::size_t kFixedSenseLength = 18;

void WriteDeviceSense(std::span<std::uint8_t> status, Ioasc answer) {
  if (answer == kGood) return;
  status[kDeviceStatusAt] = kCheckCondition;
  status[kSenseLengthAt] = kFixedSenseLength;
  std::span<std::uint8_t> sense = status.subspan(kSenseAt, kFixedSenseLength);
  sense[0] = 0x70;  // current error, fixed format
  sense[2] = static_cast<std::uint8_t>((answer >> 24) & 0x0F);
  sense[7] = kFixedSenseLength - 8;
  sense[12] = static_cast<std::uint8_t>(answer >> 16);
  sense[13] = static_cast<std::uint8_t>(answer >> 8);
}

Ioasc ControllerStatusOf(Ioasc answer) {
  return answer == kInvalidOpcode || answer == kLbaOutOfRange ? kInvalidRequest : answer;
}

void WriteStatus(std::span<std::uint8_t> buffer, Ioasc answer, bool from_disk = false) {
  std::span<std::uint8_t> status = buffer.subspan(kStatusOffset, wire::kStatusBlockLength);
  std::fill(status.begin(), status.end(), 0);
  wire::PutLe32(status, 0, ControllerStatusOf(answer));
  if (from_disk) WriteDeviceSense(status, answer);
}

CounterKind CounterKindOf(std::uint8_t type) {
  switch (type) {
    case wire::kRequestScsi:
      return CounterKind::kScsi;
    case wire::kRequestIoa:
      return CounterKind::kIoa;
    case wire::kRequestPdDirect:
      return CounterKind::kPd;
    default:
      return CounterKind::kRejected;
  }
}

FaultRequest FaultRequestOf(std::uint8_t type) {
  switch (type) {
    case wire::kRequestScsi:
      return FaultRequest::kScsi;
    case wire::kRequestIoa:
      return FaultRequest::kIoa;
    case wire::kRequestPdDirect:
      return FaultRequest::kPd;
    default:
      return FaultRequest::kAny;  // an unknown type: only rules for any request match
  }
}

// The request block's own fields: request type, lengths, additional data.
bool ParseRequest(std::span<std::uint8_t> buffer, Request* request) {
  const std::uint32_t data_length = wire::GetLe32(buffer, offsetof(IoaRequest, dataLength));
  if (wire::GetLe16(buffer, offsetof(IoaRequest, statusBlockLength)) != wire::kStatusBlockLength ||
      data_length != buffer.size() - kDataOffset)
    return false;
  request->type = buffer[offsetof(IoaRequest, requestType)];
  request->data_out = (buffer[offsetof(IoaRequest, requestFlags)] & wire::kFlagDataOut) != 0;
  request->handle = wire::GetLe32(buffer, offsetof(IoaRequest, resourceHandle));
  request->cdb = std::span<const std::uint8_t>(buffer).subspan(offsetof(IoaRequest, cdb), 16);
  request->data = buffer.subspan(kDataOffset);
  const std::uint32_t descriptor = wire::GetLe32(buffer, offsetof(IoaRequest, descriptorLength));
  const std::uint16_t offset = wire::GetLe16(buffer, offsetof(IoaRequest, additionalDataOffset));
  const std::uint16_t length = wire::GetLe16(buffer, offsetof(IoaRequest, additionalDataLength));
  if (descriptor == 0) return offset == 0 && length == 0;
  if (descriptor != wire::kAdditionalDescriptorLength || offset != wire::kAdditionalDataOffset ||
      length > wire::kMaxAdditionalData)
    return false;
  request->additional =
      std::span<const std::uint8_t>(buffer).subspan(kAdditionalBase + offset, length);
  return true;
}

bool ResolveTarget(State& state, std::uint32_t handle, Target* target) {
  target->handle = handle;
  if (handle == wire::kControllerHandle) {
    target->kind = TargetKind::kController;
  } else if (state.enclosure.present && handle == state.enclosure.handle) {
    target->kind = TargetKind::kEnclosure;
  } else if ((target->disk = FindDisk(state, handle)) != nullptr) {
    target->kind = TargetKind::kDisk;
  } else if ((target->array = FindVolume(state, handle)) != nullptr) {
    target->kind = TargetKind::kVolume;
  } else {
    return false;
  }
  return true;
}

bool FlowAllows(DataFlow flow, const Request& request) {
  switch (flow) {
    case DataFlow::kIn:
      return !request.data_out;
    case DataFlow::kOut:
      return request.data_out;
    case DataFlow::kNone:
    case DataFlow::kAny:
      return true;
  }
  return false;
}

Ioasc Dispatch(State& state, const Request& request, bool* changed) {
  if (request.type != wire::kRequestScsi && request.type != wire::kRequestIoa &&
      request.type != wire::kRequestPdDirect)
    return kInvalidRequest;
  Target target;
  if (!ResolveTarget(state, request.handle, &target)) return kInvalidHandle;
  // The pipe reaches physical disks only.
  if (request.type == wire::kRequestPdDirect && target.kind != TargetKind::kDisk)
    return kNotAllowedToHandle;
  const Command* command = nullptr;
  switch (FindCommand(request.type, request.cdb, target.kind, &command)) {
    case Lookup::kUnknownCommand:
      // A disk does not know the command; the controller refuses a request it cannot place.
      return request.type == wire::kRequestPdDirect ? kInvalidOpcode : kInvalidRequest;
    case Lookup::kWrongTarget:
      return kNotAllowedToHandle;
    case Lookup::kFound:
      break;
  }
  if (!FlowAllows(command->flow, request)) return kInvalidRequest;
  Context ctx{state, request, target};
  const Ioasc ioasc = command->handler(ctx);
  *changed = *changed || ctx.changed;
  return ioasc;
}

Outcome ExecuteIoa(State& state, std::span<std::uint8_t> buffer) {
  Outcome outcome;
  if (buffer.size() < wire::kIoaRequestFixedSize) {
    outcome.error = platform::kErrorInvalidParameter;
    outcome.counter_key = CounterKey(CounterKind::kRejected);
    return outcome;
  }
  Request request;
  if (!HeaderIsValid(buffer) || !ParseRequest(buffer, &request)) {
    outcome.counter_key = CounterKey(CounterKind::kRejected);
    WriteStatus(buffer, kInvalidRequest);
    return outcome;
  }
  const std::int16_t sa = ServiceActionOf(request.cdb);
  // A request of an unknown type is counted as a rejected packet, whatever its command bytes.
  const CounterKind kind = CounterKindOf(request.type);
  outcome.counter_key =
      kind == CounterKind::kRejected ? CounterKey(kind) : CounterKey(kind, request.cdb[0], sa);
  const FaultProbe probe{FaultRequestOf(request.type), request.cdb[0], sa, request.cdb[2],
                         request.handle};
  const FaultRule* fault = MatchFault(state, probe, &outcome.changed);
  if (fault != nullptr && fault->kind == FaultKind::kDriver) {
    outcome.error = fault->value;
    return outcome;
  }
  const bool from_disk = request.type == wire::kRequestPdDirect;
  if (fault != nullptr && fault->kind == FaultKind::kStatus) {
    WriteStatus(buffer, fault->value, from_disk);
    return outcome;
  }
  const Ioasc ioasc = Dispatch(state, request, &outcome.changed);
  if (fault != nullptr && fault->kind == FaultKind::kStatusWithData) {
    WriteStatus(buffer, fault->value, from_disk);
    return outcome;
  }
  WriteStatus(buffer, ioasc, from_disk);
  // A transfer fault lets the command take effect and loses its answer on the way back.
  if (fault != nullptr) outcome.error = platform::kErrorIoDevice;
  return outcome;
}

Outcome ExecuteDriverQuery(State& state, std::uint8_t opcode, std::span<std::uint8_t> buffer) {
  Outcome outcome;
  outcome.counter_key = CounterKey(CounterKind::kDriverQuery, opcode);
  const std::uint32_t size = wire::DriverQueryDataSize(opcode);
  if (size == 0 || !HeaderIsValid(buffer) || buffer.size() - wire::kPacketHeaderLength < size) {
    outcome.error = platform::kErrorInvalidParameter;
    return outcome;
  }
  const FaultProbe probe{FaultRequest::kDriverQuery, opcode, -1, -1, -1};
  const FaultRule* fault = MatchFault(state, probe, &outcome.changed);
  if (fault != nullptr && fault->kind == FaultKind::kDriver) {
    outcome.error = fault->value;
    return outcome;
  }
  std::span<std::uint8_t> data = buffer.subspan(wire::kPacketHeaderLength, size);
  std::fill(data.begin(), data.end(), 0);
  AnswerDriverQuery(state, opcode, data);
  if (fault != nullptr && fault->kind == FaultKind::kTransfer)
    outcome.error = platform::kErrorIoDevice;
  return outcome;
}

}  // namespace

Outcome Execute(State& state, std::uint32_t control_code, std::span<std::uint8_t> buffer) {
  if (control_code != platform::kIoctlScsiMiniport || buffer.size() < wire::kPacketHeaderLength) {
    Outcome outcome;
    outcome.error = platform::kErrorInvalidParameter;
    outcome.counter_key = CounterKey(CounterKind::kRejected);
    return outcome;
  }
  const std::uint32_t code = wire::GetLe32(buffer, offsetof(PacketHeader, controlCode));
  if (code == wire::kIoaControlCode) return ExecuteIoa(state, buffer);
  if ((code & 0xFFFFFF00u) == wire::kDriverQueryControlCodeBase)
    return ExecuteDriverQuery(state, static_cast<std::uint8_t>(code), buffer);
  Outcome outcome;
  outcome.error = platform::kErrorInvalidParameter;
  outcome.counter_key = CounterKey(CounterKind::kRejected);
  return outcome;
}

Outcome Open(State& state) {
  Outcome outcome;
  outcome.counter_key = CounterKey(CounterKind::kOpen);
  const FaultProbe probe{FaultRequest::kOpen};
  if (const FaultRule* fault = MatchFault(state, probe, &outcome.changed))
    outcome.error = fault->value;
  return outcome;
}

}  // namespace emu
