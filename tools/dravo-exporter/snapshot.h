// What one scrape reads from the library: every controller with its battery, virtual disks,
// physical disks and running tasks, as the library's own records.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "kadlib/kadlib.h"

namespace dravo::exporter {

// The library's entry point, passed in so that a test can stand in for it.
using InvokeFn = kad::StatusCode (*)(std::int32_t index, void* in, void* out);

struct ControllerSnapshot {
  std::uint8_t ctlrId = 0;
  bool up = false;  // the controller's properties could be read
  kad::ContrProps props{};
  std::optional<kad::BatteryProps> battery;  // empty: no battery, or it could not be read
  std::vector<kad::VdProps> vdisks;
  std::vector<kad::PdProps> pdisks;
  std::vector<kad::LrcStatus> tasks;  // running tasks only
};

struct Snapshot {
  bool libraryUp = false;  // the library opened and listed its controllers
  std::vector<ControllerSnapshot> controllers;
  // Found, but running firmware that the library does not manage; they have no id of their own.
  std::size_t incompatibleControllers = 0;
};

// Opens the library, reads everything and closes it again.
Snapshot TakeSnapshot(InvokeFn invoke);

}  // namespace dravo::exporter
