// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/docs/bash_completion.h"

#include <sstream>

namespace {

// Turns the parsed help into the text of a bash completion script. Each option name joins the list
// of all names and, by the kind of its argument, at most one of three further lists, which become
// the arms of the script's case on the previous word. The script looks first for an earlier "--",
// then at the previous word, and last at whether the current word starts with a dash.
enum class ValueKind { NONE, FOLDER, FILE, OTHER };

// What an option's argument names, as its placeholder says: "FOLDER",
// "FILE" or "TEMPLATE" (an image file); numbers and the like get nothing.
ValueKind value_kind(const std::string &argument) {
  if (argument.empty()) return ValueKind::NONE;
  // Tested before FILE, so a placeholder that holds both words, such as "FILE_OR_DIR", completes
  // to folders only.
  if (argument.find("FOLDER") != std::string::npos || argument.find("DIR") != std::string::npos)
    return ValueKind::FOLDER;
  if (argument.find("FILE") != std::string::npos || argument == "TEMPLATE") return ValueKind::FILE;
  return ValueKind::OTHER;
}

std::string joined(const std::vector<std::string> &words, const char *separator) {
  std::string out;
  // {"-o", "--output"} with "|" gives "-o|--output", a case pattern that matches either name.
  for (const std::string &w : words) out += (out.empty() ? "" : separator) + w;
  return out;
}

}  // namespace

std::string bash_completion(const HelpOutline &help) {
  std::vector<std::string> all, folders, files, others;
  for (const HelpSection &section : help.sections)
    for (const HelpOption &option : section.options)
      for (const std::string &name : option.names) {
        all.push_back(name);
        switch (value_kind(option.argument)) {
          case ValueKind::FOLDER: folders.push_back(name); break;
          case ValueKind::FILE: files.push_back(name); break;
          case ValueKind::OTHER: others.push_back(name); break;
          case ValueKind::NONE: break;
        }
      }
  std::ostringstream s;
  s << "# bash completion for pellisand-batch, made from its --help\n"
       "_pellisand_batch() {\n"
       "  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]} i\n"
       "  COMPREPLY=()\n"
       "  # After \"--\" every word is a file.\n"
       "  for ((i = 1; i < COMP_CWORD; i++)); do\n"
       "    if [[ ${COMP_WORDS[i]} == -- ]]; then\n"
       "      mapfile -t COMPREPLY < <(compgen -f -- \"$cur\")\n"
       "      return\n"
       "    fi\n"
       "  done\n"
       "  case $prev in\n";
  // An arm is written only when its list has names: an empty pattern before ")" would be a syntax
  // error in bash.
  if (!folders.empty())
    s << "    " << joined(folders, "|") << ")\n      mapfile -t COMPREPLY < <(compgen -d -- \"$cur\")\n      return ;;\n";
  if (!files.empty())
    s << "    " << joined(files, "|") << ")\n      mapfile -t COMPREPLY < <(compgen -f -- \"$cur\")\n      return ;;\n";
  // These return with COMPREPLY empty, so no file names are offered where a number or the like is
  // due. Switches have no arm and go on to the general completion below.
  if (!others.empty()) s << "    " << joined(others, "|") << ")\n      return ;;\n";
  s << "  esac\n"
       "  if [[ $cur == -* ]]; then\n"
       "    mapfile -t COMPREPLY < <(compgen -W '"
    << joined(all, " ")
    << "' -- \"$cur\")\n"
       "  else\n"
       "    mapfile -t COMPREPLY < <(compgen -f -- \"$cur\")\n"
       "  fi\n"
       "}\n"
       "complete -o filenames -F _pellisand_batch pellisand-batch\n";
  return s.str();
}
