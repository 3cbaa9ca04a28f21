#include "tools/dravo-exporter/snapshot.h"

#include <algorithm>

namespace dravo::exporter {
namespace {

constexpr char kClientName[] = "dravo-exporter";

// Reads one controller; a part that cannot be read is left out, the rest still counts.
ControllerSnapshot ReadController(InvokeFn invoke, std::uint8_t ctlrId) {
  ControllerSnapshot ctlr;
  ctlr.ctlrId = ctlrId;
  kad::CtlrIdRequest request{ctlrId};
  ctlr.up = invoke(kad::kApiGetContrProps, &request, &ctlr.props) == kad::kStatusSuccess;
  if (!ctlr.up) return ctlr;

  kad::BatteryProps battery{};
  // A battery type of 0 means there is none, and no other field of the record holds anything.
  if (invoke(kad::kApiGetBatryProps, &request, &battery) == kad::kStatusSuccess &&
      battery.batteryType != 0) {
    ctlr.battery = battery;
  }
  kad::AllVdProps vds{};
  if (invoke(kad::kApiGetAllVdiskProps, &request, &vds) == kad::kStatusSuccess) {
    const std::size_t count = std::min<std::size_t>(vds.vdCount, kad::kMaxVirtualDisks);
    ctlr.vdisks.assign(vds.vd, vds.vd + count);
  }
  kad::AllPdProps pds{};
  if (invoke(kad::kApiGetAllPdiskProps, &request, &pds) == kad::kStatusSuccess) {
    const std::size_t count = std::min<std::size_t>(pds.pdCount, kad::kMaxListedDisks);
    ctlr.pdisks.assign(pds.pd, pds.pd + count);
  }
  kad::AllLrcStatus lrcs{};
  if (invoke(kad::kApiGetAllLrcDetail, &request, &lrcs) == kad::kStatusSuccess) {
    const std::size_t count = std::min<std::size_t>(lrcs.lrcCount, kad::kMaxLrcEntries);
    std::copy_if(lrcs.lrc, lrcs.lrc + count, std::back_inserter(ctlr.tasks),
                 [](const kad::LrcStatus& task) {
                   return task.taskKind != 0 && task.taskStatus == kad::kTaskInProgress;
                 });
  }
  return ctlr;
}

}  // namespace

Snapshot TakeSnapshot(InvokeFn invoke) {
  Snapshot snapshot;
  kad::KadInitInput init{kClientName};
  const kad::StatusCode opened = invoke(kad::kApiInit, &init, nullptr);
  // Discovery that finds no controller, or only incompatible ones, refuses to open: the library
  // works all the same, the host simply has nothing it can manage.
  snapshot.libraryUp = opened == kad::kStatusSuccess || opened == kad::kStatusNotFound ||
                       opened == kad::kStatusOnlyIncompatible;
  if (!snapshot.libraryUp) return snapshot;

  kad::ContrList list{};
  if (opened == kad::kStatusSuccess &&
      invoke(kad::kApiGetContrList, nullptr, &list) == kad::kStatusSuccess) {
    const std::size_t count = std::min<std::size_t>(list.count, kad::kMaxControllers);
    for (std::size_t i = 0; i < count; ++i) {
      snapshot.controllers.push_back(ReadController(invoke, list.ctlrIds[i]));
    }
  }
  kad::ContrList incompatible{};
  if (invoke(kad::kApiGetIncompatContrList, nullptr, &incompatible) == kad::kStatusSuccess) {
    snapshot.incompatibleControllers =
        std::min<std::size_t>(incompatible.count, kad::kMaxControllers);
  }
  if (opened == kad::kStatusSuccess) invoke(kad::kApiTerminate, nullptr, nullptr);
  return snapshot;
}

}  // namespace dravo::exporter
