// The controllers a command over ctlr<#|'*'> succeeded on. resetdefault and update report
// success only for them: a controller whose call failed has had its status shown, and a success
// line for it would say the opposite.
#pragma once

#include <cstdint>

#include "cli/parsed_command.h"
#include "cli/result_records.h"
#include "cli/status_codes.h"
#include "kadlib/kadlib.h"

struct SucceededControllers {
  std::uint8_t count;
  std::uint8_t ctlrIds[kad::kMaxControllers];
};

// Runs `call_one` for every listed controller in list order and hands the controllers it
// succeeded on to the format step: 0 when one succeeded, else the last call's status.
// `call_one` shows and logs its own failures.
using ControllerCall = StatusCode (*)(const ParsedCommand& command, std::uint8_t ctlrId);
StatusCode run_on_each_controller(ParsedCommand& command, ControllerCall call_one);

// One record of `formatId` per controller the execute step succeeded on.
StatusCode format_succeeded_controllers(ParsedCommand& command, ResultRecordArray& records,
                                        std::uint32_t formatId);
