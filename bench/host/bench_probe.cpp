// SPDX-License-Identifier: GPL-3.0-or-later
// A plug-in used only by the host benchmark. It stamps the time into a file,
// so that a batch session can time the calls between two stamps, and it
// reads a whole layer and writes it back unchanged through the plug-in's own
// pixel-region code (GEGL buffers for layers of more than 8 bits): the floor
// below which no whole-layer filter can go.
#include <gegl.h>
#include <libgimp/gimp.h>
#include <time.h>

#include <cstdio>

#include "hosts/gimp2/gegl_pixels.h"
#include "hosts/gimp2/layer_pixels.h"

namespace {

GimpParam return_values[1];

void finish(GimpPDBStatusType status, gint *nreturn_vals, GimpParam **return_vals) {
  return_values[0].type = GIMP_PDB_STATUS;
  return_values[0].data.d_status = status;
  *nreturn_vals = 1;
  *return_vals = return_values;
}

// CLOCK_MONOTONIC is one clock for every process of the session.
bool stamp(const char *label, const char *path) {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  FILE *out = std::fopen(path, "a");
  if (!out) return false;
  std::fprintf(out, "%s %.6f\n", label, now.tv_sec + now.tv_nsec * 1e-9);
  return std::fclose(out) == 0;
}

void copy_layer(gint32 id) {
  if (has_high_precision(id)) {
    write_layer_levels(id, read_drawable_levels(id));
    return;
  }
  GimpDrawable *layer = gimp_drawable_get(id);
  const LayerImage pixels = read_drawable_pixels(layer);
  write_layer_pixels(layer, pixels);
  gimp_drawable_detach(layer);
}

// What a plug-in process pays once before its first GEGL buffer.
bool time_gegl_init(const char *path) {
  if (!stamp("gegl-init start", path)) return false;
  start_gegl();
  return stamp("gegl-init end", path);
}

void query() {
  static const GimpParamDef stamp_args[] = {
      {GIMP_PDB_INT32, (gchar *)"run-mode", (gchar *)"Run mode"},
      {GIMP_PDB_STRING, (gchar *)"label", (gchar *)"Label"},
      {GIMP_PDB_STRING, (gchar *)"file", (gchar *)"File to append to"}};
  static const GimpParamDef copy_args[] = {
      {GIMP_PDB_INT32, (gchar *)"run-mode", (gchar *)"Run mode"},
      {GIMP_PDB_IMAGE, (gchar *)"image", (gchar *)"Image"},
      {GIMP_PDB_DRAWABLE, (gchar *)"drawable", (gchar *)"Layer"}};
  gimp_install_procedure("pellisand-bench-stamp", "Append a label and the time to a file",
                         "Benchmark probe", "bench", "bench", "2026", nullptr, nullptr, GIMP_PLUGIN,
                         3, 0, stamp_args, nullptr);
  static const GimpParamDef init_args[] = {
      {GIMP_PDB_INT32, (gchar *)"run-mode", (gchar *)"Run mode"},
      {GIMP_PDB_STRING, (gchar *)"file", (gchar *)"File to append to"}};
  gimp_install_procedure("pellisand-bench-gegl-init", "Stamp the time around gegl_init", "Benchmark probe",
                         "bench", "bench", "2026", nullptr, nullptr, GIMP_PLUGIN, 2, 0, init_args, nullptr);
  gimp_install_procedure("pellisand-bench-copy", "Read a layer and write it back unchanged",
                         "Benchmark probe", "bench", "bench", "2026", nullptr, "RGB*, GRAY*",
                         GIMP_PLUGIN, 3, 0, copy_args, nullptr);
}

void run(const gchar *name, gint /*nparams*/, const GimpParam *param, gint *nreturn_vals,
         GimpParam **return_vals) {
  bool ok = true;
  if (g_strcmp0(name, "pellisand-bench-stamp") == 0)
    ok = stamp(param[1].data.d_string, param[2].data.d_string);
  else if (g_strcmp0(name, "pellisand-bench-gegl-init") == 0)
    ok = time_gegl_init(param[1].data.d_string);
  else
    copy_layer(param[2].data.d_drawable);
  finish(ok ? GIMP_PDB_SUCCESS : GIMP_PDB_EXECUTION_ERROR, nreturn_vals, return_vals);
}

}  // namespace

const GimpPlugInInfo PLUG_IN_INFO = {nullptr, nullptr, query, run};

MAIN()
