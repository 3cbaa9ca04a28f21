/*
 * Turns a command line into changes to, or a printout of, the emulated controllers of an
 * installation directory. RunDravoEmu chooses the command; for those with options, the words after
 * DIR go into an Options list, from which each handler removes what it knows. Whatever is left
 * then counts as a usage error, and that check comes before state is created or changed. The
 * emulator's control functions do the work on DIR, so nothing is kept here between runs.
 */
#include "tools/dravo-emu/emu_cli.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "emulator/control.h"
#include "emulator/record_traits.h"
#include "emulator/scenario/installation.h"
#include "emulator/scenario/scenario.h"
#include "tools/dravo-emu/show_state.h"

namespace emu {
namespace {

constexpr const char kUsage[] =
    "usage:\n"
    "  dravo-emu init DIR [--scenario NAME|FILE]\n"
    "      make DIR a complete installation (conf/, log/, run/, emu/) whose emulated controllers\n"
    "      come from the scenario (default: default; none: no controllers), replacing any state\n"
    "  dravo-emu show DIR [--port N]\n"
    "      print the emulated state: controller, enclosure, disks, arrays, spares, tasks, faults\n"
    "  dravo-emu fault DIR [--port N] [--request any|scsi|ioa|pd|driver|open] [--opcode X]\n"
    "                  [--sa X] [--page X] [--handle X] [--nth N | --skip N] [--times K | "
    "--every]\n"
    "                  (--status IOASC | --status-with-data IOASC | --driver ERROR | --transfer)\n"
    "      add a fault rule: matching requests answer with the adapter status (without or after\n"
    "      carrying the command out), fail with the system error (for example busy, 170), or\n"
    "      lose their answer after taking effect;\n"
    "      the first matching request fails once unless --nth, --skip, --times or --every say "
    "else\n"
    "  dravo-emu fault DIR [--port N] --clear\n"
    "      remove every fault rule\n"
    "  dravo-emu tick DIR [N]\n"
    "      advance the clock of every emulated controller by N seconds (default 1)\n"
    "  dravo-emu counters DIR [--port N] [--reset]\n"
    "      print (or clear) the request counts by command\n"
    "  dravo-emu scenarios\n"
    "      list the built-in scenarios\n"
    "Without --port the commands apply to every emulated controller of DIR.\n";

// Carries the two streams to the handlers and ties each kind of message to its exit status: 2 with
// the whole usage text for a wrong command line, 1 with the bare message when the work itself
// failed.
struct Output {
  std::FILE* out;
  std::FILE* err;
  int Usage(const std::string& problem) const {
    std::fprintf(err, "dravo-emu: %s\n%s", problem.c_str(), kUsage);
    return 2;
  }
  int Failure(const std::string& problem) const {
    std::fprintf(err, "dravo-emu: %s\n", problem.c_str());
    return 1;
  }
};

// A decimal or "0x" hexadecimal number that fits `T`.
template <class T>
bool ParseNumber(std::string_view text, T* value) {
  // The prefix counts only when something follows it: "0x1F" gives 31, while a lone "0x" stays
  // decimal and fails at the x.
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    base = 16;
  }
  std::uint64_t number = 0;
  // Parsing goes through 64 bits so that a number too large for T is refused instead of cut: 70000
  // does not become 4464 in a 16-bit field. The end check refuses trailing characters, as in
  // "12k", and a minus sign fails because the target is unsigned. *value is written only on
  // success.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number, base);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() ||
      !std::in_range<T>(number))
    return false;
  *value = static_cast<T>(number);
  return true;
}

// The options after DIR: "--name value" pairs and bare flags.
class Options {
 public:
  Options(const std::vector<std::string>& args, std::size_t first) {
    for (std::size_t i = first; i < args.size(); ++i) items_.push_back(args[i]);
  }

  // The value after `name`, removed with it; empty optional when absent.
  std::optional<std::string> Take(std::string_view name) {
    // The loop stops one short of the end, so a name without a value is not taken and shows up in
    // Rest. Only the first occurrence is removed; a repeated option is left over too.
    for (std::size_t i = 0; i + 1 < items_.size(); ++i) {
      if (items_[i] != name) continue;
      std::string value = items_[i + 1];
      items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i),
                   items_.begin() + static_cast<std::ptrdiff_t>(i) + 2);
      return value;
    }
    return std::nullopt;
  }

  bool TakeFlag(std::string_view name) {
    for (std::size_t i = 0; i < items_.size(); ++i) {
      if (items_[i] != name) continue;
      items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
      return true;
    }
    return false;
  }

  // The options left over (not understood), or empty.
  std::string Rest() const {
    std::string rest;
    for (const auto& item : items_) {
      if (!rest.empty()) rest += ' ';
      rest += item;
    }
    return rest;
  }

 private:
  std::vector<std::string> items_;
};

// The ports a command applies to: the one of --port, or every emulated one (none is a failure
// unless `allow_none`).
bool SelectPorts(const std::string& dir, Options& options, const Output& io,
                 std::vector<int>* ports, int* status, bool allow_none = false) {
  // An explicit port is checked for its range only, not against the ports that DIR has. On a false
  // return the message is already printed and *status is what the caller should return.
  if (const auto port = options.Take("--port")) {
    int number = 0;
    if (!ParseNumber(*port, &number) || number < 0 || number > 15) {
      *status = io.Usage("--port takes 0 to 15");
      return false;
    }
    ports->assign(1, number);
    return true;
  }
  *ports = EmulatedPorts(dir);
  if (ports->empty() && !allow_none) {
    *status = io.Failure("no emulated controller in " + dir);
    return false;
  }
  return true;
}

int Init(const std::string& dir, Options& options, const Output& io) {
  const std::string scenario = options.Take("--scenario").value_or("default");
  // This must come before CreateInstallation, which replaces existing state: a mistyped option
  // would otherwise cost the user the old installation.
  if (!options.Rest().empty()) return io.Usage("unexpected " + options.Rest());
  std::string error;
  if (!CreateInstallation(dir, scenario, &error)) return io.Failure(error);
  const std::vector<int> ports = EmulatedPorts(dir);
  std::fprintf(io.out, "%s: installation with %u emulated controller%s (scenario %s)\n",
               dir.c_str(), static_cast<unsigned>(ports.size()), ports.size() == 1 ? "" : "s",
               scenario.c_str());
  return 0;
}

int Show(const std::string& dir, Options& options, const Output& io) {
  std::vector<int> ports;
  int status = 0;
  // An installation without controllers is a valid thing to show, hence allow_none; the loop below
  // then has nothing to do and the status is 0.
  if (!SelectPorts(dir, options, io, &ports, &status, true)) return status;
  if (!options.Rest().empty()) return io.Usage("unexpected " + options.Rest());
  if (ports.empty()) std::fprintf(io.out, "%s: no emulated controllers\n", dir.c_str());
  for (int port : ports) {
    State state;
    std::string error;
    if (!ReadState(dir, port, &state, &error)) return io.Failure(error);
    std::fputs(DescribeState(state).c_str(), io.out);
  }
  return 0;
}

// Reads an optional number option into `*value`.
template <class T>
bool NumberOption(Options& options, std::string_view name, T* value, std::string* problem) {
  // An absent option is a success that leaves *value alone, so the defaults of FaultRule survive
  // for whatever the user did not name.
  const auto text = options.Take(name);
  if (!text) return true;
  if (ParseNumber(*text, value)) return true;
  *problem = std::string(name) + " takes a number, not " + *text;
  return false;
}

// Fills the rule from the options, or returns false with a message for the caller to print.
// *problem must be empty on entry, since the last return decides by it.
bool ReadRule(Options& options, FaultRule* rule, std::string* problem) {
  if (const auto request = options.Take("--request")) {
    if (!EnumFromName(*request, &rule->request)) {
      *problem = "--request takes any, scsi, ioa, pd, driver or open";
      return false;
    }
  }
  std::uint32_t nth = 0;
  if (!NumberOption(options, "--opcode", &rule->opcode, problem) ||
      !NumberOption(options, "--sa", &rule->service_action, problem) ||
      !NumberOption(options, "--page", &rule->page, problem) ||
      !NumberOption(options, "--handle", &rule->handle, problem) ||
      !NumberOption(options, "--skip", &rule->skip, problem) ||
      !NumberOption(options, "--nth", &nth, problem) ||
      !NumberOption(options, "--times", &rule->times, problem))
    return false;
  // --nth counts from 1 and the rule stores how many matches to let pass, so --nth 3 gives skip 2.
  // It replaces a --skip given as well; --nth 0 is the same as leaving it out.
  if (nth != 0) rule->skip = nth - 1;
  // A times of 0 stands for no limit. It is set after --times was read, so --every wins when both
  // are given.
  if (options.TakeFlag("--every")) rule->times = 0;
  const auto status = options.Take("--status");
  const auto status_with_data = options.Take("--status-with-data");
  const auto driver = options.Take("--driver");
  const bool transfer = options.TakeFlag("--transfer");
  // Counting the four answers catches both none and several, so the branches below can rely on
  // exactly one being set.
  if ((status ? 1 : 0) + (status_with_data ? 1 : 0) + (driver ? 1 : 0) + (transfer ? 1 : 0) != 1) {
    *problem = "give one of --status, --status-with-data, --driver and --transfer";
    return false;
  }
  if (status || status_with_data) {
    rule->kind = status ? FaultKind::kStatus : FaultKind::kStatusWithData;
    if (!ParseNumber(status ? *status : *status_with_data, &rule->value))
      *problem = "the status is an adapter status number";
  } else if (driver) {
    rule->kind = FaultKind::kDriver;
    if (!ParseNumber(*driver, &rule->value)) *problem = "--driver takes a system error number";
  } else {
    rule->kind = FaultKind::kTransfer;
  }
  return problem->empty();
}

int Fault(const std::string& dir, Options& options, const Output& io) {
  std::vector<int> ports;
  int status = 0;
  if (!SelectPorts(dir, options, io, &ports, &status)) return status;
  std::string error;
  // --clear is handled before a rule is read, so match or answer options beside it are left over
  // and refused rather than ignored.
  if (options.TakeFlag("--clear")) {
    if (!options.Rest().empty()) return io.Usage("unexpected " + options.Rest());
    for (int port : ports) {
      if (!ClearFaults(dir, port, &error)) return io.Failure(error);
    }
    return 0;
  }
  FaultRule rule;
  std::string problem;
  if (!ReadRule(options, &rule, &problem)) return io.Usage(problem);
  if (!options.Rest().empty()) return io.Usage("unexpected " + options.Rest());
  // The same rule goes to each selected port in turn. A failure ends the loop, and ports done
  // before it keep the rule.
  for (int port : ports) {
    if (!AddFault(dir, port, rule, &error)) return io.Failure(error);
  }
  return 0;
}

// Works on the raw words instead of Options: args[2] is the optional count, and a further word is
// refused. No port can be chosen, as Tick takes the whole directory.
int TickCommand(const std::string& dir, const std::vector<std::string>& args, const Output& io) {
  std::uint64_t ticks = 1;
  if (args.size() > 3 || (args.size() == 3 && !ParseNumber(args[2], &ticks)))
    return io.Usage("tick takes a number of seconds");
  std::string error;
  if (!Tick(dir, ticks, &error)) return io.Failure(error);
  return 0;
}

int Counters(const std::string& dir, Options& options, const Output& io) {
  std::vector<int> ports;
  int status = 0;
  if (!SelectPorts(dir, options, io, &ports, &status)) return status;
  const bool reset = options.TakeFlag("--reset");
  if (!options.Rest().empty()) return io.Usage("unexpected " + options.Rest());
  for (int port : ports) {
    std::string error;
    if (reset) {
      if (!ResetCounters(dir, port, &error)) return io.Failure(error);
      continue;
    }
    State state;
    if (!ReadState(dir, port, &state, &error)) return io.Failure(error);
    std::fputs(DescribeCounters(state).c_str(), io.out);
  }
  return 0;
}

int Scenarios(const Output& io) {
  for (const EmbeddedScenario& scenario : EmbeddedScenarios())
    std::fprintf(io.out, "%s\n", scenario.name);
  std::fprintf(io.out, "none\n");
  return 0;
}

}  // namespace

int RunDravoEmu(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  const Output io{out, err};
  if (args.empty()) return io.Usage("no command");
  const std::string& command = args[0];
  if (command == "scenarios")
    return args.size() == 1 ? Scenarios(io) : io.Usage("unexpected " + args[1]);
  if (command == "help" || command == "--help" || command == "-h") {
    std::fputs(kUsage, out);
    return 0;
  }
  // A leading dash means DIR was forgotten: "show --port 1" must not take --port as a directory.
  // The check precedes the command lookup, so an unknown command without DIR is told that DIR is
  // missing.
  if (args.size() < 2 || args[1].empty() || args[1][0] == '-')
    return io.Usage(command + " needs DIR");
  const std::string& dir = args[1];
  Options options(args, 2);
  if (command == "init") return Init(dir, options, io);
  if (command == "show") return Show(dir, options, io);
  if (command == "fault") return Fault(dir, options, io);
  if (command == "tick") return TickCommand(dir, args, io);
  if (command == "counters") return Counters(dir, options, io);
  return io.Usage("unknown command " + command);
}

}  // namespace emu
