/*
 * Builds the correction, strength and tile rows for both pages around one shared
 * CorrectionRowsData. An edit goes first into the extended record and then to the matching widget
 * on the other page, with `updating` stopping that widget's signal from starting the same work
 * again. The colour page must be built first, because its call allocates the shared data that the
 * Highpass call reuses.
 */
#include "dialog/correction_rows.h"

#include "dialog/free_wdata.h"
#include "settings/parameter_table.h"

namespace {

// Moving one slider to 40 stores 40 and sets the other slider, whose own "value-changed" re-enters
// here and returns at once because `updating` is set.
void strength_changed(GtkRange *range, gpointer data) {
  auto *rows = static_cast<CorrectionRowsData *>(data);
  if (rows->updating) return;
  rows->updating = 1;
  rows->extended->strength = gtk_range_get_value(range);
  // An entry is null until its page has been built, and the slider being moved is passed over.
  for (GtkWidget *scale : rows->strength_scale)
    if (scale && scale != GTK_WIDGET(range)) gtk_range_set_value(GTK_RANGE(scale), rows->extended->strength);
  rows->updating = 0;
}

// Works as strength_changed does: the record first, then the other page's check box under the same
// guard.
void tile_toggled(GtkToggleButton *button, gpointer data) {
  auto *rows = static_cast<CorrectionRowsData *>(data);
  if (rows->updating) return;
  rows->updating = 1;
  rows->extended->tile = gtk_toggle_button_get_active(button) ? 1 : 0;
  for (GtkWidget *check : rows->tile_check)
    if (check && check != GTK_WIDGET(button)) gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(check), rows->extended->tile);
  rows->updating = 0;
}

// Needs no guard, as this choice exists on one page only and no other widget has to follow.
void divide_toggled(GtkToggleButton *button, gpointer data) {
  auto *rows = static_cast<CorrectionRowsData *>(data);
  rows->extended->correction = gtk_toggle_button_get_active(button) ? CORRECTION_DIVIDE : CORRECTION_SUBTRACT;
}

GtkWidget *correction_row(CorrectionRowsData *rows) {
  GtkWidget *row = gtk_hbox_new(FALSE, 4);
  gtk_box_pack_start(GTK_BOX(row), gtk_label_new("Correction:"), FALSE, TRUE, 0);
  GtkWidget *subtract = gtk_radio_button_new_with_label_from_widget(nullptr, "Subtract");
  // Joined to the group of "Subtract", so switching either button also toggles this one. One
  // handler on it therefore sees changes in both directions.
  rows->divide_radio = gtk_radio_button_new_with_label_from_widget(GTK_RADIO_BUTTON(subtract), "Divide");
  gtk_box_pack_start(GTK_BOX(row), subtract, FALSE, TRUE, 0);
  gtk_box_pack_start(GTK_BOX(row), rows->divide_radio, FALSE, TRUE, 0);
  // Set before connecting, so showing the stored choice does not write to the record.
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(rows->divide_radio),
                               rows->extended->correction == CORRECTION_DIVIDE);
  g_signal_connect(rows->divide_radio, "toggled", G_CALLBACK(divide_toggled), rows);
  return row;
}

}  // namespace

GtkWidget *create_correction_rows(ExtendedRecord *extended, CorrectionPage page, CorrectionRowsData **data) {
  if (page == CORRECTION_ON_COLOR_PAGE) {
    *data = g_new0(CorrectionRowsData, 1);
    (*data)->extended = extended;
  }
  // On the Highpass page this is the pointer the colour page's call stored, so both pages'
  // handlers share one record and one guard.
  CorrectionRowsData *rows = *data;
  rows->updating = 1;
  GtkWidget *box = gtk_vbox_new(FALSE, 4);
  if (page == CORRECTION_ON_COLOR_PAGE) attach_wdata(box, rows);
  if (page == CORRECTION_ON_HIGHPASS_PAGE) gtk_box_pack_start(GTK_BOX(box), correction_row(rows), FALSE, TRUE, 0);

  const ParameterInfo &strength = extended_setting(EXTENDED_STRENGTH);
  GtkWidget *strength_row = gtk_hbox_new(FALSE, 4);
  gtk_box_pack_start(GTK_BOX(strength_row), gtk_label_new("Strength (%):"), FALSE, TRUE, 0);
  GtkWidget *scale =
      gtk_hscale_new_with_range(strength.dialog_range.min, strength.dialog_range.max, strength.dialog_step);
  // The slider limits what it shows to its range. With the handler connected only afterwards, a
  // stored strength outside that range stays in the record until the user moves the slider.
  gtk_range_set_value(GTK_RANGE(scale), extended->strength);
  gtk_box_pack_start(GTK_BOX(strength_row), scale, TRUE, TRUE, 0);
  g_signal_connect(scale, "value-changed", G_CALLBACK(strength_changed), rows);
  gtk_box_pack_start(GTK_BOX(box), strength_row, FALSE, TRUE, 0);
  // From here on, edits on the other page reach this slider too.
  rows->strength_scale[page] = scale;

  GtkWidget *tile = gtk_check_button_new_with_label("Tileable (wrap around the edges)");
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(tile), extended->tile != 0);
  g_signal_connect(tile, "toggled", G_CALLBACK(tile_toggled), rows);
  gtk_box_pack_start(GTK_BOX(box), tile, FALSE, TRUE, 0);
  rows->tile_check[page] = tile;

  gtk_widget_show_all(box);
  rows->updating = 0;
  return box;
}
