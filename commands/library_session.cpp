#include "commands/library_session.h"

#include <cstdio>

#include "commands/library_call.h"
#include "kadlib/kadlib.h"
#include "platform/log.h"

namespace {

// What a failed KadInit means for the session: no usable controller, or an open library.
StatusCode session_status_of_init(StatusCode code) {
  switch (code) {
    case kad::kStatusNotFound:
    case kad::kStatusOnlyIncompatible:
      return fe::kNoControllerAttached;
    case kad::kStatusAlreadyOpen:
      return fe::kSuccess;
    default:
      return code;
  }
}

}  // namespace

StatusCode open_library_session() {
  kad::KadInitInput init{"Dravo"};
  const StatusCode initCode = call_library(kad::kApiInit, &init, nullptr);
  StatusCode result = fe::kSuccess;
  if (initCode != fe::kSuccess) {
    LogMessage(2, "ERROR : Kadlib Initialization Failed");
    result = session_status_of_init(initCode);
  }

  std::uint32_t none = 0;
  std::uint32_t version = 0;
  if (call_library(kad::kApiGetCompatVersion, &none, &version) == fe::kSuccess &&
      version != kad::kInterfaceVersion) {
    std::printf("Incompartible KadLib Vesrion used.\n");
    result = kad::kStatusNotSupported;
  }

  kad::ContrList incompatible{};
  const StatusCode listCode = call_library(kad::kApiGetIncompatContrList, &none, &incompatible);
  if (listCode != fe::kSuccess) {
    show_controller_status(listCode);
    result = listCode;
  }
  if (incompatible.count > 0) {
    std::printf("An incompatible controller is detected. Please upgrade management tools.\n");
  }

  // This call opened the library but the session is refused: close it again, since callers only
  // close sessions that opened.
  if (result != fe::kSuccess && initCode == fe::kSuccess) close_library_session();
  return result;
}

StatusCode close_library_session() {
  call_library(kad::kApiTerminate, nullptr, nullptr);
  // Closing the library closes the log facility this process shares with it; the front end's own
  // log is opened again for the rest of the run (the printers and the return code still log).
  LogInit("Dravo", nullptr);
  return fe::kSuccess;
}
