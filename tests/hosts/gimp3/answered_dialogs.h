// SPDX-License-Identifier: GPL-3.0-or-later
// A private Xvfb display on which a shell script answers, with xdotool, the
// dialogs that a GIMP session opens. With no window manager each dialog sits
// at 0,0.
#pragma once

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

class Gimp3Session;

class AnsweredDialogs {
 public:
  // Starts Xvfb on a free display, points DISPLAY at it and runs
  // `script` with these shell functions defined:
  //   open_dialog [SHOT]  waits for the session's GIMP to start, then for
  //                       the dialog "Pellisand" and for its preview to
  //                       settle; SHOT: a screenshot of it there
  //   press OFFSET        clicks the bottom-row button OFFSET pixels left of
  //                       the dialog's right edge (56: OK, 148: Cancel) and
  //                       waits until the dialog has gone
  //   click DX Y          clicks DX pixels left of the dialog's right edge
  //                       and Y below its top
  // Make it before the session runs, which then inherits DISPLAY.
  AnsweredDialogs(const Gimp3Session &session, const std::string &script);
  // Waits for the script and stops Xvfb.
  ~AnsweredDialogs();
  AnsweredDialogs(const AnsweredDialogs &) = delete;
  AnsweredDialogs &operator=(const AnsweredDialogs &) = delete;

  // Call once the session has ended: a script still waiting for a dialog
  // fails then. True when it answered every dialog.
  bool finish();

 private:
  int xvfb_ = -1;
  std::string ended_;  // made by finish(): the script stops waiting
  std::thread answer_;
  bool answered_ = false;
};

// The small RGB layer that the dialog tests open the dialog on, and the
// core's Gauss high-pass of it at x sigma 2.5, y sigma 1.5: what OK with
// those values must give.
struct DialogLayer {
  static constexpr int WIDTH = 9, HEIGHT = 7;
  std::vector<uint8_t> pixels, expected;
};
DialogLayer gauss_dialog_layer();

// The core's Gauss high-pass of the dialog layer's pixels at other sigmas.
std::vector<uint8_t> gauss_of_dialog_layer(const std::vector<uint8_t> &pixels, float xsigma, float ysigma);
