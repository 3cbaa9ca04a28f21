// gControllerList: the controllers of a run, as the library lists them (index 5). The controller
// execute handler fills it after opening the session; the verbs' routines read it, and the format
// step still has it after a successful execute step. Released on every failure.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "cli/status_codes.h"
#include "kadlib/kadlib.h"

extern std::unique_ptr<kad::ContrList> gControllerList;

// A zeroed list; fe::kOutOfMemory when none could be allocated.
StatusCode allocate_controller_list();
void release_controller_list();
// The listed controller ids, in list order (none while there is no list).
std::span<const std::uint8_t> listed_controllers();
bool controller_is_listed(std::int32_t controllerId);
// Reduces the list to the one controller a command names; every controller (0xFFFF) keeps it.
void keep_named_controller(std::int32_t controllerId);
