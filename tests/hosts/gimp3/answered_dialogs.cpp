// SPDX-License-Identifier: GPL-3.0-or-later
#include "answered_dialogs.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/operations/memory_layer_host.h"
#include "gimp3_session.h"
#include "run/run_operation.h"

namespace {

// Every wait for a dialog starts once GIMP has started ($ready exists) and
// ends when the session does ($ended exists), so that neither a slow start
// nor a dialog that never opens hangs the test. Its limit counts from then:
// GIMP 3.2 on a loaded machine took three minutes to reach the dialog once.
// The pause in open_dialog covers the dialog's drawing and the preview's
// 150 ms pause plus its computation on the tests' small layers.
const char *const FUNCTIONS = R"SH(
dialog_window() {
  xdotool search --onlyvisible --name '^Pellisand$' 2>/dev/null | head -n1
}
session_ended() {
  if [ -e "$ended" ]; then echo "answer: the GIMP session ended $1" >&2; exit 1; fi
}
open_dialog() {
  until [ -e "$ready" ]; do
    session_ended "before GIMP had started"
    sleep 0.2
  done
  waited=0
  until w=$(dialog_window) && [ -n "$w" ]; do
    session_ended "before a Pellisand dialog opened"
    waited=$((waited + 1))
    if [ "$waited" -gt 1500 ]; then echo "answer: no Pellisand dialog opened within 300 s of GIMP's start or the last answer" >&2; exit 1; fi
    sleep 0.2
  done
  sleep 2
  eval "$(xdotool getwindowgeometry --shell "$w")"
  if [ -n "$1" ]; then import -window root -crop "${WIDTH}x${HEIGHT}+0+0" "$1"; fi
}
click() {
  xdotool mousemove $((WIDTH - $1)) "$2" click 1
}
press() {
  # From the dialog's edges as they are now: a line shown meanwhile grows it.
  eval "$(xdotool getwindowgeometry --shell "$w")"
  xdotool mousemove $((WIDTH - $1)) $((HEIGHT - 30)) click 1
  waited=0
  while [ -n "$(dialog_window)" ]; do
    waited=$((waited + 1))
    if [ "$waited" -gt 150 ]; then echo "answer: the Pellisand dialog did not close within 30 s" >&2; exit 1; fi
    sleep 0.2
  done
}
)SH";

}  // namespace

AnsweredDialogs::AnsweredDialogs(const Gimp3Session &session, const std::string &script) {
  // Xvfb picks a free display and writes its number to the pipe, so that
  // suites run at once (two GIMPs, two checkouts) never share a display.
  int number_pipe[2];
  if (pipe(number_pipe) != 0) return;
  xvfb_ = fork();
  if (xvfb_ == 0) {
    close(number_pipe[0]);
    const std::string fd = std::to_string(number_pipe[1]);
    // -noreset: a server that resets when its last client leaves (xdotool's
    // short connections) can refuse a plug-in that connects meanwhile.
    execlp("Xvfb", "Xvfb", "-noreset", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
           nullptr);
    _exit(127);
  }
  close(number_pipe[1]);
  const auto started = std::chrono::steady_clock::now();
  std::string number;
  char c;
  while (read(number_pipe[0], &c, 1) == 1 && c != '\n') number += c;
  close(number_pipe[0]);
  std::fprintf(stderr, "answer: Xvfb on :%s ready after %.1f s\n", number.c_str(),
               std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
  if (number.empty()) return;
  setenv("DISPLAY", (":" + number).c_str(), 1);
  char pattern[] = "/tmp/pellisand-answer-XXXXXX";
  const int fd = mkstemp(pattern);
  close(fd);
  const std::string path = pattern;
  ended_ = path + ".ended";
  std::ofstream(path) << "ready='" << session.ready_marker() << "'\nended='" << ended_ << "'\n" << FUNCTIONS << script;
  answer_ = std::thread([this, path] {
    answered_ = std::system(("sh " + path).c_str()) == 0;
    std::filesystem::remove(path);
  });
}

bool AnsweredDialogs::finish() {
  if (!ended_.empty()) std::ofstream{ended_};
  if (answer_.joinable()) answer_.join();
  if (!ended_.empty()) std::filesystem::remove(ended_);
  ended_.clear();
  return answered_;
}

std::vector<uint8_t> gauss_of_dialog_layer(const std::vector<uint8_t> &pixels, float xsigma, float ysigma) {
  MemoryLayerHost host;
  host.layer = make_layer_image(DialogLayer::WIDTH, DialogLayer::HEIGHT, 3);
  std::copy(pixels.begin(), pixels.end(), host.layer.bytes.get());
  OperationSettings settings = default_operation_settings();
  settings.method = METHOD_GAUSS;
  settings.hp_xsigma = xsigma;
  settings.hp_ysigma = ysigma;
  if (!run_operation(host, settings).ok) return {};
  return std::vector<uint8_t>(host.result.bytes.get(), host.result.bytes.get() + host.result.sample_count());
}

DialogLayer gauss_dialog_layer() {
  DialogLayer layer;
  layer.pixels.resize(DialogLayer::WIDTH * DialogLayer::HEIGHT * 3);
  for (size_t i = 0; i < layer.pixels.size(); ++i) layer.pixels[i] = static_cast<uint8_t>(i * 53 + 7);
  layer.expected = gauss_of_dialog_layer(layer.pixels, 2.5f, 1.5f);
  return layer;
}

AnsweredDialogs::~AnsweredDialogs() {
  finish();
  if (xvfb_ <= 0) return;
  kill(xvfb_, SIGTERM);
  waitpid(xvfb_, nullptr, 0);
}
