/*
 * Builds the page where the user picks a template layer and sets the blur taken before the colour
 * adjustment. Widgets start from the values in FilterSettings, and their handlers write each edit
 * straight back, so the settings must outlive the page. The template handler takes the settings
 * themselves, while the blur handler takes the page data, since it also has to reach the sigma
 * group.
 */
#include "dialog/color_page.h"

#include <libgimp/gimp.h>
#include <libgimp/gimpui.h>

#include "dialog/free_wdata.h"
#include "dialog/sigma_group.h"

namespace {

constexpr const char *LOG_DOMAIN = "Pellisand";

// A frame with a bordered vbox inside, packed into `parent`; returns the vbox.
GtkWidget *add_frame(GtkWidget *parent, const char *title) {
  GtkWidget *frame = gtk_frame_new(title);
  gtk_widget_show(frame);
  gtk_box_pack_start(GTK_BOX(parent), frame, FALSE, TRUE, 0);
  GtkWidget *vbox = gtk_vbox_new(FALSE, 4);
  gtk_widget_show(vbox);
  gtk_container_set_border_width(GTK_CONTAINER(vbox), 4);
  gtk_container_add(GTK_CONTAINER(frame), vbox);
  return vbox;
}

}  // namespace

GtkWidget *create_color_page(FilterSettings *settings) {
  ColorPageData *page = g_new0(ColorPageData, 1);
  page->updating = 1;
  page->settings = settings;

  GtkWidget *vbox = gtk_vbox_new(FALSE, 4);
  gtk_container_set_border_width(GTK_CONTAINER(vbox), 4);
  // The blur handler holds a bare pointer to this record, so it is tied to the widget whose
  // children use it.
  attach_wdata(vbox, page);

  GtkWidget *template_box = add_frame(vbox, "Template");
  GtkWidget *combo = gimp_layer_combo_box_new(template_constraint, settings);
  gtk_widget_show(combo);
  gtk_box_pack_start(GTK_BOX(template_box), combo, FALSE, TRUE, 0);
  // Falls back to the first listed layer, and reports it, when `template_` is not listed.
  gimp_int_combo_box_connect(GIMP_INT_COMBO_BOX(combo), settings->template_, G_CALLBACK(template_changed),
                             settings);

  GtkWidget *blur_box = add_frame(vbox, "Blur");
  page->blur_check = gtk_check_button_new_with_label("Blur images before adjustment");
  gtk_widget_show(page->blur_check);
  gtk_box_pack_start(GTK_BOX(blur_box), page->blur_check, FALSE, TRUE, 0);
  // Set before connecting, so the initial state writes nothing.
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(page->blur_check), settings->color_blur != 0);
  g_signal_connect(page->blur_check, "toggled", G_CALLBACK(blur_toggled), page);

  // The group is handed the addresses of the two sigmas rather than their values, so the settings
  // record must not move while the page exists.
  page->sigma_group = create_sigma_group(&settings->color_xsigma, &settings->color_ysigma, 0.1f, 16.0f, 0.1f);
  gtk_widget_show(page->sigma_group);
  // Matches what blur_toggled does later; that handler has not run for the initial state.
  gtk_widget_set_sensitive(page->sigma_group, settings->color_blur != 0);
  gtk_box_pack_start(GTK_BOX(blur_box), page->sigma_group, FALSE, TRUE, 0);

  page->updating = 0;
  return vbox;
}

// Accepting every candidate leaves the combo box unfiltered, so the layer being adjusted can also
// be chosen as its own template.
gboolean template_constraint(gint32 /*image_id*/, gint32 /*drawable_id*/, gpointer /*data*/) { return TRUE; }

void template_changed(GtkWidget *combo_box, gpointer data) {
  auto *settings = static_cast<FilterSettings *>(data);
  gint id;
  // With no active entry, as when the list is empty, the earlier template and mask stay as they
  // are.
  if (!gimp_int_combo_box_get_active(GIMP_INT_COMBO_BOX(combo_box), &id)) return;
  settings->template_ = id;
  // The mask is looked up again with each choice so that the pair always belongs together; a layer
  // without a mask gives -1.
  settings->template_mask = gimp_layer_get_mask(id);
  g_log(LOG_DOMAIN, G_LOG_LEVEL_DEBUG, "Layer %d Mask %d\n", settings->template_, settings->template_mask);
}

void blur_toggled(GtkToggleButton *button, gpointer data) {
  auto *page = static_cast<ColorPageData *>(data);
  const gboolean checked = gtk_toggle_button_get_active(button);
  page->settings->color_blur = checked ? 1 : 0;
  gtk_widget_set_sensitive(page->sigma_group, checked);
}
