// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog in the real GIMP 2.10 on an X display: gimp-console calls the
// procedure interactively through the probe while a driver thread answers
// each dialog with xdotool, as a user would.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "core/operations/memory_layer_host.h"
#include "dialog_driver.h"
#include "host_case.h"
#include "plug_in_criticals.h"
#include "run/run_operation.h"
#include "screenshot_search.h"

namespace {

// The preview test searches the screenshots for the whole 64 by 48 block at 1:1, so the layer has
// to fit into the preview unscaled. The script for the non-layer run repeats both numbers as
// literals.
constexpr int WIDTH = 64;
constexpr int HEIGHT = 48;
constexpr int RGB = 0;
// The driver reports a window with another title as a problem, and SetUp then fails the tests, so
// this has to follow the title the plug-in shows.
constexpr const char *SETTINGS_TITLE = "Pellisand 0.11";

// Tests call this again to get the input back for comparison, so it has to yield the same bytes
// each time: 64 * 48 * 3 = 9216 for the pixels and 3072 for the mask.
HostLayer photo(bool with_mask = false) {
  HostLayer layer;
  layer.width = WIDTH;
  layer.height = HEIGHT;
  layer.type = RGB;
  layer.pixels = pattern_bytes(WIDTH * HEIGHT * 3, 7);
  if (with_mask) layer.mask = pattern_bytes(WIDTH * HEIGHT, 8);
  return layer;
}

// Spells the struct's memory, byte by byte and in the machine's own order, as a Scheme vector. The
// int() matters: a uint8_t sent to the stream would print as a character, not as a number.
std::string bytes_vector(const FilterSettings &settings) {
  uint8_t bytes[sizeof settings];
  std::memcpy(bytes, &settings, sizeof settings);
  std::ostringstream s;
  s << "(list->vector (list";
  for (uint8_t b : bytes) s << " " << int(b);
  s << "))";
  return s.str();
}

// The later settings' record, stored as the dialog's last values.
ExtendedRecord stored_extended() {
  // Starts from the defaults and changes three values, so that a run with them differs from the
  // plain Gauss run. The saved settings file shows them as "correction = divide", "strength = 60"
  // and "tile = on".
  ExtendedRecord extended = default_extended_record();
  extended.value[EXTENDED_CORRECTION] = CORRECTION_DIVIDE;
  extended.value[EXTENDED_STRENGTH] = 60;
  extended.value[EXTENDED_TILE] = 1;
  return extended;
}

// The byte count comes from sizeof and the list from the same struct, so the two agree even if the
// record grows.
std::string store_extended_record(const ExtendedRecord &extended) {
  uint8_t bytes[sizeof extended];
  std::memcpy(bytes, &extended, sizeof extended);
  std::ostringstream s;
  s << "(gimp-procedural-db-set-data \"plug-in-pellisand-extended\" " << sizeof extended << " (list->vector (list";
  for (uint8_t b : bytes) s << " " << int(b);
  s << ")))";
  return s.str();
}

// The 72 has to equal sizeof(FilterSettings), since bytes_vector lists that many numbers. Placed
// in the `before` script of a run, this replaces whatever record the previous call left.
std::string store_record(const FilterSettings &settings) {
  return "(gimp-procedural-db-set-data \"plug-in-pellisand\" 72 " + bytes_vector(settings) + ")";
}

// The stored record as the host hands it to scripts, or #f when none is stored.
std::string write_record(const std::string &file) {
  // Asking for the size of data that was not stored raises an error, which the catch turns into
  // #f. The size itself is dropped; the cadr picks the bytes, the second value of the get-data
  // call, after their count.
  return "(pt-write " + scheme_string(file) +
         " (catch #f (begin (gimp-procedural-db-get-data-size \"plug-in-pellisand\")"
         " (cadr (gimp-procedural-db-get-data \"plug-in-pellisand\")))))";
}

// Looks for "#(", which opens a Scheme vector. A file holding #f, or one that was not written, has
// none and gives nullopt. Reading numbers stops at the closing parenthesis, so "#(1 0 255)" gives
// three bytes, and the mask folds a byte printed as -1 to 255.
std::optional<std::vector<uint8_t>> read_record(const std::string &file) {
  std::ifstream in(file);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t open = text.find("#(");
  if (open == std::string::npos) return std::nullopt;
  std::istringstream values(text.substr(open + 2));
  std::vector<uint8_t> bytes;
  int value;
  while (values >> value) bytes.push_back(static_cast<uint8_t>(value & 0xff));
  return bytes;
}

// Blanks the parentheses so that a list such as "(5 -1)" reads as 5 and -1. A missing file gives
// an empty vector, so callers check the size or index with at().
std::vector<int> read_ints(const std::string &file) {
  std::ifstream in(file);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (char &c : text)
    if (c == '(' || c == ')') c = ' ';
  std::istringstream values(text);
  std::vector<int> ints;
  int value;
  while (values >> value) ints.push_back(value);
  return ints;
}

// EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a value.
// After a failed decode the test is marked as failed but carries on with the settings returned
// here.
FilterSettings decode(const std::vector<uint8_t> &bytes) {
  FilterSettings settings = default_filter_settings();
  EXPECT_TRUE(decode_stored_settings(bytes.data(), bytes.size(), &settings)) << bytes.size() << " bytes";
  return settings;
}

// Every field but the template pair, which the dialog's layer list picks.
void expect_same_settings(const FilterSettings &actual, const FilterSettings &expected) {
  EXPECT_EQ(actual.method, expected.method);
  EXPECT_EQ(actual.drawable, expected.drawable);
  EXPECT_EQ(actual.drawable_mask, expected.drawable_mask);
  EXPECT_EQ(actual.color_blur, expected.color_blur);
  EXPECT_EQ(actual.color_xsigma, expected.color_xsigma);
  EXPECT_EQ(actual.color_ysigma, expected.color_ysigma);
  EXPECT_EQ(actual.aux_xsigma, expected.aux_xsigma);
  EXPECT_EQ(actual.aux_ysigma, expected.aux_ysigma);
  EXPECT_EQ(actual.hp_xsigma, expected.hp_xsigma);
  EXPECT_EQ(actual.hp_ysigma, expected.hp_ysigma);
  EXPECT_EQ(actual.kpower, expected.kpower);
  EXPECT_EQ(actual.degree_x, expected.degree_x);
  EXPECT_EQ(actual.degree_y, expected.degree_y);
  EXPECT_EQ(actual.nsamples, expected.nsamples);
  EXPECT_EQ(actual.copylf, expected.copylf);
}

// One plug-in call and what was seen around it.
struct PluginRun {
  // `ids` and `record` hold paths, not contents. GIMP writes the files during the session, so they
  // can be read only once run_all has finished.
  LayerCase layer;
  std::string ids;     // (layer mask [template]) as the host numbered them
  std::string record;  // the stored record after the call
};

// Run mode 0 is GIMP's interactive mode, which opens the dialog. Each call made with it needs its
// own DialogStep.
PluginCall interactive() {
  PluginCall call;
  call.run_mode = 0;
  return call;
}

// Makes the reference calls that the dialog's results are compared with. The degrees of 3 and the
// 10000 samples have to match the default settings: ok_default and polynome_on_kept_blur run with
// the defaults for these and must give the same bytes.
PluginCall non_interactive(int method, double xsigma, double ysigma) {
  PluginCall call;
  call.method = method;
  call.xsigma = xsigma;
  call.ysigma = ysigma;
  call.degree_x = 3;
  call.degree_y = 3;
  call.nsamples = 10000;
  return call;
}

// The unequal sigmas 5 and 7 would reveal X and Y being swapped. Degrees 2 and 1 and the 300
// samples differ from the reference call's 3, 3 and 10000: Gauss must give the same pixels
// regardless, and the stored record must still hold them after OK.
FilterSettings stored_gauss() {
  FilterSettings s = default_filter_settings();
  s.method = METHOD_GAUSS;
  s.hp_xsigma = 5.0f;
  s.hp_ysigma = 7.0f;
  s.degree_x = 2;
  s.degree_y = 1;
  s.nsamples = 300;
  return s;
}

// The record asks for the colour method but also carries highpass sigmas of 6. When the Highpass
// tab is clicked, the run has to match Gauss at 6, 6.
FilterSettings stored_colour_record() {
  FilterSettings s = default_filter_settings();
  s.method = METHOD_COLOR;
  s.hp_xsigma = s.hp_ysigma = 6.0f;
  return s;
}

// The blur is switched on in the dialog.
FilterSettings stored_polynome_with_colour_sigmas() {
  FilterSettings s = default_filter_settings();
  s.color_xsigma = s.color_ysigma = 1.5f;
  // Zero also clears the higher bytes, which the script leaves alone, so a template id up to 65535
  // comes out right.
  s.template_ = 0;  // its two low bytes become the template's id in the host
  return s;
}

// The preview's run: Gauss at sigma 4, raised to 5 in the dialog.
FilterSettings stored_gauss_four() {
  // The typed-sigma runs start from this record as well, so a refused entry has 4 to fall back on.
  FilterSettings s = default_filter_settings();
  s.method = METHOD_GAUSS;
  s.hp_xsigma = s.hp_ysigma = 4.0f;
  return s;
}

FilterSettings stored_out_of_range() {
  FilterSettings s = default_filter_settings();
  s.method = METHOD_GAUSS;
  s.hp_xsigma = s.hp_ysigma = 2000.0f;  // the spins show 1000; the record keeps 2000
  return s;
}

// Used for sigmas that have no reference call in the session; core_bytes computes their expected
// result.
FilterSettings gauss_with_sigma(float sigma) {
  FilterSettings s = default_filter_settings();
  s.method = METHOD_GAUSS;
  s.hp_xsigma = s.hp_ysigma = sigma;
  return s;
}

// The core's result on the photo, as RGB bytes.
std::vector<uint8_t> core_bytes(const FilterSettings &settings, const ExtendedRecord &extended) {
  // Runs the operation in memory, without GIMP, to get the expected bytes. The image has three
  // channels and no alpha, so its buffer takes exactly the photo's 9216 bytes.
  const HostLayer layer = photo();
  MemoryLayerHost core;
  core.layer = make_layer_image(layer.width, layer.height, 3);
  std::copy(layer.pixels.begin(), layer.pixels.end(), core.layer.bytes.get());
  EXPECT_TRUE(run_operation(core, operation_settings_of(settings, extended)).ok);
  // Copies the samples out, because `core` and its result buffer end with this function.
  return std::vector<uint8_t>(core.result.bytes.get(), core.result.bytes.get() + core.result.sample_count());
}

// Every setting a Polynome run reads, none as the stored record has it.
constexpr const char *LOADED_SETTINGS =
    "method = polynome\nxsigma = 9\nysigma = 3\ndegree-x = 2\ndegree-y = 4\nsamples = 500\n"
    "correction = subtract\nstrength = 80\ntile = off\n";

std::vector<uint8_t> text_bytes(const std::string &text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// What pellisand-batch --settings FILE makes of the photo, as RGB bytes.
std::vector<uint8_t> batch_result(const GimpSession &gimp, const std::string &settings, const std::string &name) {
  // Raw RGB has no header, so convert has to be told the size and depth. It makes a PNG for the
  // batch tool, which writes a PNG of the same name into the `out` folder, and a second convert
  // turns that back into raw bytes that can be compared with a layer's.
  const std::string raw = gimp.write_bytes(name + ".rgb", photo().pixels), png = gimp.file(name + ".png"),
                    out = gimp.file(name + "-out"), result = gimp.file(name + "-result.rgb");
  const std::string size = std::to_string(WIDTH) + "x" + std::to_string(HEIGHT);
  const std::string commands = "convert -size " + size + " -depth 8 rgb:'" + raw + "' PNG24:'" + png + "' && '" +
                               PELLISAND_BATCH + "' --settings '" + settings + "' -o '" + out + "' '" + png +
                               "' >/dev/null 2>&1 && convert '" + out + "/" + name + ".png' -depth 8 rgb:'" + result +
                               "'";
  // The commands are joined with &&, so a failure in any of the three ends the chain with a
  // non-zero status. The result is then empty, which the tests rule out before comparing.
  if (std::system(commands.c_str()) != 0) return {};
  return GimpSession::read_bytes(result);
}

// Every call of the suite in one GIMP start, in this order (the stored
// record carries over from one call to the next), with the driver answering
// the dialogs they open.
struct DialogSession {
  // The session owns the files that the paths below point into, so it has to live until the last
  // test has read them.
  GimpSession gimp;
  std::string setup_error;
  bool ran = false;
  int expected_dialogs = 0;
  int answered = 0;
  std::string driver_problems;
  std::string highpass_shot, color_shot, error_shot, initial_record, non_layer_result, non_layer_record,
      preview_before_shot, preview_after_shot;
  PluginRun cancelled, closed, default_reference, ok_default, gauss_reference, ok_stored, switched_reference,
      switched, last_values, colour_reference, colour, out_of_range, sigma_four_reference, sigma_five_reference,
      previewed, polynome_reference, polynome_on_kept_blur, typed_500, typed_1500, ok_extended, saved, loaded;
  // The dialog writes saved_file during the session; loaded_file is written by run_all before GIMP
  // starts.
  std::string saved_file, loaded_file;

  // `before` may bind `tmpl`, a template layer, whose id is then recorded too.
  PluginRun add_run(const std::string &name, const HostLayer &layer, const PluginCall &call,
                    const std::string &before = "", bool with_template = false) {
    // Queues one call and, after it, a command that dumps the stored record, so `record` shows the
    // state that this call left. Nothing runs yet. The ids are written by the script that precedes
    // the call, after `before`, because `tmpl` is bound there.
    PluginRun run;
    run.ids = gimp.file(name + ".ids");
    run.record = gimp.file(name + ".record");
    const std::string ids = with_template ? "(list layer mask tmpl)" : "(list layer mask)";
    run.layer = add_layer_case(gimp, name, layer, call,
                               before + " (pt-write " + scheme_string(run.ids) + " " + ids + ")");
    gimp.add(write_record(run.record));
    return run;
  }

  // Builds the whole script and the list of dialog answers first, then starts GIMP once. The
  // driver answers windows in the order of `steps`, so an interactive run and its step must be
  // added, moved or removed together. Reference calls and the last-values call open no dialog and
  // have no step.
  void run_all() {
    std::string missing;
    // Without the tools nothing is started. SetUp finds setup_error first and fails each test with
    // the names of what is missing.
    if (!display_tools_available(&missing)) {
      setup_error = "missing: " + missing;
      return;
    }
    const HostLayer layer = photo();
    // This is an expression, not a layer: each script it is pasted into makes its own template in
    // that script's `img`.
    const std::string template_layer =
        "(pt-add-layer img " + std::to_string(WIDTH) + " " + std::to_string(HEIGHT) + " 0 " +
        scheme_string(gimp.write_bytes("template.pixels", pattern_bytes(WIDTH * HEIGHT * 3, 9))) + ")";
    highpass_shot = gimp.file("dialog-highpass.png");
    color_shot = gimp.file("dialog-adjust-color.png");
    error_shot = gimp.file("error-message.png");
    initial_record = gimp.file("initial.record");
    // Queued before any plug-in call, so that the test can show that the session starts with no
    // record.
    gimp.add(write_record(initial_record));

    std::vector<DialogStep> steps;
    // The cancelled and closed runs have to come first, while no record is stored: their test
    // expects to find none afterwards.
    cancelled = add_run("cancelled", layer, interactive());
    // The first capture relies on the dialog opening on Highpass; the click then brings the other
    // page forward for the second.
    steps.push_back({SETTINGS_TITLE,
                     {{DialogAction::Capture, {}, highpass_shot},
                      {DialogAction::Click, COLOR_TAB, ""},
                      {DialogAction::Capture, {}, color_shot}},
                     Answer::Cancel});
    closed = add_run("closed", layer, interactive());
    steps.push_back({SETTINGS_TITLE, {}, Answer::Close});

    // This pair uses a masked photo, so that drawable_mask in the stored record can be checked
    // against a real id. The runs on the plain `layer` have no mask, and the record then holds -1.
    default_reference = add_run("default_reference", photo(true), non_interactive(METHOD_POLYNOME, 64, 64));
    ok_default = add_run("ok_default", photo(true), interactive());
    steps.push_back({SETTINGS_TITLE, {}, Answer::Ok});

    // Takes the sigmas of stored_gauss, which ok_stored puts in place before its dialog opens.
    gauss_reference = add_run("gauss_reference", layer, non_interactive(METHOD_GAUSS, 5, 7));
    ok_stored = add_run("ok_stored", layer, interactive(), store_record(stored_gauss()));
    steps.push_back({SETTINGS_TITLE, {}, Answer::Ok});

    switched_reference = add_run("switched_reference", layer, non_interactive(METHOD_GAUSS, 6, 6));
    switched = add_run("switched", layer, interactive(), store_record(stored_colour_record()));
    steps.push_back({SETTINGS_TITLE, {{DialogAction::Click, HIGHPASS_TAB, ""}}, Answer::Ok});
    // Run mode 2 is GIMP's "with last values". The run has to follow `switched` directly, since it
    // repeats the record that OK stored there. No dialog opens, so no step is added.
    PluginCall with_last_values;
    with_last_values.run_mode = 2;
    last_values = add_run("last_values", layer, with_last_values);

    // The sigmas of 1.5 and the blur flag reproduce what the dialog run reaches from its stored
    // colour sigmas and the click on the blur check. The template is built from the same pixels.
    PluginCall colour_call = non_interactive(METHOD_COLOR, 1.5, 1.5);
    colour_call.color_blur = 1;
    colour_call.template_expr = template_layer;
    colour_reference = add_run("colour_reference", layer, colour_call);
    // The stored template names a layer made for this run, so the list opens on it.
    colour = add_run("colour", layer, interactive(),
                     "(define tmpl " + template_layer + ") (define rec " +
                         bytes_vector(stored_polynome_with_colour_sigmas()) +
                         ") (vector-set! rec 12 (modulo tmpl 256))"
                         " (vector-set! rec 13 (modulo (quotient tmpl 256) 256))"
                         " (gimp-procedural-db-set-data \"plug-in-pellisand\" 72 rec)",
                     true);
    // The tab has to be clicked first: the blur check is on that page, and its position would hit
    // something else on the Highpass page.
    steps.push_back({SETTINGS_TITLE,
                     {{DialogAction::Click, COLOR_TAB, ""}, {DialogAction::Click, BLUR_CHECK, ""}},
                     Answer::Ok});

    preview_before_shot = gimp.file("preview-before.png");
    preview_after_shot = gimp.file("preview-after.png");
    sigma_four_reference = add_run("sigma_four_reference", layer, non_interactive(METHOD_GAUSS, 4, 4));
    sigma_five_reference = add_run("sigma_five_reference", layer, non_interactive(METHOD_GAUSS, 5, 5));
    previewed = add_run("previewed", layer, interactive(), store_record(stored_gauss_four()));
    // A preview is computed after a pause, so each capture follows a Wait. The click between them
    // raises X sigma from 4 to 5, which makes the first picture comparable with
    // sigma_four_reference and the second with sigma_five_reference.
    steps.push_back({SETTINGS_TITLE,
                     {{DialogAction::Wait, {}, ""},
                      {DialogAction::Capture, {}, preview_before_shot},
                      {DialogAction::Click, XSIGMA_UP, ""},
                      {DialogAction::Wait, {}, ""},
                      {DialogAction::Capture, {}, preview_after_shot}},
                     Answer::Ok});

    // OK straight after the switch to Polynome: its result is computed from
    // the blur the settled Gauss preview kept.
    polynome_reference = add_run("polynome_reference", layer, non_interactive(METHOD_POLYNOME, 4, 4));
    polynome_on_kept_blur = add_run("polynome_on_kept_blur", layer, interactive(), store_record(stored_gauss_four()));
    steps.push_back(
        {SETTINGS_TITLE, {{DialogAction::Wait, {}, ""}, {DialogAction::Click, POLYNOME_RADIO, ""}}, Answer::Ok});

    // A big photo's sigma typed, then one beyond the range, which the spin refuses.
    typed_500 = add_run("typed_500", layer, interactive(), store_record(stored_gauss_four()));
    steps.push_back({SETTINGS_TITLE, {{DialogAction::TypeInto, XSIGMA_FIELD, "500"}}, Answer::Ok});
    // The record is stored afresh, because OK in the run before left a sigma of 500 in it. Only
    // with 4 back in place can the test tell that 1500 was refused.
    typed_1500 = add_run("typed_1500", layer, interactive(), store_record(stored_gauss_four()));
    steps.push_back({SETTINGS_TITLE, {{DialogAction::TypeInto, XSIGMA_FIELD, "1500"}}, Answer::Ok});

    // OK fails here and leaves the record with sigma 2000 in place. The non-layer run has to come
    // next, as its test compares the record with this one.
    out_of_range = add_run("out_of_range", layer, interactive(), store_record(stored_out_of_range()));
    steps.push_back({SETTINGS_TITLE, {}, Answer::Ok});

    non_layer_result = gimp.file("non_layer.result");
    non_layer_record = gimp.file("non_layer.record");
    // Written out by hand because add_run passes a layer to the plug-in, while this call passes a
    // channel.
    gimp.add(
        "(let* ((img (pt-image 64 48 0)) (layer (car (gimp-layer-new img 64 48 0 \"l\" 100 0)))"
        " (channel (car (gimp-channel-new img 64 48 \"c\" 50 (list 0 0 0)))))"
        " (gimp-image-insert-layer img layer 0 -1) (gimp-image-insert-channel img channel 0 0) " +
        call_expression(non_layer_result, "img", "channel", interactive()) + ")");
    gimp.add(write_record(non_layer_record));
    // The empty title matches the untitled error message; its OK button sits where the settings
    // dialog has its own.
    steps.push_back({"", {{DialogAction::Capture, {}, error_shot}}, Answer::Ok});

    // The last run: the later settings it stores would hold for the runs after it.
    ok_extended = add_run("ok_extended", layer, interactive(),
                          store_record(stored_gauss()) + " " + store_extended_record(stored_extended()));
    steps.push_back({SETTINGS_TITLE, {}, Answer::Ok});

    // Settings files: one saved after an edit, one loaded over the stored
    // record, each typed into the file chooser its button opens.
    saved_file = gimp.file("saved.pellisand");
    saved = add_run("saved", layer, interactive(),
                    store_record(stored_gauss()) + " " + store_extended_record(stored_extended()));
    // The Wait after the click lets the file chooser open before the path is typed. The one after
    // the typing lets the file be written and the chooser go away, so that OK reaches the settings
    // dialog.
    steps.push_back({SETTINGS_TITLE,
                     {{DialogAction::Click, XSIGMA_UP, ""},
                      {DialogAction::Click, SAVE_TO_FILE, ""},
                      {DialogAction::Wait, {}, ""},
                      {DialogAction::Type, {}, saved_file},
                      {DialogAction::Wait, {}, ""}},
                     Answer::Ok});
    // The file has to exist before GIMP starts. Its method and its sigmas of 9 and 3 differ from
    // the stored Gauss record with 5 and 7, so a load that did nothing would show in the result.
    loaded_file = gimp.write_bytes("loaded.pellisand", text_bytes(LOADED_SETTINGS));
    loaded = add_run("loaded", layer, interactive(),
                     store_record(stored_gauss()) + " " + store_extended_record(stored_extended()));
    steps.push_back({SETTINGS_TITLE,
                     {{DialogAction::Click, LOAD_FROM_FILE, ""},
                      {DialogAction::Wait, {}, ""},
                      {DialogAction::Click, CHOOSER_FILE_SYSTEM, ""},
                      {DialogAction::Type, {}, loaded_file},
                      {DialogAction::Wait, {}, ""}},
                     Answer::Ok});

    // The template's debug line goes to the log only when its domain is asked for.
    gimp.set_env("G_MESSAGES_DEBUG", "Pellisand");
    // Taken once the list is complete; SetUp compares it with the number of steps the driver
    // answered.
    expected_dialogs = static_cast<int>(steps.size());
    // The driver has to exist before gimp.run, which returns only after the session, so that it
    // can answer while GIMP is busy. Until the ready marker appears, the wait for the first window
    // doesn't count.
    DialogDriver driver(steps, gimp.ready_marker());
    ran = gimp.run(400);
    // Ends the driver's thread before its count and problems are read, so neither can change any
    // more.
    driver.stop();
    answered = driver.answered();
    // Joined into one string, so that SetUp can compare with "" and print all the problems when it
    // fails.
    for (const std::string &p : driver.problems()) driver_problems += p + "\n";
    keep_screenshots();
  }

  // For the docs: PELLISAND_DIALOG_SCREENSHOTS names a folder to copy the pages' captures into.
  void keep_screenshots() const {
    // The copy is optional. Its errors go into `ignored`, so a folder that can't be written to
    // fails no test.
    const char *dir = std::getenv("PELLISAND_DIALOG_SCREENSHOTS");
    if (!dir) return;
    std::error_code ignored;
    for (const std::string &shot : {highpass_shot, color_shot})
      std::filesystem::copy_file(shot, std::filesystem::path(dir) / std::filesystem::path(shot).filename(),
                                 std::filesystem::copy_options::overwrite_existing, ignored);
  }

  // `command` is the call's index among the session's outcomes, so this is meaningful only after
  // gimp.run.
  bool succeeded(const PluginRun &run) const { return gimp.outcomes()[run.layer.command].ok; }
};

// All tests share one session and only read what it left behind, so they can run in any order or
// alone. A new case needs its calls queued in run_all as well as a test here.
class DialogHostTest : public ::testing::Test {
 protected:
  // GoogleTest calls this once before the first test of the suite, so GIMP starts once however
  // many tests are selected.
  static void SetUpTestSuite() {
    seen_ = new DialogSession();
    seen_->run_all();
  }
  static void TearDownTestSuite() {
    delete seen_;
    seen_ = nullptr;
  }
  // A failed ASSERT here skips the test's body. The order leads to the cause: missing tools, then
  // a session that failed, with its log, then the driver's problems, and last a count of answers
  // that doesn't match.
  void SetUp() override {
    ASSERT_EQ(seen_->setup_error, "");
    ASSERT_TRUE(seen_->ran) << seen_->gimp.log();
    ASSERT_EQ(seen_->driver_problems, "");
    ASSERT_EQ(seen_->answered, seen_->expected_dialogs);
  }

  static void expect_succeeded(const PluginRun &run) {
    EXPECT_TRUE(seen_->succeeded(run)) << seen_->gimp.outcomes()[run.layer.command].error;
  }
  static std::vector<uint8_t> after(const PluginRun &run) {
    return GimpSession::read_bytes(run.layer.layer_after);
  }
  static CallResult result(const PluginRun &run) { return GimpSession::read_call_result(run.layer.result); }
  static std::vector<int> ids(const PluginRun &run) { return read_ints(run.ids); }
  // Gives nullopt when no record was stored. Tests that need one call value(), which throws then,
  // and GoogleTest reports that as a failure.
  static std::optional<FilterSettings> stored_after(const PluginRun &run) {
    const std::optional<std::vector<uint8_t>> bytes = read_record(run.record);
    if (!bytes) return std::nullopt;
    return decode(*bytes);
  }

  static DialogSession *seen_;
};

DialogSession *DialogHostTest::seen_ = nullptr;

// Leaving the dialog without OK is no error: the call reports success, yet the pixels are the
// input's and still no record exists.
TEST_F(DialogHostTest, CancelAndCloseLeaveLayerAndRecordAlone) {
  EXPECT_FALSE(read_record(seen_->initial_record).has_value());
  const std::vector<uint8_t> input = photo().pixels;
  for (const PluginRun *run : {&seen_->cancelled, &seen_->closed}) {
    expect_succeeded(*run);
    EXPECT_EQ(result(*run).status, PDB_SUCCESS);
    EXPECT_EQ(first_difference(input, after(*run), WIDTH, 3), "");
    EXPECT_FALSE(read_record(run->record).has_value()) << "a record was stored";
  }
}

TEST_F(DialogHostTest, OkWithDefaultsProcessesAsANonInteractiveCallAndStoresTheRecord) {
  const PluginRun &ok = seen_->ok_default;
  expect_succeeded(ok);
  EXPECT_EQ(result(ok).status, PDB_SUCCESS);
  EXPECT_EQ(first_difference(after(seen_->default_reference), after(ok), WIDTH, 3), "");
  // Equal results alone would also come from two calls that did nothing, so the output has to
  // differ from the input too.
  EXPECT_NE(first_difference(photo().pixels, after(ok), WIDTH, 3), "") << "the layer was not processed";

  const std::optional<std::vector<uint8_t>> record = read_record(ok.record);
  ASSERT_TRUE(record.has_value());
  ASSERT_EQ(record->size(), 72u);
  const std::vector<int> numbered = ids(ok);
  ASSERT_EQ(numbered.size(), 2u);
  // Only the two ids differ from the defaults: they are those of the layer and mask this run was
  // given.
  FilterSettings expected = default_filter_settings();
  expected.drawable = numbered[0];
  expected.drawable_mask = numbered[1];
  const FilterSettings stored = decode(*record);
  expect_same_settings(stored, expected);
  // With no stored template the dialog takes the first listed layer and says so.
  EXPECT_GE(stored.template_, 0);
  // The chosen template is known only from the stored record, so the expected log line is built
  // from it.
  const std::string debug_line =
      "Layer " + std::to_string(stored.template_) + " Mask " + std::to_string(stored.template_mask);
  EXPECT_NE(seen_->gimp.log().find("Pellisand-DEBUG"), std::string::npos);
  EXPECT_NE(seen_->gimp.log().find(debug_line), std::string::npos) << debug_line;
}

// Building, answering and closing the dialogs, typing into them and
// loading and saving files asks nothing of GTK or libgimp that they refuse.
TEST_F(DialogHostTest, TheDialogsLeaveNoCriticalOnTheTerminal) {
  // Reads the log of the whole session, so a critical from any of its runs fails this test.
  EXPECT_EQ(plug_in_criticals(seen_->gimp.log()), "");
}

TEST_F(DialogHostTest, OkStartsFromTheStoredRecord) {
  const PluginRun &ok = seen_->ok_stored;
  expect_succeeded(ok);
  EXPECT_EQ(first_difference(after(seen_->gauss_reference), after(ok), WIDTH, 3), "");
  // The record must come back as it was stored, unused polynomial values included, with the ids of
  // this run's layer and -1 for the mask it doesn't have.
  FilterSettings expected = stored_gauss();
  expected.drawable = ids(ok).at(0);
  expected.drawable_mask = -1;
  expect_same_settings(stored_after(ok).value(), expected);
}

// The dialog opens on the stored later settings, both pages' rows built
// from them, and OK runs with them.
TEST_F(DialogHostTest, OkTakesTheStoredLaterSettings) {
  const PluginRun &ok = seen_->ok_extended;
  expect_succeeded(ok);
  const std::vector<uint8_t> expected = core_bytes(stored_gauss(), stored_extended());
  EXPECT_EQ(first_difference(expected, after(ok), WIDTH, 3), "");
  // Guards the comparison above: if the extended settings had no effect, matching bytes would not
  // show that the dialog passed them on.
  EXPECT_NE(expected, after(seen_->gauss_reference)) << "the later settings changed nothing";
}

TEST_F(DialogHostTest, BringingHighpassForwardSelectsGaussAndLastValuesRepeatIt) {
  const PluginRun &switched = seen_->switched;
  expect_succeeded(switched);
  EXPECT_EQ(first_difference(after(seen_->switched_reference), after(switched), WIDTH, 3), "");
  EXPECT_EQ(stored_after(switched).value().method, METHOD_GAUSS);

  const PluginRun &repeated = seen_->last_values;
  expect_succeeded(repeated);
  EXPECT_EQ(result(repeated).status, PDB_SUCCESS);
  EXPECT_EQ(first_difference(after(switched), after(repeated), WIDTH, 3), "");
  // A newly stored record would carry this run's layer id, so equal bytes show that the one from
  // `switched` was left as it was.
  EXPECT_EQ(read_record(repeated.record), read_record(switched.record))
      << "a last-values run stored a record";
}

TEST_F(DialogHostTest, AdjustColorWithBlurCheckedRunsTheColourAdjustmentWithTheStoredTemplate) {
  const PluginRun &colour = seen_->colour;
  expect_succeeded(colour);
  EXPECT_EQ(result(colour).status, PDB_SUCCESS);
  EXPECT_EQ(first_difference(after(seen_->colour_reference), after(colour), WIDTH, 3), "");
  EXPECT_NE(first_difference(photo().pixels, after(colour), WIDTH, 3), "");
  const FilterSettings stored = stored_after(colour).value();
  const std::vector<int> numbered = ids(colour);
  ASSERT_EQ(numbered.size(), 3u);
  EXPECT_EQ(stored.method, METHOD_COLOR);
  // The third id is that of `tmpl`. It matches only if the list opened on the layer whose id the
  // script wrote into bytes 12 and 13 of the record.
  EXPECT_EQ(stored.template_, numbered[2]);
  EXPECT_EQ(stored.template_mask, -1);
  EXPECT_EQ(stored.color_blur, 1);
  EXPECT_EQ(stored.color_xsigma, 1.5f);
}

// Typed beyond the slider's everyday range, the sigma reaches the core as
// typed, through the chain into Y too.
TEST_F(DialogHostTest, ASigmaOf500TypedGivesTheCoresBytes) {
  const PluginRun &ok = seen_->typed_500;
  expect_succeeded(ok);
  // No reference call uses sigma 500, so the expected bytes come from the core.
  EXPECT_EQ(first_difference(core_bytes(gauss_with_sigma(500), default_extended_record()), after(ok), WIDTH, 3), "");
  EXPECT_NE(after(ok), after(seen_->sigma_four_reference)) << "the typed sigma changed nothing";
  const FilterSettings stored = stored_after(ok).value();
  EXPECT_EQ(stored.hp_xsigma, 500.0f);
  EXPECT_EQ(stored.hp_ysigma, 500.0f);
}

// GTK would have clamped 1500 to 1000; the spin keeps 4 and OK runs with it.
TEST_F(DialogHostTest, ASigmaTypedBeyondTheRangeIsRefusedAndOkRunsWithThePreviousOne) {
  const PluginRun &ok = seen_->typed_1500;
  expect_succeeded(ok);
  const std::vector<uint8_t> clamped = core_bytes(gauss_with_sigma(1000), default_extended_record());
  // If sigma 1000 gave the same bytes as 4 on this small photo, the next check could not tell a
  // refused entry from a clamped one.
  ASSERT_NE(clamped, after(seen_->sigma_four_reference));
  EXPECT_EQ(first_difference(after(seen_->sigma_four_reference), after(ok), WIDTH, 3), "");
  EXPECT_EQ(stored_after(ok).value().hp_xsigma, 4.0f);
}

// A stored sigma beyond the kernel's reach survives the dialog untouched (the
// spin only shows it clamped); OK then refuses to run and stores nothing.
TEST_F(DialogHostTest, OkWithAnOutOfRangeStoredSigmaFailsAndKeepsTheRecord) {
  const PluginRun &refused = seen_->out_of_range;
  const CallResult call = result(refused);
  EXPECT_EQ(call.status, PDB_CALLING_ERROR);
  // The message has to name the parameter that was out of range.
  EXPECT_NE(call.message.find("xsigma"), std::string::npos) << call.message;
  EXPECT_EQ(first_difference(photo().pixels, after(refused), WIDTH, 3), "");
  const std::vector<uint8_t> stored = read_record(refused.record).value();
  const FilterSettings expected = stored_out_of_range();
  ASSERT_EQ(stored.size(), sizeof expected);
  // Compares the raw bytes rather than decoded fields, so the template pair, which
  // expect_same_settings leaves out, is covered as well.
  EXPECT_EQ(std::memcmp(stored.data(), &expected, sizeof expected), 0);
}

// The screenshots hold the preview's pixels 1:1: each must contain the
// layer exactly as the non-interactive call processed it with the sigma
// shown, and not as it was processed with the other.
TEST_F(DialogHostTest, ThePreviewShowsTheProcessedLayerAndFollowsTheSigma) {
  const std::vector<uint8_t> four = after(seen_->sigma_four_reference), five = after(seen_->sigma_five_reference);
  // With equal results for 4 and 5, finding one in a screenshot and not the other would be
  // impossible.
  ASSERT_NE(four, five);
  EXPECT_TRUE(screenshot_contains(seen_->preview_before_shot, four, WIDTH, HEIGHT));
  EXPECT_FALSE(screenshot_contains(seen_->preview_before_shot, five, WIDTH, HEIGHT));
  EXPECT_TRUE(screenshot_contains(seen_->preview_after_shot, five, WIDTH, HEIGHT));
  EXPECT_FALSE(screenshot_contains(seen_->preview_after_shot, four, WIDTH, HEIGHT));
}

TEST_F(DialogHostTest, OkAfterASettledPreviewWritesTheNonInteractiveBytes) {
  const PluginRun &ok = seen_->previewed;
  expect_succeeded(ok);
  // The dialog had already computed a preview at 5 when OK came, and the layer must still get the
  // bytes of a plain call at 5.
  EXPECT_EQ(first_difference(after(seen_->sigma_five_reference), after(ok), WIDTH, 3), "");
  EXPECT_EQ(stored_after(ok).value().hp_xsigma, 5.0f);
}

TEST_F(DialogHostTest, OkOnTheBlurOfASettledPreviewWritesTheNonInteractiveBytes) {
  const PluginRun &ok = seen_->polynome_on_kept_blur;
  expect_succeeded(ok);
  EXPECT_EQ(first_difference(after(seen_->polynome_reference), after(ok), WIDTH, 3), "");
  EXPECT_NE(after(seen_->polynome_reference), after(seen_->sigma_four_reference)) << "the method did not change";
  EXPECT_EQ(stored_after(ok).value().method, METHOD_POLYNOME);
}

TEST_F(DialogHostTest, NonLayerShowsTheErrorMessageAndFails) {
  EXPECT_EQ(GimpSession::read_call_result(seen_->non_layer_result).status, PDB_EXECUTION_ERROR);
  // The record still holds the sigma of 2000 from the run before, so a failed call on a channel
  // stores nothing.
  EXPECT_EQ(read_record(seen_->non_layer_record), read_record(seen_->out_of_range.record));
  // file_size throws when the capture is missing, which also fails the test.
  EXPECT_GT(std::filesystem::file_size(seen_->error_shot), 0u);
}

// What the dialog saves after an edit, the batch tool runs to the bytes
// of the dialog's OK.
TEST_F(DialogHostTest, SavedSettingsGiveTheBatchToolTheResultOfOk) {
  expect_succeeded(seen_->saved);
  const std::vector<uint8_t> text = GimpSession::read_bytes(seen_->saved_file);
  // The record started with sigmas 5 and 7. The click raises X to 6 and the chain gives Y the same
  // 6. The stored degrees 2 and 1 and the 300 samples don't appear, as the method is Gauss.
  EXPECT_EQ(std::string(text.begin(), text.end()),
            "# Pellisand settings, named as pellisand-batch's options: key = value\n"
            "method = gauss\nxsigma = 6\nysigma = 6\ncorrection = divide\nstrength = 60\ntile = on\n");
  const std::vector<uint8_t> batch = batch_result(seen_->gimp, seen_->saved_file, "saved");
  ASSERT_FALSE(batch.empty());
  EXPECT_EQ(first_difference(batch, after(seen_->saved), WIDTH, 3), "");
  // Makes sure the batch tool changed the photo, so that the match with the dialog isn't one of
  // two untouched images.
  EXPECT_NE(first_difference(photo().pixels, batch, WIDTH, 3), "");
}

// A loaded file sets every control it names: OK then runs and stores its
// settings, as the batch tool runs them.
TEST_F(DialogHostTest, LoadedSettingsRunAsTheBatchToolRunsThem) {
  expect_succeeded(seen_->loaded);
  const std::vector<uint8_t> batch = batch_result(seen_->gimp, seen_->loaded_file, "loaded");
  ASSERT_FALSE(batch.empty());
  EXPECT_EQ(first_difference(batch, after(seen_->loaded), WIDTH, 3), "");
  // The method, sigmas, degrees and samples are those of LOADED_SETTINGS. Correction, strength and
  // tile are not in this record; the comparison with the batch result covers them.
  const FilterSettings stored = stored_after(seen_->loaded).value();
  EXPECT_EQ(stored.method, METHOD_POLYNOME);
  EXPECT_EQ(stored.hp_xsigma, 9.0f);
  EXPECT_EQ(stored.hp_ysigma, 3.0f);
  EXPECT_EQ(stored.degree_x, 2u);
  EXPECT_EQ(stored.degree_y, 4u);
  EXPECT_EQ(stored.nsamples, 500u);
}

// Files of different content are enough here: the two captures are taken in one dialog with just
// the tab click between them.
TEST_F(DialogHostTest, EachPageWasCaptured) {
  const std::vector<uint8_t> highpass = GimpSession::read_bytes(seen_->highpass_shot);
  const std::vector<uint8_t> colour = GimpSession::read_bytes(seen_->color_shot);
  EXPECT_FALSE(highpass.empty());
  EXPECT_FALSE(colour.empty());
  EXPECT_NE(highpass, colour) << "clicking the \"Adjust color\" tab changed nothing";
}

}  // namespace
