// SPDX-License-Identifier: GPL-3.0-or-later
// A plug-in used only by the GIMP 3 host benchmark. It stamps the time into
// a file, so that a batch session can time the calls between two stamps;
// fills a layer with a photo-like pattern; reads a whole layer and writes it
// back unchanged through the plug-in's own GEGL code (the floor below which
// no whole-layer filter can go), optionally reading a second layer first
// (the floor of the colour adjustment, which reads its template too); and
// merges GIMP 3's own Gaussian blur
// (gegl:gaussian-blur) into a layer.
#include <libgimp/gimp.h>
#include <time.h>

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "hosts/gimp3/drawable_pixels.h"

namespace {

struct ProbePlugIn {
  GimpPlugIn parent_instance;
};
struct ProbePlugInClass {
  GimpPlugInClass parent_class;
};
GType probe_plug_in_get_type();
G_DEFINE_TYPE(ProbePlugIn, probe_plug_in, GIMP_TYPE_PLUG_IN)

const char *const STAMP = "pellisand-bench-stamp", *const FILL = "pellisand-bench-fill",
                  *const COPY = "pellisand-bench-copy", *const BLUR = "pellisand-bench-gimp-blur";

// CLOCK_MONOTONIC is one clock for every process of the session.
bool stamp(const char *label, const char *path) {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  FILE *out = std::fopen(path, "a");
  if (!out) return false;
  std::fprintf(out, "%s %.6f\n", label, now.tv_sec + now.tv_nsec * 1e-9);
  return std::fclose(out) == 0;
}

// Uneven light over grain, like a photo of a wall: a slow gradient per
// channel plus hashed noise.
void fill(GimpDrawable *drawable, int seed) {
  LayerImage image = read_drawable_image(drawable);
  if (image.type != SampleType::BYTES) return;
  uint32_t state = static_cast<uint32_t>(seed) * 2654435761u + 1;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      for (int c = 0; c < image.channels; ++c) {
        state = state * 1664525u + 1013904223u;
        const double light = 0.5 + 0.3 * std::sin(x * 0.0011 * (c + 1) + y * 0.0007);
        const double level = 255.0 * light + static_cast<int>(state >> 26) - 32;
        image.bytes[(static_cast<size_t>(y) * image.width + x) * image.channels + c] =
            static_cast<uint8_t>(level < 0 ? 0 : level > 255 ? 255 : level);
      }
  write_drawable_image(drawable, image);
}

GimpValueArray *run(GimpProcedure *procedure, GimpProcedureConfig *config, gpointer) {
  const std::string name = gimp_procedure_get_name(procedure);
  bool ok = true;
  if (name == STAMP) {
    gchar *label = nullptr, *file = nullptr;
    g_object_get(config, "label", &label, "file", &file, nullptr);
    ok = stamp(label, file);
    g_free(label);
    g_free(file);
  } else {
    GimpDrawable *drawable = nullptr;
    gint seed = 0;
    gdouble std_dev = 0;
    g_object_get(config, "drawable", &drawable, nullptr);
    if (name == FILL) {
      g_object_get(config, "seed", &seed, nullptr);
      fill(drawable, seed);
    } else if (name == COPY) {
      GimpDrawable *also = nullptr;
      g_object_get(config, "also-read", &also, nullptr);
      if (also) {
        read_drawable_image(also);
        g_object_unref(also);
      }
      ok = write_drawable_image(drawable, read_drawable_image(drawable)).ok;
    } else {
      g_object_get(config, "std-dev", &std_dev, nullptr);
      gimp_drawable_merge_new_filter(drawable, "gegl:gaussian-blur", nullptr, GIMP_LAYER_MODE_REPLACE, 1.0,
                                     "std-dev-x", std_dev, "std-dev-y", std_dev, nullptr);
    }
    g_object_unref(drawable);
  }
  return gimp_procedure_new_return_values(procedure, ok ? GIMP_PDB_SUCCESS : GIMP_PDB_EXECUTION_ERROR, nullptr);
}

GList *query_procedures(GimpPlugIn *) {
  GList *names = nullptr;
  for (const char *name : {STAMP, FILL, COPY, BLUR}) names = g_list_append(names, g_strdup(name));
  return names;
}

GimpProcedure *create_procedure(GimpPlugIn *plug_in, const gchar *name) {
  GimpProcedure *p = gimp_procedure_new(plug_in, name, GIMP_PDB_PROC_TYPE_PLUGIN, run, nullptr, nullptr);
  const auto flags = static_cast<GParamFlags>(G_PARAM_READWRITE);
  if (g_strcmp0(name, STAMP) == 0) {
    gimp_procedure_add_string_argument(p, "label", "Label", "Label of the stamp", nullptr, flags);
    gimp_procedure_add_string_argument(p, "file", "File", "File to append to", nullptr, flags);
    return p;
  }
  gimp_procedure_add_drawable_argument(p, "drawable", "Drawable", "Layer to fill, copy or blur", FALSE, flags);
  if (g_strcmp0(name, COPY) == 0)
    gimp_procedure_add_drawable_argument(p, "also-read", "Also read", "Layer read before, or none", TRUE, flags);
  if (g_strcmp0(name, FILL) == 0) gimp_procedure_add_int_argument(p, "seed", "Seed", "Pattern seed", 0, 1000, 0, flags);
  if (g_strcmp0(name, BLUR) == 0)
    gimp_procedure_add_double_argument(p, "std-dev", "Std dev", "Standard deviation", 0.5, 1500.0, 1.0, flags);
  return p;
}

gboolean set_i18n(GimpPlugIn *, const gchar *, gchar **, gchar **) { return FALSE; }

void probe_plug_in_class_init(ProbePlugInClass *klass) {
  GimpPlugInClass *plug_in_class = GIMP_PLUG_IN_CLASS(klass);
  plug_in_class->query_procedures = query_procedures;
  plug_in_class->create_procedure = create_procedure;
  plug_in_class->set_i18n = set_i18n;
}

void probe_plug_in_init(ProbePlugIn *) {}

}  // namespace

GIMP_MAIN(probe_plug_in_get_type())
