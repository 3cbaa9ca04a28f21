// dravo-emu: creates installation directories with emulated controllers and controls them.
//
//   dravo-emu init DIR [--scenario NAME|FILE]
//   dravo-emu show DIR [--port N]
//   dravo-emu fault DIR [--port N] [match...] [occurrence...]
//                  (--status IOASC | --status-with-data IOASC | --driver ERROR | --transfer)
//   dravo-emu fault DIR [--port N] --clear
//   dravo-emu tick DIR [N]
//   dravo-emu counters DIR [--port N] [--reset]
//   dravo-emu scenarios
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace emu {

// Runs one command line (without the program name). 0 on success, 1 when the command failed,
// 2 for a command line that is not understood; messages go to `err`.
int RunDravoEmu(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);

}  // namespace emu
