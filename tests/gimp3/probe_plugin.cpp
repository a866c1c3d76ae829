// A GIMP 3 plug-in used only by the GIMP 3 host tests. It moves a drawable's
// bytes, in the drawable's own format, between files and GIMP (Script-Fu
// reads pixels only as 8-bit sRGB), and writes what the PDB reports about a
// procedure's registration.
#include <libgimp/gimp.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// GObject casts between the instance and its parent, so the parent has to be the first member; the
// same holds for the class struct below.
struct ProbePlugIn {
  GimpPlugIn parent_instance;
};

struct ProbePlugInClass {
  GimpPlugInClass parent_class;
};

GType probe_plug_in_get_type();
// Defines probe_plug_in_get_type() and registers probe_plug_in_class_init() and
// probe_plug_in_init(), whose names must therefore keep this prefix.
G_DEFINE_TYPE(ProbePlugIn, probe_plug_in, GIMP_TYPE_PLUG_IN)

struct DrawableBytes {
  GeglRectangle extent;
  const Babl *format;
  size_t size;
};

// Gives the byte count of a tightly packed copy: 10 x 5 pixels of 16 bytes make 800. Width is
// widened before multiplying, so large drawables do not overflow an int.
DrawableBytes bytes_of(GimpDrawable *drawable) {
  GeglBuffer *buffer = gimp_drawable_get_buffer(drawable);
  // The extent is copied by value, because the rectangle belongs to the buffer released on the
  // next line.
  DrawableBytes b{*gegl_buffer_get_extent(buffer), gimp_drawable_get_format(drawable), 0};
  g_object_unref(buffer);
  b.size = static_cast<size_t>(b.extent.width) * b.extent.height * babl_format_get_bytes_per_pixel(b.format);
  return b;
}

// The file must hold exactly the drawable's bytes. Any other length, such as the zero bytes read
// from an absent file, returns false before a pixel is changed.
bool fill(GimpDrawable *drawable, const char *path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const DrawableBytes b = bytes_of(drawable);
  if (bytes.size() != b.size) return false;
  GeglBuffer *buffer = gimp_drawable_get_buffer(drawable);
  gegl_buffer_set(buffer, &b.extent, 0, b.format, bytes.data(), GEGL_AUTO_ROWSTRIDE);
  // Pushes the written tiles out before the buffer is released and GIMP is told which area
  // changed.
  gegl_buffer_flush(buffer);
  g_object_unref(buffer);
  gimp_drawable_update(drawable, b.extent.x, b.extent.y, b.extent.width, b.extent.height);
  return true;
}

// Reads at scale 1.0 in the drawable's own format, so no conversion alters the values and fill()
// can take the file back.
bool dump(GimpDrawable *drawable, const char *path) {
  const DrawableBytes b = bytes_of(drawable);
  std::vector<char> bytes(b.size);
  GeglBuffer *buffer = gimp_drawable_get_buffer(drawable);
  gegl_buffer_get(buffer, &b.extent, 1.0, b.format, bytes.data(), GEGL_AUTO_ROWSTRIDE, GEGL_ABYSS_NONE);
  g_object_unref(buffer);
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // The stream's state covers a file that did not open as well as a failed write.
  return static_cast<bool>(out);
}

// Seventeen significant digits identify a double exactly, so 0.1 is written as
// 0.10000000000000001. The longest result has 24 characters and fits the buffer.
std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// One line per fact: "argument NAME TYPE DEFAULT MIN MAX" (numbers to 17
// digits; drawables give "none-ok" or "none-refused" instead of the range),
// "aux-argument ..." likewise, and "KEY TEXT" for the procedure's texts.
void write_argument(std::ofstream &out, const char *kind, GParamSpec *spec) {
  out << kind << " " << spec->name << " " << G_PARAM_SPEC_TYPE_NAME(spec);
  if (G_IS_PARAM_SPEC_INT(spec)) {
    const GParamSpecInt *s = G_PARAM_SPEC_INT(spec);
    out << " " << s->default_value << " " << s->minimum << " " << s->maximum;
  } else if (G_IS_PARAM_SPEC_DOUBLE(spec)) {
    const GParamSpecDouble *s = G_PARAM_SPEC_DOUBLE(spec);
    out << " " << number(s->default_value) << " " << number(s->minimum) << " " << number(s->maximum);
  } else if (G_IS_PARAM_SPEC_BOOLEAN(spec)) {
    out << " " << (G_PARAM_SPEC_BOOLEAN(spec)->default_value ? "true" : "false");
  } else if (GIMP_IS_PARAM_SPEC_DRAWABLE(spec)) {
    out << " " << (gimp_param_spec_item_none_allowed(spec) ? "none-ok" : "none-refused");
  }
  out << "\n";
}

// An unknown procedure returns false before the output file is created.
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

// Serves all three procedures and tells them apart by name. g_object_get hands out its own copies
// and references, hence the g_free and g_object_unref calls. A false from a helper becomes an
// execution error for the caller.
GimpValueArray *run(GimpProcedure *procedure, GimpProcedureConfig *config, gpointer) {
  const std::string name = gimp_procedure_get_name(procedure);
  gchar *file = nullptr;
  bool ok = false;
  if (name == "pellisand-test-facts") {
    gchar *procedure_name = nullptr;
    g_object_get(config, "procedure-name", &procedure_name, "file", &file, nullptr);
    ok = write_facts(procedure_name, file);
    g_free(procedure_name);
  } else {
    GimpDrawable *drawable = nullptr;
    g_object_get(config, "drawable", &drawable, "file", &file, nullptr);
    ok = name == "pellisand-test-fill" ? fill(drawable, file) : dump(drawable, file);
    g_object_unref(drawable);
  }
  g_free(file);
  return gimp_procedure_new_return_values(procedure, ok ? GIMP_PDB_SUCCESS : GIMP_PDB_EXECUTION_ERROR, nullptr);
}

// The strings are duplicated because the caller frees the list together with its contents. A name
// added here must also be handled in create_procedure() and run().
GList *query_procedures(GimpPlugIn *) {
  GList *names = nullptr;
  for (const char *name : {"pellisand-test-fill", "pellisand-test-dump", "pellisand-test-facts"})
    names = g_list_append(names, g_strdup(name));
  return names;
}

// The argument names become the config properties that run() reads, so both places must use the
// same spelling. The drawable argument does not accept none.
GimpProcedure *create_procedure(GimpPlugIn *plug_in, const gchar *name) {
  GimpProcedure *p = gimp_procedure_new(plug_in, name, GIMP_PDB_PROC_TYPE_PLUGIN, run, nullptr, nullptr);
  const auto flags = static_cast<GParamFlags>(G_PARAM_READWRITE);
  if (g_strcmp0(name, "pellisand-test-facts") == 0)
    gimp_procedure_add_string_argument(p, "procedure-name", "Procedure name", "Procedure to describe", nullptr, flags);
  else
    gimp_procedure_add_drawable_argument(p, "drawable", "Drawable", "Drawable to fill or dump", FALSE, flags);
  gimp_procedure_add_string_argument(p, "file", "File", "File of bytes or facts", nullptr, flags);
  return p;
}

// FALSE tells GIMP that the plug-in has no translations to load.
gboolean set_i18n(GimpPlugIn *, const gchar *, gchar **, gchar **) { return FALSE; }

void probe_plug_in_class_init(ProbePlugInClass *klass) {
  GimpPlugInClass *plug_in_class = GIMP_PLUG_IN_CLASS(klass);
  plug_in_class->query_procedures = query_procedures;
  plug_in_class->create_procedure = create_procedure;
  plug_in_class->set_i18n = set_i18n;
}

void probe_plug_in_init(ProbePlugIn *) {}

}  // namespace

// Supplies main() and passes it the plug-in type, through which GIMP reaches the methods set in
// the class.
GIMP_MAIN(probe_plug_in_get_type())
