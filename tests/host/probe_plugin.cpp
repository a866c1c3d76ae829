// A plug-in used only by the host tests. It moves drawable bytes between the
// test and GIMP through the same pixel-region path the plug-in itself uses
// (or, for high bit depth, with GIMP's high precision enabled, so that the
// bytes are those GIMP stores: 16-bit codes, halves, floats), and calls
// plug-in-pellisand with any parameter count, recording the status and
// message the call returned.
#include <libgimp/gimp.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Installs five test procedures in query and carries out the named one in run. Fill and dump copy
// a whole drawable from or to a raw file, each with a variant that sees the stored precision,
// while call forwards a parameter list and writes the outcome to a text file. Each of these
// helpers returns a bool, which run turns into a status and finish puts in this array. The array
// is static because libgimp reads it after run has returned.
GimpParam return_values[1];

void finish(GimpPDBStatusType status, gint *nreturn_vals, GimpParam **return_vals) {
  return_values[0].type = GIMP_PDB_STATUS;
  return_values[0].data.d_status = status;
  *nreturn_vals = 1;
  *return_vals = return_values;
}

// Widening the width first keeps the product out of int: 30000 by 30000 pixels at 4 bytes make
// 3,600,000,000, more than a 32-bit int holds.
size_t drawable_bytes(GimpDrawable *d) { return static_cast<size_t>(d->width) * d->height * d->bpp; }

bool fill(gint32 id, const char *path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<guchar> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  GimpDrawable *d = gimp_drawable_get(id);
  // The sizes must match exactly: a 10 by 10 drawable at 3 bytes a pixel takes 300 bytes. A file
  // of 299, or one that could not be opened and so reads as empty, leaves the drawable alone and
  // makes fill return false.
  const bool fits = bytes.size() == drawable_bytes(d);
  if (fits) {
    GimpPixelRgn region;
    // TRUE marks the region as one to be written; FALSE keeps it off the shadow tiles, so the
    // bytes land in the drawable itself and no merge has to follow.
    gimp_pixel_rgn_init(&region, d, 0, 0, d->width, d->height, TRUE, FALSE);
    gimp_pixel_rgn_set_rect(&region, bytes.data(), 0, 0, d->width, d->height);
    // The flush hands the written tiles to GIMP before the update tells it which area changed.
    gimp_drawable_flush(d);
    gimp_drawable_update(id, 0, 0, d->width, d->height);
  }
  gimp_drawable_detach(d);
  return fits;
}

bool dump(gint32 id, const char *path) {
  GimpDrawable *d = gimp_drawable_get(id);
  std::vector<guchar> bytes(drawable_bytes(d));
  GimpPixelRgn region;
  gimp_pixel_rgn_init(&region, d, 0, 0, d->width, d->height, FALSE, FALSE);
  gimp_pixel_rgn_get_rect(&region, bytes.data(), 0, 0, d->width, d->height);
  gimp_drawable_detach(d);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// param: 1 call run mode, 2 image, 3 drawable, 4..13 the ten settings,
// 14 how many of the 13 parameters to pass, 15 result file.
bool call(const GimpParam *param) {
  GimpParam args[13];
  // The forwarded values get types of their own, since query declares the image and drawable ids
  // as plain integers.
  const GimpPDBArgType types[13] = {GIMP_PDB_INT32, GIMP_PDB_IMAGE, GIMP_PDB_DRAWABLE, GIMP_PDB_INT32,
                                    GIMP_PDB_DRAWABLE, GIMP_PDB_INT32, GIMP_PDB_FLOAT, GIMP_PDB_FLOAT,
                                    GIMP_PDB_FLOAT, GIMP_PDB_INT32, GIMP_PDB_INT32, GIMP_PDB_INT32,
                                    GIMP_PDB_INT32};
  // The probe's own run mode sits at index 0, so args[0] comes from param[1] and args[12] from
  // param[13]. Ids are 32-bit integers in the union, so d_int32 copies them as well.
  for (int i = 0; i < 13; ++i) {
    args[i].type = types[i];
    if (types[i] == GIMP_PDB_FLOAT)
      args[i].data.d_float = param[i + 1].data.d_float;
    else
      args[i].data.d_int32 = param[i + 1].data.d_int32;
  }
  // All 13 values are filled in, but only the first count are passed: 5 sends the run mode through
  // the template. The value must stay within 0 to 13, the size of args.
  const int count = param[14].data.d_int32;
  gint nreturn = 0;
  GimpParam *result = gimp_run_procedure2("plug-in-pellisand", &nreturn, count, args);
  std::ofstream out(param[15].data.d_string);
  out << "status " << (nreturn > 0 ? result[0].data.d_status : -1) << "\n";
  out << "values " << nreturn << "\n";
  if (nreturn > 1 && result[1].type == GIMP_PDB_STRING && result[1].data.d_string)
    out << "message " << result[1].data.d_string << "\n";
  // Frees the message string too, so it has to come after the lines that write it.
  gimp_destroy_params(result, nreturn);
  // True means the result file was written, not that the call succeeded; a refusal by the called
  // plug-in is found in the status line.
  return static_cast<bool>(out);
}

void query() {
  static GimpParamDef transfer[] = {
      {GIMP_PDB_INT32, const_cast<gchar *>("run-mode"), const_cast<gchar *>("Run mode")},
      {GIMP_PDB_DRAWABLE, const_cast<gchar *>("drawable"), const_cast<gchar *>("Drawable")},
      {GIMP_PDB_STRING, const_cast<gchar *>("file"), const_cast<gchar *>("Raw byte file")},
  };
  // call reads these by index, so the order here, its indices and the count of 16 given at
  // installation must change together.
  static GimpParamDef call_args[] = {
      {GIMP_PDB_INT32, const_cast<gchar *>("run-mode"), const_cast<gchar *>("Run mode of the probe")},
      {GIMP_PDB_INT32, const_cast<gchar *>("call-run-mode"), const_cast<gchar *>("Run mode to call with")},
      {GIMP_PDB_INT32, const_cast<gchar *>("image"), const_cast<gchar *>("Image id")},
      {GIMP_PDB_INT32, const_cast<gchar *>("drawable"), const_cast<gchar *>("Drawable id")},
      {GIMP_PDB_INT32, const_cast<gchar *>("method"), const_cast<gchar *>("method")},
      {GIMP_PDB_INT32, const_cast<gchar *>("template"), const_cast<gchar *>("Template id")},
      {GIMP_PDB_INT32, const_cast<gchar *>("color-blur"), const_cast<gchar *>("color_blur")},
      {GIMP_PDB_FLOAT, const_cast<gchar *>("xsigma"), const_cast<gchar *>("xsigma")},
      {GIMP_PDB_FLOAT, const_cast<gchar *>("ysigma"), const_cast<gchar *>("ysigma")},
      {GIMP_PDB_FLOAT, const_cast<gchar *>("kpower"), const_cast<gchar *>("kpower")},
      {GIMP_PDB_INT32, const_cast<gchar *>("degree-x"), const_cast<gchar *>("degree_x")},
      {GIMP_PDB_INT32, const_cast<gchar *>("degree-y"), const_cast<gchar *>("degree_y")},
      {GIMP_PDB_INT32, const_cast<gchar *>("nsamples"), const_cast<gchar *>("nsamples")},
      {GIMP_PDB_INT32, const_cast<gchar *>("copylf"), const_cast<gchar *>("copylf")},
      {GIMP_PDB_INT32, const_cast<gchar *>("nparams"), const_cast<gchar *>("Parameters to pass")},
      {GIMP_PDB_STRING, const_cast<gchar *>("result-file"), const_cast<gchar *>("Status file")},
  };
  gimp_install_procedure("pellisand-test-fill", "Fill a drawable from raw bytes", "Test probe", "tests",
                         "tests", "2026", nullptr, "", GIMP_PLUGIN, 3, 0, transfer, nullptr);
  gimp_install_procedure("pellisand-test-dump", "Dump a drawable as raw bytes", "Test probe", "tests",
                         "tests", "2026", nullptr, "", GIMP_PLUGIN, 3, 0, transfer, nullptr);
  gimp_install_procedure("pellisand-test-fill-stored", "Fill a drawable from raw bytes as GIMP stores them",
                         "Test probe", "tests", "tests", "2026", nullptr, "", GIMP_PLUGIN, 3, 0, transfer, nullptr);
  gimp_install_procedure("pellisand-test-dump-stored", "Dump a drawable's bytes as GIMP stores them",
                         "Test probe", "tests", "tests", "2026", nullptr, "", GIMP_PLUGIN, 3, 0, transfer, nullptr);
  gimp_install_procedure("pellisand-test-call", "Call plug-in-pellisand and record its status",
                         "Test probe", "tests", "tests", "2026", nullptr, "", GIMP_PLUGIN, 16, 0,
                         call_args, nullptr);
}

void run(const gchar *name, gint /*nparams*/, const GimpParam *param, gint *nreturn_vals,
         GimpParam **return_vals) {
  const std::string procedure = name;
  bool ok = false;
  // Without GEGL: the stored bytes are what the test decodes on its own.
  const bool stored = procedure == "pellisand-test-fill-stored" || procedure == "pellisand-test-dump-stored";
  // Must come before gimp_drawable_get in fill and dump: the bpp it reports, and with it the
  // expected byte count, depends on this setting.
  if (stored) gimp_plugin_enable_precision();
  if (procedure == "pellisand-test-fill" || procedure == "pellisand-test-fill-stored")
    ok = fill(param[1].data.d_drawable, param[2].data.d_string);
  else if (procedure == "pellisand-test-dump" || procedure == "pellisand-test-dump-stored")
    ok = dump(param[1].data.d_drawable, param[2].data.d_string);
  else if (procedure == "pellisand-test-call")
    ok = call(param);
  // A name that matches no branch leaves ok false and so ends as an execution error.
  finish(ok ? GIMP_PDB_SUCCESS : GIMP_PDB_EXECUTION_ERROR, nreturn_vals, return_vals);
}

}  // namespace

const GimpPlugInInfo PLUG_IN_INFO = {nullptr, nullptr, query, run};

MAIN()
