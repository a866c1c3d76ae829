// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/cli/option_parsing.h"

#include <cstdio>
#include <sstream>

#include "batch/plan/number_text.h"
#include "core/planes/blur_kernel.h"
#include "core/settings/declared_ranges.h"
#include "core/settings/parameter_table.h"
#include "core/settings/setting_keys.h"
#include "core/settings/settings_file_access.h"
#include "core/settings/setting_source.h"

namespace {

// Turns the command line into BatchOptions, and builds the help text and the list of numeric
// ranges from the same parameter table that the checks use. Parser::run() walks the arguments
// once, storing paths and switches straight into the result and collecting named settings apart in
// values_. Only after the last argument are a settings file's entries merged beneath those values,
// and finish() then fills in defaults and checks the combination as a whole. The first failure
// stops the walk, and its message is what makes the result not ok.
constexpr int MAX_JOBS = 256;
const OptionRange QUALITY_RANGE = {"--quality", 1, 100, false};
// Bounds the zlib level only; the word fast is accepted before this range is looked at.
const OptionRange PNG_COMPRESSION_RANGE = {"--png-compression", 0, 9, false};
const OptionRange JOBS_RANGE = {"--jobs", 1, MAX_JOBS, false};

// The table's settings that are options of their own, named as settings
// files name them. The method is chosen by --gauss, --polynome and --color.
std::string option_name(const ParameterInfo &row) { return "--" + setting_key(row); }

// A switch is an option without a value, as is each choice but the
// default one (--divide); numbers take a value.
struct SettingOption {
  // Held with its leading dashes, since it is compared with the whole argument as typed.
  std::string name;
  // Points at the table's own row, not a copy: rows are told apart by address in this code.
  const ParameterInfo *row;
  double value;  // what naming it sets, for an option without a value
  bool takes_value;
};

// Builds the options from the table, so a new named row becomes an option with no change here. A
// choice row gives one option for each value but its default, up to the null that ends its list:
// with choices at 0 and 1 and a default of 0, only the second becomes an option, and it sets 1.
std::vector<SettingOption> setting_options() {
  std::vector<SettingOption> options;
  for (const ParameterInfo *named : named_settings()) {
    const ParameterInfo &row = *named;
    // The method row is left out because run() handles its three options itself; --color also has
    // to read a template path.
    if (&row == &procedure_parameter(PARAM_METHOD)) continue;
    if (row.type == ParameterType::CHOICE) {
      for (int value = 0; row.choices[value]; ++value)
        if (value != row.default_value)
          options.push_back({std::string("--") + row.choices[value], &row, static_cast<double>(value), false});
    } else {
      // The value 1 is what a switch sets when named; for a number it goes unused, as takes_value
      // is true.
      options.push_back({option_name(row), &row, 1, row.type != ParameterType::SWITCH});
    }
  }
  return options;
}

// Finds the option by its exact name, or gives null. The list is built on the first call and never
// changed afterwards, so the returned pointer stays valid for the rest of the program.
const SettingOption *setting_option(const std::string &option) {
  static const std::vector<SettingOption> options = setting_options();
  for (const SettingOption &o : options)
    if (o.name == option) return &o;
  return nullptr;
}

// Compares addresses, so the row passed in must be a reference into the table; a copy with equal
// contents would not count as a sigma.
bool is_sigma(const ParameterInfo &row) {
  return &row == &procedure_parameter(PARAM_XSIGMA) || &row == &procedure_parameter(PARAM_YSIGMA);
}

// As a settings file takes them (".5" included for a sigma, never 0).
OptionRange option_range(const std::string &option, const ParameterInfo &row) {
  const AcceptedRange range = accepted_range(row);
  return {option, range.min, range.max, range.min_excluded};
}

// X Sigma's limits stand for both axes here, so --sigma relies on the X and Y rows having the same
// range.
OptionRange sigma_range(const char *option) { return option_range(option, procedure_parameter(PARAM_XSIGMA)); }

// The help passes an empty option name, as range_text() uses only the limits.
OptionRange dialog_range(const char *option, int parameter) {
  return option_range(option, procedure_parameter(parameter));
}

std::string number_text(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// Error messages and help both take their wording from here, so they state a range alike.
std::string range_text(const OptionRange &range) {
  return accepted_range_text({range.min, range.max, range.min_excluded});
}

std::string default_text(int parameter) { return number_text(procedure_parameter(parameter).default_value); }

// Good for one command line: the position, the pending inline value and the error all carry over
// from one argument to the next and are not reset.
class Parser {
 public:
  explicit Parser(const std::vector<std::string> &args) : args_(args) {}

  // Options read before a failure stay in the returned result, so a caller has to look at ok
  // before using them.
  ParsedOptions run() {
    while (ok() && next_ < args_.size()) {
      // The position moves on before the option is examined, so value() finds the option's value
      // at next_. The argument is copied because its "=value" part may be cut off below.
      std::string arg = args_[next_++];
      // A lone "-" and an empty argument are too short to be options and count as inputs, as does
      // everything after "--".
      if (options_done_ || arg.size() < 2 || arg[0] != '-') {
        result_.options.inputs.push_back(arg);
        continue;
      }
      // "--name=value" is the same as "--name value".
      const size_t equals = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
      if (equals != std::string::npos) {
        // Only the first equals sign splits: "--output=a=b" gives the option --output and the
        // value "a=b". Short options are not split, so "-j=4" ends as an unknown option.
        inline_value_ = arg.substr(equals + 1);
        has_inline_value_ = true;
        arg.resize(equals);
      }
      BatchOptions &o = result_.options;
      const ParameterInfo &method = procedure_parameter(PARAM_METHOD);
      if (arg == "--") {
        options_done_ = true;
      } else if (arg == "-h" || arg == "--help") {
        // Parsing goes on after this, so a wrong option later on the line is still reported.
        o.help = true;
      } else if (arg == "--version") {
        o.version = true;
      } else if (arg == "--gauss") {
        values_.set(method, METHOD_GAUSS);
      } else if (arg == "--polynome") {
        values_.set(method, METHOD_POLYNOME);
      } else if (arg == "--color") {
        values_.set(method, METHOD_COLOR);
        o.template_path = value(arg);
      } else if (arg == "--sigma") {
        // The value is read once and stored twice, because value() consumes the argument: "--sigma
        // 8" sets X and Y to 8.
        const double v = real(arg, sigma_range("--sigma"), true);
        values_.set(procedure_parameter(PARAM_XSIGMA), v);
        values_.set(procedure_parameter(PARAM_YSIGMA), v);
      } else if (const SettingOption *option = setting_option(arg)) {
        // The table's options are looked up before the ones below, so a table setting with the
        // same name as one of those would hide it.
        values_.set(*option->row, option->takes_value ? setting(arg, *option->row) : option->value);
      } else if (arg == "--settings") {
        o.settings_path = value(arg);
      } else if (arg == "--save-settings") {
        o.save_settings_path = value(arg);
      } else if (arg == "--mask") {
        o.mask_path = value(arg);
      } else if (arg == "--template-mask") {
        o.template_mask_path = value(arg);
      } else if (arg == "-o" || arg == "--output") {
        o.output = value(arg);
      } else if (arg == "-r" || arg == "--recursive") {
        o.recursive = true;
      } else if (arg == "--keep-paths") {
        o.keep_paths = true;
      } else if (arg == "--gimp") {
        o.gimp = true;
      } else if (arg == "-j" || arg == "--jobs") {
        // The cast to int loses nothing for an accepted value, which lies from 1 to 256.
        o.jobs = static_cast<int>(whole(arg, JOBS_RANGE));
      } else if (arg == "--quality") {
        o.quality = static_cast<int>(whole(arg, QUALITY_RANGE));
      } else if (arg == "--png-compression") {
        o.png_compression = png_compression(arg);
      } else if (arg == "--memory") {
        const std::string text = value(arg);
        const std::optional<uint64_t> bytes = parse_byte_size(text);
        // A size of zero is refused in the same way as text that is no size.
        if (ok() && (!bytes || *bytes == 0))
          fail("--memory needs a size such as 6G, 512M or 1.5Gi (bytes without a unit), not '" + text + "'");
        if (bytes) o.memory_limit = *bytes;
      } else if (arg == "--shard") {
        const std::string text = value(arg);
        const std::optional<Shard> shard = parse_shard(text);
        if (ok() && !shard) fail("--shard needs I/N, whole numbers with I from 0 to N - 1, not '" + text + "'");
        if (shard) o.shard = *shard;
      } else if (arg == "--skip-existing") {
        o.skip_existing = true;
      } else if (arg == "--files-from") {
        o.files_from = value(arg);
      } else if (arg == "-0" || arg == "--null") {
        o.nul_separated = true;
      } else if (arg == "--report") {
        o.report_path = value(arg);
      } else {
        // An inline value has been cut off by now, so "--foo=3" is reported as --foo.
        fail("unknown option " + arg + " (see --help)");
      }
      // value() clears the flag when it takes the inline text, so a flag still set means the
      // option had no use for it, as in "--gauss=1". Left unnoticed, the text would be handed to
      // the next option that asks for a value.
      if (ok() && has_inline_value_) fail(arg + " takes no value");
    }
    // Waits for the end of the walk, when it is known which settings the command line names.
    // Reading the file can fail too, hence the second ok() test before finish().
    if (ok() && !result_.options.settings_path.empty()) take_settings_file();
    if (ok()) finish();
    result_.ok = ok();
    return result_;
  }

 private:
  // Success is the absence of a message, so fail() must be given a text that is not empty.
  bool ok() const { return result_.error.empty(); }
  void fail(const std::string &message) {
    // Keeps the first message: later steps may fail merely as a result of it.
    if (ok()) result_.error = message;
  }

  // Gives the inline text if there is one, or else consumes the next argument, even one that
  // begins with a dash: "--output --gauss" names a folder "--gauss". On failure the text returned
  // is empty, so callers test ok() before they parse it or rely on a later check.
  std::string value(const std::string &option) {
    if (has_inline_value_) {
      has_inline_value_ = false;
      return non_empty(option, inline_value_);
    }
    if (next_ >= args_.size()) {
      fail(option + " needs a value");
      return std::string();
    }
    return non_empty(option, args_[next_++]);
  }

  // An empty name or number is a script's unset variable, never meant.
  std::string non_empty(const std::string &option, const std::string &text) {
    if (text.empty()) fail(option + " was given an empty value");
    return text;
  }

  // The upper limit is always included, the lower one unless min_excluded is set: for --jobs 1 and
  // 256 pass, 0 and 257 do not. A NaN fails every comparison and so is out of range.
  bool in_range(double v, const OptionRange &range) const {
    return (range.min_excluded ? v > range.min : v >= range.min) && v <= range.max;
  }

  // A sigma is taken at float precision, where the blur decides, as for a
  // plug-in call.
  double real(const std::string &option, const OptionRange &range, bool sigma) {
    const std::string text = value(option);
    // The 0 is only a filler: with an error set the walk ends, and finish(), which reads the
    // settings, is not run.
    if (!ok()) return 0;
    const std::optional<double> v = parse_real(text);
    // The range is tested on the double before the cast. A number such as 1e-60 is above 0 as a
    // double but becomes 0 as a float, which is why the sigma is tested again after narrowing.
    if (!v || !in_range(*v, range) || (sigma && !blur_sigma_is_valid(static_cast<float>(*v))))
      fail(option + " needs a number " + range_text(range) + ", not '" + text + "'");
    if (!v) return 0;
    // Returns the narrowed number, so what is stored is what was tested: 0.1 becomes about
    // 0.1000000015.
    return sigma ? static_cast<float>(*v) : *v;
  }

  // A number, checked against its range.
  double setting(const std::string &option, const ParameterInfo &row) {
    // Reached only for options that take a value, so the row is neither a switch nor a choice; a
    // row that is not FLOAT is read as a whole number.
    const OptionRange range = option_range(option, row);
    if (row.type == ParameterType::FLOAT) return real(option, range, is_sigma(row));
    return static_cast<double>(whole(option, range));
  }

  // "fast", the default, or a zlib level.
  std::optional<int> png_compression(const std::string &option) {
    const std::string text = value(option);
    // An empty result stands for fast and for a failure alike; ok() tells them apart. Level 0 is a
    // real value and is not the same as empty.
    if (!ok() || text == "fast") return std::nullopt;
    const std::optional<int64_t> v = parse_whole(text);
    if (!v || !in_range(static_cast<double>(*v), PNG_COMPRESSION_RANGE))
      fail(option + " needs fast or a whole number from " + range_text(PNG_COMPRESSION_RANGE) + ", not '" + text + "'");
    return v ? std::optional<int>(static_cast<int>(*v)) : std::nullopt;
  }

  // Reads a whole number and checks it against the range as a double, which is exact up to 2^53. A
  // number outside the range is still returned after fail(), so the result counts only while ok()
  // holds.
  int64_t whole(const std::string &option, const OptionRange &range) {
    const std::string text = value(option);
    if (!ok()) return 0;
    const std::optional<int64_t> v = parse_whole(text);
    if (!v || !in_range(static_cast<double>(*v), range))
      fail(option + " needs a whole number from " + range_text(range) + ", not '" + text + "'");
    return v ? *v : 0;
  }

  // The file's settings under those the command line names, wherever
  // --settings stands. A method the command line picks drops what the file
  // set for another (its blur for --gauss), as it would never be read.
  void take_settings_file() {
    // Kept in a member because finish() needs the line on which the file sets the method for its
    // message.
    file_ = load_settings_file(result_.options.settings_path);
    if (!file_.error.empty()) return fail(file_.error);
    const ParameterInfo &method = procedure_parameter(PARAM_METHOD);
    // Taken before the loop, so that it holds the command line's method only. Were it read inside,
    // a method set by the file would start to filter the entries after it.
    const std::optional<double> chosen = values_.value(method);
    for (const SettingsFileEntry &entry : file_.entries) {
      // A setting that already has a value keeps it, whether it came from the command line or from
      // an earlier entry for the same row.
      if (values_.value(*entry.row)) continue;
      // With no method on the command line nothing is dropped here.
      if (chosen && !named_setting_offered(*entry.row, static_cast<int32_t>(*chosen))) continue;
      values_.set(*entry.row, entry.value);
    }
  }

  // Checks what no single option can decide, on the merged settings. The order matters: the colour
  // sigmas are filled in before the settings are read, and the last checks use the settings that
  // were read.
  void finish() {
    BatchOptions &o = result_.options;
    // Help and version need neither files nor a folder, so the checks below do not apply to them.
    if (o.help || o.version) return;
    // Saving settings alone runs nothing, and needs no files.
    const bool run = !o.inputs.empty() || !o.files_from.empty() || o.save_settings_path.empty();
    if (run && o.output.empty()) return fail("no output folder given (-o FOLDER)");
    if (o.inputs.empty() && o.files_from.empty() && run) return fail("no image files given");
    if (o.nul_separated && o.files_from.empty()) return fail("-0 needs --files-from");
    // The call's one sigma pair feeds the colour blur and the high-pass
    // alike; its default is the chosen operation's.
    const bool color = setting_value(values_, procedure_parameter(PARAM_METHOD)) == METHOD_COLOR;
    if (color) {
      // Fills only the axis that was not given: with "--color t.png --xsigma 5" X stays 5 and Y
      // takes the colour operation's default. The row's falls_back_to names the call parameter
      // that carries the value.
      for (int axis : {SETTING_COLOR_XSIGMA, SETTING_COLOR_YSIGMA}) {
        const ParameterInfo &own = record_setting(axis), &call = procedure_parameter(own.falls_back_to);
        if (!values_.value(call)) values_.set(call, own.default_value);
      }
    }
    // Has to follow the loop above, or the sigmas of a colour run would be read without its
    // defaults.
    o.settings = read_operation_settings(values_);
    // A settings file cannot carry the template: GIMP's is a layer.
    if (color && run && o.template_path.empty())
      return fail(settings_file_place(o.settings_path, file_.find(procedure_parameter(PARAM_METHOD))->line) +
                  ": method = color needs a template image: give it with --color TEMPLATE");
    // These checks go by the merged method, so they cover settings that came from a file as well
    // as options.
    if (!color && !o.template_mask_path.empty()) return fail("--template-mask needs --color");
    if (!color && o.settings.color_blur) return fail("--blur needs --color");
    // The colour adjustment takes nothing out, so it has nothing to divide by.
    if (color && o.settings.correction == CORRECTION_DIVIDE) return fail("--divide needs --gauss or --polynome");
  }

  // A reference, so the caller's arguments must outlive the parser.
  const std::vector<std::string> &args_;
  // Index of the first argument not yet consumed; both run() and value() advance it.
  size_t next_ = 0;
  bool options_done_ = false;
  // True from the split at the equals sign until value() takes the text.
  bool has_inline_value_ = false;
  std::string inline_value_;
  // Holds only settings that were named, until finish() adds the colour sigmas; a missing value is
  // how the code knows that a setting is still open.
  SettingValues values_;
  SettingsFileReading file_;
  ParsedOptions result_;
};

}  // namespace

// The parser lasts for this one expression, and the result is returned by value, so nothing refers
// to it or to args afterwards.
ParsedOptions parse_batch_options(const std::vector<std::string> &args) { return Parser(args).run(); }

// Lists --sigma, the table's numeric options, --jobs and --quality. The range of
// --png-compression, which also takes a word, is not among them.
std::vector<OptionRange> numeric_option_ranges() {
  std::vector<OptionRange> ranges = {sigma_range("--sigma")};
  for (const SettingOption &option : setting_options())
    if (option.takes_value) ranges.push_back(option_range(option.name, *option.row));
  ranges.insert(ranges.end(), {JOBS_RANGE, QUALITY_RANGE});
  return ranges;
}

// Ranges and the defaults of the numeric settings are put in from the table and the constants
// above, so they follow a change there. Other defaults, such as JPEG quality 90 and shard 0/1, are
// plain text here and have to be edited by hand.
std::string batch_help_text() {
  const OptionRange sigma = sigma_range("--sigma");
  std::ostringstream h;
  h << "Usage: pellisand-batch [options] -o OUTPUT_FOLDER [--] IMAGE_OR_FOLDER...\n"
       "\n"
       "Runs Pellisand on each image file and writes the result under the input's\n"
       "name into OUTPUT_FOLDER, in the input's format and bit depth, never over\n"
       "an input. The built-in engine (the default) needs no GIMP; it does what\n"
       "the plug-in does on a layer with the file's pixels.\n"
       "\n"
       "Operation (default: --polynome):\n"
       "  --gauss              Highpass, Gauss: the light estimated by a Gaussian blur\n"
       "  --polynome           Highpass, Polynome: the light fitted by a polynomial surface\n"
       "  --color TEMPLATE     Adjust color: match the levels of TEMPLATE (an image file)\n"
       "  --blur               with --color: blur image and template before matching (default off)\n"
       "Settings:\n"
       "  --xsigma S, --ysigma S  the blur's X Sigma and Y Sigma in pixels, "
    << range_text(sigma) << " (default " << default_text(PARAM_XSIGMA) << "; with --color "
    << number_text(record_setting(SETTING_COLOR_XSIGMA).default_value)
    << ")\n"
       "  --sigma S               both sigmas at once\n"
       "  --degree-x N, --degree-y N  Polynome's X degree and Y degree, "
    << range_text(dialog_range("", PARAM_DEGREE_X)) << " (default " << default_text(PARAM_DEGREE_X)
    << ")\n"
       "  --samples N             Polynome's samples, "
    << range_text(dialog_range("", PARAM_NSAMPLES)) << " (default " << default_text(PARAM_NSAMPLES)
    << ")\n"
       "  --divide                Highpass: divide by the low frequencies instead of subtracting\n"
       "                          them, for light that multiplies what it falls on (default off)\n"
       "  --strength PERCENT      how much of the change is applied, "
    << range_text(option_range("", extended_setting(EXTENDED_STRENGTH))) << " (default "
    << number_text(extended_setting(EXTENDED_STRENGTH).default_value)
    << ")\n"
       "  --tile                  the image is one tile of a repeating pattern: wrap around its\n"
       "                          edges, so that the result still tiles (default off)\n"
       "  --mask FILE             weights (grey image, white = 1) of every input's layer mask\n"
       "                          (default: none, every pixel weighs 1)\n"
       "  --template-mask FILE    with --color: weights of the template's mask (default: none)\n"
       "  --settings FILE         the settings in FILE, one \"key = value\" a line, keyed as\n"
       "                          these options are named (xsigma = 8, samples = 20000,\n"
       "                          blur = on, correction = divide, method = gauss, polynome\n"
       "                          or color), # comments; the options given here win\n"
       "  --save-settings FILE    write the run's settings to FILE as --settings reads\n"
       "                          them; with no image files given, only write it\n"
       "Files:\n"
       "  -o, --output FOLDER     where the results go (created when missing)\n"
       "  -r, --recursive         take in the files in folders below a folder given\n"
       "  --keep-paths            keep each input's folders (as given) below OUTPUT_FOLDER;\n"
       "                          without it two inputs of the same name are refused\n"
       "  --files-from FILE       also the inputs named in FILE, one a line (- for standard\n"
       "                          input); empty lines are passed over\n"
       "  -0, --null              with --files-from: names end with a NUL byte, as\n"
       "                          find -print0 writes them\n"
       "  --skip-existing         leave a result already under its name alone (results\n"
       "                          appear only whole, by rename); the summary counts them\n"
       "  --quality Q             JPEG quality, "
    << range_text(QUALITY_RANGE)
    << ", when the input's cannot be told (default 90)\n"
       "  --png-compression C     PNG results: fast (the default: zlib's run lengths,\n"
       "                          half the time of level 1 or less, files no larger on\n"
       "                          photos) or a zlib level, "
    << range_text(PNG_COMPRESSION_RANGE)
    << " (0 stores uncompressed,\n"
       "                          files about 8 to 45 % larger; 9 is the smallest and slowest)\n"
       "Running:\n"
       "  -j, --jobs N            files processed at once, "
    << range_text(JOBS_RANGE)
    << " (default: the fastest on this machine)\n"
       "  --shard I/N             process only share I of N (I from 0 to N - 1; default\n"
       "                          0/1, every file), chosen by a hash of each file's path\n"
       "                          below the folder it was found in (or its name as given):\n"
       "                          N tasks over the same list write each result once\n"
       "  --report FILE           write a JSON summary of the run (files written, skipped,\n"
       "                          failed with reasons, times) to FILE, whole or not at all\n"
       "  --gimp                  go through GIMP (one session for all files), for\n"
       "                          formats only GIMP reads (XCF, PSD) or its own loaders\n"
       "  --memory LIMIT          the memory all files in work may take together, such as\n"
       "                          6G, 512M or 1.5Gi (default: what the machine has\n"
       "                          available, within a control group's limit); a file\n"
       "                          whose estimate exceeds it is refused by name\n"
       "  -h, --help              this text\n"
       "  --version               the version of pellisand-batch\n"
       "  --                      ends the options: every later argument is a file\n"
       "\n"
       "The active layer of each file is processed. With --gimp a file of several\n"
       "layers keeps them all; the built-in engine reads files of one image, PNG,\n"
       "JPEG and TIFF among them, grey or RGB, with or without alpha, of 8 or 16\n"
       "bits or float, and writes each result at the input's own depth.\n"
       "A file that cannot be read whole, or whose result the system cannot write\n"
       "(a full disk), fails by name with the reason and leaves nothing under its\n"
       "name. SIGINT and SIGTERM stop the workers and remove their temporaries.\n"
       "Exit status: 0 every file written, 1 some failed, 2 nothing run (bad\n"
       "options, a target that would overwrite an input, an output folder that\n"
       "cannot be made, no file to process), 128 + N when signal N stopped it.\n";
  return h.str();
}
