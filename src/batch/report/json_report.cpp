// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/report/json_report.h"

#include <cstdio>
#include <fstream>

#include "batch/plan/safe_target.h"

namespace {

// The length of the valid UTF-8 sequence at `i`, 0 when there is none.
size_t utf8_length(const std::string &s, size_t i) {
  // Goes through unsigned char because a plain char may be signed, and bytes from 0x80 up would
  // then compare as negative.
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i);
  size_t length;
  unsigned min_code;
  if (lead < 0x80) return 1;
  // 0xc0 and 0xc1 are left out since they could only begin overlong forms. min_code is the
  // smallest code that needs this length.
  if (lead >= 0xc2 && lead <= 0xdf) length = 2, min_code = 0x80;
  else if (lead >= 0xe0 && lead <= 0xef) length = 3, min_code = 0x800;
  else if (lead >= 0xf0 && lead <= 0xf4) length = 4, min_code = 0x10000;
  else return 0;
  // A sequence cut off by the end of the string is invalid, and the loop below must not read past
  // the end.
  if (i + length > s.size()) return 0;
  // Keeps the payload bits of the lead byte: the mask is 0x1f, 0x0f or 0x07 for lengths 2, 3 and
  // 4. For e2 82 ac the code grows from 0x2 to 0x82 to 0x20ac.
  unsigned code = lead & (0x7f >> length);
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xc0) != 0x80) return 0;
    code = code << 6 | (byte(i + k) & 0x3f);
  }
  // Overlong forms, surrogates and codes past Unicode are not valid.
  if (code < min_code || (code >= 0xd800 && code <= 0xdfff) || code > 0x10ffff) return 0;
  return length;
}

std::string kind_text(FileRecord::Kind kind) {
  if (kind == FileRecord::WRITTEN) return "written";
  return kind == FileRecord::SKIPPED ? "skipped" : "failed";
}

std::string seconds_text(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", s);
  return text;
}

}  // namespace

std::string json_string(const std::string &text) {
  std::string out = "\"";
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const size_t length = utf8_length(text, i);
    char escape[8];
    if (length == 0) {
      std::snprintf(escape, sizeof escape, "\\udc%02x", c);
      out += escape;
      ++i;
      continue;
    }
    if (c == '"' || c == '\\') out += '\\', out += static_cast<char>(c);
    else if (c < 0x20 || c == 0x7f) std::snprintf(escape, sizeof escape, "\\u%04x", c), out += escape;
    else out.append(text, i, length);
    i += length;
  }
  return out + "\"";
}

std::string json_report(const RunReport &report, int exit_status, int stop_signal) {
  // Indexed by FileRecord::Kind, so its size must follow the number of kinds.
  size_t counts[3] = {0, 0, 0};
  std::string files;
  for (const FileRecord &r : report.records()) {
    ++counts[r.kind];
    // The separator goes before each record but the first, because JSON allows no trailing comma.
    if (!files.empty()) files += ",\n";
    files += "    {\"input\": " + json_string(r.input) + ", \"target\": " + json_string(r.target) +
             ", \"outcome\": \"" + kind_text(r.kind) + "\"";
    // Reasons appear only for failures and timings only for written files, so a reader must treat
    // these keys as optional.
    if (r.kind == FileRecord::FAILED) files += ", \"reason\": " + json_string(r.outcome.reason);
    if (r.kind == FileRecord::WRITTEN)
      files += ", \"decode_seconds\": " + seconds_text(r.outcome.decode_seconds) +
               ", \"compute_seconds\": " + seconds_text(r.outcome.core_seconds) +
               ", \"encode_seconds\": " + seconds_text(r.outcome.encode_seconds);
    files += "}";
  }
  return "{\n  \"exit_status\": " + std::to_string(exit_status) +
         ",\n  \"stopped_by_signal\": " + std::to_string(stop_signal) +
         ",\n  \"written\": " + std::to_string(counts[FileRecord::WRITTEN]) +
         ",\n  \"skipped\": " + std::to_string(counts[FileRecord::SKIPPED]) +
         ",\n  \"failed\": " + std::to_string(counts[FileRecord::FAILED]) +
         ",\n  \"seconds\": " + seconds_text(report.elapsed_seconds()) + ",\n  \"files\": [\n" + files + "\n  ]\n}\n";
}

// Goes through the same temporary and rename as the results. `error` is set only on failure.
bool write_json_report(const std::string &path, const std::string &json,
                       const std::vector<std::string> &protected_paths, std::string *error) {
  CoreStatus status;
  // The suffix is a dot and letters, as temporary_owner expects, so a report temporary left by a
  // killed run can be recognised and removed later.
  const std::string temporary = temporary_beside(path, ".json", &status);
  if (status.ok) {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << json;
    // Closing flushes the buffer, so a full disk may show only here; the stream has to be tested
    // after it.
    out.close();
    if (!out) status = core_failure("cannot write " + temporary);
  }
  // move_into_place deals with the temporary itself when it fails. The other branch covers a
  // failed write, and the name is empty if no temporary could be made.
  if (status.ok) status = move_into_place(temporary, path, protected_paths);
  else if (!temporary.empty()) std::remove(temporary.c_str());
  if (!status.ok) *error = status.message;
  return status.ok;
}
