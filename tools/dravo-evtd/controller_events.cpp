/*
 * Turns the logged events of the emulated controllers into AenEventRecord entries. Each Collect
 * asks every emulated port for events after the sequence number kept for it in taken_; the first
 * call only notes where each log stands and returns nothing.
 */
#include "tools/dravo-evtd/controller_events.h"

#include <algorithm>
#include <cstring>

#include "emulator/control.h"

namespace evtd {
namespace {

constexpr std::uint32_t kProgressEventType = 7;

kad::AenEventRecord ToRecord(const emu::ControllerEvent& event, std::uint8_t controller) {
  // Starting from zeros keeps text terminated, as the copy below stops one byte short.
  kad::AenEventRecord record{};
  record.timeStamp = event.time;
  record.ctlrId = controller;
  record.eventType = event.type;
  record.deviceType = event.device_type;
  record.deviceId = event.device;
  record.eventCode = event.code;
  record.severity = event.severity;
  if (event.type == kProgressEventType) record.detail[0] = event.detail;
  const std::size_t length = std::min(event.text.size(), sizeof record.text - 1);
  std::memcpy(record.text, event.text.data(), length);
  return record;
}

}  // namespace

std::vector<kad::AenEventRecord> ControllerEvents::Collect() {
  std::vector<kad::AenEventRecord> records;
  const std::vector<int> ports = emu::EmulatedPorts(installDir_);
  // Controllers are numbered as discovery numbers them: in ascending port order.
  for (std::size_t position = 0; position < ports.size(); ++position) {
    const int port = ports[position];
    const auto known = taken_.find(port);
    std::uint32_t after = known != taken_.end() ? known->second : 0;
    std::vector<emu::ControllerEvent> events;
    std::uint32_t newest = 0;
    std::string error;
    // A port that cannot be read now (being replaced) is looked at again next time.
    if (!emu::ReadEvents(installDir_, port, after, &events, &newest, &error)) continue;
    if (!started_) {
      taken_[port] = newest;
      continue;
    }
    // A newest number below the kept one means the log began anew: with 40 kept and 3 newest, it
    // is read again from the start.
    if (newest < after) {
      after = 0;
      events.clear();
      if (!emu::ReadEvents(installDir_, port, after, &events, &newest, &error)) continue;
    }
    for (const emu::ControllerEvent& event : events) {
      records.push_back(ToRecord(event, static_cast<std::uint8_t>(position)));
    }
    // The last event handed out is kept, not newest, so that none between them is skipped.
    taken_[port] = events.empty() ? after : events.back().sequence;
  }
  started_ = true;
  return records;
}

}  // namespace evtd
