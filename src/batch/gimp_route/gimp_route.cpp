// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/gimp_route/gimp_route.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "batch/codecs/jpeg_quality.h"
#include "batch/gimp_route/gimp_installation.h"
#include "batch/gimp_route/gimp_script.h"
#include "batch/plan/safe_target.h"
#include "batch/schedule/stop_signals.h"

namespace {

// access follows symbolic links, so a link whose target is gone counts as absent.
bool exists(const std::string &path) { return access(path.c_str(), F_OK) == 0; }

// The extension picks GIMP's saver; only plain ones are handed to it.
std::string extension_of(const std::string &path) {
  const size_t slash = path.rfind('/'), dot = path.rfind('.');
  // A dot in a folder name is no extension: in "/a.b/photo" the dot is at 2 and the slash at 4, so
  // the result is empty.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
  std::string ext = path.substr(dot + 1);
  if (ext.empty() || ext.size() > 8) return std::string();
  for (char &c : ext) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return std::string();
    // Lower case lets prepare compare with "jpg" and "jpeg" alone: "photo.JPG" gives "jpg".
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return ext;
}

// Link targets must be absolute, because a relative one would be looked up from the private folder
// and not from the working directory. A path that cannot be resolved gives an empty string, which
// symlink then refuses.
std::string absolute(const std::string &path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) ? resolved : std::string();
}

std::string folder_of(const std::string &path) { return path.substr(0, path.rfind('/')); }
// Without a slash, npos + 1 wraps to 0 and the whole path is returned.
std::string name_of(const std::string &path) { return path.substr(path.rfind('/') + 1); }

std::string read_text(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // A file that cannot be opened reads as empty, which gimp_reason turns into a general message.
  return text.str();
}

std::string replaced(std::string text, const std::string &from, const std::string &to) {
  // An empty pattern is found at every position, so the loop below would not end.
  if (from.empty()) return text;
  // The search resumes behind the inserted text; otherwise replacing "a" by "aa" would find its
  // own result again and again.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Script-Fu places where it stopped, "(SCRIPT : LINE)", before or after its
// message; the script is ours and already gone, so only the message stays.
std::string without_script_places(std::string text, const std::string &script) {
  for (size_t at = text.find("(" + script); at != std::string::npos; at = text.find("(" + script, at)) {
    const size_t close = text.find(')', at);
    if (close == std::string::npos) break;
    // The spaces after the place go with it, and those before it only at the end of the text. "(S
    // : 12) bad mask" and "bad mask (S : 12)" both become "bad mask", while "a (S : 1) b" keeps
    // one space.
    size_t end = close + 1;
    while (end < text.size() && text[end] == ' ') ++end;
    while (at > 0 && text[at - 1] == ' ' && end == text.size()) --at;
    text.erase(at, end - at);
  }
  return text;
}

// What prepare leaves for finish about one file. Both fields can be set, when the temporary exists
// but a link to it failed; the temporary then still has to be removed.
struct PendingFile {
  std::string temporary;  // beside the target, filled by GIMP
  std::string problem;    // set when the file could not be handed to GIMP
};

// One GIMP process for the whole plan. run() makes the links and the script, start_gimp launches
// the console and follow turns marker files into outcomes. A file's index in the plan is also its
// index in pending_ and the number in its in-N, dir-N, ok-N and error-N names, so these must stay
// in step. The options, plan and report are held by reference and must outlive the session.
class Session {
 public:
  Session(const BatchOptions &options, const FilePlan &plan, RunReport &report)
      : options_(options), plan_(plan), report_(report), pending_(plan.files.size()) {
    for (const PlannedFile &f : plan.files) protected_.push_back(f.input);
    for (const std::string *extra : {&options.template_path, &options.mask_path, &options.template_mask_path})
      if (!extra->empty()) protected_.push_back(*extra);
  }

  int run(const GimpInstallation &gimp) {
    char folder[] = "/tmp/pellisand-batch-XXXXXX";
    // mkdtemp writes the unique name over the X's, hence an array and not a pointer to a literal,
    // and opens the folder to its owner only.
    if (!mkdtemp(folder)) {
      std::perror("pellisand-batch: cannot create a private folder");
      return 2;
    }
    // Set before anything else, since every link, marker, script and log name is built from it.
    private_ = folder;
    GimpRun gimp_run;
    gimp_run.settings = options_.settings;
    gimp_run.marker_folder = private_;
    gimp_run.template_path = link_extra(options_.template_path, "template");
    gimp_run.mask_path = link_extra(options_.mask_path, "mask");
    gimp_run.template_mask_path = link_extra(options_.template_mask_path, "template-mask");
    for (size_t i = 0; i < plan_.files.size(); ++i) gimp_run.steps.push_back(prepare(i));
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // script before GIMP loads it.
    std::ofstream(private_ + "/batch.scm") << gimp_script(gimp.console.major, gimp_run);
    const StopSignals signals;
    const int stopped_by = follow(start_gimp(gimp.console.path, signals), signals);
    // Only after follow has returned: it reads the markers in this folder, and any GIMP it was
    // given has ended by then.
    std::error_code ignored;
    std::filesystem::remove_all(private_, ignored);  // links only: the user's files stay
    return stopped_by ? report_.interrupted(stopped_by, options_.output) : report_.summary(options_.output);
  }

 private:
  std::string link_extra(const std::string &path, const std::string &name) {
    if (path.empty()) return std::string();
    const std::string link = private_ + "/" + name + "." + extension_of(path);
    if (symlink(absolute(path).c_str(), link.c_str()) != 0) return path;
    user_names_.emplace_back(link, path);
    return link;
  }

  // Links to the input and to the target's folder, so that GIMP sees only
  // names made here; the result is saved beside the target.
  GimpStep prepare(size_t i) {
    const PlannedFile &file = plan_.files[i];
    // A file that cannot be prepared still gets a step, with paths that do not exist, so that
    // later steps keep their numbers. If file 1 fails here, file 2 still reports as ok-2.
    GimpStep step{private_ + "/missing", private_ + "/missing", "", 0};
    const std::string ext = extension_of(file.input);
    const std::string n = std::to_string(i);
    if (ext.empty()) {
      pending_[i].problem = "GIMP needs a plain file name extension to choose how to save the result";
      return step;
    }
    CoreStatus status;
    pending_[i].temporary = temporary_beside(file.target, "." + ext, &status);
    if (!status.ok) {
      pending_[i].problem = status.message;
      return step;
    }
    // For index 3 and "photo.JPG" the input link is in-3.jpg, and the result goes through dir-3 to
    // the temporary's own name.
    step.input = private_ + "/in-" + n + "." + ext;
    const std::string folder_link = private_ + "/dir-" + n;
    // The second link is not tried after the first fails, so errno belongs to the call that
    // failed.
    if (symlink(absolute(file.input).c_str(), step.input.c_str()) != 0 ||
        symlink(absolute(folder_of(pending_[i].temporary)).c_str(), folder_link.c_str()) != 0) {
      pending_[i].problem = std::string("cannot link it for GIMP: ") + std::strerror(errno);
      return step;
    }
    step.output = folder_link + "/" + name_of(pending_[i].temporary);
    user_names_.emplace_back(step.input, file.input);
    // Mapped to the target and not to the temporary, so that a message about saving names a file
    // the user knows.
    user_names_.emplace_back(step.output, file.target);
    // Both spellings become the one name pellisand-save compares with; others, such as "tif", pass
    // unchanged to its last branch.
    step.format = ext == "jpg" || ext == "jpeg" ? "jpeg" : ext;
    if (step.format == "jpeg") step.jpeg_quality = estimate_jpeg_quality(file.input).value_or(options_.quality);
    return step;
  }

  // GIMP's message in the user's words: the user's file names for the links
  // made here, and no place in the script, which is gone after the run.
  std::string gimp_reason(const std::string &raw) const {
    std::string text = without_script_places(raw, private_ + "/batch.scm");
    for (const auto &[link, name] : user_names_) text = replaced(text, link, printable_name(name));
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    return text.empty() ? "GIMP reported an error without a message" : text;
  }

  // GIMP in a process group of its own, so that a stop ends its plug-ins too.
  pid_t start_gimp(const std::string &console, const StopSignals &signals) {
    // Both strings are built before the fork, so that the child need not allocate them between
    // fork and exec, where an allocator lock held by another thread could block it.
    const std::string log = private_ + "/gimp.log";
    const std::string load = "(load " + scheme_string(private_ + "/batch.scm") + ")";
    const pid_t pid = fork();
    if (pid == 0) {
      signals.restore_in_child();
      // The group's number becomes the child's pid, which is what end_gimp signals as -gimp.
      setpgid(0, 0);
      const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (fd >= 0) dup2(fd, STDOUT_FILENO), dup2(fd, STDERR_FILENO);
      // The first -b loads the script and the second ends GIMP once all steps have run; the last
      // waitpid in follow relies on that.
      execl(console.c_str(), console.c_str(), "-i", "-d", "-f", "-c", "--batch-interpreter",
            "plug-in-script-fu-eval", "-b", load.c_str(), "-b", "(gimp-quit 0)", static_cast<char *>(nullptr));
      // Reached only when exec failed. _exit leaves the parent's buffered output and exit handlers
      // alone; follow then sees a GIMP that ended early.
      _exit(127);
    }
    return pid;
  }

  // Outcomes as the steps' files appear, until GIMP has ended. Returns the
  // signal that stopped the run, after ending GIMP and removing what the
  // files not yet done had begun; 0 when every file got its outcome.
  int follow(pid_t gimp, const StopSignals &signals) {
    size_t next = 0;
    bool running = gimp > 0;
    int status = 0;
    while (next < plan_.files.size()) {
      if (signals.stop_signal()) {
        // GIMP ends first, so that it cannot write a temporary again after its removal. Files
        // before next were already settled by finish.
        if (running) end_gimp(gimp);
        for (size_t i = next; i < pending_.size(); ++i)
          if (!pending_[i].temporary.empty()) std::remove(pending_[i].temporary.c_str());
        return signals.stop_signal();
      }
      // Checked before the markers: if GIMP ends in between, its last marker is already on disk
      // and is found below. The other way round, a finished file could be reported as lost.
      if (running && waitpid(gimp, &status, WNOHANG) == gimp) running = false;
      report_.started(plan_.files[next].input);
      const std::string n = std::to_string(next);
      const bool ok = exists(private_ + "/ok-" + n), error = exists(private_ + "/error-" + n);
      // Comes before the markers, because the placeholder step of such a file writes an error of
      // its own about a missing path.
      if (!pending_[next].problem.empty()) {
        const std::string problem = pending_[next].problem;
        finish(next++, problem);
      } else if (ok || error) {
        finish(next++, ok ? std::string() : gimp_reason(read_text(private_ + "/error-" + n)));
      } else if (!running) {
        finish(next++, gimp > 0 ? "GIMP ended before this file was done" : "GIMP could not be started");
      } else {
        // With no descriptors ppoll is a sleep of 0.1 s. It swaps in the mask for just the wait,
        // so a signal that mask lets through cuts the sleep short.
        const timespec pause = {0, 100 * 1000 * 1000};
        ppoll(nullptr, 0, &pause, signals.wait_mask());
        report_.tick();
      }
    }
    // Every file is settled, but GIMP may still be quitting; it is reaped before run() removes the
    // folder.
    if (running) waitpid(gimp, &status, 0);
    return 0;
  }

  // GIMP and its plug-ins, asked to end, then made to after a few seconds.
  static void end_gimp(pid_t gimp) {
    kill(-gimp, SIGTERM);
    // 50 waits of 100 ms, 5 seconds in all, before the kill that cannot be caught.
    for (int waited = 0; waited < 50; ++waited) {
      if (waitpid(gimp, nullptr, WNOHANG) == gimp) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    kill(-gimp, SIGKILL);
    waitpid(gimp, nullptr, 0);
  }

  void finish(size_t i, const std::string &problem) {
    FileOutcome outcome;
    const std::string &temporary = pending_[i].temporary;
    struct stat st;
    // The ok marker alone is not enough: a result that is absent or empty counts as missing.
    if (problem.empty() && (stat(temporary.c_str(), &st) != 0 || st.st_size == 0)) {
      outcome.reason = "GIMP reported the file saved, yet the result is missing";
    } else if (problem.empty()) {
      const CoreStatus placed = move_into_place(temporary, plan_.files[i].target, protected_);
      outcome.written = placed.ok;
      outcome.reason = placed.message;
    } else {
      outcome.reason = problem;
    }
    // Whatever was not placed leaves no temporary behind. The name is empty when prepare stopped
    // before one was made.
    if (!outcome.written && !temporary.empty()) std::remove(temporary.c_str());
    report_.finished(plan_.files[i].input, plan_.files[i].target, outcome);
  }

  const BatchOptions &options_;
  const FilePlan &plan_;
  RunReport &report_;
  std::vector<PendingFile> pending_;
  std::vector<std::string> protected_;
  std::vector<std::pair<std::string, std::string>> user_names_;  // link made here, the user's name
  std::string private_;
};

}  // namespace

int run_gimp_route(const BatchOptions &options, const FilePlan &plan, RunReport &report) {
  GimpInstallation gimp;
  std::string problem;
  if (!find_gimp_installation(&gimp, &problem)) {
    std::fprintf(stderr, "pellisand-batch: %s\n", problem.c_str());
    return 2;
  }
  return Session(options, plan, report).run(gimp);
}
