#include "tools/dravo-evtd/incompatible_check.h"

#include "kadlib/kadlib.h"

namespace evtd {

bool IncompatibleControllerPresent() {
  kad::KadInitInput init{"dravo-evtd"};
  const kad::StatusCode opened = KadInvokeMethod(kad::kApiInit, &init, nullptr);
  // The list is kept by discovery whether or not the library opened.
  kad::ContrList incompatible{};
  const kad::StatusCode listed =
      KadInvokeMethod(kad::kApiGetIncompatContrList, nullptr, &incompatible);
  if (opened == kad::kStatusSuccess) KadInvokeMethod(kad::kApiTerminate, nullptr, nullptr);
  return opened == kad::kStatusOnlyIncompatible ||
         (listed == kad::kStatusSuccess && incompatible.count > 0);
}

}  // namespace evtd
