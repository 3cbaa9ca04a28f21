// dravo-docgen: writes the documents built from dravo's own tables, so that they never drift
// from what the program accepts and prints.
//
//   dravo-docgen man FILE          dravo(1)
//   dravo-docgen completion FILE   the bash completion script
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "cli/version.h"
#include "tools/dravo-docgen/completion.h"
#include "tools/dravo-docgen/man_page.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: dravo-docgen man|completion FILE\n", stderr);
    return 2;
  }
  std::string text;
  if (std::strcmp(argv[1], "man") == 0) {
    char version[32];
    std::snprintf(version, sizeof version, "%d.%d.%d", kVersionMajor, kVersionMinor,
                  kVersionRelease);
    text = render_man_page(version);
  } else if (std::strcmp(argv[1], "completion") == 0) {
    text = render_bash_completion();
  } else {
    std::fprintf(stderr, "dravo-docgen: unknown document %s\n", argv[1]);
    return 2;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) {
    std::fprintf(stderr, "dravo-docgen: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
