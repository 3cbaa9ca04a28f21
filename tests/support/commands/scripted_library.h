// A scripted management library for the controller handler tests: every API index answers with a
// function the test sets (by default: a library that opens with no controllers listed), and every
// call is recorded.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "cli/output_dispatch.h"
#include "cli/parsed_command.h"
#include "cli/parser.h"
#include "cli/printers/printers.h"
#include "commands/controller_list.h"
#include "commands/library_call.h"
#include "kadlib/kadlib.h"

namespace controller_test {

using Answer = std::function<StatusCode(void* in, void* out)>;

class ScriptedLibrary : public testing::Test {
 protected:
  void SetUp() override {
    current_ = this;
    calls_.clear();
    for (Answer& function : answers_) function = nullptr;
    release_controller_list();
    gLibraryEntry = &ScriptedLibrary::entry;
    gCliVersionCount = 0;
    answer(kad::kApiInit, [](void*, void*) { return 0u; });
    answer(kad::kApiTerminate, [](void*, void*) { return 0u; });
    answer(kad::kApiGetCompatVersion, [](void*, void* out) {
      const std::uint32_t version = kad::kInterfaceVersion;
      std::memcpy(out, &version, sizeof version);
      return 0u;
    });
    answer(kad::kApiGetIncompatContrList, [](void*, void*) { return 0u; });
  }
  void TearDown() override {
    gLibraryEntry = KadInvokeMethod;
    release_controller_list();
    current_ = nullptr;
  }

  void answer(std::int32_t index, Answer function) { answers_[index] = std::move(function); }

  // The controllers index 5 lists.
  void list_controllers(std::vector<std::uint8_t> ids) {
    answer(kad::kApiGetContrList, [ids](void*, void* out) {
      auto* list = static_cast<kad::ContrList*>(out);
      list->count = static_cast<std::uint8_t>(ids.size());
      for (std::size_t i = 0; i < ids.size(); ++i) list->ctlrIds[i] = ids[i];
      return 0u;
    });
  }

  // Answers index `index` by filling its output record of type T per controller id.
  template <typename T>
  void answer_per_controller(std::int32_t index, std::function<StatusCode(std::uint8_t, T&)> fill) {
    answer(index, [fill](void* in, void* out) {
      return fill(static_cast<const kad::CtlrIdRequest*>(in)->ctlrId, *static_cast<T*>(out));
    });
  }

  int calls_of(std::int32_t index) const {
    int n = 0;
    for (const std::int32_t call : calls_) n += call == index ? 1 : 0;
    return n;
  }

  // Parses `dravo ARGS...` into gParsedCommand.
  static ParsedCommand& command(std::initializer_list<const char*> args) {
    std::vector<const char*> argv{"dravo"};
    argv.insert(argv.end(), args);
    EXPECT_EQ(parse_command(static_cast<int>(argv.size()), argv.data()), 0u);
    return gParsedCommand;
  }

 private:
  static StatusCode entry(std::int32_t index, void* in, void* out) {
    current_->calls_.push_back(index);
    const Answer& function = current_->answers_[index];
    return function ? function(in, out) : kad::kStatusNotSupported;
  }

  static inline ScriptedLibrary* current_ = nullptr;
  Answer answers_[kad::kApiIndexCount];
  std::vector<std::int32_t> calls_;
};

// What `step` prints to standard output.
template <typename Step>
std::string output_of(Step step) {
  testing::internal::CaptureStdout();
  step();
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

// What the records of the run's format step print.
inline std::string printed_records() {
  return output_of([] {
    for (std::int32_t i = 0; i < gParsedCommand.resultCount; ++i)
      opformat(gResultRecords[static_cast<std::size_t>(i)]);
  });
}

}  // namespace controller_test
