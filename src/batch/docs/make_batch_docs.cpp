// SPDX-License-Identifier: GPL-3.0-or-later
// Writes pellisand-batch's manual page and bash completion, both made from
// its --help text, at build time:
//   make_batch_docs MANUAL_PAGE COMPLETION
#include <cstdio>
#include <fstream>

#include "batch/cli/batch_version.h"
#include "batch/cli/option_parsing.h"
#include "batch/docs/bash_completion.h"
#include "batch/docs/help_outline.h"
#include "batch/docs/manual_page.h"

namespace {

bool write_file(const char *path, const std::string &text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  out.close();
  if (out) return true;
  std::fprintf(stderr, "make_batch_docs: cannot write %s\n", path);
  return false;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 3) {
    std::fputs("usage: make_batch_docs MANUAL_PAGE COMPLETION\n", stderr);
    return 2;
  }
  const HelpOutline help = read_help_outline(batch_help_text());
  const bool written = write_file(argv[1], manual_page(help, batch_version())) &&
                       write_file(argv[2], bash_completion(help));
  return written ? 0 : 1;
}
