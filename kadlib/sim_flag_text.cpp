#include "kadlib/sim_flag_text.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace kad {

bool ParseSimFlag(std::string_view text, int* flag) {
  const std::string terminated(text.substr(0, text.find('\0')));
  const char* at = terminated.c_str();
  bool found = false;
  char word[29];
  char separator;
  int value;
  int used = 0;
  while (std::sscanf(at, "%28s %c %d%n", word, &separator, &value, &used) == 3) {
    at += used;
    if (std::strcmp(word, "SIM_FLAG") == 0) {
      *flag = value != 0 ? 1 : 0;
      found = true;
    }
  }
  return found;
}

}  // namespace kad
