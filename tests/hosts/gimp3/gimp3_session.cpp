// SPDX-License-Identifier: GPL-3.0-or-later
#include "gimp3_session.h"

#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "batch/gimp_route/gimp_console.h"

namespace fs = std::filesystem;

namespace {

// Helpers every command can use; each batch command is a fresh interpreter.
// Layer types: 0 RGB, 1 RGBA, 2 GRAY, 3 GRAYA.
const char *PRELUDE = R"SCM(
(define (pt-image w h type precision)
  (car (gimp-image-new-with-precision w h (if (< type 2) RGB GRAY) precision)))
(define (pt-add-layer img w h type file)
  (let ((l (car (gimp-layer-new img "layer" w h type 100 LAYER-MODE-NORMAL))))
    (gimp-image-insert-layer img l 0 0)
    (pellisand-test-fill #:drawable l #:file file)
    l))
(define (pt-add-mask layer file)
  (let ((m (car (gimp-layer-create-mask layer ADD-MASK-WHITE))))
    (gimp-layer-add-mask layer m)
    (pellisand-test-fill #:drawable m #:file file)
    m))
(define (pt-dump d file) (pellisand-test-dump #:drawable d #:file file))
(define (pt-write file value)
  (call-with-output-file file (lambda (p) (write value p))))
)SCM";

// The same for Python commands: pt_image(w, h, base_type, precision),
// pt_add_layer(img, w, h, image_type, file), pt_dump(drawable, file),
// pt_write(file, text), pt_call(procedure, name=value...) (raises on failure).
const char *PYTHON_PRELUDE = R"PY(
import gi
gi.require_version('Gimp', '3.0')
from gi.repository import Gimp, Gio
def pt_call(name, **arguments):
    procedure = Gimp.get_pdb().lookup_procedure(name)
    config = procedure.create_config()
    for key, value in arguments.items():
        config.set_property(key.replace('_', '-'), value)
    result = procedure.run(config)
    if result.index(0) != Gimp.PDBStatusType.SUCCESS:
        raise RuntimeError(name + ' failed')
    return result
def pt_image(w, h, base_type, precision):
    return Gimp.Image.new_with_precision(w, h, base_type, precision)
def pt_add_layer(img, w, h, image_type, file):
    layer = Gimp.Layer.new(img, 'layer', w, h, image_type, 100, Gimp.LayerMode.NORMAL)
    img.insert_layer(layer, None, 0)
    pt_call('pellisand-test-fill', drawable=layer, file=file)
    return layer
def pt_dump(drawable, file):
    pt_call('pellisand-test-dump', drawable=drawable, file=file)
def pt_write(file, text):
    with open(file, 'w') as out:
        out.write(text)
)PY";

// The environment variable wins over the built-in path. One set to an empty string counts as
// unset, so the path from the build is used.
std::string plugin_path(const char *env_name, const char *built) {
  const char *over = std::getenv(env_name);
  return over && *over ? over : built;
}

// GIMP 3 registers a plug-in only from a folder of the binary's own name.
void install_plugin(const std::string &from, const fs::path &plug_ins) {
  // The binary's file name serves twice, as folder and as file: /build/probe ends up as
  // plug-ins/probe/probe.
  const fs::path name = fs::path(from).filename();
  fs::create_directories(plug_ins / name);
  const fs::path to = plug_ins / name / name;
  // A profile copied from a seed may already hold a plug-in of this name; overwriting replaces it
  // instead of throwing.
  fs::copy_file(from, to, fs::copy_options::overwrite_existing);
  // GIMP starts a plug-in as a program, so the owner needs the execute bit. The other permission
  // bits stay as they were copied.
  fs::permissions(to, fs::perms::owner_all, fs::perm_options::add);
}

}  // namespace

// The order matters: the seed is copied first and the two plug-ins go in after it, so the binaries
// under test replace copies that came with the seed.
Gimp3Session::Gimp3Session(BatchLanguage language) : language_(language) {
  // A writable array, not a pointer to a literal, because mkdtemp replaces the X's in place.
  char pattern[] = "/tmp/pellisand-gimp3-XXXXXX";
  folder_ = mkdtemp(pattern);
  const fs::path profile = fs::path(folder_) / "profile";
  // A profile that GIMP has started in once (the chroot makes one) spares
  // every session the user installation and the query of GIMP's plug-ins.
  const char *seed = std::getenv("PELLISAND_GIMP3_PROFILE_SEED");
  std::error_code no_seed;
  // With the error code, a failed copy does not throw. The session then goes on without a complete
  // seed, and install_plugin creates whatever folders are lacking.
  if (seed && *seed) fs::copy(seed, profile, fs::copy_options::recursive, no_seed);
  install_plugin(plugin_path("PELLISAND_TEST_PLUGIN", PELLISAND_PLUGIN_PATH), profile / "plug-ins");
  install_plugin(PROBE_PLUGIN_PATH, profile / "plug-ins");
}

// The folder goes with the object, so results must be read while the session lives. Setting the
// variable to anything, even an empty string, keeps the folder.
Gimp3Session::~Gimp3Session() {
  if (!std::getenv("PELLISAND_KEEP_HOST_FILES")) {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
}

// The "data" folder is the one run() hands to GIMP as XDG_DATA_HOME, so the two paths must change
// together. Modules have to be in place before run().
void Gimp3Session::install_gegl_module(const std::string &path) const {
  const fs::path plug_ins = fs::path(folder_) / "data" / "gegl-0.4" / "plug-ins";
  fs::create_directories(plug_ins);
  fs::copy_file(path, plug_ins / fs::path(path).filename(), fs::copy_options::overwrite_existing);
}

// Only joins the names: nothing is created or checked, and the same name gives the same path
// again.
std::string Gimp3Session::file(const std::string &name) const { return folder_ + "/" + name; }

std::string Gimp3Session::write_bytes(const std::string &name, const std::vector<uint8_t> &bytes) const {
  const std::string path = file(name);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

// A file that cannot be opened reads as an empty vector, as an empty file does.
std::vector<uint8_t> Gimp3Session::read_bytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string Gimp3Session::read_text(const std::string &path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The index is the count before the command is appended, so the first call returns 0.
int Gimp3Session::add(const std::string &command) {
  const int index = static_cast<int>(commands_.size());
  if (language_ == BatchLanguage::SCRIPT_FU) {
    // The begin form makes one expression of prelude and command, as one -b takes it, with the
    // definitions evaluated first.
    commands_.push_back(std::string("(begin ") + PRELUDE + command + ")");
  } else {
    // A file per command: Python's indentation survives no quoting.
    const std::string path = file("command-" + std::to_string(index) + ".py");
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before GIMP opens it.
    std::ofstream(path) << PYTHON_PRELUDE << command << "\n";
    commands_.push_back("exec(open(" + python_string(path) + ").read())");
  }
  return index;
}

bool Gimp3Session::run(int timeout_seconds) {
  // --quit ends GIMP after the last command, or after the first failing one.
  const GimpConsole console = find_gimp_console(3);
  if (console.path.empty()) {
    // The reason goes into the log, since no GIMP has run to write one.
    log_ = "no GIMP 3 console (gimp-console-3.N, gimp-console-3 or gimp-console) on PATH";
    return false;
  }
  const bool python = language_ == BatchLanguage::PYTHON;
  // GIMP evaluates batch commands only once its start is over.
  std::vector<std::string> args = {console.path, "-i", "-d", "-f", "--quit",
                                   python ? "--batch-interpreter=python-fu-eval"
                                          : "--batch-interpreter=plug-in-script-fu-eval",
                                   "-b", ready_command(ready_marker(), python)};
  // Commands follow the ready command in the order of add(): two commands make three -b pairs.
  for (const std::string &command : commands_) {
    args.push_back("-b");
    args.push_back(command);
  }
  GimpBatchRun run = run_gimp_batch(args, {{"GIMP3_DIRECTORY", folder_ + "/profile"}, {"XDG_DATA_HOME", folder_ + "/data"}},
                                    file("gimp.log"), ready_marker(), "GIMP 3", timeout_seconds);
  // Log and outcomes are kept before the verdict, so a failed run can still be examined.
  log_ = std::move(run.log);
  outcomes_ = std::move(run.outcomes);
  // An exit status means something only after a normal exit, hence WIFEXITED first. Exit code 0 is
  // not enough: three commands with two outcomes still give false.
  return run.finished && run.ready && WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0 &&
         outcomes_.size() == commands_.size();
}
