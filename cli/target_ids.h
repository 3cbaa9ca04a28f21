// The id checks of a command target: the controller number, the physical disk `e-s` and the
// virtual disk number. Range faults leave their message in the message buffer.
#pragma once

#include <cstdint>

#include "cli/status_codes.h"

// The highest controller and virtual disk id a target may name.
inline constexpr std::uint32_t kMaxControllerId = 7;
inline constexpr std::uint32_t kMaxVirtualDiskId = 7;

// "e-s" (digits, "-", digits) with enclosure and slot each within their 16 bits: the CompositePdId.
bool parse_disk_id(const char* text, std::uint32_t& id);
// True for the star of `ctlr'*'`, `vdisk'*'` and `pdisk'*'`, quoted or as the shell leaves it.
bool is_star_id(const char* idText);
// Checks the id text of a target of `targetKind` (see kTarget*) and stores the id.
StatusCode check_target_id(std::int32_t targetKind, const char* verb, const char* idText,
                           std::int32_t& id);
