#include "gimp_session.h"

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

std::string plugin_path(const char *env_name, const char *built) {
  const char *over = std::getenv(env_name);
  return over && *over ? over : built;
}

void install_plugin(const std::string &from, const fs::path &dir) {
  const fs::path to = dir / fs::path(from).filename();
  fs::copy_file(from, to, fs::copy_options::overwrite_existing);
  fs::permissions(to, fs::perms::owner_all, fs::perm_options::add);
}

// The test program's own start, to tell a wait before GIMP from GIMP's start.
const auto program_start = std::chrono::steady_clock::now();

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

GimpSession::GimpSession() {
  char pattern[] = "/tmp/pellisand-host-XXXXXX";
  folder_ = mkdtemp(pattern);
  const fs::path profile = fs::path(folder_) / "profile";
  for (const char *sub : {"plug-ins", "gradients", "patterns", "brushes", "palettes", "fonts"})
    fs::create_directories(profile / sub);
  install_plugin(plugin_path("PELLISAND_TEST_PLUGIN", PELLISAND_PLUGIN_PATH), profile / "plug-ins");
  install_plugin(PROBE_PLUGIN_PATH, profile / "plug-ins");
}

GimpSession::~GimpSession() {
  if (!std::getenv("PELLISAND_KEEP_HOST_FILES")) {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
}

std::string GimpSession::file(const std::string &name) const { return folder_ + "/" + name; }

std::string GimpSession::write_bytes(const std::string &name, const std::vector<uint8_t> &bytes) const {
  const std::string path = file(name);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

std::vector<uint8_t> GimpSession::read_bytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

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
      std::getline(in >> std::ws, result.message);
    }
  }
  return result;
}

int GimpSession::add(const std::string &scheme) {
  commands_.push_back(std::string("(begin ") + PRELUDE + scheme + ")");
  return static_cast<int>(commands_.size()) - 1;
}

void GimpSession::set_env(const std::string &name, const std::string &value) { env_.emplace_back(name, value); }

bool GimpSession::run(int timeout_seconds) {
  std::vector<std::string> args = {"gimp-console", "-i", "-d", "-f", "-c", "--batch-interpreter",
                                   "plug-in-script-fu-eval"};
  // GIMP evaluates batch commands only once its start is over.
  std::error_code ignored;
  fs::remove(ready_marker(), ignored);
  args.push_back("-b");
  args.push_back("(call-with-output-file " + scheme_string(ready_marker()) + " (lambda (p) (write 1 p)))");
  for (const std::string &command : commands_) {
    args.push_back("-b");
    args.push_back(command);
  }
  args.push_back("-b");
  args.push_back("(gimp-quit 0)");
  const std::string log_path = file("gimp.log");

  const pid_t pid = fork();
  if (pid == 0) {
    setenv("GIMP2_DIRECTORY", (folder_ + "/profile").c_str(), 1);
    for (const auto &[name, value] : env_) setenv(name.c_str(), value.c_str(), 1);
    std::FILE *log = std::fopen(log_path.c_str(), "w");
    if (log) {
      dup2(fileno(log), 1);
      dup2(fileno(log), 2);
    }
    setpgid(0, 0);
    std::vector<char *> argv;
    for (std::string &a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  const auto started = std::chrono::steady_clock::now();
  const auto deadline = started + std::chrono::seconds(timeout_seconds);
  double ready_after = -1;
  bool finished = false;
  while (std::chrono::steady_clock::now() < deadline) {
    if (waitpid(pid, &status, WNOHANG) == pid) {
      finished = true;
      break;
    }
    if (ready_after < 0 && fs::exists(ready_marker())) ready_after = seconds_since(started);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (!finished) {
    kill(-pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  // Where a slow test's time went: GIMP's own start, or what it was asked to do.
  std::fprintf(stderr, "session: %s started %.1f s into the test, ready %.1f s after its start, ended after %.1f s%s\n",
               "GIMP 2.10", std::chrono::duration<double>(started - program_start).count(), ready_after,
               seconds_since(started), finished ? "" : ", killed at the deadline");

  std::ifstream in(log_path);
  log_.assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  outcomes_.clear();
  std::istringstream lines(log_);
  std::string line;
  BatchOutcome *failing = nullptr;
  while (std::getline(lines, line)) {
    if (line.find("batch command executed successfully") != std::string::npos) {
      outcomes_.push_back(BatchOutcome{true, ""});
      failing = nullptr;
    } else if (line.find("batch command experienced an execution error") != std::string::npos) {
      outcomes_.push_back(BatchOutcome{false, ""});
      failing = &outcomes_.back();
    } else if (failing) {
      failing->error += line + "\n";
    }
  }
  // The ready marker's command comes first; the final (gimp-quit 0) reports nothing.
  const bool ready = !outcomes_.empty() && outcomes_.front().ok;
  if (!outcomes_.empty()) outcomes_.erase(outcomes_.begin());
  return finished && ready && outcomes_.size() == commands_.size();
}

std::string scheme_string(const std::string &text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string scheme_float(double value) {
  std::ostringstream out;
  out.precision(17);
  out << value;
  std::string s = out.str();
  if (s.find_first_of(".en") == std::string::npos) s += ".0";
  return s;
}
