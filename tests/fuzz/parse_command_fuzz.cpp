// libFuzzer target for the command-line parser: the input is split at NUL bytes into the
// arguments after the program name. After every parse the text fields must still be terminated
// within their widths and the counts within their arrays. Filter values are the exception: a
// value may fill its field without a terminator, and is read with the field's width.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/messages.h"
#include "cli/parsed_command.h"
#include "cli/parser.h"

namespace {

constexpr std::size_t kMaxArguments = 64;

void require(bool condition) {
  if (!condition) __builtin_trap();
}

bool terminated(const char* field, std::size_t width) {
  return std::memchr(field, '\0', width) != nullptr;
}

void check_parsed_command() {
  const ParsedCommand& command = gParsedCommand;
  require(terminated(command.verb, sizeof command.verb));
  require(terminated(command.displayProperties, sizeof command.displayProperties));
  require(terminated(command.helpVerb, sizeof command.helpVerb));
  require(terminated(command.paramList, sizeof command.paramList));
  require(command.propertyCount >= 0 &&
          command.propertyCount <= static_cast<std::int32_t>(kMaxPropertyIds));
  require(command.filterCount >= 0 &&
          command.filterCount <= static_cast<std::int32_t>(kMaxFilters));
  require(terminated(gMessageBuffer, sizeof gMessageBuffer));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Help texts and the return-code line are printed on every help option; the fuzzer has no use
  // for them and a terminal would slow it down.
  if (std::freopen("/dev/null", "w", stdout) == nullptr) return 1;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> arguments{"dravo"};
  std::string current;
  for (std::size_t i = 0; i < size && arguments.size() <= kMaxArguments; ++i) {
    if (data[i] == '\0') {
      arguments.push_back(current);
      current.clear();
    } else {
      current.push_back(static_cast<char>(data[i]));
    }
  }
  if (size > 0 && arguments.size() <= kMaxArguments) arguments.push_back(current);

  std::vector<const char*> argv;
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  argv.push_back(nullptr);

  gMessageBuffer[0] = '\0';
  const StatusCode code = parse_command(static_cast<int>(arguments.size()), argv.data());
  check_parsed_command();
  print_return_code(code);
  return 0;
}
