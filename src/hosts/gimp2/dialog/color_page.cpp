// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/gimp2/dialog/color_page.h"

#include <libgimp/gimp.h>
#include <libgimp/gimpui.h>

#include "hosts/gimp2/dialog/color_blur_frame.h"
#include "hosts/gimp2/dialog/free_wdata.h"

namespace {

constexpr const char *LOG_DOMAIN = "Pellisand";

// The list opens on the last template while it is still a layer; else on
// another layer of the image, as matching a layer to itself changes nothing;
// else on the layer itself.
gint32 default_template(const FilterSettings &settings) {
  if (settings.template_ >= 0 && gimp_item_is_valid(settings.template_) && gimp_item_is_layer(settings.template_))
    return settings.template_;
  gint count = 0;
  gint32 *layers = gimp_image_get_layers(gimp_item_get_image(settings.drawable), &count);
  gint32 chosen = settings.drawable;
  for (gint i = 0; i < count; ++i)
    if (layers[i] != settings.drawable) {
      chosen = layers[i];
      break;
    }
  g_free(layers);
  return chosen;
}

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
  gimp_help_set_help_data(combo, procedure_parameter(PARAM_TEMPLATE).tooltip, nullptr);
  gtk_widget_show(combo);
  gtk_box_pack_start(GTK_BOX(template_box), combo, FALSE, TRUE, 0);
  // Reports the template it opens on at once, as a choice of the user's.
  gimp_int_combo_box_connect(GIMP_INT_COMBO_BOX(combo), default_template(*settings), G_CALLBACK(template_changed),
                             settings);
  // The list may have opened on that layer already, and then says nothing.
  gint shown = -1;
  if (gimp_int_combo_box_get_active(GIMP_INT_COMBO_BOX(combo), &shown) && shown != settings->template_)
    template_changed(combo, settings);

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
