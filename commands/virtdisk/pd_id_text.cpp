#include "commands/virtdisk/pd_id_text.h"

#include "cli/text_helpers.h"

std::string sorted_pd_id_text(std::span<std::uint32_t> ids) {
  sort_u32_ascending(ids);
  std::string text;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    char id[kFieldSize];
    format_composite_id(ids[i], id);
    if (i > 0) text += ',';
    text += id;
  }
  return text;
}
