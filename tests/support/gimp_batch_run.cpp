// SPDX-License-Identifier: GPL-3.0-or-later
#include "gimp_batch_run.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// The test program's own start, to tell a wait before GIMP from GIMP's start.
const auto program_start = Clock::now();

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Turns the log into one outcome per batch command, in order. Lines after a failure are gathered
// as its error text until the next outcome or GIMP 3's stopping line.
std::vector<BatchOutcome> outcomes_of(const std::string &log) {
  std::vector<BatchOutcome> outcomes;
  std::istringstream lines(log);
  std::string line;
  // Points into `outcomes`, where a push_back may move the elements, so it is set anew or cleared
  // after each one.
  BatchOutcome *failing = nullptr;
  while (std::getline(lines, line)) {
    if (line.find("batch command executed successfully") != std::string::npos) {
      outcomes.push_back(BatchOutcome{true, ""});
      failing = nullptr;
    } else if (line.find("batch command experienced an execution error") != std::string::npos) {
      outcomes.push_back(BatchOutcome{false, ""});
      failing = &outcomes.back();
    } else if (line.find("Stopping at failing batch command") != std::string::npos) {
      failing = nullptr;  // GIMP 3's own line after a failure
    } else if (failing) {
      failing->error += line + "\n";
    }
  }
  return outcomes;
}

// Puts a backslash before the quote and before each backslash: a"b becomes "a\"b".
std::string quoted(const std::string &text, char quote) {
  std::string out(1, quote);
  for (char c : text) {
    if (c == quote || c == '\\') out += '\\';
    out += c;
  }
  return out + quote;
}

}  // namespace

GimpBatchRun run_gimp_batch(const std::vector<std::string> &args,
                            const std::vector<std::pair<std::string, std::string>> &env,
                            const std::string &log_path, const std::string &ready_marker, const char *release,
                            int timeout_seconds) {
  std::error_code ignored;
  // A marker left by an earlier start would make this one look ready at once. The error code keeps
  // a failed removal from throwing.
  std::filesystem::remove(ready_marker, ignored);
  const pid_t pid = fork();
  if (pid == 0) {
    // Set after the fork, so the test program's own environment stays as it was.
    for (const auto &[name, value] : env) setenv(name.c_str(), value.c_str(), 1);
    std::FILE *log = std::fopen(log_path.c_str(), "w");
    if (log) {
      dup2(fileno(log), 1);
      dup2(fileno(log), 2);
    }
    setpgid(0, 0);
    std::vector<std::string> owned = args;
    std::vector<char *> argv;
    for (std::string &a : owned) argv.push_back(a.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // Reached only if execvp fails. _exit skips the exit handlers and stream buffers copied from
    // the test program.
    _exit(127);
  }
  GimpBatchRun run;
  const auto started = Clock::now();
  const auto deadline = started + std::chrono::seconds(timeout_seconds);
  double ready_after = -1;
  while (Clock::now() < deadline) {
    if (waitpid(pid, &run.status, WNOHANG) == pid) {
      run.finished = true;
      break;
    }
    // Looked for every 50 ms or so; the time stays -1 in the printed line if the marker was never
    // seen.
    if (ready_after < 0 && std::filesystem::exists(ready_marker)) ready_after = seconds_since(started);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (!run.finished) {
    // The negative pid signals the whole group, so processes GIMP started go too. The waitpid
    // after it reaps the child and fills in `status`.
    kill(-pid, SIGKILL);
    waitpid(pid, &run.status, 0);
  }
  std::fprintf(stderr, "session: %s started %.1f s into the test, ready %.1f s after its start, ended after %.1f s%s\n",
               release, std::chrono::duration<double>(started - program_start).count(), ready_after,
               seconds_since(started), run.finished ? "" : ", killed at the deadline");
  std::ifstream in(log_path);
  run.log.assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  run.outcomes = outcomes_of(run.log);
  // The first command wrote the ready marker; it is none of the caller's.
  run.ready = !run.outcomes.empty() && run.outcomes.front().ok;
  // Drops the ready command, so that outcome 0 is the caller's first command.
  if (!run.outcomes.empty()) run.outcomes.erase(run.outcomes.begin());
  return run;
}

std::string ready_command(const std::string &path, bool python) {
  return python ? "open(" + python_string(path) + ", 'w').close()"
                : "(call-with-output-file " + scheme_string(path) + " (lambda (p) (write 1 p)))";
}

std::string scheme_string(const std::string &text) { return quoted(text, '"'); }

std::string scheme_float(double value) {
  std::ostringstream out;
  out.precision(17);
  out << value;
  std::string s = out.str();
  // 3 prints as "3", which Scheme would read as an exact integer, so it becomes "3.0". 1e+20 has
  // its "e", and "inf" and "nan" their "n", so they stay as they are.
  if (s.find_first_of(".en") == std::string::npos) s += ".0";
  return s;
}

std::string python_string(const std::string &text) { return quoted(text, '\''); }
