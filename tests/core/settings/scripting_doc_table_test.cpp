// SPDX-License-Identifier: GPL-3.0-or-later
// The tables of the procedure's parameters in docs/scripting.md must say
// what the parameter table says: the same names in the same order, types,
// defaults and dialog ranges.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/settings/parameter_table.h"

namespace {

// Drops the leading '|', splits at the others and trims spaces. The closing '|' adds no cell when
// nothing follows it: "| 0 | a |" gives "0" and "a". A cell of spaces becomes an empty string.
std::vector<std::string> cells_of(const std::string &line) {
  std::vector<std::string> cells;
  std::stringstream in(line.substr(1));
  std::string cell;
  while (std::getline(in, cell, '|')) {
    const size_t first = cell.find_first_not_of(' '), last = cell.find_last_not_of(' ');
    cells.push_back(first == std::string::npos ? "" : cell.substr(first, last - first + 1));
  }
  return cells;
}

std::string type_name(ParameterType type) {
  switch (type) {
    case ParameterType::IMAGE:
      return "IMAGE";
    case ParameterType::DRAWABLE:
      return "DRAWABLE";
    case ParameterType::FLOAT:
      return "FLOAT";
    case ParameterType::RUN_MODE:
    case ParameterType::INT32:
    case ParameterType::SWITCH:
    case ParameterType::CHOICE:
      break;
  }
  return "INT32";
}

// %g drops trailing zeros and keeps six significant digits, so 64.0 reads "64" and 1000.333 reads
// "1000.33"; the page has to spell its numbers the same way.
std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

TEST(ScriptingDocTable, SaysWhatTheParameterTableSays) {
  std::ifstream page(SCRIPTING_DOC_PATH);
  ASSERT_TRUE(page) << SCRIPTING_DOC_PATH;
  std::vector<std::vector<std::string>> rows;
  for (std::string line; std::getline(page, line);) {
    if (line.rfind("| ", 0) != 0) continue;
    std::vector<std::string> cells = cells_of(line);
    // A row counts only if its first cell is the next index, which passes over headings and other
    // tables. A row with a wrong number stops the count there, and the size check below then
    // fails.
    if (cells.size() == 6 && cells[0] == std::to_string(rows.size())) rows.push_back(cells);
  }
  // The 13 of plug-in-pellisand, then the three plug-in-pellisand-extended adds.
  ASSERT_EQ(rows.size(), static_cast<size_t>(EXTENDED_PARAMETER_COUNT));
  for (int i = 0; i < EXTENDED_PARAMETER_COUNT; ++i) {
    const ParameterInfo &info = call_parameter(i);
    const std::vector<std::string> &row = rows[i];
    SCOPED_TRACE(info.name);
    EXPECT_EQ(row[1], info.name);
    EXPECT_EQ(row[2], type_name(info.type));
    // The template row is let in by its index, since its type is none of the four listed. Every
    // other row must leave the cell empty.
    const bool has_default = info.type == ParameterType::INT32 || info.type == ParameterType::SWITCH ||
                             info.type == ParameterType::CHOICE ||
                             info.type == ParameterType::FLOAT ||
                             i == PARAM_TEMPLATE;
    EXPECT_EQ(row[3], has_default ? number(info.default_value) : "");
    // Equal ends mean that the parameter has no dialog range, and the cell must be empty.
    const bool has_dialog_range = info.dialog_range.max > info.dialog_range.min;
    EXPECT_EQ(row[4], has_dialog_range ? number(info.dialog_range.min) + "–" + number(info.dialog_range.max) : "");
  }
}

}  // namespace
