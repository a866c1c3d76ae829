// SPDX-License-Identifier: GPL-3.0-or-later
// A GIMP 3 plug-in used only by the GIMP 3 host tests. It moves a drawable's
// bytes, in the drawable's own format, between files and GIMP (Script-Fu
// reads pixels only as 8-bit sRGB), writes what the PDB reports about a
// procedure's registration, and calls plug-in-pellisand to record the status
// and message of the call (Script-Fu's catch gives neither). It also shows
// the dialog's preview pane alone, built from the plug-in's own sources, and
// compares what it draws with the result of a call, and shows the dialog's
// canvas filter alone, reading the image as GIMP composes it.
#include <libgimp/gimp.h>
#include <libgimp/gimpui.h>

#include <algorithm>
#include <cmath>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "hosts/gimp3/canvas_filter.h"
#include "hosts/gimp3/config_settings.h"
#include "hosts/gimp3/gimp3_preview_pane.h"

namespace {

struct ProbePlugIn {
  GimpPlugIn parent_instance;
};

struct ProbePlugInClass {
  GimpPlugInClass parent_class;
};

GType probe_plug_in_get_type();
G_DEFINE_TYPE(ProbePlugIn, probe_plug_in, GIMP_TYPE_PLUG_IN)

struct DrawableBytes {
  GeglRectangle extent;
  const Babl *format;
  size_t size;
};

DrawableBytes bytes_of(GimpDrawable *drawable) {
  GeglBuffer *buffer = gimp_drawable_get_buffer(drawable);
  DrawableBytes b{*gegl_buffer_get_extent(buffer), gimp_drawable_get_format(drawable), 0};
  g_object_unref(buffer);
  b.size = static_cast<size_t>(b.extent.width) * b.extent.height * babl_format_get_bytes_per_pixel(b.format);
  return b;
}

bool fill(GimpDrawable *drawable, const char *path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const DrawableBytes b = bytes_of(drawable);
  if (bytes.size() != b.size) return false;
  GeglBuffer *buffer = gimp_drawable_get_buffer(drawable);
  gegl_buffer_set(buffer, &b.extent, 0, b.format, bytes.data(), GEGL_AUTO_ROWSTRIDE);
  gegl_buffer_flush(buffer);
  g_object_unref(buffer);
  gimp_drawable_update(drawable, b.extent.x, b.extent.y, b.extent.width, b.extent.height);
  return true;
}

bool dump(GimpDrawable *drawable, const char *path) {
  const DrawableBytes b = bytes_of(drawable);
  std::vector<char> bytes(b.size);
  GeglBuffer *buffer = gimp_drawable_get_buffer(drawable);
  gegl_buffer_get(buffer, &b.extent, 1.0, b.format, bytes.data(), GEGL_AUTO_ROWSTRIDE, GEGL_ABYSS_NONE);
  g_object_unref(buffer);
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// One line per fact: "argument NAME TYPE DEFAULT MIN MAX" (numbers to 17
// digits; drawables give "none-ok" or "none-refused" instead of the range),
// "aux-argument ..." likewise, each followed by "KIND-text NAME DESCRIPTION", and
// "KEY TEXT" for the procedure's texts.
void write_argument(std::ofstream &out, const std::string &kind, GParamSpec *property) {
  out << kind << " " << property->name << " " << G_PARAM_SPEC_TYPE_NAME(property);
  if (G_IS_PARAM_SPEC_INT(property)) {
    const GParamSpecInt *s = G_PARAM_SPEC_INT(property);
    out << " " << s->default_value << " " << s->minimum << " " << s->maximum;
  } else if (G_IS_PARAM_SPEC_DOUBLE(property)) {
    const GParamSpecDouble *s = G_PARAM_SPEC_DOUBLE(property);
    out << " " << number(s->default_value) << " " << number(s->minimum) << " " << number(s->maximum);
  } else if (G_IS_PARAM_SPEC_BOOLEAN(property)) {
    out << " " << (G_PARAM_SPEC_BOOLEAN(property)->default_value ? "true" : "false");
  } else if (GIMP_IS_PARAM_SPEC_DRAWABLE(property)) {
    out << " " << (gimp_param_spec_item_none_allowed(property) ? "none-ok" : "none-refused");
  }
  out << "\n" << kind << "-text " << property->name << " " << g_param_spec_get_blurb(property) << "\n";
}

bool write_facts(const char *procedure_name, const char *path) {
  GimpProcedure *p = gimp_pdb_lookup_procedure(gimp_get_pdb(), procedure_name);
  if (!p) return false;
  std::ofstream out(path);
  out << "menu-label " << gimp_procedure_get_menu_label(p) << "\n";
  for (GList *m = gimp_procedure_get_menu_paths(p); m; m = m->next)
    out << "menu-path " << static_cast<const char *>(m->data) << "\n";
  out << "image-types " << gimp_procedure_get_image_types(p) << "\n";
  out << "sensitivity " << gimp_procedure_get_sensitivity_mask(p) << "\n";
  out << "blurb " << gimp_procedure_get_blurb(p) << "\n";
  out << "help " << gimp_procedure_get_help(p) << "\n";
  out << "authors " << gimp_procedure_get_authors(p) << "\n";
  out << "copyright " << gimp_procedure_get_copyright(p) << "\n";
  out << "date " << gimp_procedure_get_date(p) << "\n";
  gint n = 0;
  GParamSpec **arguments = gimp_procedure_get_arguments(p, &n);
  for (gint i = 0; i < n; ++i) write_argument(out, "argument", arguments[i]);
  GParamSpec **aux = gimp_procedure_get_aux_arguments(p, &n);
  for (gint i = 0; i < n; ++i) write_argument(out, "aux-argument", aux[i]);
  return static_cast<bool>(out);
}

// "name=value" pairs, separated by spaces, for int, enum (by number, e.g.
// run-mode=2), double and boolean arguments; false when a name is unknown or
// of another type.
bool set_arguments(GimpProcedureConfig *config, const char *settings) {
  std::istringstream pairs(settings ? settings : "");
  std::string pair;
  while (pairs >> pair) {
    const size_t equals = pair.find('=');
    if (equals == std::string::npos) return false;
    const std::string name = pair.substr(0, equals);
    const char *value = pair.c_str() + equals + 1;
    GParamSpec *property = g_object_class_find_property(G_OBJECT_GET_CLASS(config), name.c_str());
    if (!property) return false;
    if (G_IS_PARAM_SPEC_INT(property) || G_IS_PARAM_SPEC_ENUM(property))
      g_object_set(config, name.c_str(), static_cast<gint>(std::strtol(value, nullptr, 10)), nullptr);
    else if (G_IS_PARAM_SPEC_DOUBLE(property))
      g_object_set(config, name.c_str(), std::strtod(value, nullptr), nullptr);
    else if (G_IS_PARAM_SPEC_BOOLEAN(property))
      g_object_set(config, name.c_str(), static_cast<gboolean>(std::strcmp(value, "1") == 0), nullptr);
    else
      return false;
  }
  return true;
}

// Writes "STATUS\nMESSAGE" of a non-interactive call of plug-in-pellisand
// on `drawable` with `templ` (or none) and the settings' values.
bool call(GimpDrawable *drawable, GimpDrawable *templ, const char *settings, const char *path) {
  GimpProcedure *p = gimp_pdb_lookup_procedure(gimp_get_pdb(), "plug-in-pellisand");
  if (!p) return false;
  GimpProcedureConfig *config = gimp_procedure_create_config(p);
  g_object_set(config, "run-mode", GIMP_RUN_NONINTERACTIVE, "image", gimp_item_get_image(GIMP_ITEM(drawable)),
               "template", templ, nullptr);
  GObject *drawables[] = {G_OBJECT(drawable)};
  gimp_procedure_config_set_core_object_array(config, "drawables", drawables, 1);
  const bool ok = set_arguments(config, settings);
  if (ok) {
    GimpValueArray *result = gimp_procedure_run_config(p, config);
    std::ofstream out(path);
    out << GIMP_VALUES_GET_ENUM(result, 0) << "\n";
    if (gimp_value_array_length(result) > 1 && G_VALUE_HOLDS_STRING(gimp_value_array_index(result, 1)))
      out << GIMP_VALUES_GET_STRING(result, 1);
    gimp_value_array_unref(result);
  }
  g_object_unref(config);
  return ok;
}

// The preview area as drawn on screen, packed RGB, with its size.
struct Rendered {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
};

Rendered render(GimpPreview *preview) {
  GtkWidget *area = gimp_preview_get_area(preview);
  GtkAllocation allocation;
  gtk_widget_get_allocation(area, &allocation);
  Rendered r{allocation.width, allocation.height, {}};
  if (r.width <= 0 || r.height <= 0) return r;
  cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, r.width, r.height);
  cairo_t *cr = cairo_create(surface);
  gtk_widget_draw(area, cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  const unsigned char *data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  r.rgb.resize(static_cast<size_t>(r.width) * r.height * 3);
  for (int y = 0; y < r.height; ++y)
    for (int x = 0; x < r.width; ++x) {
      uint32_t pixel;
      std::memcpy(&pixel, data + y * stride + x * 4, 4);
      for (int c = 0; c < 3; ++c)
        r.rgb[(static_cast<size_t>(y) * r.width + x) * 3 + c] = static_cast<uint8_t>(pixel >> (16 - 8 * c));
    }
  cairo_surface_destroy(surface);
  return r;
}

// What each preview pixel should show of `expected` (8-bit RGB, the whole
// layer): the mean of the layer pixels GIMP's own mapping of the zoom
// preview puts under it.
std::vector<double> expected_view(GimpPreview *preview, const std::vector<uint8_t> &expected, int layer_width,
                                  int layer_height, int width, int height) {
  std::vector<double> view(static_cast<size_t>(width) * height * 3);
  for (int row = 0; row < height; ++row)
    for (int col = 0; col < width; ++col) {
      gint x0, y0, x1, y1;
      gimp_preview_untransform(preview, col, row, &x0, &y0);
      gimp_preview_untransform(preview, col + 1, row + 1, &x1, &y1);
      x1 = std::min(std::max(x1, x0 + 1), layer_width);
      y1 = std::min(std::max(y1, y0 + 1), layer_height);
      for (int c = 0; c < 3; ++c) {
        double sum = 0;
        for (int y = y0; y < y1; ++y)
          for (int x = x0; x < x1; ++x) sum += expected[(static_cast<size_t>(y) * layer_width + x) * 3 + c];
        view[(static_cast<size_t>(row) * width + col) * 3 + c] = sum / ((x1 - x0) * (y1 - y0));
      }
    }
  return view;
}

// The largest difference between the drawn area and `view`, wherever in the
// area's allocation GIMP placed the preview's pixels (it centres them).
double drawn_difference(const Rendered &drawn, const std::vector<double> &view, int width, int height) {
  double best = 1e9;
  for (int dy = 0; dy + height <= drawn.height; ++dy)
    for (int dx = 0; dx + width <= drawn.width; ++dx) {
      double worst = 0;
      for (int row = 0; row < height && worst < best; ++row)
        for (int col = 0; col < width; ++col) {
          const uint8_t *on_screen = &drawn.rgb[(static_cast<size_t>(row + dy) * drawn.width + col + dx) * 3];
          const double *wanted = &view[(static_cast<size_t>(row) * width + col) * 3];
          for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(on_screen[c] - wanted[c]));
        }
      best = std::min(best, worst);
    }
  return best;
}

// What a 1:1 preview should show of `expected`: its bytes from the
// preview's position on, zero beyond the layer.
std::vector<double> one_to_one_view(GimpPreview *preview, const std::vector<uint8_t> &expected, int layer_width,
                                    int layer_height, int width, int height) {
  gint x, y;
  gimp_preview_get_position(preview, &x, &y);
  std::vector<double> view(static_cast<size_t>(width) * height * 3, 0.0);
  for (int row = 0; row < height && y + row < layer_height; ++row)
    for (int col = 0; col < width && x + col < layer_width; ++col)
      for (int c = 0; c < 3; ++c)
        view[(static_cast<size_t>(row) * width + col) * 3 + c] =
            expected[(static_cast<size_t>(y + row) * layer_width + x + col) * 3 + c];
  return view;
}

using ViewOf = std::vector<double> (*)(GimpPreview *, const std::vector<uint8_t> &, int, int, int, int);

// Whether the busy row's "Computing..." is on screen.
bool busy_shown(GtkWidget *busy_row) {
  GList *row = gtk_container_get_children(GTK_CONTAINER(busy_row));
  const bool shown = gtk_widget_get_mapped(busy_row) && g_list_length(row) > 1 &&
                     gtk_widget_get_mapped(GTK_WIDGET(g_list_nth_data(row, 1)));
  g_list_free(row);
  return shown;
}

struct Waited {
  double difference = 1e9;  // the last one
  bool busy_seen = false;   // the busy row shown at some check
  bool busy_at_end = false;
};

// Runs the main loop until the preview draws `expected` as `view_of` maps
// it, within `tolerance` levels, or 20 s have passed.
Waited wait_for(GimpPreview *preview, GtkWidget *busy_row, const std::vector<uint8_t> &expected, int layer_width,
                int layer_height, double tolerance, ViewOf view_of) {
  Waited waited;
  double &difference = waited.difference;
  const gint64 give_up = g_get_monotonic_time() + 120 * G_USEC_PER_SEC;
  while (g_get_monotonic_time() < give_up) {
    for (int i = 0; i < 5; ++i) {
      g_usleep(10000);
      while (g_main_context_iteration(nullptr, FALSE)) {
      }
    }
    waited.busy_seen = waited.busy_seen || busy_shown(busy_row);
    gint width, height;
    gimp_preview_get_size(preview, &width, &height);
    if (width <= 0 || height <= 0) continue;
    const std::vector<double> view = view_of(preview, expected, layer_width, layer_height, width, height);
    difference = drawn_difference(render(preview), view, width, height);
    if (difference <= tolerance) break;
  }
  waited.busy_at_end = gtk_widget_get_visible(busy_row);
  return waited;
}

// Shows the pane on `drawable` (8-bit RGB) with the call's defaults; writes
// the largest difference from `reference` (the call's result) downscaled in
// the fitted view, then from the layer as it was there, then from
// `reference` itself at 1:1 after zooming in as far as the preview goes,
// and then whether the busy row showed during the first computation (1 or
// 0) and whether it still showed once it was drawn. The downscale follows
// GIMP's own mapping of the zoom preview.
bool preview(GimpDrawable *drawable, const char *reference_path, const char *path) {
  gimp_ui_init("pellisand-test-probe");
  std::ifstream in(reference_path, std::ios::binary);
  const std::vector<uint8_t> reference((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const int width = gimp_drawable_get_width(drawable), height = gimp_drawable_get_height(drawable);
  if (reference.size() != static_cast<size_t>(width) * height * 3) return false;
  const DrawableBytes b = bytes_of(drawable);
  std::vector<uint8_t> original(b.size);
  GeglBuffer *buffer = gimp_drawable_get_buffer(drawable);
  gegl_buffer_get(buffer, &b.extent, 1.0, b.format, original.data(), GEGL_AUTO_ROWSTRIDE, GEGL_ABYSS_NONE);
  g_object_unref(buffer);

  // The plug-in's "preview" toggle is an aux argument, which the PDB does
  // not hand on, so the looked-up procedure gets it here.
  GimpProcedure *procedure = gimp_pdb_lookup_procedure(gimp_get_pdb(), "plug-in-pellisand");
  gimp_procedure_add_boolean_aux_argument(procedure, "preview", "preview", "", TRUE, G_PARAM_READWRITE);
  GimpProcedureConfig *config = gimp_procedure_create_config(procedure);
  Gimp3PreviewPane *pane = create_gimp3_preview_pane(
      config, drawable, [config] { return settings_from_config(config, GIMP_RUN_NONINTERACTIVE).method; });
  GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_container_add(GTK_CONTAINER(window), gimp3_preview_pane_widget(pane));
  gtk_widget_show_all(window);
  // The pane's children: the GimpZoomPreview, the busy row.
  GList *children = gtk_container_get_children(GTK_CONTAINER(gimp3_preview_pane_widget(pane)));
  GimpPreview *shown = GIMP_PREVIEW(children->data);
  GtkWidget *busy_row = GTK_WIDGET(children->next->data);
  g_list_free(children);

  std::ofstream out(path);
  const Waited fitted = wait_for(shown, busy_row, reference, width, height, 2.0, expected_view);
  out << fitted.difference << "\n";
  gint w, h;
  gimp_preview_get_size(shown, &w, &h);
  out << drawn_difference(render(shown), expected_view(shown, original, width, height, w, h), w, h) << "\n";
  GimpZoomModel *model = gimp_zoom_preview_get_model(GIMP_ZOOM_PREVIEW(shown));
  for (double before = 0; before != gimp_zoom_model_get_factor(model);) {
    before = gimp_zoom_model_get_factor(model);
    gimp_zoom_model_zoom(model, GIMP_ZOOM_IN, 0);
  }
  out << wait_for(shown, busy_row, reference, width, height, 0.0, one_to_one_view).difference << "\n";
  out << fitted.busy_seen << " " << fitted.busy_at_end << "\n";
  LayerImage ignored;
  gimp3_preview_pane_finish(pane, &ignored);
  gtk_widget_destroy(window);
  destroy_gimp3_preview_pane(pane);
  g_object_unref(config);
  return static_cast<bool>(out);
}

// The operation names of the layer's filters, space separated.
std::string filter_names(GimpDrawable *layer) {
  std::string names;
  GimpDrawableFilter **filters = gimp_drawable_get_filters(layer);
  for (GimpDrawableFilter **each = filters; each && *each; ++each) {
    gchar *name = gimp_drawable_filter_get_operation_name(*each);
    names += std::string(names.empty() ? "" : " ") + name;
    g_free(name);
  }
  g_free(filters);
  return names;
}

// The image as GIMP composes it for the canvas, with every filter: 8-bit
// RGB, from a layer made of it (a colour picked from it may be stale).
std::vector<uint8_t> composed(GimpDrawable *layer) {
  GimpImage *image = gimp_item_get_image(GIMP_ITEM(layer));
  GimpLayer *visible = gimp_layer_new_from_visible(image, image, "composed");
  GeglBuffer *buffer = gimp_drawable_get_buffer(GIMP_DRAWABLE(visible));
  const GeglRectangle extent = *gegl_buffer_get_extent(buffer);
  std::vector<uint8_t> bytes(static_cast<size_t>(extent.width) * extent.height * 3);
  gegl_buffer_get(buffer, &extent, 1.0, babl_format("R'G'B' u8"), bytes.data(), GEGL_AUTO_ROWSTRIDE, GEGL_ABYSS_NONE);
  g_object_unref(buffer);
  gimp_item_delete(GIMP_ITEM(visible));
  return bytes;
}

void write_bytes(const std::string &path, const std::vector<uint8_t> &bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Shows the canvas filter on `drawable` with the call's defaults, Gauss at
// sigmas 5 and then (the shown filter updated) 2.5 and 1.5, and removes it.
// Writes to `path` the layer's filters and whether its image's undo is
// enabled, while shown and after, one line each, and the image as composed
// while shown to `path`.first (sigmas 5) and `path`.composed (updated).
bool canvas(GimpDrawable *drawable, const char *path) {
  OperationSettings settings = default_operation_settings();
  settings.method = METHOD_GAUSS;
  settings.hp_xsigma = settings.hp_ysigma = 5.0f;
  GimpImage *image = gimp_item_get_image(GIMP_ITEM(drawable));
  std::ofstream out(path);
  {
    CanvasFilter filter(drawable);
    bool shown = filter.show(settings, nullptr).ok;
    write_bytes(std::string(path) + ".first", composed(drawable));
    settings.hp_xsigma = 2.5f;
    settings.hp_ysigma = 1.5f;
    shown = shown && filter.show(settings, nullptr).ok;
    out << "shown " << shown << "\n";
    out << "filters while shown: " << filter_names(drawable) << "\n";
    out << "undo while shown: " << gimp_image_undo_is_enabled(image) << "\n";
    write_bytes(std::string(path) + ".composed", composed(drawable));
  }
  out << "filters after: " << filter_names(drawable) << "\n";
  out << "undo after: " << gimp_image_undo_is_enabled(image) << "\n";
  return static_cast<bool>(out);
}

GimpValueArray *run(GimpProcedure *procedure, GimpProcedureConfig *config, gpointer) {
  const std::string name = gimp_procedure_get_name(procedure);
  gchar *file = nullptr;
  bool ok = false;
  if (name == "pellisand-test-facts") {
    gchar *procedure_name = nullptr;
    g_object_get(config, "procedure-name", &procedure_name, "file", &file, nullptr);
    ok = write_facts(procedure_name, file);
    g_free(procedure_name);
  } else if (name == "pellisand-test-call") {
    GimpDrawable *drawable = nullptr, *templ = nullptr;
    gchar *settings = nullptr;
    g_object_get(config, "drawable", &drawable, "template", &templ, "settings", &settings, "file", &file, nullptr);
    ok = call(drawable, templ, settings, file);
    g_object_unref(drawable);
    if (templ) g_object_unref(templ);
    g_free(settings);
  } else if (name == "pellisand-test-preview") {
    GimpDrawable *drawable = nullptr;
    gchar *reference = nullptr;
    g_object_get(config, "drawable", &drawable, "reference", &reference, "file", &file, nullptr);
    ok = preview(drawable, reference, file);
    g_object_unref(drawable);
    g_free(reference);
  } else {
    GimpDrawable *drawable = nullptr;
    g_object_get(config, "drawable", &drawable, "file", &file, nullptr);
    if (name == "pellisand-test-canvas")
      ok = canvas(drawable, file);
    else
      ok = name == "pellisand-test-fill" ? fill(drawable, file) : dump(drawable, file);
    g_object_unref(drawable);
  }
  g_free(file);
  return gimp_procedure_new_return_values(procedure, ok ? GIMP_PDB_SUCCESS : GIMP_PDB_EXECUTION_ERROR, nullptr);
}

GList *query_procedures(GimpPlugIn *) {
  GList *names = nullptr;
  for (const char *name : {"pellisand-test-fill", "pellisand-test-dump", "pellisand-test-facts", "pellisand-test-call",
                           "pellisand-test-preview", "pellisand-test-canvas"})
    names = g_list_append(names, g_strdup(name));
  return names;
}

GimpProcedure *create_procedure(GimpPlugIn *plug_in, const gchar *name) {
  GimpProcedure *p = gimp_procedure_new(plug_in, name, GIMP_PDB_PROC_TYPE_PLUGIN, run, nullptr, nullptr);
  const auto flags = static_cast<GParamFlags>(G_PARAM_READWRITE);
  if (g_strcmp0(name, "pellisand-test-facts") == 0)
    gimp_procedure_add_string_argument(p, "procedure-name", "Procedure name", "Procedure to describe", nullptr, flags);
  else
    gimp_procedure_add_drawable_argument(p, "drawable", "Drawable", "Drawable to fill, dump or process", FALSE,
                                         flags);
  if (g_strcmp0(name, "pellisand-test-call") == 0) {
    gimp_procedure_add_drawable_argument(p, "template", "Template", "Template of the call", TRUE, flags);
    gimp_procedure_add_string_argument(p, "settings", "Settings", "name=value pairs of the call", nullptr, flags);
  }
  if (g_strcmp0(name, "pellisand-test-preview") == 0)
    gimp_procedure_add_string_argument(p, "reference", "Reference", "Raw bytes of the call's result", nullptr, flags);
  gimp_procedure_add_string_argument(p, "file", "File", "File of bytes or facts", nullptr, flags);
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
