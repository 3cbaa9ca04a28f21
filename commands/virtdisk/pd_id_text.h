// Physical disk ids as a command reports them in a list: ascending, "e-s" each, joined with ",".
#pragma once

#include <cstdint>
#include <span>
#include <string>

// Sorts `ids` and writes them.
std::string sorted_pd_id_text(std::span<std::uint32_t> ids);
