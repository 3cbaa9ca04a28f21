// dravo(1) in roff, from the help tables that `dravo help` and `dravo VERB -h` print.
#pragma once

#include <string>
#include <string_view>

std::string render_man_page(std::string_view version);
