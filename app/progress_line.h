// The progress line that dravo draws on standard error while long work runs, when a person
// watches there; standard output stays exactly as the command prints it.
#pragma once

#include <cstdint>
#include <string>

// The line for one report: "\r<task>: <percent>%", and a line feed once the work is done.
std::string progress_line(const char* task, std::uint64_t done, std::uint64_t total);

// Installs the sink when standard error is a terminal.
void show_progress_on_terminal();
