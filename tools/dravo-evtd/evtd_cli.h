// dravo-evtd: the event service of an installation and its live monitor.
//   serve [DIR] [--capacity N]  serves DIR (default: the installation directory) until stopped:
//                               owns the main pipe, logs every event in log/AenEventsLog.log (a
//                               ring of N records, default 1000, for a ring it creates) and
//                               forwards it to registered clients
//   stop [DIR]                  asks the service of DIR to end and waits for it
//   status [DIR]                says whether a service serves DIR and how full its ring is
//   watch [DIR]                 prints every event as it arrives, until Ctrl-C
// Exit status 0, 1 when the command failed, 2 for a wrong command line.
#pragma once

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

namespace evtd {

int RunDravoEvtd(const std::vector<std::string>& args, const volatile std::sig_atomic_t& stop,
                 std::FILE* out, std::FILE* err);

}  // namespace evtd
