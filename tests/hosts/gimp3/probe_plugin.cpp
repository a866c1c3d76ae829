// SPDX-License-Identifier: GPL-3.0-or-later
// A GIMP 3 plug-in used only by the GIMP 3 host tests. It moves a drawable's
// bytes, in the drawable's own format, between files and GIMP (Script-Fu
// reads pixels only as 8-bit sRGB), writes what the PDB reports about a
// procedure's registration, and calls plug-in-pellisand to record the status
// and message of the call (Script-Fu's catch gives neither).
#include <libgimp/gimp.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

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
  } else {
    GimpDrawable *drawable = nullptr;
    g_object_get(config, "drawable", &drawable, "file", &file, nullptr);
    ok = name == "pellisand-test-fill" ? fill(drawable, file) : dump(drawable, file);
    g_object_unref(drawable);
  }
  g_free(file);
  return gimp_procedure_new_return_values(procedure, ok ? GIMP_PDB_SUCCESS : GIMP_PDB_EXECUTION_ERROR, nullptr);
}

GList *query_procedures(GimpPlugIn *) {
  GList *names = nullptr;
  for (const char *name : {"pellisand-test-fill", "pellisand-test-dump", "pellisand-test-facts", "pellisand-test-call"})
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
