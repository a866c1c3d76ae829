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

#include "dialog_driver.h"
#include "host_case.h"

namespace {

constexpr int WIDTH = 64;
constexpr int HEIGHT = 48;
constexpr int RGB = 0;
constexpr const char *SETTINGS_TITLE = "Pellisand 0.11";

// The tests call this again to get the untouched input, so it has to return the same bytes each
// time. Without a mask the host reports -1 for the mask id.
HostLayer photo(bool with_mask = false) {
  HostLayer layer;
  layer.width = WIDTH;
  layer.height = HEIGHT;
  layer.type = RGB;
  layer.pixels = pattern_bytes(WIDTH * HEIGHT * 3, 7);
  if (with_mask) layer.mask = pattern_bytes(WIDTH * HEIGHT, 8);
  return layer;
}

// Copies the settings as they lie in memory, in native byte order, and writes each byte as a
// decimal number. The vector is built at run time rather than written as a literal, and the colour
// run alters it with vector-set!.
std::string bytes_vector(const FilterSettings &settings) {
  uint8_t bytes[sizeof settings];
  std::memcpy(bytes, &settings, sizeof settings);
  std::ostringstream s;
  s << "(list->vector (list";
  for (uint8_t b : bytes) s << " " << int(b);
  s << "))";
  return s.str();
}

// The count 72 is written out here, so it must equal sizeof(FilterSettings), which sets the
// vector's length.
std::string store_record(const FilterSettings &settings) {
  return "(gimp-procedural-db-set-data \"plug-in-pellisand\" 72 " + bytes_vector(settings) + ")";
}

// The stored record as the host hands it to scripts, or #f when none is stored.
std::string write_record(const std::string &file) {
  // The host answers with a list of byte count and bytes, so cadr takes the byte vector. An error
  // from either call makes catch yield #f, which read_record() turns into "no record".
  return "(pt-write " + scheme_string(file) +
         " (catch #f (begin (gimp-procedural-db-get-data-size \"plug-in-pellisand\")"
         " (cadr (gimp-procedural-db-get-data \"plug-in-pellisand\")))))";
}

// Parses text such as "#(1 0 255)" into the bytes 1, 0, 255; reading stops at the closing
// parenthesis because it is no number. Text without "#(", be it #f or an absent file, gives
// nullopt.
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

// Turns "(5 -1)" into 5 and -1. The parentheses become blanks first, since extraction would stop
// at the opening one. An absent file gives an empty vector, so callers check the size or use at().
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

// A refused record is a non-fatal failure that names its size; the caller still gets a settings
// object and goes on comparing.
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
  // The sigmas are compared exactly, so a value that came back from the dialog rounded would fail.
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
  // Its command number finds the call's outcome in the session; its file paths lead to the call
  // result and the layer's bytes afterwards.
  LayerCase layer;
  // A file path, as is the record below; the contents exist only once the session has run.
  std::string ids;     // (layer mask [template]) as the host numbered them
  std::string record;  // the stored record after the call
};

// Run mode 0 is GIMP's interactive mode, the one that opens the dialog.
CallSpec interactive() {
  CallSpec call;
  call.run_mode = 0;
  return call;
}

// The degrees and the sample count must agree with default_filter_settings(), because the default
// reference run is compared byte for byte with a dialog that was confirmed unchanged.
CallSpec non_interactive(int method, double xsigma, double ysigma) {
  CallSpec call;
  call.method = method;
  call.xsigma = xsigma;
  call.ysigma = ysigma;
  call.degree_x = 3;
  call.degree_y = 3;
  call.nsamples = 10000;
  return call;
}

// The degrees and sample count differ from the 3, 3 and 10000 of the Gauss reference call, yet the
// pixels must match, so they may not influence this method. They still have to come back unchanged
// in the stored record.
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

// The record asks for the colour method but also carries high-pass sigmas of 6. Once the other tab
// is brought forward, the result must equal a Gauss call with 6 and 6.
FilterSettings stored_colour_record() {
  FilterSettings s = default_filter_settings();
  s.method = METHOD_COLOR;
  s.hp_xsigma = s.hp_ysigma = 6.0f;
  return s;
}

// The method stays at its default, so only the click on the colour tab can turn this run into a
// colour adjustment.
FilterSettings stored_polynome_with_colour_blur() {
  FilterSettings s = default_filter_settings();
  s.color_blur = 1;
  s.color_xsigma = s.color_ysigma = 1.5f;
  s.template_ = 0;  // its two low bytes become the template's id in the host
  return s;
}

FilterSettings stored_out_of_range() {
  FilterSettings s = default_filter_settings();
  s.method = METHOD_GAUSS;
  s.hp_xsigma = s.hp_ysigma = 500.0f;  // the spins show 128; the record keeps 500
  return s;
}

// One GIMP session serves the whole suite: it is scripted and run once, and the tests then only
// compare the files it left. The stored record lives on from one call to the next within that
// session, so the order of the runs is part of what is tested. A new run must not slip between two
// that share a record, and one that opens a dialog needs its step at the matching place in the
// list.
class DialogHostTest : public ::testing::Test {
 protected:
  // Queues the calls and lists the dialog answers beside them, then runs both together and keeps
  // the outcome in static members. Failures are stored rather than asserted here, so that SetUp()
  // reports them for each test.
  static void SetUpTestSuite() {
    std::string missing;
    if (!display_tools_available(&missing)) {
      setup_error_ = new std::string("missing: " + missing);
      return;
    }
    session_ = new GimpSession();
    GimpSession &s = *session_;
    const HostLayer layer = photo();
    const std::string template_pixels =
        s.write_bytes("template.pixels", pattern_bytes(WIDTH * HEIGHT * 3, 9));
    // This is a Scheme expression, not a layer: each script that embeds it makes its own template
    // with the same pixels, and needs img bound at that point.
    const std::string template_layer = "(pt-add-layer img " + std::to_string(WIDTH) + " " +
                                       std::to_string(HEIGHT) + " 0 " + scheme_string(template_pixels) + ")";

    // `before` may bind `tmpl`, a template layer, whose id is then recorded too.
    auto add_run = [&](const std::string &name, const HostLayer &l, const CallSpec &call,
                       const std::string &before = "", bool with_template = false) {
      PluginRun run;
      run.ids = s.file(name + ".ids");
      run.record = s.file(name + ".record");
      const std::string ids = with_template ? "(list layer mask tmpl)" : "(list layer mask)";
      // The ids are written after `before`, since tmpl has to be bound by then.
      run.layer =
          add_layer_case(s, name, l, call, before + " (pt-write " + scheme_string(run.ids) + " " + ids + ")");
      // Queued right behind the call, so the file shows the record as this run left it, before a
      // later run replaces it.
      s.add(write_record(run.record));
      return run;
    };

    highpass_shot_ = s.file("dialog-highpass.png");
    color_shot_ = s.file("dialog-adjust-color.png");
    error_shot_ = s.file("error-message.png");
    initial_record_ = s.file("initial.record");
    // Comes ahead of all the calls, to show that the session starts without a record.
    s.add(write_record(initial_record_));

    std::vector<DialogStep> steps;
    // The cancelled and closed runs must stay ahead of those that store a record, because their
    // test expects to find none.
    cancelled_ = new PluginRun(add_run("cancelled", layer, interactive()));
    steps.push_back({SETTINGS_TITLE,
                     {{DialogAction::Capture, {}, highpass_shot_},
                      {DialogAction::Click, COLOR_TAB, ""},
                      {DialogAction::Capture, {}, color_shot_}},
                     Answer::Cancel});
    closed_ = new PluginRun(add_run("closed", layer, interactive()));
    steps.push_back({SETTINGS_TITLE, {}, Answer::Close});

    // References go through the non-interactive path, which opens no dialog and therefore gets no
    // step.
    default_reference_ =
        new PluginRun(add_run("default_reference", photo(true), non_interactive(METHOD_POLYNOME, 64, 64)));
    // This run stores no record of its own beforehand and expects the defaults, so no earlier run
    // may have left one.
    ok_default_ = new PluginRun(add_run("ok_default", photo(true), interactive()));
    steps.push_back({SETTINGS_TITLE, {}, Answer::Ok});

    gauss_reference_ = new PluginRun(add_run("gauss_reference", layer, non_interactive(METHOD_GAUSS, 5, 7)));
    ok_stored_ = new PluginRun(add_run("ok_stored", layer, interactive(), store_record(stored_gauss())));
    steps.push_back({SETTINGS_TITLE, {}, Answer::Ok});

    switched_reference_ =
        new PluginRun(add_run("switched_reference", layer, non_interactive(METHOD_GAUSS, 6, 6)));
    switched_ =
        new PluginRun(add_run("switched", layer, interactive(), store_record(stored_colour_record())));
    steps.push_back({SETTINGS_TITLE, {{DialogAction::Click, HIGHPASS_TAB, ""}}, Answer::Ok});
    // Run mode 2 repeats the last values. It must follow the switched run directly, whose record
    // it reads, and has no step because no dialog should open.
    CallSpec last_values;
    last_values.run_mode = 2;
    last_values_ = new PluginRun(add_run("last_values", layer, last_values));

    CallSpec colour = non_interactive(METHOD_COLOR, 1.5, 1.5);
    colour.color_blur = 1;
    colour.template_expr = template_layer;
    colour_reference_ = new PluginRun(add_run("colour_reference", layer, colour));
    // The stored template names a layer made for this run, so the list opens on it.
    const std::string stored = bytes_vector(stored_polynome_with_colour_blur());
    // Bytes 12 and 13 of the record receive the template's id, low byte first. An id of 300
    // becomes 44 and 1, as 300 = 1 * 256 + 44. The two bytes above them stay 0 from the stored
    // settings, so the id must be below 65536.
    colour_ = new PluginRun(add_run(
        "colour", layer, interactive(),
        "(define tmpl " + template_layer + ") (define rec " + stored +
            ")"
            " (vector-set! rec 12 (modulo tmpl 256)) (vector-set! rec 13 (modulo (quotient tmpl 256) 256))"
            " (gimp-procedural-db-set-data \"plug-in-pellisand\" 72 rec)",
        true));
    steps.push_back({SETTINGS_TITLE, {{DialogAction::Click, COLOR_TAB, ""}}, Answer::Ok});

    out_of_range_ =
        new PluginRun(add_run("out_of_range", layer, interactive(), store_record(stored_out_of_range())));
    steps.push_back({SETTINGS_TITLE, {}, Answer::Ok});

    non_layer_result_ = s.file("non_layer.result");
    non_layer_record_ = s.file("non_layer.record");
    // Built by hand because add_run() always passes a layer, while this call passes a channel.
    // let* is needed, as the layer and the channel refer to img. It has to follow the out-of-range
    // run, since the test expects that run's record to be still in place.
    s.add(
        "(let* ((img (pt-image 64 48 0)) (layer (car (gimp-layer-new img 64 48 0 \"l\" 100 0)))"
        " (channel (car (gimp-channel-new img 64 48 \"c\" 50 (list 0 0 0)))))"
        " (gimp-image-insert-layer img layer 0 -1) (gimp-image-insert-channel img channel 0 0) " +
        call_expression(non_layer_result_, "img", "channel", interactive()) + ")");
    s.add(write_record(non_layer_record_));
    steps.push_back({"", {{DialogAction::Capture, {}, error_shot_}}, Answer::Ok});

    // Taken from the list itself, so adding a step also raises the number of answers that SetUp()
    // demands.
    expected_dialogs_ = static_cast<int>(steps.size());
    // The driver starts before the session, because the dialogs appear during run() and wait for
    // it. Its count and problems are read only after stop().
    DialogDriver driver(steps);
    session_ok_ = s.run(400);
    driver.stop();
    answered_ = driver.answered();
    for (const std::string &p : driver.problems()) driver_problems_ += p + "\n";

    // Optional copy of the two page pictures into a directory of the user's choice. Copy errors go
    // to an ignored code, so they neither throw nor fail the suite.
    if (const char *dir = std::getenv("PELLISAND_DIALOG_SCREENSHOTS")) {
      std::error_code ignored;
      for (const std::string &shot : {highpass_shot_, color_shot_})
        std::filesystem::copy_file(shot, std::filesystem::path(dir) / std::filesystem::path(shot).filename(),
                                   std::filesystem::copy_options::overwrite_existing, ignored);
    }
  }

  // The setup error comes first: with tools missing the session pointer is still null, and the
  // next message would read its log. The streamed text is evaluated only when an assertion fails,
  // so a null setup_error_ is not dereferenced on success.
  void SetUp() override {
    ASSERT_EQ(setup_error_, nullptr) << *setup_error_;
    ASSERT_TRUE(session_ok_) << session_->log();
    ASSERT_EQ(driver_problems_, "");
    ASSERT_EQ(answered_, expected_dialogs_);
  }

  // Looks at whether the script command ran at all; the status the procedure returned is a
  // separate check through result().
  static void expect_succeeded(const PluginRun &run) {
    EXPECT_TRUE(session_->outcomes()[run.layer.command].ok) << session_->outcomes()[run.layer.command].error;
  }
  static std::vector<uint8_t> after(const PluginRun &run) {
    return GimpSession::read_bytes(run.layer.layer_after);
  }
  static CallResult result(const PluginRun &run) { return GimpSession::read_call_result(run.layer.result); }
  static std::vector<int> ids(const PluginRun &run) { return read_ints(run.ids); }

  static std::string *setup_error_;
  static GimpSession *session_;
  static bool session_ok_;
  static int answered_, expected_dialogs_;
  static std::string driver_problems_;
  static std::string highpass_shot_, color_shot_, error_shot_, initial_record_, non_layer_result_,
      non_layer_record_;
  static PluginRun *cancelled_, *closed_, *default_reference_, *ok_default_, *gauss_reference_, *ok_stored_,
      *switched_reference_, *switched_, *last_values_, *colour_reference_, *colour_, *out_of_range_;
};

std::string *DialogHostTest::setup_error_ = nullptr;
GimpSession *DialogHostTest::session_ = nullptr;
bool DialogHostTest::session_ok_ = false;
int DialogHostTest::answered_ = 0;
int DialogHostTest::expected_dialogs_ = 0;
std::string DialogHostTest::driver_problems_;
std::string DialogHostTest::highpass_shot_, DialogHostTest::color_shot_, DialogHostTest::error_shot_,
    DialogHostTest::initial_record_, DialogHostTest::non_layer_result_, DialogHostTest::non_layer_record_;
// Static storage makes these null until the suite is set up. If that ends early they stay null,
// and SetUp() stops each test before it reads them.
PluginRun *DialogHostTest::cancelled_, *DialogHostTest::closed_, *DialogHostTest::default_reference_,
    *DialogHostTest::ok_default_, *DialogHostTest::gauss_reference_, *DialogHostTest::ok_stored_,
    *DialogHostTest::switched_reference_, *DialogHostTest::switched_, *DialogHostTest::last_values_,
    *DialogHostTest::colour_reference_, *DialogHostTest::colour_, *DialogHostTest::out_of_range_;

// Declining the dialog counts as success for the caller. The cancelled run had also switched tabs
// first, which must leave no trace either.
TEST_F(DialogHostTest, CancelAndCloseLeaveLayerAndRecordAlone) {
  EXPECT_FALSE(read_record(initial_record_).has_value());
  const std::vector<uint8_t> input = photo().pixels;
  for (const PluginRun *run : {cancelled_, closed_}) {
    expect_succeeded(*run);
    EXPECT_EQ(result(*run).status, PDB_SUCCESS);
    EXPECT_EQ(first_difference(input, after(*run), WIDTH, 3), "");
    EXPECT_FALSE(read_record(run->record).has_value()) << "a record was stored";
  }
}

TEST_F(DialogHostTest, OkWithDefaultsProcessesAsANonInteractiveCallAndStoresTheRecord) {
  expect_succeeded(*ok_default_);
  EXPECT_EQ(result(*ok_default_).status, PDB_SUCCESS);
  EXPECT_EQ(first_difference(after(*default_reference_), after(*ok_default_), WIDTH, 3), "");
  // Guards the comparison above, which would also hold if both runs had left the layer as it was.
  EXPECT_NE(first_difference(photo().pixels, after(*ok_default_), WIDTH, 3), "")
      << "the layer was not processed";

  const std::optional<std::vector<uint8_t>> record = read_record(ok_default_->record);
  ASSERT_TRUE(record.has_value());
  ASSERT_EQ(record->size(), 72u);
  FilterSettings expected = default_filter_settings();
  const std::vector<int> numbered = ids(*ok_default_);
  ASSERT_EQ(numbered.size(), 2u);
  expected.drawable = numbered[0];
  expected.drawable_mask = numbered[1];
  const FilterSettings stored = decode(*record);
  expect_same_settings(stored, expected);
  // The template pair is left out of expect_same_settings(), so the template is checked here, and
  // only for being a real id.
  EXPECT_GE(stored.template_, 0) << "the dialog picks the first listed layer as template";
}

TEST_F(DialogHostTest, OkStartsFromTheStoredRecord) {
  expect_succeeded(*ok_stored_);
  EXPECT_EQ(first_difference(after(*gauss_reference_), after(*ok_stored_), WIDTH, 3), "");
  FilterSettings expected = stored_gauss();
  expected.drawable = ids(*ok_stored_).at(0);
  // The layer has no mask, and the record must say so with -1; the drawable id likewise comes from
  // this run and not from the stored settings.
  expected.drawable_mask = -1;
  expect_same_settings(decode(read_record(ok_stored_->record).value()), expected);
}

TEST_F(DialogHostTest, BringingHighpassForwardSelectsGaussAndLastValuesRepeatIt) {
  expect_succeeded(*switched_);
  EXPECT_EQ(first_difference(after(*switched_reference_), after(*switched_), WIDTH, 3), "");
  // value() throws when no record was written, which ends the test as a failure.
  const std::vector<uint8_t> stored = read_record(switched_->record).value();
  EXPECT_EQ(decode(stored).method, METHOD_GAUSS);

  expect_succeeded(*last_values_);
  EXPECT_EQ(result(*last_values_).status, PDB_SUCCESS);
  EXPECT_EQ(first_difference(after(*switched_), after(*last_values_), WIDTH, 3), "");
  // Compares the whole record, the ids in it included, so storing this run's own ids would show
  // up.
  EXPECT_EQ(read_record(last_values_->record).value(), stored) << "a last-values run stored a record";
}

TEST_F(DialogHostTest, BringingAdjustColorForwardRunsTheColourAdjustmentWithTheStoredTemplate) {
  expect_succeeded(*colour_);
  EXPECT_EQ(result(*colour_).status, PDB_SUCCESS);
  EXPECT_EQ(first_difference(after(*colour_reference_), after(*colour_), WIDTH, 3), "");
  EXPECT_NE(first_difference(photo().pixels, after(*colour_), WIDTH, 3), "");
  const FilterSettings stored = decode(read_record(colour_->record).value());
  const std::vector<int> numbered = ids(*colour_);
  // The third number is the template, written only for runs added with with_template.
  ASSERT_EQ(numbered.size(), 3u);
  EXPECT_EQ(stored.method, METHOD_COLOR);
  EXPECT_EQ(stored.template_, numbered[2]);
  EXPECT_EQ(stored.template_mask, -1);
  EXPECT_EQ(stored.color_blur, 1);
  EXPECT_EQ(stored.color_xsigma, 1.5f);
}

// A stored sigma beyond the kernel's reach survives the dialog untouched (the
// spin only shows it clamped); OK then refuses to run and stores nothing.
TEST_F(DialogHostTest, OkWithAnOutOfRangeStoredSigmaFailsAndKeepsTheRecord) {
  const CallResult call = result(*out_of_range_);
  EXPECT_EQ(call.status, PDB_CALLING_ERROR);
  EXPECT_NE(call.message.find("xsigma"), std::string::npos) << call.message;
  EXPECT_EQ(first_difference(photo().pixels, after(*out_of_range_), WIDTH, 3), "");
  const std::vector<uint8_t> stored = read_record(out_of_range_->record).value();
  const FilterSettings expected = stored_out_of_range();
  // Compares all the bytes, ids and template included, so even a value clamped to the spin's 128
  // would be noticed.
  EXPECT_EQ(std::memcmp(stored.data(), &expected, sizeof expected), 0);
}

// A wrong kind of drawable is an execution error, unlike the calling error for a bad sigma. The
// record must still be the one the run before it left.
TEST_F(DialogHostTest, NonLayerShowsTheErrorMessageAndFails) {
  EXPECT_EQ(GimpSession::read_call_result(non_layer_result_).status, PDB_EXECUTION_ERROR);
  EXPECT_EQ(read_record(non_layer_record_), read_record(out_of_range_->record));
  EXPECT_GT(std::filesystem::file_size(error_shot_), 0u);
}

// Both pictures are checked for content first, since an absent capture would also differ from a
// real one.
TEST_F(DialogHostTest, EachPageWasCaptured) {
  const std::vector<uint8_t> highpass = GimpSession::read_bytes(highpass_shot_);
  const std::vector<uint8_t> colour = GimpSession::read_bytes(color_shot_);
  EXPECT_FALSE(highpass.empty());
  EXPECT_FALSE(colour.empty());
  EXPECT_NE(highpass, colour) << "clicking the \"Adjust color\" tab changed nothing";
}

}  // namespace
