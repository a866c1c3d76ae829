// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/gimp2/dialog/color_blur_frame.h"

// The widget library's headers expect GEGL's (and so babl's) declarations first.
#include <gegl.h>
#include <libgimpwidgets/gimpwidgets.h>

#include "hosts/gimp2/dialog/sigma_group.h"

// Builds the blur part of the colour page from the stored settings and keeps the record in step
// with it. add_color_blur_frame puts a check button and a sigma group into a box from
// add_framed_box; blur_toggled then writes a change of the check to color_blur and turns the group
// on or off. The callback reaches both the page record and the settings by pointer, so they must
// live as long as the check button can still change.
GtkWidget *add_framed_box(GtkWidget *parent, const char *title) {
  GtkWidget *frame = gtk_frame_new(title);
  gtk_widget_show(frame);
  gtk_box_pack_start(GTK_BOX(parent), frame, FALSE, TRUE, 0);
  GtkWidget *vbox = gtk_vbox_new(FALSE, 4);
  gtk_widget_show(vbox);
  gtk_container_set_border_width(GTK_CONTAINER(vbox), 4);
  gtk_container_add(GTK_CONTAINER(frame), vbox);
  return vbox;
}

void add_color_blur_frame(GtkWidget *page_box, ColorPageData *page) {
  FilterSettings *settings = page->settings;
  GtkWidget *blur_box = add_framed_box(page_box, "Blur");
  page->blur_check = gtk_check_button_new_with_label(procedure_parameter(PARAM_COLOR_BLUR).dialog_label);
  gimp_help_set_help_data(page->blur_check, procedure_parameter(PARAM_COLOR_BLUR).tooltip, nullptr);
  gtk_widget_show(page->blur_check);
  gtk_box_pack_start(GTK_BOX(blur_box), page->blur_check, FALSE, TRUE, 0);
  // Set before connecting, so the initial state writes nothing.
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(page->blur_check), settings->color_blur != 0);
  g_signal_connect(page->blur_check, "toggled", G_CALLBACK(blur_toggled), page);

  // blur_toggled, connected above, uses page->sigma_group, so the field must be filled before the
  // check can next change.
  page->sigma_group = create_sigma_group(&settings->color_xsigma, &settings->color_ysigma,
                                         record_setting(SETTING_COLOR_XSIGMA), record_setting(SETTING_COLOR_YSIGMA));
  gtk_widget_show(page->sigma_group);
  gtk_widget_set_sensitive(page->sigma_group, settings->color_blur != 0);
  gtk_box_pack_start(GTK_BOX(blur_box), page->sigma_group, FALSE, TRUE, 0);
}

// Unchecking only makes the sigmas insensitive; their values stay.
void blur_toggled(GtkToggleButton *button, gpointer data) {
  auto *page = static_cast<ColorPageData *>(data);
  const gboolean checked = gtk_toggle_button_get_active(button);
  // Stored as exactly 1 or 0, while the frame shows any nonzero value as checked: a record holding
  // 5 keeps it until a toggle.
  page->settings->color_blur = checked ? 1 : 0;
  gtk_widget_set_sensitive(page->sigma_group, checked);
}
