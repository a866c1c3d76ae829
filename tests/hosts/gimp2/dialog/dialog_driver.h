// SPDX-License-Identifier: GPL-3.0-or-later
// Answers the plug-in's dialogs on the X display while GIMP runs a batch:
// waits for each window, clicks and captures as told, and then answers it.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A position in a window; negative coordinates count from the right or bottom edge.
struct WindowPoint {
  int x;
  int y;
};

// GTK puts OK rightmost in the button row, Cancel to its left; the error
// message has OK alone at the same place.
constexpr WindowPoint OK_BUTTON{-45, -24};
constexpr WindowPoint CANCEL_BUTTON{-140, -24};
constexpr WindowPoint COLOR_TAB{50, 17};
constexpr WindowPoint HIGHPASS_TAB{135, 17};
constexpr WindowPoint BLUR_CHECK{27, 129};  // on "Adjust color"
constexpr WindowPoint XSIGMA_UP{141, 103};     // on "Highpass": the X sigma spin's up arrow
constexpr WindowPoint XSIGMA_FIELD{110, 104};  // on "Highpass": the X sigma spin's text
constexpr WindowPoint POLYNOME_RADIO{87, 52};  // on "Highpass"
constexpr WindowPoint SAVE_TO_FILE{62, -62};    // under the pages
constexpr WindowPoint LOAD_FROM_FILE{208, -62};
// The file chooser opens over the dialog at 0,0, on "Recently Used", whose
// location entry drops a typed folder: its "File System" place first.
constexpr WindowPoint CHOOSER_FILE_SYSTEM{75, 202};

enum class Answer { Ok, Cancel, Close };

struct DialogAction {
  // Wait: long enough for the preview's pause, computation and redraw.
  // Type: into the window a click opened over the dialog (a file chooser),
  // replacing what its entry holds, then Return. TypeInto: into the
  // dialog's field at `point`, replacing its text, then Tab to leave it.
  enum Kind { Click, Capture, Wait, Type, TypeInto } kind;
  WindowPoint point;  // Click, TypeInto
  std::string file;   // Capture: PNG written with ImageMagick's import; Type, TypeInto: the text
};

// One window the plug-in is expected to open, in order.
struct DialogStep {
  std::string title;  // "Pellisand 0.11" for the settings dialog, "" for the untitled error message
  std::vector<DialogAction> actions;
  Answer answer = Answer::Ok;
};

class DialogDriver {
 public:
  // Each step's wait for its window counts from the moment the file
  // `ready_marker` exists (the session's GIMP has started) or the last
  // window was answered, so that a slow start on a loaded machine is no
  // missing dialog.
  DialogDriver(std::vector<DialogStep> steps, std::string ready_marker);
  ~DialogDriver();  // stops the driver; call stop() first to read problems()
  DialogDriver(const DialogDriver &) = delete;
  DialogDriver &operator=(const DialogDriver &) = delete;

  // Ends the driver thread once the GIMP session has ended.
  void stop();
  // Steps answered, and anything that went wrong (a window that did not come
  // or had the wrong title; such windows are closed so that GIMP goes on).
  int answered() const { return answered_; }
  std::vector<std::string> problems() const;

 private:
  void drive();
  void problem(const std::string &text);

  std::vector<DialogStep> steps_;
  std::string ready_marker_;
  std::atomic<bool> stopping_{false};
  std::atomic<int> answered_{0};
  mutable std::mutex mutex_;
  std::vector<std::string> problems_;
  std::thread thread_;
};

// Whether the tools the driver needs are on the PATH and a display is set.
bool display_tools_available(std::string *missing);
