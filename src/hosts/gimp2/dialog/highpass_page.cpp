// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/gimp2/dialog/highpass_page.h"

// The widget library's headers expect GEGL's (and so babl's) declarations first.
#include <gegl.h>
#include <libgimpwidgets/gimpwidgets.h>

#include "core/settings/declared_ranges.h"
#include "core/settings/parameter_table.h"
#include "hosts/common/typed_value_check.h"
#include "hosts/gimp2/dialog/free_wdata.h"
#include "hosts/gimp2/dialog/sigma_group.h"

namespace {

// One row of the "Polynome settings" table; the spin is live only for Polynome.
GtkWidget *attach_polynome_row(GtkWidget *table, guint row, int parameter, uint32_t value, bool polynome,
                               GCallback changed, HighpassPageData *page) {
  const ParameterInfo &info = procedure_parameter(parameter);
  GtkWidget *label = gtk_label_new(info.dialog_label);
  gtk_misc_set_alignment(GTK_MISC(label), 1.0, 0.5);
  // Label in column 0, spin in column 1; row 2, for example, lies between the table's edges 2 and
  // 3.
  gtk_table_attach(GTK_TABLE(table), label, 0, 1, row, row + 1, GTK_FILL, GTK_FILL, 0, 0);
  GtkWidget *spin =
      gtk_spin_button_new_with_range(info.dialog_range.min, info.dialog_range.max, info.dialog_step);
  gimp_help_set_help_data(spin, info.tooltip, nullptr);
  refuse_values_beyond_range(spin, setting_title(info));
  gtk_table_attach(GTK_TABLE(table), spin, 1, 2, row, row + 1, GTK_FILL, GTK_FILL, 0, 0);
  // The spin clamps the value into dialog_range. It is connected only below, so neither the
  // initial value nor a clamped one is written to the settings.
  gtk_spin_button_set_value(GTK_SPIN_BUTTON(spin), static_cast<double>(value));
  gtk_widget_set_sensitive(spin, polynome);
  g_signal_connect(spin, "value-changed", changed, page);
  return spin;
}

// A radio button turning on selects its method and (de)activates the polynome
// controls; the one turning off does nothing.
void method_toggled(HighpassPageData *page, GtkToggleButton *button, int32_t method) {
  // Changes made by code while the page is being built, or from inside another callback, must not
  // reach the settings.
  if (page->updating) return;
  page->updating = 1;
  // One click toggles two buttons, the old one off and the new one on. Acting only on the active
  // one makes the result independent of the order in which the two signals arrive.
  if (gtk_toggle_button_get_active(button)) {
    page->settings->method = method;
    const gboolean polynome = method == METHOD_POLYNOME;
    // Only the sensitivity changes; the three counts keep their values and are there again when
    // Polynome is chosen next.
    gtk_widget_set_sensitive(page->samples_spin, polynome);
    gtk_widget_set_sensitive(page->xdegree_spin, polynome);
    gtk_widget_set_sensitive(page->ydegree_spin, polynome);
  }
  page->updating = 0;
}

// Spin values are whole numbers; truncation keeps a typed value as typed.
void store_count(HighpassPageData *page, GtkSpinButton *spin, uint32_t *field) {
  // Shares the guard with method_toggled. The value is read from the spin itself, so the field
  // gets what the widget holds, already within its range.
  if (page->updating) return;
  page->updating = 1;
  *field = static_cast<uint32_t>(static_cast<int32_t>(gtk_spin_button_get_value(spin)));
  page->updating = 0;
}

}  // namespace

// Fills the page record first, then builds the widgets from top to bottom with updating set, and
// lets the callbacks work only at the very end. The callbacks get the page record, not the
// settings, as their user data.
GtkWidget *create_highpass_page(FilterSettings *settings) {
  HighpassPageData *page = g_new0(HighpassPageData, 1);
  page->updating = 1;
  page->settings = settings;
  // False for the colour method as well, so the three spins then start insensitive, which fits
  // Gauss being the active button.
  const bool polynome = settings->method == METHOD_POLYNOME;

  GtkWidget *vbox = gtk_vbox_new(FALSE, 4);
  gtk_container_set_border_width(GTK_CONTAINER(vbox), 4);
  // From here on the vbox owns the page record; nothing else may free it.
  attach_wdata(vbox, page);

  GtkWidget *radio_row = gtk_hbox_new(FALSE, 2);
  gtk_widget_show(radio_row);
  gtk_box_pack_start(GTK_BOX(vbox), radio_row, FALSE, TRUE, 4);

  // For the colour method neither is set here; the group's first button, Gauss, is active then.
  page->gauss_radio = gtk_radio_button_new_with_label_from_widget(nullptr, "Gauss");
  gimp_help_set_help_data(page->gauss_radio, highpass_method_tooltip(METHOD_GAUSS), nullptr);
  gtk_widget_show(page->gauss_radio);
  gtk_box_pack_start(GTK_BOX(radio_row), page->gauss_radio, FALSE, TRUE, 0);
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(page->gauss_radio), settings->method == METHOD_GAUSS);
  g_signal_connect(page->gauss_radio, "toggled", G_CALLBACK(gauss_toggled), page);

  // Made from the Gauss button to join its group, so that turning one on turns the other off.
  page->polynome_radio =
      gtk_radio_button_new_with_label_from_widget(GTK_RADIO_BUTTON(page->gauss_radio), "Polynome");
  gimp_help_set_help_data(page->polynome_radio, highpass_method_tooltip(METHOD_POLYNOME), nullptr);
  gtk_widget_show(page->polynome_radio);
  gtk_box_pack_start(GTK_BOX(radio_row), page->polynome_radio, FALSE, TRUE, 0);
  // Turning Polynome on turns Gauss off, and gauss_toggled is already connected; updating makes
  // that call return at once.
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(page->polynome_radio), polynome);
  g_signal_connect(page->polynome_radio, "toggled", G_CALLBACK(polynome_toggled), page);

  GtkWidget *kernel_frame = gtk_frame_new("Blur kernel");
  gtk_widget_show(kernel_frame);
  gtk_box_pack_start(GTK_BOX(vbox), kernel_frame, FALSE, TRUE, 0);
  // The group gets the addresses of the two sigma fields, not the page record, so the settings
  // must stay where they are while it exists. Nothing here makes it insensitive for Polynome.
  page->sigma_group =
      create_sigma_group(&settings->hp_xsigma, &settings->hp_ysigma, procedure_parameter(PARAM_XSIGMA),
                         procedure_parameter(PARAM_YSIGMA));
  gtk_widget_show(page->sigma_group);
  gtk_container_add(GTK_CONTAINER(kernel_frame), page->sigma_group);

  GtkWidget *polynome_frame = gtk_frame_new("Polynome settings");
  gtk_box_pack_start(GTK_BOX(vbox), polynome_frame, FALSE, TRUE, 0);
  GtkWidget *table = gtk_table_new(3, 2, FALSE);
  gtk_container_set_border_width(GTK_CONTAINER(table), 4);
  gtk_table_set_row_spacings(GTK_TABLE(table), 4);
  gtk_table_set_col_spacings(GTK_TABLE(table), 4);
  gtk_container_add(GTK_CONTAINER(polynome_frame), table);

  // The rows 0 to 2 fill the table of three rows made above; a further row needs a larger count
  // there, and its spin a line in method_toggled to follow the method.
  page->xdegree_spin =
      attach_polynome_row(table, 0, PARAM_DEGREE_X, settings->degree_x, polynome, G_CALLBACK(xdegree_changed), page);
  page->ydegree_spin =
      attach_polynome_row(table, 1, PARAM_DEGREE_Y, settings->degree_y, polynome, G_CALLBACK(ydegree_changed), page);
  page->samples_spin =
      attach_polynome_row(table, 2, PARAM_NSAMPLES, settings->nsamples, polynome, G_CALLBACK(samples_changed), page);
  // attach_polynome_row shows neither label nor spin, and the table is not shown either; this call
  // shows them all with the frame. The vbox itself stays hidden for the caller to show.
  gtk_widget_show_all(polynome_frame);

  // Must come after the last change made to a widget here. Left at 1, it would make every callback
  // return early and no edit would be stored.
  page->updating = 0;
  return vbox;
}

// Called for both directions of the toggle; method_toggled sorts out which one it is.
void gauss_toggled(GtkToggleButton *button, gpointer data) {
  method_toggled(static_cast<HighpassPageData *>(data), button, METHOD_GAUSS);
}

void polynome_toggled(GtkToggleButton *button, gpointer data) {
  method_toggled(static_cast<HighpassPageData *>(data), button, METHOD_POLYNOME);
}

// The three count callbacks differ only in the field whose address they pass, and the spin that
// sent the signal supplies the value.
void xdegree_changed(GtkSpinButton *spin, gpointer data) {
  auto *page = static_cast<HighpassPageData *>(data);
  store_count(page, spin, &page->settings->degree_x);
}

void ydegree_changed(GtkSpinButton *spin, gpointer data) {
  auto *page = static_cast<HighpassPageData *>(data);
  store_count(page, spin, &page->settings->degree_y);
}

void samples_changed(GtkSpinButton *spin, gpointer data) {
  auto *page = static_cast<HighpassPageData *>(data);
  store_count(page, spin, &page->settings->nsamples);
}
