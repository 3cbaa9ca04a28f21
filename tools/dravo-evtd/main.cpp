// dravo-evtd: see evtd_cli.h.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/dravo-evtd/evtd_cli.h"

namespace {

volatile std::sig_atomic_t gStop = 0;

// Does no more than set the flag, as little else is allowed in a signal handler; the running
// command polls it.
void OnSignal(int) { gStop = 1; }

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::vector<std::string> args(argv + 1, argv + argc);
  return evtd::RunDravoEvtd(args, gStop, stdout, stderr);
}
