// SPDX-License-Identifier: GPL-3.0-or-later
// What both GIMPs' preview panes do alike with their widgets: GIMP's zoom
// preview, fitted to the layer and zooming in as far as 1:1, above a
// "Computing..." row, and GLib's main loop for the settled calls. The calls
// are the same in GIMP 2.10 (GTK 2) and GIMP 3 (GTK 3), so each host
// compiles this header with its own; only the drawing, the layer and the
// settings stay with each pane.
#pragma once

#include <libgimp/gimpui.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hosts/common/preview/preview_controller.h"
#include "hosts/common/preview/preview_pane_side.h"
#include "hosts/common/preview/zoomed_view.h"

// From a request: its pause, then 0.2 s of computation without the busy row
// flashing up.
constexpr guint BUSY_ROW_DELAY_MS = static_cast<guint>(EDIT_PAUSE.count()) + 200;
// How often the busy row follows the computation's progress.
constexpr guint BUSY_POLL_MS = 100;

class GimpPreviewSide : public PreviewPaneSide {
 public:
  GtkWidget *box = nullptr;
  GtkWidget *preview = nullptr;
  GtkWidget *busy_row = nullptr;
  GtkWidget *spinner = nullptr;
  GtkWidget *busy_label = nullptr;
  GtkWidget *progress_bar = nullptr;
  // The part of the layer the zoom preview shows, as GIMP's zoom preview
  // takes it: the selection's bounds on the layer, or the whole layer.
  int extent_x = 0, extent_y = 0, extent_width = 1, extent_height = 1;
  // A pane resets it first thing in its destructor: it stops its worker and
  // drops the queued calls while the pane it calls back is still whole.
  std::unique_ptr<PreviewController> controller;

  ~GimpPreviewSide() override { stop_busy_poll(); }

  // The extents as gimp_drawable_mask_intersect gave them, or the whole
  // layer where the selection misses it, as GIMP's zoom preview takes them.
  void set_extents(bool selection_meets_layer, int layer_width, int layer_height) {
    if (selection_meets_layer) return;
    extent_x = extent_y = 0;
    extent_width = layer_width;
    extent_height = layer_height;
  }

  bool preview_on() override { return gimp_preview_get_update(GIMP_PREVIEW(preview)); }

  // The row shows BUSY_ROW_DELAY_MS after a request while it is still busy. Its
  // widgets are shown one by one: show_all passes over a no-show-all row.
  void show_busy(bool busy) override {
    if (!busy) {
      stop_busy_poll();
      gtk_spinner_stop(GTK_SPINNER(spinner));
      gtk_widget_hide(busy_row);
      return;
    }
    if (poll_.id != 0) return;
    poll_.since = g_get_monotonic_time();
    poll_.side = this;
    poll_.id = g_timeout_add(BUSY_POLL_MS, poll_busy, &poll_);
  }

  // At once: gimp_preview_invalidate would wait a further 200 ms.
  void redraw() override {
    if (preview_on()) g_signal_emit_by_name(preview, "invalidated");
  }

  // The zoom preview's factor at which one preview pixel is one layer pixel
  // (at least 1, its fitted view).
  double one_to_one_factor() const {
    gint width, height;
    gimp_preview_get_size(GIMP_PREVIEW(preview), &width, &height);
    if (width <= 0 || height <= 0) return 1.0;
    return std::max({1.0, static_cast<double>(extent_width) / width, static_cast<double>(extent_height) / height});
  }

  // Where the preview lies on the layer now, as GIMP's zoom preview maps it,
  // but with exactly one layer pixel per preview pixel at 1:1.
  ZoomedView view() const {
    ZoomedView v;
    gint x, y;
    gimp_preview_get_position(GIMP_PREVIEW(preview), &x, &y);
    gimp_preview_get_size(GIMP_PREVIEW(preview), &v.width, &v.height);
    const double factor = gimp_zoom_preview_get_factor(GIMP_ZOOM_PREVIEW(preview));
    if (factor < one_to_one_factor() * (1 - 1e-9) && v.width > 0 && v.height > 0) {
      v.scale_x = extent_width / (static_cast<double>(v.width) * factor);
      v.scale_y = extent_height / (static_cast<double>(v.height) * factor);
      // Zoomed out, each pixel covers what GIMP's own mapping puts under it.
      gint edge_x = 0, edge_y = 0;
      for (int i = 0; i <= v.width; ++i) {
        gimp_preview_untransform(GIMP_PREVIEW(preview), i, 0, &edge_x, &edge_y);
        v.column_edges.push_back(edge_x);
      }
      for (int j = 0; j <= v.height; ++j) {
        gimp_preview_untransform(GIMP_PREVIEW(preview), 0, j, &edge_x, &edge_y);
        v.line_edges.push_back(edge_y);
      }
    }
    v.left = extent_x + x * v.scale_x;
    v.top = extent_y + y * v.scale_y;
    return v;
  }

  // Draws what the preview shows of the latest result, as `bytes_of(pixels,
  // x, y, width, height)` turns the preview-sized view into the preview's
  // bytes; nothing once OK has finished (no channels then).
  template <typename BytesOf>
  void draw_shown(BytesOf bytes_of) {
    const ZoomedView v = view();
    if (v.width <= 0 || v.height <= 0) return;
    std::vector<uint8_t> part;
    int channels = 0;
    controller->read_shown([&](const LayerImage &pixels) {
      part = bytes_of(zoomed_view(pixels, v), 0, 0, v.width, v.height);
      channels = pixels.channels;
    });
    if (channels == 0 || part.size() != static_cast<size_t>(v.width) * v.height * channels) return;
    gimp_preview_draw_buffer(GIMP_PREVIEW(preview), part.data(), v.width * channels);
  }

  // g_idle_add may be called from any thread.
  void queue_settled() override { g_idle_add(settled_on_main_loop, this); }

  void drop_queued_settled() override {
    while (g_source_remove_by_user_data(this)) {
    }
  }

  // Puts `zoom_preview`, made for the layer whose extents are set, above the
  // busy row, in `box`, and follows its "Preview" toggle; `draw` answers its
  // "invalidated" with `pane`.
  void lay_out(GtkWidget *zoom_preview, GCallback draw, gpointer pane) {
#if GTK_MAJOR_VERSION >= 3
    box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 4);
    busy_row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 4);
#else
    box = gtk_vbox_new(FALSE, 4);
    busy_row = gtk_hbox_new(FALSE, 4);
#endif
    preview = zoom_preview;
    open_at_preview_size(preview);
    gtk_container_set_border_width(GTK_CONTAINER(box), 4);
    gtk_box_pack_start(GTK_BOX(box), preview, TRUE, TRUE, 0);
    g_signal_connect(preview, "invalidated", draw, pane);
    g_signal_connect(preview, "notify::update", G_CALLBACK(update_toggled), this);
    // The zoom preview sets its size on each allocation, before this runs.
    g_signal_connect(gimp_preview_get_area(GIMP_PREVIEW(preview)), "size-allocate", G_CALLBACK(area_allocated),
                     this);
    limit_zoom_to_one_to_one();
    spinner = gtk_spinner_new();
    progress_bar = gtk_progress_bar_new();
    gtk_box_pack_start(GTK_BOX(busy_row), spinner, FALSE, FALSE, 0);
    busy_label = gtk_label_new("Computing...");
    gtk_box_pack_start(GTK_BOX(busy_row), busy_label, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(busy_row), progress_bar, TRUE, TRUE, 0);
    gtk_box_pack_start(GTK_BOX(box), busy_row, FALSE, FALSE, 0);
    gtk_widget_show_all(box);
    // Shown only while a computation is under way.
    gtk_widget_set_no_show_all(busy_row, TRUE);
    gtk_widget_hide(busy_row);
  }

 private:
  // The zoom preview opens as wide as its "size" style property says, 200
  // by default, which shows a whole photo too small to judge its light;
  // dragging the dialog larger still grows it up to GIMP's 512.
  static void open_at_preview_size(GtkWidget *zoom_preview) {
    constexpr int OPENING_SIZE = 360;
#if GTK_MAJOR_VERSION >= 3
    GtkCssProvider *css = gtk_css_provider_new();
    const std::string rule = "* { -GimpPreview-size: " + std::to_string(OPENING_SIZE) + "; }";
    gtk_css_provider_load_from_data(css, rule.c_str(), -1, nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(zoom_preview), GTK_STYLE_PROVIDER(css),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(css);
#else
    gtk_rc_parse_string(("style \"pellisand-preview\" { GimpPreview::size = " + std::to_string(OPENING_SIZE) +
                         " }\nwidget \"*.pellisand-preview\" style \"pellisand-preview\"")
                            .c_str());
    gtk_widget_set_name(zoom_preview, "pellisand-preview");
#endif
  }

  // Zooming in stops at 1:1, so that its steps reach it exactly; a layer
  // that fits keeps GIMP's range, the fitted view being 1:1 already. The
  // zoom model refuses a top beyond 256, which a preview not yet allocated
  // its size would ask for.
  void limit_zoom_to_one_to_one() {
    constexpr double GIMP_ZOOM_MAX = 256.0;
    GimpZoomModel *model = gimp_zoom_preview_get_model(GIMP_ZOOM_PREVIEW(preview));
    const double full = std::min(one_to_one_factor(), GIMP_ZOOM_MAX);
    if (!model || full <= 1.0) return;
    gdouble minimum = 1, maximum = 1;
    g_object_get(model, "minimum", &minimum, "maximum", &maximum, nullptr);
    if (maximum != full) gimp_zoom_model_set_range(model, std::min(minimum, 1.0), full);
  }

  void stop_busy_poll() {
    if (poll_.id != 0) g_source_remove(poll_.id);
    poll_.id = 0;
  }

  // The poll's data is not the side, so that drop_queued_settled leaves it.
  struct BusyPoll {
    GimpPreviewSide *side = nullptr;
    guint id = 0;
    gint64 since = 0;
  };

  static gboolean poll_busy(gpointer data) {
    const BusyPoll *poll = static_cast<BusyPoll *>(data);
    GimpPreviewSide *side = poll->side;
    if (g_get_monotonic_time() - poll->since < gint64{BUSY_ROW_DELAY_MS} * 1000) return G_SOURCE_CONTINUE;
    if (!gtk_widget_get_visible(side->busy_row)) {
      gtk_widget_show(side->busy_row);
      gtk_widget_show(side->spinner);
      gtk_widget_show(side->busy_label);
      gtk_spinner_start(GTK_SPINNER(side->spinner));
    }
    const double position = side->controller ? side->controller->progress() : -1.0;
    if (position >= 0) {
      gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(side->progress_bar), std::min(position, 1.0));
      gtk_widget_show(side->progress_bar);
    } else {
      gtk_widget_hide(side->progress_bar);
    }
    return G_SOURCE_CONTINUE;
  }

  static gboolean settled_on_main_loop(gpointer side) {
    static_cast<GimpPreviewSide *>(side)->controller->settled();
    return G_SOURCE_REMOVE;
  }

  static void update_toggled(GObject *, GParamSpec *, gpointer side) {
    static_cast<GimpPreviewSide *>(side)->controller->toggled();
  }

  static void area_allocated(GtkWidget *, GtkAllocation *, gpointer side) {
    static_cast<GimpPreviewSide *>(side)->limit_zoom_to_one_to_one();
  }

  BusyPoll poll_;
};
