// dravo-sim: the simulator host. With "SIM_FLAG = 1" in the installation's KadSimConf.txt the
// library talks to a simulator instead of controllers; this program is that simulator, and it
// answers from the installation's emulated controllers through the library's hardware path.
//
//   dravo-sim serve [DIR]    # DIR, when given, must be the installation the library finds
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kadlib/kadlib.h"
#include "kadlib/session.h"
#include "platform/install_dir.h"
#include "tools/dravo-sim/server.h"
#include "tools/dravo-sim/sim_options.h"

namespace {

// The same directory, whatever separators end it.
bool SameDirectory(std::string a, std::string b) {
  while (a.size() > 1 && (a.back() == '/' || a.back() == '\\')) a.pop_back();
  while (b.size() > 1 && (b.back() == '/' || b.back() == '\\')) b.pop_back();
  return a == b;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(dravo::sim::kSimUsage, stdout);
    return 0;
  }
  dravo::sim::SimOptions options;
  std::string error;
  if (!dravo::sim::ParseSimOptions(args, &options, &error)) {
    std::fprintf(stderr, "dravo-sim: %s\n%s", error.c_str(), dravo::sim::kSimUsage);
    return 2;
  }
  char install[512];
  if (GetInstallDir(install, sizeof install) != 0) {
    std::fputs("dravo-sim: no installation directory\n", stderr);
    return 1;
  }
  // The clients find their installation the way this process does; serving another one would
  // answer nobody.
  if (!options.dir.empty() && !SameDirectory(options.dir, install)) {
    std::fprintf(stderr, "dravo-sim: %s is not the installation directory %s\n",
                 options.dir.c_str(), install);
    return 1;
  }
  kad::KadIgnoreSimFlag();
  kad::KadInitInput init{"DravoSim"};
  const kad::StatusCode opened = KadInvokeMethod(kad::kApiInit, &init, nullptr);
  if (opened != kad::kStatusSuccess) {
    // Every call is then answered with the library's refusal, as a host without controllers would.
    std::fprintf(stderr, "dravo-sim: the controllers did not open (0x%08X)\n",
                 static_cast<unsigned>(opened));
  }
  return dravo::sim::Serve(options, KadInvokeMethod);
}
