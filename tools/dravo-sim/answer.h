// What the simulator host answers: the acknowledgement of a registration, and for each request
// the output record that the installation's controllers give through the library's hardware
// path (or what the test options ask for instead).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "kadlib/kadlib.h"
#include "tools/dravo-sim/sim_options.h"

namespace dravo::sim {

// The library entry that answers the calls: KadInvokeMethod of a library opened on the hardware
// path; tests give a scripted one.
using LibraryEntry = kad::StatusCode (*)(std::int32_t index, void* in, void* out);

std::vector<std::uint8_t> Acknowledgement(const SimOptions& options);
std::vector<std::uint8_t> AnswerRequest(std::span<const std::uint8_t> request,
                                        const SimOptions& options, LibraryEntry library);

}  // namespace dravo::sim
