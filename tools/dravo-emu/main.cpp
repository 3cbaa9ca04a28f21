// dravo-emu: see emu_cli.h.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/dravo-emu/emu_cli.h"

// Drops the program name, since RunDravoEmu expects the command at index 0.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return emu::RunDravoEmu(args, stdout, stderr);
}
