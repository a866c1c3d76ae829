// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/gimp2/dialog/color_page.h"

#include <libgimp/gimp.h>
#include <libgimp/gimpui.h>

#include "hosts/gimp2/dialog/color_blur_frame.h"
#include "hosts/gimp2/dialog/free_wdata.h"

namespace {

constexpr const char *LOG_DOMAIN = "Pellisand";

}  // namespace

GtkWidget *create_color_page(FilterSettings *settings) {
  ColorPageData *page = g_new0(ColorPageData, 1);
  page->settings = settings;

  GtkWidget *vbox = gtk_vbox_new(FALSE, 4);
  gtk_container_set_border_width(GTK_CONTAINER(vbox), 4);
  attach_wdata(vbox, page);

  GtkWidget *template_box = add_framed_box(vbox, "Template");
  GtkWidget *combo = gimp_layer_combo_box_new(template_constraint, settings);
  page->template_combo = combo;
  gtk_widget_show(combo);
  gtk_box_pack_start(GTK_BOX(template_box), combo, FALSE, TRUE, 0);
  // Falls back to the first listed layer, and reports it, when `template_` is not listed.
  gimp_int_combo_box_connect(GIMP_INT_COMBO_BOX(combo), settings->template_, G_CALLBACK(template_changed),
                             settings);

  add_color_blur_frame(vbox, page);

  return vbox;
}

gboolean template_constraint(gint32 /*image_id*/, gint32 /*drawable_id*/, gpointer /*data*/) { return TRUE; }

void template_changed(GtkWidget *combo_box, gpointer data) {
  auto *settings = static_cast<FilterSettings *>(data);
  gint id;
  if (!gimp_int_combo_box_get_active(GIMP_INT_COMBO_BOX(combo_box), &id)) return;
  settings->template_ = id;
  settings->template_mask = gimp_layer_get_mask(id);
  // The documented debug line of a chosen template, which tests read too.
  g_log(LOG_DOMAIN, G_LOG_LEVEL_DEBUG, "Layer %d Mask %d\n", settings->template_, settings->template_mask);
}
