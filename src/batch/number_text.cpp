#include "batch/number_text.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <locale>
#include <sstream>

std::optional<double> parse_real(const std::string &text) {
  // strtod would skip leading blanks and accept "inf", "nan" and hex; a
  // stream in the classic locale reads the plain decimal form only.
  if (text.empty() || text.find_first_not_of("+-.0123456789eE") != std::string::npos) return std::nullopt;
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  double value = 0;
  in >> value;
  if (in.fail() || !std::isfinite(value)) return std::nullopt;
  // Peeking reaches the end only when nothing follows the number; "1.2.3" is refused.
  in.peek();
  if (!in.eof()) return std::nullopt;
  return value;
}

std::optional<int64_t> parse_whole(const std::string &text) {
  // Empty text is fine here: text[0] is then the terminator, and the size test below refuses it,
  // as it does a lone sign.
  const size_t digits = text[0] == '+' || text[0] == '-' ? 1 : 0;
  if (text.size() <= digits || text.find_first_not_of("0123456789", digits) != std::string::npos)
    return std::nullopt;
  // strtoll tells overflow through errno and does not clear it on success.
  errno = 0;
  char *end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  if (errno == ERANGE || *end != '\0') return std::nullopt;
  return static_cast<int64_t>(value);
}
