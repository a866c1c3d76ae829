// SPDX-License-Identifier: GPL-3.0-or-later
// A plug-in used only by the host tests. It moves drawable bytes between the
// test and GIMP through the same pixel-region path the plug-in itself uses
// (or, for high bit depth, with GIMP's high precision enabled, so that the
// bytes are those GIMP stores: 16-bit codes, halves, floats), and calls
// plug-in-pellisand with any parameter count, recording the status and
// message the call returned. It also shows the dialog's preview pane alone,
// to compare what the widget holds with the core's result.
#include <libgimp/gimp.h>
#include <libgimp/gimpui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "core/operations/memory_layer_host.h"
#include "hosts/gimp2/dialog/preview_pane.h"
#include "hosts/gimp2/layer_pixels.h"
#include "run/run_operation.h"

namespace {

GimpParam return_values[1];

void finish(GimpPDBStatusType status, gint *nreturn_vals, GimpParam **return_vals) {
  return_values[0].type = GIMP_PDB_STATUS;
  return_values[0].data.d_status = status;
  *nreturn_vals = 1;
  *return_vals = return_values;
}

size_t drawable_bytes(GimpDrawable *d) { return static_cast<size_t>(d->width) * d->height * d->bpp; }

bool fill(gint32 id, const char *path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<guchar> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  GimpDrawable *d = gimp_drawable_get(id);
  const bool fits = bytes.size() == drawable_bytes(d);
  if (fits) {
    GimpPixelRgn region;
    gimp_pixel_rgn_init(&region, d, 0, 0, d->width, d->height, TRUE, FALSE);
    gimp_pixel_rgn_set_rect(&region, bytes.data(), 0, 0, d->width, d->height);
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
  const GimpPDBArgType types[13] = {GIMP_PDB_INT32, GIMP_PDB_IMAGE, GIMP_PDB_DRAWABLE, GIMP_PDB_INT32,
                                    GIMP_PDB_DRAWABLE, GIMP_PDB_INT32, GIMP_PDB_FLOAT, GIMP_PDB_FLOAT,
                                    GIMP_PDB_FLOAT, GIMP_PDB_INT32, GIMP_PDB_INT32, GIMP_PDB_INT32,
                                    GIMP_PDB_INT32};
  for (int i = 0; i < 13; ++i) {
    args[i].type = types[i];
    if (types[i] == GIMP_PDB_FLOAT)
      args[i].data.d_float = param[i + 1].data.d_float;
    else
      args[i].data.d_int32 = param[i + 1].data.d_int32;
  }
  const int count = param[14].data.d_int32;
  gint nreturn = 0;
  GimpParam *result = gimp_run_procedure2("plug-in-pellisand", &nreturn, count, args);
  std::ofstream out(param[15].data.d_string);
  out << "status " << (nreturn > 0 ? result[0].data.d_status : -1) << "\n";
  out << "values " << nreturn << "\n";
  if (nreturn > 1 && result[1].type == GIMP_PDB_STRING && result[1].data.d_string)
    out << "message " << result[1].data.d_string << "\n";
  gimp_destroy_params(result, nreturn);
  return static_cast<bool>(out);
}

// The core's result for the layer's bytes, as a plug-in call computes it.
LayerImage core_result(GimpDrawable *layer, GimpDrawable *mask, const FilterSettings &settings) {
  MemoryLayerHost host;
  host.layer = read_drawable_pixels(layer);
  if (mask) host.layer_mask = read_fitting_mask(mask, layer->width, layer->height);
  run_operation(host, operation_settings_of(settings));
  return std::move(host.result);
}

// Empty when the preview area shows `expected` at the preview's position, else
// the first difference. The area holds RGB rows at its rowstride.
std::string area_difference(GimpPreview *preview, const LayerImage &expected) {
  GimpPreviewArea *area = GIMP_PREVIEW_AREA(gimp_preview_get_area(preview));
  gint x, y, width, height;
  gimp_preview_get_position(preview, &x, &y);
  gimp_preview_get_size(preview, &width, &height);
  if (!area->buf || area->width < width || area->height < height) return "the preview area is not drawn";
  if (expected.channels != 3 || !expected.bytes) return "no 8-bit RGB result to compare with";
  for (int row = 0; row < height; ++row)
    for (int col = 0; col < width; ++col)
      for (int c = 0; c < 3; ++c) {
        const guchar shown = area->buf[row * area->rowstride + col * 3 + c];
        const uint8_t want = expected.bytes[(static_cast<size_t>(y + row) * expected.width + x + col) * 3 + c];
        if (shown != want) {
          std::ostringstream s;
          s << "pixel " << x + col << "," << y + row << " channel " << c << ": shown " << int(shown)
            << ", expected " << int(want);
          return s.str();
        }
      }
  return "";
}

// Empty when the fitted preview area shows `expected` downscaled within two
// levels: each preview pixel the mean of the layer pixels GIMP's own
// mapping of the zoom preview puts under it.
std::string fitted_difference(GimpPreview *preview, const LayerImage &expected) {
  GimpPreviewArea *area = GIMP_PREVIEW_AREA(gimp_preview_get_area(preview));
  gint width, height;
  gimp_preview_get_size(preview, &width, &height);
  if (!area->buf || area->width < width || area->height < height) return "the preview area is not drawn";
  if (expected.channels != 3 || !expected.bytes) return "no 8-bit RGB result to compare with";
  if (gimp_zoom_preview_get_factor(GIMP_ZOOM_PREVIEW(preview)) != 1.0) return "the preview is not fitted";
  gint right, bottom;
  gimp_preview_untransform(preview, width, height, &right, &bottom);
  if (right < expected.width - 1 || bottom < expected.height - 1) return "the fitted preview misses part of the layer";
  for (int row = 0; row < height; ++row)
    for (int col = 0; col < width; ++col) {
      gint x0, y0, x1, y1;
      gimp_preview_untransform(preview, col, row, &x0, &y0);
      gimp_preview_untransform(preview, col + 1, row + 1, &x1, &y1);
      x1 = std::min(std::max(x1, x0 + 1), expected.width);
      y1 = std::min(std::max(y1, y0 + 1), expected.height);
      for (int c = 0; c < 3; ++c) {
        double sum = 0;
        for (int y = y0; y < y1; ++y)
          for (int x = x0; x < x1; ++x) sum += expected.bytes[(static_cast<size_t>(y) * expected.width + x) * 3 + c];
        const double want = sum / ((x1 - x0) * (y1 - y0));
        const guchar shown = area->buf[row * area->rowstride + col * 3 + c];
        if (std::abs(shown - want) > 2.0) {
          std::ostringstream s;
          s << "preview pixel " << col << "," << row << " channel " << c << ": shown " << int(shown)
            << ", expected " << want;
          return s.str();
        }
      }
    }
  return "";
}

using AreaCheck = std::string (*)(GimpPreview *, const LayerImage &);

struct PreviewWait {
  GimpPreview *preview;
  const LayerImage *expected;
  AreaCheck check;
  GtkWidget *busy_row;
  gint64 give_up;  // monotonic time
  GMainLoop *loop;
  std::string difference;
  bool busy_seen = false;  // the busy row's "Computing..." on screen at some check
  bool progress_seen = false;  // its progress bar on screen, past 0, at some check
  bool busy_at_end = false;
};

gboolean check_preview(gpointer data) {
  auto *wait = static_cast<PreviewWait *>(data);
  wait->difference = wait->check(wait->preview, *wait->expected);
  GList *row = gtk_container_get_children(GTK_CONTAINER(wait->busy_row));
  // The row: spinner, "Computing...", progress bar.
  const bool busy = gtk_widget_get_mapped(wait->busy_row) && g_list_length(row) == 3 &&
                    gtk_widget_get_mapped(GTK_WIDGET(g_list_nth_data(row, 1)));
  wait->busy_seen = wait->busy_seen || busy;
  if (busy) {
    GtkWidget *bar = GTK_WIDGET(g_list_nth_data(row, 2));
    wait->progress_seen = wait->progress_seen || (gtk_widget_get_mapped(bar) &&
                                                  gtk_progress_bar_get_fraction(GTK_PROGRESS_BAR(bar)) > 0);
  }
  g_list_free(row);
  if (wait->difference.empty() || g_get_monotonic_time() > wait->give_up) {
    wait->busy_at_end = gtk_widget_get_visible(wait->busy_row);
    g_main_loop_quit(wait->loop);
    return G_SOURCE_REMOVE;
  }
  return G_SOURCE_CONTINUE;
}

// Runs the main loop until `check` finds the area showing `expected`; after
// 120 s (a sanitized build computes slowly) the last difference seen is the
// answer.
PreviewWait wait_for(GimpPreview *preview, GtkWidget *busy_row, const LayerImage &expected,
                     AreaCheck check = area_difference) {
  PreviewWait wait{preview, &expected, check, busy_row, g_get_monotonic_time() + 120 * G_USEC_PER_SEC,
                   g_main_loop_new(nullptr, FALSE), ""};
  g_timeout_add(50, check_preview, &wait);
  g_main_loop_run(wait.loop);
  g_main_loop_unref(wait.loop);
  return wait;
}

// As a user reaches 1:1: the zoom-in button until it zooms no further, then
// the scroll bars to the middle of the layer.
void zoom_to_one_to_one(GimpPreview *preview) {
  GimpZoomModel *model = gimp_zoom_preview_get_model(GIMP_ZOOM_PREVIEW(preview));
  for (double before = 0; before != gimp_zoom_model_get_factor(model);) {
    before = gimp_zoom_model_get_factor(model);
    gimp_zoom_model_zoom(model, GIMP_ZOOM_IN, 0);
  }
  for (GtkWidget *bar : {GIMP_SCROLLED_PREVIEW(preview)->hscr, GIMP_SCROLLED_PREVIEW(preview)->vscr}) {
    GtkAdjustment *adjustment = gtk_range_get_adjustment(GTK_RANGE(bar));
    const double range = gtk_adjustment_get_upper(adjustment) - gtk_adjustment_get_page_size(adjustment);
    gtk_adjustment_set_value(adjustment, range / 2);
  }
}

void set_sigma(FilterSettings *settings, float sigma) {
  settings->color_xsigma = settings->aux_xsigma = settings->hp_xsigma = sigma;
  settings->color_ysigma = settings->aux_ysigma = settings->hp_ysigma = sigma;
}

// param: 1 drawable, 2 method, 3 xsigma, 4 xsigma after an edit, 5 result file.
// Writes "ok" for each settled preview at 1:1, or where it differed, then
// whether OK left an idle call queued, and then, from the first
// computation, whether the fitted view showed the result and not the layer
// as it was, whether the busy row showed and was gone once drawn, and
// whether it showed progress.
bool preview(const GimpParam *param) {
  gimp_ui_init("pellisand-test-preview", FALSE);
  FilterSettings settings = default_filter_settings();
  settings.method = param[2].data.d_int32;
  settings.drawable = param[1].data.d_drawable;
  settings.drawable_mask = gimp_layer_get_mask(settings.drawable);
  GimpDrawable *layer = gimp_drawable_get(settings.drawable);
  GimpDrawable *mask = settings.drawable_mask >= 0 ? gimp_drawable_get(settings.drawable_mask) : nullptr;
  // Both results before the pane starts its worker, so the core runs once at a time.
  FilterSettings edited = settings;
  set_sigma(&settings, static_cast<float>(param[3].data.d_float));
  set_sigma(&edited, static_cast<float>(param[4].data.d_float));
  const LayerImage expected = core_result(layer, mask, settings);
  const LayerImage expected_edited = core_result(layer, mask, edited);

  ExtendedRecord extended = default_extended_record();
  PreviewPane *pane = create_preview_pane(&settings, &extended, true);
  GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_container_add(GTK_CONTAINER(window), preview_pane_widget(pane));
  gtk_widget_show_all(window);
  // The pane's children: the GimpZoomPreview, the busy row.
  GList *children = gtk_container_get_children(GTK_CONTAINER(preview_pane_widget(pane)));
  GimpPreview *shown = GIMP_PREVIEW(children->data);
  GtkWidget *busy_row = GTK_WIDGET(children->next->data);
  g_list_free(children);

  std::ofstream out(param[5].data.d_string);
  const PreviewWait fitted = wait_for(shown, busy_row, expected, fitted_difference);
  const std::string original = fitted_difference(shown, read_drawable_pixels(layer));
  zoom_to_one_to_one(shown);
  const std::string first = wait_for(shown, busy_row, expected).difference;
  out << (first.empty() ? "ok" : first) << std::endl;
  settings = edited;
  preview_settings_edited(pane);
  const std::string after_edit = wait_for(shown, busy_row, expected_edited).difference;
  out << (after_edit.empty() ? "ok" : after_edit) << std::endl;

  // OK while the next computation is pending: it settles before OK takes
  // it, and the idle call it queued must not outlive the pane.
  set_sigma(&settings, static_cast<float>(param[4].data.d_float) + 1.0f);
  preview_settings_edited(pane);
  LayerImage ignored;
  preview_pane_finish(pane, &ignored);
  out << (g_main_context_find_source_by_user_data(nullptr, pane) ? "an idle call stayed queued" : "ok") << std::endl;
  out << (fitted.difference.empty() ? "ok" : fitted.difference) << std::endl;
  out << (original.empty() ? "the layer as it was" : "not the layer as it was") << std::endl;
  out << (fitted.busy_seen ? "busy shown" : "busy never shown") << std::endl;
  out << (fitted.busy_at_end ? "busy still shown" : "busy gone") << std::endl;
  out << (fitted.progress_seen ? "progress shown" : "progress never shown") << std::endl;
  gtk_widget_destroy(window);
  destroy_preview_pane(pane);
  if (mask) gimp_drawable_detach(mask);
  gimp_drawable_detach(layer);
  return static_cast<bool>(out);
}

void query() {
  static GimpParamDef transfer[] = {
      {GIMP_PDB_INT32, const_cast<gchar *>("run-mode"), const_cast<gchar *>("Run mode")},
      {GIMP_PDB_DRAWABLE, const_cast<gchar *>("drawable"), const_cast<gchar *>("Drawable")},
      {GIMP_PDB_STRING, const_cast<gchar *>("file"), const_cast<gchar *>("Raw byte file")},
  };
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
  static GimpParamDef preview_args[] = {
      {GIMP_PDB_INT32, const_cast<gchar *>("run-mode"), const_cast<gchar *>("Run mode")},
      {GIMP_PDB_DRAWABLE, const_cast<gchar *>("drawable"), const_cast<gchar *>("Drawable")},
      {GIMP_PDB_INT32, const_cast<gchar *>("method"), const_cast<gchar *>("method")},
      {GIMP_PDB_FLOAT, const_cast<gchar *>("xsigma"), const_cast<gchar *>("Sigma to start with")},
      {GIMP_PDB_FLOAT, const_cast<gchar *>("edited-xsigma"), const_cast<gchar *>("Sigma after an edit")},
      {GIMP_PDB_STRING, const_cast<gchar *>("result-file"), const_cast<gchar *>("Comparison file")},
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
  gimp_install_procedure("pellisand-test-preview", "Compare the preview pane with the core's result",
                         "Test probe", "tests", "tests", "2026", nullptr, "", GIMP_PLUGIN, 6, 0, preview_args,
                         nullptr);
}

void run(const gchar *name, gint /*nparams*/, const GimpParam *param, gint *nreturn_vals,
         GimpParam **return_vals) {
  const std::string procedure = name;
  bool ok = false;
  // Without GEGL: the stored bytes are what the test decodes on its own.
  const bool stored = procedure == "pellisand-test-fill-stored" || procedure == "pellisand-test-dump-stored";
  if (stored) gimp_plugin_enable_precision();
  if (procedure == "pellisand-test-fill" || procedure == "pellisand-test-fill-stored")
    ok = fill(param[1].data.d_drawable, param[2].data.d_string);
  else if (procedure == "pellisand-test-dump" || procedure == "pellisand-test-dump-stored")
    ok = dump(param[1].data.d_drawable, param[2].data.d_string);
  else if (procedure == "pellisand-test-call")
    ok = call(param);
  else if (procedure == "pellisand-test-preview")
    ok = preview(param);
  finish(ok ? GIMP_PDB_SUCCESS : GIMP_PDB_EXECUTION_ERROR, nreturn_vals, return_vals);
}

}  // namespace

const GimpPlugInInfo PLUG_IN_INFO = {nullptr, nullptr, query, run};

MAIN()
