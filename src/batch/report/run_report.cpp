// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/report/run_report.h"

#include <cstring>

namespace {

// Keeps the tally of a run and prints it to one stream as files start, finish or are skipped. The
// same calls fill the records that the JSON report reads and the failure list that the closing
// summary repeats. On a terminal the progress line is erased before other text is printed and
// drawn again afterwards. Nothing here locks, so calls must not overlap. A run ends with either
// summary or interrupted, whose return value is an exit status.
double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Minutes and seconds, rounded to the nearest second: 125.4 gives "2:05". There is no hours field,
// so 3725 gives "62:05".
std::string clock_text(double s) {
  char text[32];
  const long total = static_cast<long>(s + 0.5);
  std::snprintf(text, sizeof text, "%ld:%02ld", total / 60, total % 60);
  return text;
}

}  // namespace

// Keeps a name with a newline on one line and stops an escape byte (written \x1b) from steering
// the terminal. Bytes from 0x80 up pass unchanged, so UTF-8 names stay readable.
std::string printable_name(const std::string &name) {
  std::string text;
  for (unsigned char c : name) {
    if (c == '\n') text += "\\n";
    else if (c == '\t') text += "\\t";
    else if (c < 0x20 || c == 0x7f) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02x", c);
      text += escape;
    } else text += static_cast<char>(c);
  }
  return text;
}

RunReport::RunReport(size_t total, bool terminal, std::FILE *out)
    : total_(total), terminal_(terminal), out_(out), start_(std::chrono::steady_clock::now()) {}

void RunReport::started(const std::string &input) {
  current_ = input;
  if (terminal_) draw_progress();
}

// Redraws with the clock's present value, so the estimate moves while a file is still being worked
// on.
void RunReport::tick() {
  if (terminal_) draw_progress();
}

void RunReport::finished(const std::string &input, const std::string &target, const FileOutcome &outcome) {
  ++done_;
  decode_ += outcome.decode_seconds, core_ += outcome.core_seconds, encode_ += outcome.encode_seconds;
  records_.push_back({input, target, outcome.written ? FileRecord::WRITTEN : FileRecord::FAILED, outcome});
  if (outcome.written) ++written_;
  else failures_.push_back(printable_name(input) + ": " + outcome.reason);
  clear_progress();
  if (!outcome.written)
    std::fprintf(out_, "pellisand-batch: [%zu/%zu] FAILED %s: %s\n", done_, total_, printable_name(input).c_str(),
                 outcome.reason.c_str());
  else if (!terminal_)
    std::fprintf(out_, "pellisand-batch: [%zu/%zu] %s -> %s\n", done_, total_, printable_name(input).c_str(),
                 printable_name(target).c_str());
  if (terminal_) draw_progress();
  std::fflush(out_);
}

// Leaves done_ alone, so skipped files affect neither the progress count nor the time estimate. On
// a terminal they show up only as a number in the summary.
void RunReport::skipped(const std::string &input, const std::string &target) {
  ++skipped_;
  records_.push_back({input, target, FileRecord::SKIPPED, FileOutcome()});
  if (!terminal_)
    std::fprintf(out_, "pellisand-batch: skipped %s: %s is already there\n", printable_name(input).c_str(),
                 printable_name(target).c_str());
}

double RunReport::elapsed_seconds() const { return seconds(std::chrono::steady_clock::now() - start_); }

void RunReport::clear_progress() {
  // Returns to the first column and erases to the end of the line. The progress line has no
  // newline, so later text would otherwise run into it.
  if (terminal_) std::fputs("\r\033[K", out_);
}

void RunReport::draw_progress() {
  const double elapsed = seconds(std::chrono::steady_clock::now() - start_);
  std::string left = "time left unknown";
  // Average time per finished file times the files left: 3 of 10 done after 60 s gives 20 * 7 =
  // 140 s, "2:20 left". Both counts are unsigned, so done_ must not pass total_.
  if (done_ > 0) left = clock_text(elapsed / done_ * (total_ - done_)) + " left";
  std::string name = printable_name(current_);
  // Keeps the last 47 bytes, where the file's own name stands; with the dots that makes 50.
  if (name.size() > 50) name = "..." + name.substr(name.size() - 47);
  std::fprintf(out_, "\r\033[K%zu/%zu done, %s, now %s", done_, total_, left.c_str(), name.c_str());
  std::fflush(out_);
}

int RunReport::summary(const std::string &output_folder) {
  clear_progress();
  const double elapsed = seconds(std::chrono::steady_clock::now() - start_);
  std::fprintf(out_, "pellisand-batch: %zu file(s) written to %s, ", written_, printable_name(output_folder).c_str());
  if (skipped_ > 0) std::fprintf(out_, "%zu skipped (already there), ", skipped_);
  std::fprintf(out_, "%zu failed, in %.2f s", failures_.size(), elapsed);
  if (done_ > 0 && decode_ + core_ + encode_ > 0)
    std::fprintf(out_, " (per file: decode %.3f s, compute %.3f s, encode %.3f s)", decode_ / total_,
                 core_ / total_, encode_ / total_);
  std::fputs("\n", out_);
  for (const std::string &failure : failures_) std::fprintf(out_, "  failed: %s\n", failure.c_str());
  std::fflush(out_);
  // Only failures make the status 1; skipped files do not.
  return failures_.empty() ? 0 : 1;
}

// Temporaries must be gone before this is called: the text says none was left, and nothing here
// removes them.
int RunReport::interrupted(int signal_number, const std::string &output_folder) {
  clear_progress();
  std::fprintf(out_,
               "pellisand-batch: stopped by signal %d (%s): %zu file(s) written to %s, %zu failed, %zu not "
               "written; no temporary file was left\n",
               signal_number, strsignal(signal_number), written_, printable_name(output_folder).c_str(),
               failures_.size(), total_ - done_);
  for (const std::string &failure : failures_) std::fprintf(out_, "  failed: %s\n", failure.c_str());
  std::fflush(out_);
  // The shell convention for a signal's end: SIGTERM, 15, gives 143.
  return 128 + signal_number;
}
