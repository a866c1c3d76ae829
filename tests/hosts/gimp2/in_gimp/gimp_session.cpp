// SPDX-License-Identifier: GPL-3.0-or-later
#include "gimp_session.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// Helpers every command can use; each batch command is a fresh interpreter.
const char *PRELUDE = R"SCM(
(define (pt-type-base type) (if (< type 2) 0 1))
(define (pt-image w h type)
  (car (gimp-image-new w h (pt-type-base type))))
(define (pt-add-layer img w h type file)
  (let ((l (car (gimp-layer-new img w h type "layer" 100 0))))
    (gimp-image-insert-layer img l 0 -1)
    (pellisand-test-fill 1 l file)
    l))
(define (pt-add-mask l file)
  (let ((m (car (gimp-layer-create-mask l 0))))
    (gimp-layer-add-mask l m)
    (pellisand-test-fill 1 m file)
    m))
(define (pt-dump d file) (pellisand-test-dump 1 d file))
(define (pt-fill-stored d file) (pellisand-test-fill-stored 1 d file))
(define (pt-dump-stored d file) (pellisand-test-dump-stored 1 d file))
(define (pt-call file mode img d method tmpl blur xs ys kp dx dy ns cl nparams)
  (pellisand-test-call 1 mode img d method tmpl blur xs ys kp dx dy ns cl nparams file))
(define (pt-write file value)
  (call-with-output-file file (lambda (p) (write value p))))
)SCM";

// An empty variable counts as unset, so the built path wins unless the environment names another
// plug-in.
std::string plugin_path(const char *env_name, const char *built) {
  const char *over = std::getenv(env_name);
  return over && *over ? over : built;
}

// Keeps the file's own name and adds the owner's permissions to those it has, since GIMP runs
// plug-ins as separate executables.
void install_plugin(const std::string &from, const fs::path &dir) {
  const fs::path to = dir / fs::path(from).filename();
  fs::copy_file(from, to, fs::copy_options::overwrite_existing);
  fs::permissions(to, fs::perms::owner_all, fs::perm_options::add);
}

}  // namespace

GimpSession::GimpSession() {
  char pattern[] = "/tmp/pellisand-host-XXXXXX";
  // mkdtemp replaces the six X's in place, so the pattern has to be a writable array and not a
  // string literal.
  folder_ = mkdtemp(pattern);
  const fs::path profile = fs::path(folder_) / "profile";
  // This also creates the profile folder itself, and has to come before the installs, which copy
  // into plug-ins.
  for (const char *sub : {"plug-ins", "gradients", "patterns", "brushes", "palettes", "fonts"})
    fs::create_directories(profile / sub);
  install_plugin(plugin_path("PELLISAND_TEST_PLUGIN", PELLISAND_PLUGIN_PATH), profile / "plug-ins");
  // The probe goes beside the plug-in under test because the prelude's helpers call its
  // pellisand-test procedures.
  install_plugin(PROBE_PLUGIN_PATH, profile / "plug-ins");
}

GimpSession::~GimpSession() {
  // The folder stays whenever the variable exists, even with an empty value.
  if (!std::getenv("PELLISAND_KEEP_HOST_FILES")) {
    // With an error code, remove_all reports a failed deletion there and does not throw out of the
    // destructor.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
}

// Joins the path without creating anything. The same name gives the same path again, so callers
// have to pick distinct names.
std::string GimpSession::file(const std::string &name) const { return folder_ + "/" + name; }

std::string GimpSession::write_bytes(const std::string &name, const std::vector<uint8_t> &bytes) const {
  const std::string path = file(name);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

// A missing file reads as an empty vector, so callers that compare two results should check a size
// too.
std::vector<uint8_t> GimpSession::read_bytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Reads keyword and value pairs in whatever order they come and skips unknown words. A missing
// file leaves the defaults, so status stays -1, which equals none of the PDB constants.
CallResult GimpSession::read_call_result(const std::string &path) {
  CallResult result;
  std::ifstream in(path);
  std::string word;
  while (in >> word) {
    if (word == "status") {
      in >> result.status;
    } else if (word == "values") {
      in >> result.values;
    } else if (word == "message") {
      // A message can hold spaces, so the rest of the line is taken whole, after the blank behind
      // the keyword.
      std::getline(in >> std::ws, result.message);
    }
  }
  return result;
}

// The begin form makes the helper definitions and the caller's expressions one batch command.
// Indexes start at 0 and follow the order of the calls.
int GimpSession::add(const std::string &scheme) {
  commands_.push_back(std::string("(begin ") + PRELUDE + scheme + ")");
  return static_cast<int>(commands_.size()) - 1;
}

void GimpSession::set_env(const std::string &name, const std::string &value) { env_.emplace_back(name, value); }

// Queues the ready command, then the added commands in order, then the quit, and starts GIMP once.
// Commands and environment must be set before this call.
bool GimpSession::run(int timeout_seconds) {
  // GIMP evaluates batch commands only once its start is over.
  std::vector<std::string> args = {"gimp-console", "-i", "-d", "-f", "-c", "--batch-interpreter",
                                   "plug-in-script-fu-eval", "-b", ready_command(ready_marker(), false)};
  for (const std::string &command : commands_) {
    args.push_back("-b");
    args.push_back(command);
  }
  // gimp-console does not exit by itself after its batch commands, so the quit has to come last.
  args.push_back("-b");
  args.push_back("(gimp-quit 0)");
  // Points GIMP at the private profile, so the user's own settings and plug-ins stay out of the
  // run.
  std::vector<std::pair<std::string, std::string>> env = {{"GIMP2_DIRECTORY", folder_ + "/profile"}};
  env.insert(env.end(), env_.begin(), env_.end());
  GimpBatchRun run = run_gimp_batch(args, env, file("gimp.log"), ready_marker(), "GIMP 2.10", timeout_seconds);
  // Log and outcomes are stored before success is judged, so a test can print the log of a failed
  // run.
  log_ = std::move(run.log);
  outcomes_ = std::move(run.outcomes);
  // The final (gimp-quit 0) reports nothing.
  return run.finished && run.ready && outcomes_.size() == commands_.size();
}
