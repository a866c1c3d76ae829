// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/plan/number_text.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <sstream>
#include <utility>

// Turns command-line text into numbers and byte counts into short text. The parsers return nothing
// unless the whole string is a valid number in range, so callers need only test the optional.
// parse_byte_size strips the unit and hands the rest to parse_real, which therefore decides what
// counts as a number there too.
std::optional<double> parse_real(const std::string &text) {
  // strtod would skip leading blanks and accept "inf", "nan" and hex; a
  // stream in the classic locale reads the plain decimal form only.
  if (text.empty() || text.find_first_not_of("+-.0123456789eE") != std::string::npos) return std::nullopt;
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  double value = 0;
  in >> value;
  if (in.fail() || !std::isfinite(value)) return std::nullopt;
  // Reading one more character shows whether anything followed the number; leftover text refuses
  // the whole string.
  in.peek();
  if (!in.eof()) return std::nullopt;
  return value;
}

std::optional<int64_t> parse_whole(const std::string &text) {
  const size_t digits = text[0] == '+' || text[0] == '-' ? 1 : 0;
  if (text.size() <= digits || text.find_first_not_of("0123456789", digits) != std::string::npos)
    return std::nullopt;
  // strtoll sets errno only on failure, so an old ERANGE has to be cleared first.
  errno = 0;
  char *end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  if (errno == ERANGE || *end != '\0') return std::nullopt;
  return static_cast<int64_t>(value);
}

std::optional<uint64_t> parse_byte_size(const std::string &text) {
  static const std::pair<const char *, double> units[] = {
      {"Ki", 1024.0}, {"Mi", 1048576.0}, {"Gi", 1073741824.0}, {"Ti", 1099511627776.0},
      {"k", 1e3},     {"K", 1e3},        {"M", 1e6},           {"G", 1e9},  {"T", 1e12}};
  std::string number = text;
  if (!number.empty() && number.back() == 'B') number.pop_back();
  double scale = 1;
  for (const auto &unit : units) {
    const std::string suffix = unit.first;
    // The strict size test keeps a bare "k" intact, and parse_real then refuses it.
    if (number.size() > suffix.size() && number.compare(number.size() - suffix.size(), suffix.size(), suffix) == 0) {
      number.resize(number.size() - suffix.size());
      scale = unit.second;
      break;
    }
  }
  const std::optional<double> value = parse_real(number);
  // The limit lies just below 2^64 (about 1.845e19), which keeps the cast to uint64_t defined.
  // "1.5KiB" passes as 1.5 * 1024 = 1536.
  if (!value || *value < 0 || *value * scale >= 1.8e19) return std::nullopt;
  return static_cast<uint64_t>(*value * scale);
}

std::string byte_size_text(uint64_t bytes) {
  static const char *const units[] = {"bytes", "kB", "MB", "GB", "TB"};
  double value = static_cast<double>(bytes);
  int unit = 0;
  while (value >= 1000 && unit < 4) value /= 1000, ++unit;
  char text[32];
  std::snprintf(text, sizeof text, unit == 0 ? "%.0f %s" : "%.1f %s", value, units[unit]);
  return text;
}
