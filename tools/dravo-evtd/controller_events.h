// The events the emulated controllers of an installation queue of their own changes, collected
// for the service to log and forward like every other event.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "kadlib/kadlib.h"

namespace evtd {

class ControllerEvents {
 public:
  explicit ControllerEvents(std::string installDir) : installDir_(std::move(installDir)) {}

  // The events queued since the previous call, oldest first per controller. The first call
  // takes none: what was queued before the service started was the previous service's to
  // deliver. A controller that appears later (or is replaced by a new device, whose numbering
  // starts again) is read from its queue's start.
  std::vector<kad::AenEventRecord> Collect();

 private:
  std::string installDir_;
  bool started_ = false;
  std::map<int, std::uint32_t> taken_;  // newest sequence number delivered, by port
};

}  // namespace evtd
