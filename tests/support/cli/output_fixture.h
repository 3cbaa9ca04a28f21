// Shared pieces of the output tests: a command line parsed into gParsedCommand, and what opformat
// prints for a record.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "cli/output_dispatch.h"
#include "cli/parsed_command.h"
#include "cli/parser.h"
#include "cli/result_records.h"

namespace output_test {

// Parses `dravo ARGS...`; the test fails when the parser refuses them.
inline const ParsedCommand& parsed(std::initializer_list<const char*> args) {
  std::vector<const char*> argv{"dravo"};
  argv.insert(argv.end(), args);
  EXPECT_EQ(parse_command(static_cast<int>(argv.size()), argv.data()), 0u);
  return gParsedCommand;
}

inline std::string printed(ResultRecord& record) {
  testing::internal::CaptureStdout();
  opformat(record);
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

inline ResultRecord& fresh_record(std::uint32_t formatId, std::uint8_t objectKind,
                                  std::uint16_t controllerId = 0) {
  ResultRecord& record = gResultRecords[0];
  begin_result_record(record, formatId, objectKind, controllerId);
  return record;
}

}  // namespace output_test
