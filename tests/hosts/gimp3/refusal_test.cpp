// SPDX-License-Identifier: GPL-3.0-or-later
// Layers, templates and values the GIMP 3 host must refuse: each call ends
// with the GIMP 2.10 host's status and message (docs/robustness.md), or
// with GIMP's own refusal of a value outside the declared range, and the
// layer keeps every byte.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "gimp3_session.h"

namespace {

// Runs each refused call in a GIMP 3 image of its own and checks two things: the text the call
// ended with, and that the layer's bytes are the same before and after. The table holds Scheme
// bodies with the results they must give. Suite setup wraps each body in a script, runs all the
// scripts in one session and reads the files they wrote into a map keyed by case name. The
// parameterised test then only looks up its case and compares, so it depends on that setup having
// run first.
struct RefusalCase {
  // Also the stem of the case's four files, its key in the outcome map and its test name, so it
  // must be unique and keep to letters, digits and underscores.
  const char *name;
  // Scheme run with `img` (9 x 7 RGB, 8-bit) and its `layer` in scope:
  // (call DRAWABLE TEMPLATE) makes the probe's call with the case's
  // settings; (note-id ITEM) keeps the id an expected message names as N.
  const char *body;
  // Reaches the probe only through `call`; bodies that run the plug-in themselves leave it empty
  // and spell out their arguments.
  const char *settings;
  // The first " N " stands for the id the body noted. A Script-Fu result is compared with its
  // double quotes, as in "\"refused\"".
  std::string expected;  // the probe's "STATUS\nMESSAGE", or a Script-Fu result
};

void PrintTo(const RefusalCase &c, std::ostream *out) { *out << c.name; }

// These strings must stay above the table, whose initialisers join them at start-up.
const std::string EXECUTION_ERROR = "0\n", CALLING_ERROR = "1\n";
const std::string RGB_OR_GREY =
    "Pellisand works only with RGB and grey layers; convert the image to RGB or Grayscale first (Image > Mode)";
const std::string UNCHANGED = "; the layer is unchanged";

// Kept as source text, which the script binds to channel-maker: only a body that reads and
// evaluates it adds a channel to its image. It ends with ch so that its value is the new channel.
const char *const NEW_CHANNEL =
    "(let ((ch (car (gimp-channel-new img \"c\" 9 7 50 \"black\")))) (gimp-image-insert-channel img ch -1 0) ch)";

// A template of -1 means none. A body that uses `call` must not end in a string, since a string
// value is written over the probe's result file. nsamples 2147483647 is within the declared range,
// so the plug-in itself refuses it, while 14 is stopped by GIMP before the plug-in runs.
const RefusalCase CASES[] = {
    {"template_none", "(call layer -1)", "method=0",
     EXECUTION_ERROR + "Pellisand: no template layer was chosen for the colour adjustment" + UNCHANGED},
    {"template_channel", "(let ((ch (eval (read (open-input-string channel-maker))))) (note-id ch) (call layer ch))",
     "method=0", EXECUTION_ERROR + "Pellisand: the template N is a channel, not a layer" + UNCHANGED},
    {"template_layer_mask",
     "(let ((m (car (gimp-layer-create-mask layer ADD-MASK-WHITE)))) (gimp-layer-add-mask layer m)"
     " (note-id m) (call layer m))",
     "method=0", EXECUTION_ERROR + "Pellisand: the template N is a layer mask, not a layer" + UNCHANGED},
    {"template_with_another_channel_count",
     "(let ((t (car (gimp-layer-new img \"t\" 9 7 RGBA-IMAGE 100 LAYER-MODE-NORMAL))))"
     " (gimp-image-insert-layer img t 0 0) (call layer t))",
     "method=0",
     EXECUTION_ERROR +
         "Pellisand: the template has 4 channels per pixel but the layer has 3 channels; they must have as many" +
         UNCHANGED},
    {"indexed_layer",
     "(gimp-image-convert-indexed img CONVERT-DITHER-NONE CONVERT-PALETTE-GENERATE 16 FALSE FALSE \"\")"
     " (call layer -1)",
     "method=1", EXECUTION_ERROR + "Pellisand: the layer is indexed; " + RGB_OR_GREY + UNCHANGED},
    {"indexed_template",
     "(let* ((other (pt-image 9 7 0 PRECISION-U8-NON-LINEAR))"
     " (t (car (gimp-layer-new other \"t\" 9 7 RGB-IMAGE 100 LAYER-MODE-NORMAL))))"
     " (gimp-image-insert-layer other t 0 0)"
     " (gimp-image-convert-indexed other CONVERT-DITHER-NONE CONVERT-PALETTE-GENERATE 16 FALSE FALSE \"\")"
     " (note-id t) (call layer t) (gimp-image-delete other))",
     "method=0", EXECUTION_ERROR + "Pellisand: the template N is indexed; " + RGB_OR_GREY + UNCHANGED},
    {"layer_group",
     "(let ((g (car (gimp-group-layer-new img \"g\")))) (gimp-image-insert-layer img g 0 0)"
     " (gimp-image-reorder-item img layer g 0) (call g -1))",
     "method=1",
     EXECUTION_ERROR +
         "Pellisand: the layer is a layer group, whose pixels GIMP composes from its layers; choose one of its "
         "layers" +
         UNCHANGED},
    {"locked_pixels", "(gimp-item-set-lock-content layer TRUE) (call layer -1)", "method=1",
     EXECUTION_ERROR +
         "Pellisand: the layer's pixels are locked (\"Lock pixels\" in the Layers dialog); unlock them first" +
         UNCHANGED},
    {"pixels_locked_by_the_group",
     "(let ((g (car (gimp-group-layer-new img \"g\")))) (gimp-image-insert-layer img g 0 0)"
     " (gimp-image-reorder-item img layer g 0) (gimp-item-set-lock-content g TRUE) (note-id g) (call layer layer))",
     "method=0",
     EXECUTION_ERROR + "Pellisand: the layer group N that holds the layer has its pixels locked; unlock them first" +
         UNCHANGED},
    {"drawable_a_channel", "(call (eval (read (open-input-string channel-maker))) -1)", "method=1",
     EXECUTION_ERROR + "Wrong or invalid drawable selected. Pellisand works only with layer images."},
    {"nsamples_beyond_memory", "(call layer -1)", "method=2 nsamples=2147483647",
     EXECUTION_ERROR + "Pellisand: nsamples 2147483647 is more samples than memory can hold for the polynome fit"},
    // GIMP 3 starts plug-ins headless here, where no dialog can open.
    {"interactive_without_display",
     "(catch \"refused\" (plug-in-pellisand #:run-mode RUN-INTERACTIVE #:image img #:drawables (vector layer)"
     " #:method 1) \"accepted\")",
     "", "\"refused\""},
    // GIMP checks the declared ranges before the plug-in runs.
    {"sigma_0",
     "(catch \"refused\" (plug-in-pellisand #:run-mode RUN-NONINTERACTIVE #:image img #:drawables (vector layer)"
     " #:method 1 #:xsigma 0.0) \"accepted\")",
     "", "\"refused\""},
    {"sigma_too_large",
     "(catch \"refused\" (plug-in-pellisand #:run-mode RUN-NONINTERACTIVE #:image img #:drawables (vector layer)"
     " #:method 1 #:ysigma 1000.3334) \"accepted\")",
     "", "\"refused\""},
    {"nsamples_14",
     "(catch \"refused\" (plug-in-pellisand #:run-mode RUN-NONINTERACTIVE #:image img #:drawables (vector layer)"
     " #:method 2 #:nsamples 14) \"accepted\")",
     "", "\"refused\""},
};

struct Outcome {
  std::vector<uint8_t> before, after;
  std::string result, id;
};

class RefusalTest : public testing::TestWithParam<RefusalCase> {
 protected:
  // Queues every script, runs them once, then reads the results back. It runs every case even when
  // a filter selects a single test.
  static void SetUpTestSuite() {
    Gimp3Session session;
    std::vector<uint8_t> pixels(9 * 7 * 3);
    // As 37 is odd, no value repeats within 256 steps, so all 189 bytes differ and a moved or
    // overwritten pixel shows. For example, i = 7 gives 270, stored as 14.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 37 + 11);
    const std::string pixel_file = session.write_bytes("layer.pixels", pixels);
    std::map<std::string, std::vector<std::string>> files;
    for (const RefusalCase &c : CASES) {
      const std::string n = c.name;
      std::vector<std::string> &f = files[n];
      // The order matters below: 0 is before, 1 after, 2 the result and 3 the noted id.
      f = {session.file(n + ".before"), session.file(n + ".after"), session.file(n + ".result"),
           session.file(n + ".id")};
      // A case's result comes from the probe's file or from the body's value.
      // The layer's bytes are taken again just before the probe's call, after
      // the body has converted the image.
      session.add("(let* ((img (pt-image 9 7 0 PRECISION-U8-NON-LINEAR))"
                  " (layer (pt-add-layer img 9 7 0 " + scheme_string(pixel_file) + "))"
                  " (channel-maker " + scheme_string(NEW_CHANNEL) + ")"
                  " (note-id (lambda (item) (pt-write " + scheme_string(f[3]) + " item)))"
                  " (call (lambda (d t) (pt-dump layer " + scheme_string(f[0]) + ") (pellisand-test-call #:drawable d #:template t #:settings " +
                  scheme_string(c.settings) + " #:file " + scheme_string(f[2]) + "))))"
                  " (pt-dump layer " + scheme_string(f[0]) + ")"
                  " (let ((value (begin " + c.body + ")))"
                  "  (if (string? value) (pt-write " + scheme_string(f[2]) + " value)))"
                  " (pt-dump layer " + scheme_string(f[1]) + ")"
                  " (gimp-image-delete img))");
    }
    // Doesn't stop the setup: after a failed run the files are still read, so each case also
    // reports its own outcome.
    EXPECT_TRUE(session.run()) << session.log();
    for (const RefusalCase &c : CASES) {
      const std::vector<std::string> &f = files[c.name];
      Outcome &o = outcomes()[c.name];
      o.before = Gimp3Session::read_bytes(f[0]);
      o.after = Gimp3Session::read_bytes(f[1]);
      o.result = Gimp3Session::read_text(f[2]);
      o.id = Gimp3Session::read_text(f[3]);
    }
  }
  // Static because the suite's setup has no fixture object and each test gets a new one; the map
  // is built on first use.
  static std::map<std::string, Outcome> &outcomes() {
    static std::map<std::string, Outcome> o;
    return o;
  }
};

TEST_P(RefusalTest, EndsWithItsStatusAndMessageAndKeepsTheLayer) {
  const Outcome &o = outcomes()[GetParam().name];
  std::string expected = GetParam().expected;
  // The spaces keep a capital N inside a word from matching, and n + 1 replaces the letter alone:
  // with id 12, "the template N is a channel" becomes "the template 12 is a channel".
  const size_t n = expected.find(" N ");
  if (n != std::string::npos) expected.replace(n + 1, 1, o.id);
  EXPECT_EQ(o.result, expected);
  // Two empty dumps would compare equal, so this makes sure that the layer was really read before
  // its bytes are compared.
  ASSERT_FALSE(o.before.empty());
  EXPECT_EQ(o.after, o.before);
}

INSTANTIATE_TEST_SUITE_P(Rows, RefusalTest, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<RefusalCase> &info) { return info.param.name; });

}  // namespace
