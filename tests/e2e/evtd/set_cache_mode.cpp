// A fabricating library operation for the event service's end-to-end run, until the front end has
// a command that changes a setting: "set_cache_mode enable|disable" sets controller 0's cache mode
// through index 7, which reports the change as an event. Exit status 0 when the call succeeded.
#include <cstdio>
#include <cstring>

#include "kadlib/kadlib.h"

int main(int argc, char** argv) {
  if (argc != 2 || (std::strcmp(argv[1], "enable") != 0 && std::strcmp(argv[1], "disable") != 0)) {
    std::fputs("usage: set_cache_mode enable|disable\n", stderr);
    return 2;
  }
  kad::KadInitInput init{"EvtdE2E"};
  kad::StatusCode status = KadInvokeMethod(kad::kApiInit, &init, nullptr);
  if (status == kad::kStatusSuccess) {
    kad::SetContrPropsInput input{};
    input.ctlrId = 0;
    input.cacheMode = std::strcmp(argv[1], "enable") == 0 ? 1 : 0;
    input.setMask = kad::kSetCacheMode;
    std::uint16_t changed = 0;
    status = KadInvokeMethod(kad::kApiSetContrProps, &input, &changed);
    KadInvokeMethod(kad::kApiTerminate, nullptr, nullptr);
  }
  std::printf("0x%08X\n", status);
  return status == kad::kStatusSuccess ? 0 : 1;
}
