// Completing and checking a state: what a scenario may leave out is derived here, and a state
// that the emulator could not answer consistently (two disks in one slot, an array without its
// members, more devices than the controller's tables hold) is refused with the reason.
#pragma once

#include <string>

#include "emulator/state.h"

namespace emu {

// Fills what was left at its "derive me" value: handles (0), a disk's WWN, its rotation rate,
// a SATA disk's model, an array's volume id and member size. Sorts the disks by slot.
void CompleteState(State& state);

// False with `*error` set when the state is not consistent.
bool CheckState(const State& state, std::string* error);

}  // namespace emu
