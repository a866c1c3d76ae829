// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialog_driver.h"

#include <X11/Xlib.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace {

using Clock = std::chrono::steady_clock;

// Every window of the plug-in process carries its program name as class name.
const char *FIND_PLUGIN_WINDOWS = "xdotool search --onlyvisible --classname '^Pellisand$' 2>/dev/null";
constexpr auto WINDOW_TIMEOUT = std::chrono::seconds(120);
constexpr auto SETTLE = std::chrono::milliseconds(800);
constexpr auto PREVIEW_SETTLE = std::chrono::milliseconds(1500);

std::string output_of(const std::string &command) {
  std::string out;
  if (std::FILE *pipe = popen(("timeout 20 " + command).c_str(), "r")) {
    std::array<char, 256> buffer;
    while (std::fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
    pclose(pipe);
  }
  return out;
}

bool succeeds(const std::string &command) { return std::system(("timeout 20 " + command).c_str()) == 0; }

int ignore_x_error(Display *, XErrorEvent *) { return 0; }

// Tooltips and menus are override-redirect windows of the plug-in too (a
// click on a spin button can leave a tooltip showing): no dialog to answer.
bool is_popup(Display *display, unsigned long id) {
  XWindowAttributes attributes;
  return XGetWindowAttributes(display, id, &attributes) != 0 && attributes.override_redirect;
}

std::vector<unsigned long> plugin_windows() {
  std::vector<unsigned long> ids;
  std::istringstream in(output_of(FIND_PLUGIN_WINDOWS));
  Display *display = XOpenDisplay(nullptr);
  // A window may be gone by the time it is asked about.
  const auto previous_handler = XSetErrorHandler(ignore_x_error);
  unsigned long id;
  while (in >> id)
    if (!display || !is_popup(display, id)) ids.push_back(id);
  if (display) XCloseDisplay(display);
  XSetErrorHandler(previous_handler);
  return ids;
}

std::string window_name(unsigned long id) {
  std::string name = output_of("xdotool getwindowname " + std::to_string(id) + " 2>/dev/null");
  while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
  return name;
}

bool window_size(unsigned long id, int *width, int *height) {
  std::istringstream in(output_of("xdotool getwindowgeometry --shell " + std::to_string(id)));
  std::string line;
  *width = *height = 0;
  while (std::getline(in, line)) {
    if (line.rfind("WIDTH=", 0) == 0) *width = std::atoi(line.c_str() + 6);
    if (line.rfind("HEIGHT=", 0) == 0) *height = std::atoi(line.c_str() + 7);
  }
  return *width > 0 && *height > 0;
}

bool click(unsigned long id, WindowPoint point) {
  int width, height;
  if (!window_size(id, &width, &height)) return false;
  const int x = point.x < 0 ? width + point.x : point.x;
  const int y = point.y < 0 ? height + point.y : point.y;
  return succeeds("xdotool mousemove --window " + std::to_string(id) + " " + std::to_string(x) + " " +
                  std::to_string(y) + " click 1");
}

// With no window manager the keys go to the window under the pointer: the
// newest, opened at 0,0 over the dialog.
bool type_over(const std::string &text) {
  // A file chooser's location entry first (Ctrl+L), as a typed "/" opens it
  // only after the keys that follow; `type` takes every word after it as
  // text, so Return is a command of its own.
  return succeeds("xdotool mousemove 150 150 key ctrl+l sleep 0.5 key ctrl+a type --delay 120 '" + text + "'") &&
         succeeds("xdotool key Return");
}

// A spin button takes typed text only when it is left (or on Enter, which
// would press OK): Tab leaves it, as a user would.
bool type_into_field(unsigned long id, WindowPoint point, const std::string &text) {
  return click(id, point) && succeeds("xdotool key ctrl+a type --delay 80 '" + text + "'") &&
         succeeds("xdotool key Tab");
}

// What a window manager sends when the user closes a window.
bool send_delete_window(unsigned long id) {
  Display *display = XOpenDisplay(nullptr);
  if (!display) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = id;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  const Status sent = XSendEvent(display, id, False, NoEventMask, &event);
  XCloseDisplay(display);
  return sent != 0;
}

bool window_is_open(unsigned long id) {
  for (unsigned long open : plugin_windows())
    if (open == id) return true;
  return false;
}

}  // namespace

DialogDriver::DialogDriver(std::vector<DialogStep> steps, std::string ready_marker)
    : steps_(std::move(steps)), ready_marker_(std::move(ready_marker)) {
  thread_ = std::thread([this] { drive(); });
}

DialogDriver::~DialogDriver() { stop(); }

void DialogDriver::stop() {
  stopping_ = true;
  if (thread_.joinable()) thread_.join();
}

std::vector<std::string> DialogDriver::problems() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return problems_;
}

void DialogDriver::problem(const std::string &text) {
  std::lock_guard<std::mutex> lock(mutex_);
  problems_.push_back(text);
}

void DialogDriver::drive() {
  size_t next = 0;
  auto waiting_since = Clock::now();
  for (bool ready = false; !stopping_ && !ready;) {
    ready = std::filesystem::exists(ready_marker_);
    waiting_since = Clock::now();
    if (!ready) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  while (!stopping_) {
    const std::vector<unsigned long> windows = plugin_windows();
    if (windows.empty()) {
      if (next < steps_.size() && Clock::now() - waiting_since > WINDOW_TIMEOUT) {
        problem("step " + std::to_string(next) + ": no dialog appeared");
        next = steps_.size();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      continue;
    }
    const unsigned long id = windows.front();
    std::this_thread::sleep_for(SETTLE);  // mapped is not yet drawn
    std::string name = window_name(id);
    if (next < steps_.size() && name != steps_[next].title) {
      // A short-lived window, or a title set after the window was mapped:
      // look again before calling it unexpected.
      std::this_thread::sleep_for(SETTLE);
      if (!window_is_open(id)) continue;
      name = window_name(id);
    }
    if (next >= steps_.size() || name != steps_[next].title) {
      // Unexpected: close it, so that the batch goes on and the test can report.
      problem("step " + std::to_string(next) + ": unexpected window \"" + name + "\"");
      send_delete_window(id);
    } else {
      const DialogStep &step = steps_[next];
      for (const DialogAction &action : step.actions) {
        if (action.kind == DialogAction::Wait) std::this_thread::sleep_for(PREVIEW_SETTLE);
        const bool done = action.kind == DialogAction::Wait ||
                          (action.kind == DialogAction::Click      ? click(id, action.point)
                           : action.kind == DialogAction::Type     ? type_over(action.file)
                           : action.kind == DialogAction::TypeInto ? type_into_field(id, action.point, action.file)
                                                                   : succeeds("import -window " + std::to_string(id) +
                                                                              " '" + action.file + "'"));
        if (!done) problem("step " + std::to_string(next) + ": an action failed");
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
      }
      const bool answered = step.answer == Answer::Close
                                ? send_delete_window(id)
                                : click(id, step.answer == Answer::Ok ? OK_BUTTON : CANCEL_BUTTON);
      if (!answered) problem("step " + std::to_string(next) + ": could not answer");
      ++answered_;
    }
    ++next;
    const auto answered_at = Clock::now();
    while (!stopping_ && window_is_open(id)) {
      if (Clock::now() - answered_at > std::chrono::seconds(20)) {
        problem("step " + std::to_string(next - 1) + ": the window stayed open");
        send_delete_window(id);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    waiting_since = Clock::now();
  }
}

bool display_tools_available(std::string *missing) {
  missing->clear();
  if (!std::getenv("DISPLAY")) *missing += "DISPLAY ";
  for (const char *tool : {"xdotool", "import", "timeout"})
    if (std::system((std::string("command -v ") + tool + " >/dev/null").c_str()) != 0)
      *missing += std::string(tool) + " ";
  return missing->empty();
}
