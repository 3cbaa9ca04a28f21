/*
 * Writes '=' signs one by one to standard output, then a newline; a count of zero or less gives an
 * empty line.
 */
#include "cli/printers/print_support.h"

#include <cstdio>

void print_rule_line(int count) {
  for (int i = 0; i < count; ++i) std::putchar('=');
  std::putchar('\n');
}
