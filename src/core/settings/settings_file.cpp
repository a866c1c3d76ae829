// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/settings_file.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "core/settings/declared_ranges.h"
#include "core/settings/setting_keys.h"
#include "core/settings/setting_source.h"

namespace {

// A settings file is a few hundred bytes; this much is some other file.
constexpr size_t MAX_FILE_BYTES = 64 * 1024;
constexpr const char *BLANKS = " \t";
constexpr const char *UTF8_BOM = "\xEF\xBB\xBF";

std::string trimmed(const std::string &text) {
  const size_t first = text.find_first_not_of(BLANKS);
  // Past this test some character is not a blank, so find_last_not_of below finds one too.
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(BLANKS) - first + 1);
}

// Well-formed UTF-8: no stray continuation byte, no overlong form, no
// surrogate, nothing past U+10FFFF.
bool is_utf8(const std::string &text) {
  const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
  for (size_t i = 0, n = text.size(); i < n;) {
    const unsigned char lead = bytes[i];
    int extra;
    unsigned low = 0x80, high = 0xBF;  // the bounds of the byte after the lead
    if (lead < 0x80) {
      ++i;
      // C0 and C1 are left out of the two-byte leads below because they could only spell ASCII
      // characters in overlong form.
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      extra = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      extra = 2;
      // The lead alone does not settle these cases: E0 80 80 would be an overlong NUL and ED A0 80
      // the surrogate U+D800, so the second byte gets tighter bounds. F0 and F4 below do the same
      // for overlong forms and for the end at U+10FFFF.
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      extra = 3;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    // The last byte of the sequence must lie inside the text: a three-byte lead at index n - 2
    // would need index n, and is refused before the loop reads it.
    if (i + static_cast<size_t>(extra) >= n) return false;
    for (int k = 1; k <= extra; ++k) {
      const unsigned char next = bytes[i + static_cast<size_t>(k)];
      if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return false;
    }
    i += static_cast<size_t>(extra) + 1;
  }
  return true;
}

std::vector<std::string> lines_of(const std::string &bytes) {
  std::vector<std::string> lines;
  size_t start = bytes.compare(0, 3, UTF8_BOM) == 0 ? 3 : 0;
  // With <= a final line without a newline is kept, and "a\n" gives "a" and an empty line. The
  // loop ends because the last pass sets start to size + 1.
  while (start <= bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    // Files with CRLF line ends read the same as those with LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

std::string key_list() {
  std::string list;
  for (const ParameterInfo *row : named_settings()) list += (list.empty() ? "" : ", ") + setting_key(*row);
  return list;
}

// A choice-like row's words by value: the method's names, a choice's
// nicks, a switch's off and on.
std::vector<std::string> words_of(const ParameterInfo &row) {
  if (&row == &procedure_parameter(PARAM_METHOD)) {
    std::vector<std::string> names;
    // A word's position is its value: read_line stores the index it finds, and value_text indexes
    // the list with the value.
    for (int32_t method = 0; method < METHOD_NAME_COUNT; ++method) names.push_back(method_name(method));
    return names;
  }
  if (row.type == ParameterType::SWITCH) return {"off", "on"};
  std::vector<std::string> nicks;
  for (int value = 0; row.choices[value]; ++value) nicks.push_back(row.choices[value]);
  return nicks;
}

// The rows words_of can serve. A row of another type may have null choices, which words_of would
// dereference, so callers test this first.
bool takes_words(const ParameterInfo &row) {
  return &row == &procedure_parameter(PARAM_METHOD) || row.type == ParameterType::SWITCH ||
         row.type == ParameterType::CHOICE;
}

// Joins the words for a message: three become "color, gauss or polynome", two become "off or on".
std::string words_text(const std::vector<std::string> &words) {
  std::string text;
  for (size_t i = 0; i < words.size(); ++i)
    text += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + words[i];
  return text;
}

bool stores_float(const ParameterInfo &row) { return std::holds_alternative<float OperationSettings::*>(row.member); }

// A number as C writes it, whatever the locale; a whole one for a count.
bool parse_number(const ParameterInfo &row, const std::string &text, double *value) {
  const char *first = text.data(), *last = text.data() + text.size();
  if (row.type != ParameterType::FLOAT) {
    int64_t whole = 0;
    const auto [end, error] = std::from_chars(first, last, whole);
    *value = static_cast<double>(whole);
    // The whole text must be used up, so "12.5" fails for a count because parsing stops at the
    // point. A number too large for int64 fails through the error code.
    return error == std::errc() && end == last;
  }
  // from_chars would take "inf" and "nan", which no setting means.
  if (text.find_first_not_of("+-.0123456789eE") != std::string::npos) return false;
  const auto [end, error] = std::from_chars(first, last, *value);
  // Text such as "1.2.3" stops early and "1e999" overflows; both are refused.
  if (error != std::errc() || end != last || !std::isfinite(*value)) return false;
  // Rounded to what the member will hold, so that the range check in read_line judges the value
  // the run would use.
  if (stores_float(row)) *value = static_cast<float>(*value);
  return true;
}

// The reverse of reading: the text gives the same value when parsed again. For a row with words
// the value must be an index into words_of, which is why settings_file_text settles the method
// first.
std::string value_text(const ParameterInfo &row, double value) {
  // Any choice but one acts as the default, and is written as it acts.
  if (row.type == ParameterType::CHOICE) return choice_nick(row, static_cast<int32_t>(value));
  if (takes_words(row)) return words_of(row)[static_cast<size_t>(value)];
  char text[32];
  std::to_chars_result written;
  if (row.type != ParameterType::FLOAT)
    written = std::to_chars(text, text + sizeof text, static_cast<int64_t>(value));
  else if (stores_float(row))
    written = std::to_chars(text, text + sizeof text, static_cast<float>(value));
  else
    written = std::to_chars(text, text + sizeof text, value);
  return std::string(text, written.ptr);
}

// Reads one file in passes: size, text check, then line by line into entries, and last whether the
// switches and choices suit the method. The first failure sets the error, which stops the later
// passes. It keeps references to the name and the bytes, so both must outlive it.
class FileReader {
 public:
  FileReader(const std::string &file_name, const std::string &bytes) : file_name_(file_name), bytes_(bytes) {}

  SettingsFileReading read() {
    if (bytes_.size() > MAX_FILE_BYTES) {
      result_.error = file_name_ + ": not a settings file: larger than 64 KiB";
      return result_;
    }
    const std::vector<std::string> lines = lines_of(bytes_);
    // Whether it is text at all comes first: a picture picked by mistake
    // is named as such, not by the first "unknown key" in its bytes.
    for (size_t i = 0; i < lines.size() && ok(); ++i) {
      if (lines[i].find('\0') != std::string::npos) fail(i, "not a text file: it holds a NUL byte");
      else if (!is_utf8(lines[i])) fail(i, "not a text file: it is not UTF-8");
    }
    for (size_t i = 0; i < lines.size() && ok(); ++i) read_line(i, lines[i]);
    if (ok()) check_method_fits();
    // A file is taken whole or not at all: the lines read before a failure are dropped.
    if (!ok()) result_.entries.clear();
    return result_;
  }

 private:
  bool ok() const { return result_.error.empty(); }
  void fail(size_t index, const std::string &what) {
    // The index counts from 0, the line in the message from 1.
    result_.error = settings_file_place(file_name_, static_cast<int>(index) + 1) + ": " + what;
  }

  void read_line(size_t index, std::string line) {
    // A '#' starts a comment anywhere in the line, also after a value; without one, find gives
    // npos and the whole line is kept.
    line = trimmed(line.substr(0, line.find('#')));
    if (line.empty()) return;
    const size_t equals = line.find('=');
    const std::string key = trimmed(line.substr(0, equals));
    // Checked before `equals + 1` is used below, since npos + 1 would wrap to 0 and take the whole
    // line as the value.
    if (equals == std::string::npos || key.empty())
      return fail(index, "'" + line + "' is not a line of key = value");
    const ParameterInfo *row = nullptr;
    for (const ParameterInfo *named : named_settings())
      if (setting_key(*named) == key) row = named;
    if (!row) return fail(index, "unknown key '" + key + "' (the keys are " + key_list() + ")");
    // A repeated key is an error instead of the last one winning, and the message points to the
    // first.
    if (const SettingsFileEntry *earlier = result_.find(*row))
      return fail(index, key + " was given on line " + std::to_string(earlier->line) + " already");
    const std::string text = trimmed(line.substr(equals + 1));
    if (text.empty()) return fail(index, key + " has no value");
    double value = 0;
    if (takes_words(*row)) {
      const std::vector<std::string> words = words_of(*row);
      size_t found = 0;
      while (found < words.size() && words[found] != text) ++found;
      if (found == words.size()) return fail(index, key + " needs " + words_text(words) + ", not '" + text + "'");
      // For a row with words the index is the value, so "off" is 0 and "on" is 1. The match is
      // exact, capitals included.
      value = static_cast<double>(found);
    } else if (!parse_number(*row, text, &value) || !accepted_value(*row, value)) {
      const char *kind = row->type == ParameterType::FLOAT ? "a number " : "a whole number from ";
      return fail(index, key + " needs " + kind + accepted_range_text(accepted_range(*row)) + ", not '" + text + "'");
    }
    result_.entries.push_back({row, value, static_cast<int>(index) + 1});
  }

  // A switch on or a choice other than the default means to change the
  // run; under a method that ignores it the file says something it cannot
  // do, as the command line's --blur without --color does.
  void check_method_fits() {
    // Run after the last line because the method may stand below the settings it has to suit.
    // Without a method in the file there is nothing to check against here; settings_with_file then
    // uses the current one.
    const SettingsFileEntry *method = result_.find(procedure_parameter(PARAM_METHOD));
    if (!method) return;
    const int32_t chosen = static_cast<int32_t>(method->value);
    for (const SettingsFileEntry &entry : result_.entries) {
      const ParameterInfo &row = *entry.row;
      // A value equal to the default asks for no change, so it may stand under a method that
      // ignores it. Numbers are let through as well.
      if (&row == method->row || !takes_words(row) || entry.value == row.default_value) continue;
      if (!named_setting_offered(row, chosen)) {
        result_.error = settings_file_place(file_name_, entry.line) + ": " + setting_key(row) + " = " +
                        value_text(row, entry.value) + " does not go with method = " + method_name(chosen) +
                        " (line " + std::to_string(method->line) + ")";
        return;
      }
    }
  }

  const std::string &file_name_;
  const std::string &bytes_;
  SettingsFileReading result_;
};

// `current`'s members, overlaid by what the file fills under `method`.
class FileOverCurrent : public SettingSource {
 public:
  FileOverCurrent(const OperationSettings &current, const SettingsFileReading &file, int32_t method)
      : current_(current), file_(file), method_(method) {}
  // Answers with a value for each row that has a member, so setting_value does not reach its
  // fallback or default: a colour blur sigma the file leaves out keeps its current value instead
  // of taking xsigma's.
  std::optional<double> value(const ParameterInfo &row) const override {
    // Comes first so that the method stored in the result is the one that decided which members
    // the sigmas fill.
    if (&row == &procedure_parameter(PARAM_METHOD)) return method_;
    for (const SettingsFileEntry &entry : file_.entries)
      if (&filled_row(*entry.row, method_) == &row) return entry.value;
    return member_value(current_, row);
  }

 private:
  const OperationSettings &current_;
  const SettingsFileReading &file_;
  int32_t method_;
};

}  // namespace

// The pointer leads into `entries` and is valid until that vector changes; null means the file
// does not give the row.
const SettingsFileEntry *SettingsFileReading::find(const ParameterInfo &row) const {
  for (const SettingsFileEntry &entry : entries)
    if (entry.row == &row) return &entry;
  return nullptr;
}

SettingsFileReading read_settings_text(const std::string &file_name, const std::string &bytes) {
  return FileReader(file_name, bytes).read();
}

std::string settings_file_place(const std::string &file_name, int line) {
  return file_name + ", line " + std::to_string(line);
}

std::string settings_file_text(const OperationSettings &settings) {
  std::string text = "# Pellisand settings, named as pellisand-batch's options: key = value\n";
  // A method other than these two is written as polynome, which keeps the index value_text uses
  // within the method names.
  const int32_t method = settings.method == METHOD_COLOR || settings.method == METHOD_GAUSS ? settings.method
                                                                                             : METHOD_POLYNOME;
  for (const ParameterInfo *row : named_settings()) {
    const ParameterInfo &filled = filled_row(*row, method);
    // Settings this run would not read are left out; the method is written regardless.
    if (row != named_settings().front() && !filled.read_by(settings)) continue;
    const double value = row == named_settings().front() ? method : *member_value(settings, filled);
    // The key comes from the named row and the value from the filled one: a colour blur X sigma of
    // 2.5 is written as "xsigma = 2.5".
    text += setting_key(*row) + " = " + value_text(*row, value) + "\n";
  }
  return text;
}

OperationSettings settings_with_file(const OperationSettings &current, const SettingsFileReading &file) {
  const SettingsFileEntry *method = file.find(procedure_parameter(PARAM_METHOD));
  // The file's method, if given, decides which members its sigmas fill, wherever it stands in the
  // file; otherwise the current method does.
  return read_operation_settings(FileOverCurrent(current, file, method ? static_cast<int32_t>(method->value)
                                                                       : current.method));
}

std::string beyond_dialog_ranges(const std::string &file_name, const SettingsFileReading &file, int32_t method) {
  for (const SettingsFileEntry &entry : file.entries) {
    // The range is that of the row filled under `method`, while the message below uses the key and
    // line as the file has them. The first entry outside is reported; an empty string means none
    // was found.
    const ParameterInfo &row = filled_row(*entry.row, method);
    if (takes_words(*entry.row) || (entry.value >= row.dialog_range.min && entry.value <= row.dialog_range.max))
      continue;
    return settings_file_place(file_name, entry.line) + ": " + setting_key(*entry.row) +
           " is beyond what the dialog offers, " + accepted_range_text({row.dialog_range.min, row.dialog_range.max, false});
  }
  return std::string();
}
