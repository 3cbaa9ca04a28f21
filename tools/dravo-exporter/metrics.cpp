#include "tools/dravo-exporter/metrics.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "tools/dravo-exporter/exposition.h"

namespace dravo::exporter {
namespace {

// A fixed-width character field of a record: up to its first NUL, trailing blanks dropped.
template <std::size_t N>
std::string FieldText(const char (&field)[N]) {
  std::size_t length = 0;
  while (length < N && field[length] != '\0') ++length;
  while (length > 0 && field[length - 1] == ' ') --length;
  return std::string(field, length);
}

std::string Number(unsigned value) { return std::to_string(value); }

std::string PdiskName(std::uint32_t compositePdId) {
  char name[16];
  std::snprintf(name, sizeof name, "%u-%u", compositePdId >> 16, compositePdId & 0xFFFFu);
  return name;
}

std::string RaidLevel(std::uint32_t raidLevel) {
  return raidLevel == 255 ? std::string("unknown") : std::to_string(raidLevel);
}

struct StateName {
  std::uint32_t code;
  std::string_view name;
};

constexpr std::array<StateName, 4> kVdStates{{{kad::kVdStateOptimal, "optimal"},
                                              {kad::kVdStateDegraded, "degraded"},
                                              {kad::kVdStateRebuilding, "rebuilding"},
                                              {kad::kVdStateFailed, "failed"}}};
constexpr std::array<StateName, 4> kPdStates{{{kad::kPdStateActive, "active"},
                                              {kad::kPdStateFailed, "failed"},
                                              {kad::kPdStateProtected, "protected"},
                                              {kad::kPdStateMissing, "missing"}}};
constexpr std::array<StateName, 4> kChargeStates{
    {{0, "fully_charged"}, {1, "low"}, {2, "critical"}, {3, "charging"}}};
constexpr std::array<std::string_view, 4> kInterfaces{"sas", "sata", "sas", "unknown"};

// One sample per known state, 1 for the present one: the enum pattern, so that a state that
// is not present reads 0 rather than disappearing.
template <std::size_t N>
void StateSamples(Exposition& out, std::string_view name, Labels labels,
                  const std::array<StateName, N>& states, std::uint32_t present) {
  labels.emplace_back("state", "");
  for (const StateName& state : states) {
    labels.back().second = state.name;
    out.Sample(name, labels, state.code == present ? 1 : 0);
  }
}

// Task kinds as the front end names them.
std::string TaskName(std::uint32_t taskKind) {
  switch (taskKind) {
    case 2:
    case 4:
      return "resync";
    case 5:
      return "expand";
    case 6:
      return "rebuild";
    case 7:
      return "migrate";
    default:
      return "other";
  }
}

Labels CtlrLabel(const ControllerSnapshot& ctlr) { return {{"controller", Number(ctlr.ctlrId)}}; }

Labels With(Labels labels, std::string_view key, std::string value) {
  labels.emplace_back(key, std::move(value));
  return labels;
}

void ControllerMetrics(Exposition& out, const std::vector<ControllerSnapshot>& ctlrs) {
  out.Family("dravo_up", "gauge", "Whether the controller answered this scrape (1) or not (0).");
  for (const auto& ctlr : ctlrs) out.Sample("dravo_up", CtlrLabel(ctlr), ctlr.up ? 1 : 0);

  out.Family("dravo_controller_info", "gauge", "Identity of the controller; always 1.");
  for (const auto& ctlr : ctlrs) {
    if (!ctlr.up) continue;
    Labels labels = CtlrLabel(ctlr);
    labels.emplace_back("vendor", FieldText(ctlr.props.vendorId));
    labels.emplace_back("model", FieldText(ctlr.props.productId));
    labels.emplace_back("serial", FieldText(ctlr.props.serialNumber));
    labels.emplace_back("part_number", FieldText(ctlr.props.partNumber));
    labels.emplace_back("firmware", FieldText(ctlr.props.firmwareVersion));
    out.Sample("dravo_controller_info", labels, 1);
  }

  out.Family("dravo_controller_cache_bytes", "gauge", "Cache memory of the controller.");
  for (const auto& ctlr : ctlrs) {
    if (!ctlr.up) continue;
    out.Sample("dravo_controller_cache_bytes", CtlrLabel(ctlr),
               static_cast<double>(ctlr.props.cacheMemoryMB) * 1024.0 * 1024.0);
  }
}

void BatteryMetrics(Exposition& out, const std::vector<ControllerSnapshot>& ctlrs) {
  out.Family("dravo_battery_present", "gauge", "Whether the controller reports a battery.");
  for (const auto& ctlr : ctlrs) {
    if (ctlr.up) out.Sample("dravo_battery_present", CtlrLabel(ctlr), ctlr.battery ? 1 : 0);
  }
  out.Family("dravo_battery_charge_ratio", "gauge", "Charge remaining in the battery, 0 to 1.");
  for (const auto& ctlr : ctlrs) {
    if (ctlr.battery) {
      out.Sample("dravo_battery_charge_ratio", CtlrLabel(ctlr),
                 ctlr.battery->chargeRemaining / 100.0);
    }
  }
  out.Family("dravo_battery_temperature_celsius", "gauge", "Temperature of the battery.");
  for (const auto& ctlr : ctlrs) {
    if (ctlr.battery) {
      out.Sample("dravo_battery_temperature_celsius", CtlrLabel(ctlr), ctlr.battery->temperature);
    }
  }
  out.Family("dravo_battery_healthy", "gauge", "Whether the battery reports itself normal (1).");
  for (const auto& ctlr : ctlrs) {
    if (ctlr.battery) {
      out.Sample("dravo_battery_healthy", CtlrLabel(ctlr),
                 ctlr.battery->batteryStatus == 0 ? 1 : 0);
    }
  }
  out.Family("dravo_battery_charge_state", "gauge",
             "Charge state of the battery; 1 for the present one.");
  for (const auto& ctlr : ctlrs) {
    if (ctlr.battery) {
      StateSamples(out, "dravo_battery_charge_state", CtlrLabel(ctlr), kChargeStates,
                   ctlr.battery->chargeStatus);
    }
  }
}

void VirtualDiskMetrics(Exposition& out, const std::vector<ControllerSnapshot>& ctlrs) {
  out.Family("dravo_virtual_disk_info", "gauge", "Identity of the virtual disk; always 1.");
  for (const auto& ctlr : ctlrs) {
    for (const auto& vd : ctlr.vdisks) {
      Labels labels = With(CtlrLabel(ctlr), "vdisk", Number(vd.vdId));
      labels.emplace_back("name", FieldText(vd.vdName));
      labels.emplace_back("raid_level", RaidLevel(vd.raidLevel));
      labels.emplace_back("stripe_size_kib", Number(vd.stripeSize));
      out.Sample("dravo_virtual_disk_info", labels, 1);
    }
  }
  out.Family("dravo_virtual_disk_size_bytes", "gauge", "Capacity of the virtual disk.");
  for (const auto& ctlr : ctlrs) {
    for (const auto& vd : ctlr.vdisks) {
      const double blocks = vd.blockLength == 0 ? 0.0 : static_cast<double>(vd.maxLba) + 1.0;
      out.Sample("dravo_virtual_disk_size_bytes", With(CtlrLabel(ctlr), "vdisk", Number(vd.vdId)),
                 blocks * vd.blockLength);
    }
  }
  out.Family("dravo_virtual_disk_state", "gauge",
             "State of the virtual disk; 1 for the present one.");
  for (const auto& ctlr : ctlrs) {
    for (const auto& vd : ctlr.vdisks) {
      StateSamples(out, "dravo_virtual_disk_state", With(CtlrLabel(ctlr), "vdisk", Number(vd.vdId)),
                   kVdStates, vd.vdState);
    }
  }
}

void PhysicalDiskMetrics(Exposition& out, const std::vector<ControllerSnapshot>& ctlrs) {
  const auto pdLabels = [](const ControllerSnapshot& ctlr, const kad::PdProps& pd) {
    return With(CtlrLabel(ctlr), "pdisk", PdiskName(pd.compositePdId));
  };
  out.Family("dravo_physical_disk_info", "gauge", "Identity of the physical disk; always 1.");
  for (const auto& ctlr : ctlrs) {
    for (const auto& pd : ctlr.pdisks) {
      Labels labels = pdLabels(ctlr, pd);
      labels.emplace_back("vendor", FieldText(pd.vendorId));
      labels.emplace_back("model", FieldText(pd.productId));
      labels.emplace_back("serial", FieldText(pd.serialNumber));
      labels.emplace_back("revision", FieldText(pd.productRevision));
      labels.emplace_back("interface",
                          std::string(kInterfaces[pd.interfaceType < 4 ? pd.interfaceType : 3]));
      labels.emplace_back("media", pd.mediaType == 0 ? "ssd" : "hdd");
      out.Sample("dravo_physical_disk_info", labels, 1);
    }
  }
  out.Family("dravo_physical_disk_size_bytes", "gauge", "Capacity of the physical disk.");
  for (const auto& ctlr : ctlrs) {
    for (const auto& pd : ctlr.pdisks) {
      const double blocks = pd.blockLength == 0 ? 0.0 : static_cast<double>(pd.maxLba) + 1.0;
      out.Sample("dravo_physical_disk_size_bytes", pdLabels(ctlr, pd), blocks * pd.blockLength);
    }
  }
  out.Family("dravo_physical_disk_state", "gauge",
             "State of the physical disk; 1 for the present one.");
  for (const auto& ctlr : ctlrs) {
    for (const auto& pd : ctlr.pdisks) {
      StateSamples(out, "dravo_physical_disk_state", pdLabels(ctlr, pd), kPdStates, pd.pdState);
    }
  }
  out.Family("dravo_physical_disk_hot_spare", "gauge", "Whether the physical disk is a hot spare.");
  for (const auto& ctlr : ctlrs) {
    for (const auto& pd : ctlr.pdisks) {
      out.Sample("dravo_physical_disk_hot_spare", pdLabels(ctlr, pd), pd.hotSpare != 0 ? 1 : 0);
    }
  }
  out.Family("dravo_physical_disk_rebuilding", "gauge",
             "Whether the physical disk is being rebuilt.");
  for (const auto& ctlr : ctlrs) {
    for (const auto& pd : ctlr.pdisks) {
      out.Sample("dravo_physical_disk_rebuilding", pdLabels(ctlr, pd), pd.rebuilding != 0 ? 1 : 0);
    }
  }
  out.Family("dravo_physical_disk_ie_log_parameters", "gauge",
             "Log parameters in the informational exceptions page of the physical disk.");
  for (const auto& ctlr : ctlrs) {
    for (const auto& pd : ctlr.pdisks) {
      out.Sample("dravo_physical_disk_ie_log_parameters", pdLabels(ctlr, pd), pd.pfaCount);
    }
  }
}

void TaskMetrics(Exposition& out, const std::vector<ControllerSnapshot>& ctlrs) {
  out.Family("dravo_task_progress_ratio", "gauge",
             "Progress of a running background task, 0 to 1.");
  for (const auto& ctlr : ctlrs) {
    for (const auto& task : ctlr.tasks) {
      Labels labels = CtlrLabel(ctlr);
      if (task.objectKind == kad::kDeviceTypePhysicalDisk) {
        labels.emplace_back("pdisk", PdiskName(task.deviceId));
      } else {
        labels.emplace_back("vdisk", Number(task.deviceId));
      }
      labels.emplace_back("task", TaskName(task.taskKind));
      out.Sample("dravo_task_progress_ratio", labels, task.percentComplete / 100.0);
    }
  }
}

}  // namespace

std::string RenderMetrics(const Snapshot& snapshot, double scrapeSeconds) {
  Exposition out;
  out.Family("dravo_library_up", "gauge", "Whether the management library opened (1) or not (0).");
  out.Sample("dravo_library_up", {}, snapshot.libraryUp ? 1 : 0);
  out.Family("dravo_incompatible_controllers", "gauge",
             "Controllers found with firmware that the library does not manage.");
  out.Sample("dravo_incompatible_controllers", {},
             static_cast<double>(snapshot.incompatibleControllers));
  ControllerMetrics(out, snapshot.controllers);
  BatteryMetrics(out, snapshot.controllers);
  VirtualDiskMetrics(out, snapshot.controllers);
  PhysicalDiskMetrics(out, snapshot.controllers);
  TaskMetrics(out, snapshot.controllers);
  out.Family("dravo_scrape_duration_seconds", "gauge", "Time taken to read every controller.");
  out.Sample("dravo_scrape_duration_seconds", {}, scrapeSeconds);
  return out.Text();
}

}  // namespace dravo::exporter
