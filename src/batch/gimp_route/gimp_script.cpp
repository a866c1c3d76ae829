// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/gimp_route/gimp_script.h"

#include <cstdio>
#include <sstream>

#include "core/settings/declared_ranges.h"
#include "core/settings/setting_source.h"

namespace {

// Nine significant digits are enough to read back the same float: 0.1f becomes "0.100000001".
std::string float_text(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  std::string s = text;
  // A whole number would be read as an integer, so 2 becomes "2.0". A text with an exponent, such
  // as "1e+10", is already a real and stays as it is.
  if (s.find_first_of(".e") == std::string::npos) s += ".0";
  return s;
}

// #f is the only false value in Scheme. An empty string would count as true, and the preludes'
// test of the mask path would then try to load a mask from no file.
std::string optional_path(const std::string &path) { return path.empty() ? "#f" : scheme_string(path); }

// A setting's value as Script-Fu reads it: what the run sets, or for a
// carried one the table's default. GIMP 3 takes a choice by its nick.
std::string argument_text(const ParameterInfo &row, const OperationSettings &settings, int gimp_major) {
  // The template is a layer that exists only inside GIMP, so the argument is an expression and not
  // a value. It is evaluated at each call: with method 0 pellisand-template loads the layer the
  // first time and returns the same one afterwards; with any other method the argument is -1 and
  // no template is loaded.
  if (parameter_position(row) == PARAM_TEMPLATE) return "(if (= pellisand-method 0) (pellisand-template) -1)";
  const double value = member_value(settings, row).value_or(row.default_value);
  // Only GIMP 3 gets the quoted nick. For 2.10 a choice falls through to the last line and is
  // passed as its number.
  if (row.type == ParameterType::CHOICE && gimp_major == 3)
    return scheme_string(choice_nick(row, static_cast<int32_t>(value)));
  if (row.type == ParameterType::FLOAT) return float_text(static_cast<float>(value));
  // The values come as doubles; going through an integer drops the decimal point, so 1.0 is
  // written as "1".
  return std::to_string(static_cast<int64_t>(value));
}

// The call of the procedure: GIMP 2.10's extended one by position; GIMP 3's
// by name, whose aux arguments (the carried settings) a call cannot pass.
std::string run_definition(int gimp_major, const OperationSettings &settings) {
  // The text opens the call and the arguments already known: run mode, image and layer. GIMP 3
  // takes the drawables as a vector, 2.10 the single layer. img and layer are the parameters of
  // pellisand-run, so the settings are written once and each step supplies its own image.
  std::string call = gimp_major == 3
                         ? "(plug-in-pellisand #:run-mode RUN-NONINTERACTIVE #:image img #:drawables (vector layer)"
                         : "(plug-in-pellisand-extended RUN-NONINTERACTIVE img layer";
  // Starts behind the drawable, as the arguments up to it are in the text above.
  for (int i = PARAM_DRAWABLE + 1; i < EXTENDED_PARAMETER_COUNT; ++i) {
    const ParameterInfo &row = call_parameter(i);
    // By position no argument may be left out, or every later one would shift by a place, so 2.10
    // gets all rows in table order.
    if (gimp_major != 3) {
      call += ' ' + argument_text(row, settings, gimp_major);
    } else if (row.read_by || i == PARAM_TEMPLATE) {
      // By name a row can be left out, and those without read_by are. The template is passed in
      // any case, since the method may need it.
      call += " #:" + declared_name(row) + ' ' + argument_text(row, settings, gimp_major);
    }
  }
  // The two brackets close the call and the define around it.
  return "(define (pellisand-run img layer)\n  " + call + "))\n";
}

// Helpers of both dialects: writing the outcome files and the guard.
const char *COMMON_PRELUDE = R"SCM(
(define (pellisand-write-text path text)
  (let ((port (open-output-file path))) (display text port) (close-output-port port)))
(define (pellisand-guarded n thunk)
  (let ((saved *error-hook*))
    (set! *error-hook*
      (lambda (message . rest)
        (pellisand-write-text (string-append pellisand-markers "/error-" n) message)
        (set! *error-hook* saved)
        (apply saved message rest)))
    (catch #f (thunk) (pellisand-write-text (string-append pellisand-markers "/ok-" n) "ok"))
    (set! *error-hook* saved)))
; Script-Fu's own error skips the hook; calling the hook fails the step.
(define (pellisand-fail message) (*error-hook* message))
; Each GIMP's prelude defines pellisand-load and pellisand-save; pellisand-run,
; the call itself, follows them.
(define pellisand-template-layer #f)
(define (pellisand-template)
  (if (not pellisand-template-layer)
      (set! pellisand-template-layer (cadr (pellisand-load pellisand-template-path pellisand-template-mask-path))))
  pellisand-template-layer)
(define (pellisand-step n in out format quality)
  (pellisand-guarded n
    (lambda ()
      (let* ((loaded (pellisand-load in pellisand-mask-path))
             (img (car loaded))
             (layer (cadr loaded)))
        (pellisand-run img layer)
        ; The mask only weighs the run: GIMP 3 would export it as transparency.
        (if pellisand-mask-path (gimp-layer-remove-mask layer MASK-DISCARD))
        (pellisand-save img layer out format quality)
        (gimp-image-delete img)))))
)SCM";

// GIMP 2.10's procedures. A mask file's pixels are pasted into a new white
// layer mask; GIMP keeps masks in linear light, so their bytes come back
// slightly changed, as for any mask painted in GIMP.
const char *GIMP_210_PRELUDE = R"SCM(
(define (pellisand-add-mask img layer path)
  (let* ((source (car (gimp-file-load-layer RUN-NONINTERACTIVE img path)))
         (mask (car (gimp-layer-create-mask layer ADD-WHITE-MASK))))
    (if (or (not (= (car (gimp-drawable-width source)) (car (gimp-drawable-width layer))))
            (not (= (car (gimp-drawable-height source)) (car (gimp-drawable-height layer)))))
        (pellisand-fail "the mask is not the size of the layer it masks"))
    (gimp-image-insert-layer img source 0 -1)
    (gimp-layer-add-mask layer mask)
    (gimp-edit-copy source)
    (gimp-floating-sel-anchor (car (gimp-edit-paste mask FALSE)))
    (gimp-image-remove-layer img source)))
(define (pellisand-load path mask-path)
  (let* ((img (car (gimp-file-load RUN-NONINTERACTIVE path path)))
         (layer (car (gimp-image-get-active-layer img))))
    (if mask-path (pellisand-add-mask img layer mask-path))
    (list img layer)))
(define (pellisand-save img layer out format quality)
  (cond ((equal? format "png") (file-png-save2 RUN-NONINTERACTIVE img layer out out 0 6 0 0 0 1 0 0 1))
        ((equal? format "jpeg") (file-jpeg-save RUN-NONINTERACTIVE img layer out out (/ quality 100.0) 0 1 0 "" 0 1 0 1))
        (else (gimp-file-save RUN-NONINTERACTIVE img layer out out))))
)SCM";

// GIMP 3's procedures (3.0 and 3.2 alike). Object arrays come back as a
// vector inside the list of return values, and booleans are passed as
// TRUE or FALSE (1 or 0), which 3.0 requires.
const char *GIMP_3_PRELUDE = R"SCM(
(define (pellisand-first-layer img)
  (let ((selected (car (gimp-image-get-selected-layers img))))
    (if (> (vector-length selected) 0)
        (vector-ref selected 0)
        (vector-ref (car (gimp-image-get-layers img)) 0))))
(define (pellisand-add-mask img layer path)
  (let* ((source (car (gimp-file-load-layer RUN-NONINTERACTIVE img path)))
         (mask (car (gimp-layer-create-mask layer ADD-MASK-WHITE))))
    (if (or (not (= (car (gimp-drawable-get-width source)) (car (gimp-drawable-get-width layer))))
            (not (= (car (gimp-drawable-get-height source)) (car (gimp-drawable-get-height layer)))))
        (pellisand-fail "the mask is not the size of the layer it masks"))
    (gimp-image-insert-layer img source 0 -1)
    (gimp-layer-add-mask layer mask)
    (gimp-edit-copy (vector source))
    (gimp-floating-sel-anchor (vector-ref (car (gimp-edit-paste mask FALSE)) 0))
    (gimp-image-remove-layer img source)))
(define (pellisand-load path mask-path)
  (let* ((img (car (gimp-file-load RUN-NONINTERACTIVE path)))
         (layer (pellisand-first-layer img)))
    (if mask-path (pellisand-add-mask img layer mask-path))
    (list img layer)))
; The file's own metadata and colour profile go with the result, as in the
; built-in engine; a JPEG is written at the input's quality, baseline.
(define (pellisand-save img layer out format quality)
  (cond ((equal? format "png")
         (file-png-export #:run-mode RUN-NONINTERACTIVE #:image img #:file out #:compression 6
                          #:save-transparent TRUE #:include-exif TRUE #:include-iptc TRUE #:include-xmp TRUE
                          #:include-color-profile TRUE #:include-thumbnail FALSE))
        ((equal? format "jpeg")
         (file-jpeg-export #:run-mode RUN-NONINTERACTIVE #:image img #:file out #:quality (/ quality 100.0)
                           #:optimize TRUE #:progressive FALSE #:sub-sampling "sub-sampling-2x2"
                           #:include-exif TRUE #:include-iptc TRUE #:include-xmp TRUE
                           #:include-color-profile TRUE #:include-thumbnail FALSE))
        (else (gimp-file-save RUN-NONINTERACTIVE img out))))
)SCM";

}  // namespace

// Quotes text as a Scheme string literal, also for the load command that starts the script. A
// quote or backslash gets a backslash before it, so a"b\c becomes "a\"b\\c". Other bytes pass
// unchanged; in UTF-8 no byte of a longer character equals either of the two, so names outside
// ASCII stay whole.
std::string scheme_string(const std::string &text) {
  std::string s = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') s += '\\';
    s += c;
  }
  return s + "\"";
}

// Builds the script in the order GIMP evaluates it while loading: the globals, the common helpers,
// the helpers of one dialect, the procedure call and last the steps, which start work at once and
// need all that precedes them. Any major version other than 3 gets the 2.10 dialect. Without steps
// the script only defines things.
std::string gimp_script(int gimp_major, const GimpRun &run) {
  const OperationSettings &s = run.settings;
  std::ostringstream script;
  // These names are the ones the preludes read, so a rename has to be made in both places.
  script << "(define pellisand-markers " << scheme_string(run.marker_folder) << ")\n"
         << "(define pellisand-method " << s.method << ")\n"
         << "(define pellisand-template-path " << optional_path(run.template_path) << ")\n"
         << "(define pellisand-mask-path " << optional_path(run.mask_path) << ")\n"
         << "(define pellisand-template-mask-path " << optional_path(run.template_mask_path) << ")\n"
         << COMMON_PRELUDE << (gimp_major == 3 ? GIMP_3_PRELUDE : GIMP_210_PRELUDE)
         << run_definition(gimp_major, s);
  // The number is quoted because the guard appends it to a marker's name, and it has to be the
  // file's index in the plan, which the session looks for. Step 0 at quality 92 ends in "jpeg" 92,
  // and the prelude divides that by 100.0 to give 0.92. Each step is guarded by itself, so an
  // error in one is written to its marker and the next line still runs.
  for (size_t i = 0; i < run.steps.size(); ++i) {
    const GimpStep &step = run.steps[i];
    script << "(pellisand-step \"" << i << "\" " << scheme_string(step.input) << ' ' << scheme_string(step.output)
           << ' ' << scheme_string(step.format) << ' ' << step.jpeg_quality << ")\n";
  }
  return script.str();
}
