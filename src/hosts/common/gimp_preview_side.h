// SPDX-License-Identifier: GPL-3.0-or-later
// What both GIMPs' preview panes do alike with their widgets: GIMP's preview
// widget above a "Computing..." row, and GLib's main loop for the settled
// calls. The calls are the same in GIMP 2.10 (GTK 2) and GIMP 3 (GTK 3), so
// each host compiles this header with its own; only the drawing, the layer
// and the settings stay with each pane.
#pragma once

#include <libgimp/gimpui.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "hosts/common/preview/preview_controller.h"
#include "hosts/common/preview/preview_pane_side.h"

class GimpPreviewSide : public PreviewPaneSide {
 public:
  GtkWidget *box = nullptr;
  GtkWidget *preview = nullptr;
  GtkWidget *busy_row = nullptr;
  GtkWidget *spinner = nullptr;
  // A pane resets it first thing in its destructor: it stops its worker and
  // drops the queued calls while the pane it calls back is still whole.
  std::unique_ptr<PreviewController> controller;

  bool preview_on() override { return gimp_preview_get_update(GIMP_PREVIEW(preview)); }

  void show_busy(bool busy) override {
    if (busy) {
      gtk_widget_show_all(busy_row);
      gtk_spinner_start(GTK_SPINNER(spinner));
    } else {
      gtk_spinner_stop(GTK_SPINNER(spinner));
      gtk_widget_hide(busy_row);
    }
  }

  void redraw() override { gimp_preview_invalidate(GIMP_PREVIEW(preview)); }

  // Draws the part of the latest result that the preview shows, as
  // `bytes_of(pixels, x, y, width, height)` turns it into the preview's
  // bytes; nothing once OK has finished (no channels then).
  template <typename BytesOf>
  void draw_shown(BytesOf bytes_of) {
    gint x, y, width, height;
    gimp_preview_get_position(GIMP_PREVIEW(preview), &x, &y);
    gimp_preview_get_size(GIMP_PREVIEW(preview), &width, &height);
    std::vector<uint8_t> part;
    int channels = 0;
    controller->read_shown([&](const LayerImage &pixels) {
      part = bytes_of(pixels, x, y, width, height);
      channels = pixels.channels;
    });
    if (channels == 0 || part.size() != static_cast<size_t>(width) * height * channels) return;
    gimp_preview_draw_buffer(GIMP_PREVIEW(preview), part.data(), width * channels);
  }

  // g_idle_add may be called from any thread.
  void queue_settled() override { g_idle_add(settled_on_main_loop, this); }

  void drop_queued_settled() override {
    while (g_source_remove_by_user_data(this)) {
    }
  }

  // Puts `drawable_preview` above the busy row, in `box`, and follows its
  // "Preview" toggle; `draw` answers its "invalidated" with `pane`.
  void lay_out(GtkWidget *drawable_preview, GCallback draw, gpointer pane) {
#if GTK_MAJOR_VERSION >= 3
    box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 4);
    busy_row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 4);
#else
    box = gtk_vbox_new(FALSE, 4);
    busy_row = gtk_hbox_new(FALSE, 4);
#endif
    preview = drawable_preview;
    gtk_container_set_border_width(GTK_CONTAINER(box), 4);
    gtk_box_pack_start(GTK_BOX(box), preview, TRUE, TRUE, 0);
    g_signal_connect(preview, "invalidated", draw, pane);
    g_signal_connect(preview, "notify::update", G_CALLBACK(update_toggled), this);
    spinner = gtk_spinner_new();
    gtk_box_pack_start(GTK_BOX(busy_row), spinner, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(busy_row), gtk_label_new("Computing..."), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), busy_row, FALSE, FALSE, 0);
    gtk_widget_show_all(box);
    // Shown only while a computation is under way.
    gtk_widget_set_no_show_all(busy_row, TRUE);
    gtk_widget_hide(busy_row);
  }

 private:
  static gboolean settled_on_main_loop(gpointer side) {
    static_cast<GimpPreviewSide *>(side)->controller->settled();
    return G_SOURCE_REMOVE;
  }

  static void update_toggled(GObject *, GParamSpec *, gpointer side) {
    static_cast<GimpPreviewSide *>(side)->controller->toggled();
  }
};
