// The request entries of the simulator method table: each sends its call's input record and
// takes the simulator's answer as the call's output record.
#pragma once

#include <cstddef>

#include "kadlib/kadlib.h"
#include "kadlib/links/sim_link.h"
#include "kadlib/links/sim_sizes.h"
#include "platform/log.h"

namespace kad {

StatusCode KadSimRequest(const SimRequestRow& row, void* in, void* out);

template <std::int32_t Index>
StatusCode SimRequest(void* in, void* out) {
  static_assert(HasSimRequestRow(Index), "the simulator answers this call one for one");
  return KadSimRequest(*FindSimRequestRow(Index), in, out);
}

StatusCode SimGetAllVdiskProps(void* in, void* out);  // 16
StatusCode SimGetAllPdiskProps(void* in, void* out);  // 28
StatusCode SimGetAllEnclrProps(void* in, void* out);  // 41

}  // namespace kad
