// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/gimp3/pellisand_dialog.h"

#include <libgimp/gimpui.h>

#include <functional>
#include <string>

#include "core/settings/declared_ranges.h"
#include "core/settings/operation_settings.h"
#include "core/settings/parameter_table.h"
#include "hosts/common/typed_value_check.h"
#include "hosts/gimp3/canvas_preview_toggle.h"
#include "hosts/gimp3/config_settings.h"
#include "hosts/gimp3/gimp3_preview_pane.h"
#include "hosts/gimp3/settings_file_buttons.h"
#include "hosts/gimp3/stored_template.h"

namespace {

enum Page { COLOR_PAGE, HIGHPASS_PAGE };

struct SigmaPair {
  GObject *config;
  const ParameterInfo &x_row, &y_row;
  const char *x = config_property(x_row), *y = config_property(y_row);
  GtkWidget *chain = nullptr, *x_spin = nullptr, *y_spin = nullptr;
};

// A pair a run reads only while `setting` is on is live only then, as in GIMP 2.10.
void follow_switch(GObject *config, const ParameterInfo &setting, const SigmaPair &pair) {
  for (GtkWidget *widget : {pair.x_spin, pair.y_spin, pair.chain})
    g_object_bind_property(config, config_property(setting), widget, "sensitive", G_BINDING_SYNC_CREATE);
}

// A chained pair moves together: a change of one sigma sets the other.
void follow(GObject *, GParamSpec *property, gpointer data) {
  SigmaPair *pair = static_cast<SigmaPair *>(data);
  if (!gimp_chain_button_get_active(GIMP_CHAIN_BUTTON(pair->chain))) return;
  const bool x_changed = g_strcmp0(property->name, pair->x) == 0;
  gdouble value = 0, other = 0;
  g_object_get(pair->config, x_changed ? pair->x : pair->y, &value, x_changed ? pair->y : pair->x, &other,
               nullptr);
  if (value != other) g_object_set(pair->config, x_changed ? pair->y : pair->x, value, nullptr);
}

// The table's plain-words tooltip, in place of the registered description
// that GIMP's property widgets show.
GtkWidget *explained(GtkWidget *widget, const char *tooltip) {
  gimp_help_set_help_data(widget, tooltip, nullptr);
  return widget;
}

GtkWidget *spin(GObject *config, const ParameterInfo &info, int digits) {
  GtkWidget *button =
      gimp_prop_spin_button_new(config, config_property(info), info.dialog_step, info.dialog_step * 10, digits);
  gtk_spin_button_set_range(GTK_SPIN_BUTTON(button), info.dialog_range.min, info.dialog_range.max);
  refuse_values_beyond_range(button, setting_title(info));
  return explained(button, info.tooltip);
}

// A number's slider spans the table's slider range, its spin the typed one.
GtkWidget *scale_entry(GObject *config, const ParameterInfo &info) {
  GtkWidget *entry = gimp_prop_scale_entry_new(config, config_property(info), info.dialog_label, 1.0, TRUE,
                                               info.slider_range.min, info.slider_range.max);
  refuse_values_beyond_range(gimp_label_spin_get_spin_button(GIMP_LABEL_SPIN(entry)), setting_title(info));
  return explained(entry, info.tooltip);
}

// Both pages' check box of the one setting, told what OK then does there.
GtkWidget *editable_check_button(GObject *config, const char *tooltip) {
  const ParameterInfo &row = gimp3_setting(GIMP3_SETTING_EDITABLE);
  GtkWidget *button = gimp_prop_check_button_new(config, config_property(row), row.dialog_label);
  gtk_widget_set_tooltip_text(button, tooltip);
  return button;
}

// The label tells what the widget tells.
void add_row(GtkGrid *grid, int row, const char *label, GtkWidget *widget) {
  GtkWidget *text = gtk_label_new(label);
  gchar *tooltip = gtk_widget_get_tooltip_text(widget);
  explained(text, tooltip);
  g_free(tooltip);
  gtk_label_set_xalign(GTK_LABEL(text), 0.0f);
  gtk_grid_attach(grid, text, 0, row, 1, 1);
  gtk_grid_attach(grid, widget, 1, row, 1, 1);
}

// A row with the spin of `info`, labelled as its row; the spin.
GtkWidget *add_spin_row(GtkGrid *grid, int row, GObject *config, const ParameterInfo &info, int digits) {
  GtkWidget *button = spin(config, info, digits);
  add_row(grid, row, info.dialog_label, button);
  return button;
}

// The X and Y sigma rows with a chain beside them.
void add_sigma_pair(GtkGrid *grid, int row, SigmaPair *pair, int digits) {
  pair->x_spin = add_spin_row(grid, row, pair->config, pair->x_row, digits);
  pair->y_spin = add_spin_row(grid, row + 1, pair->config, pair->y_row, digits);
  pair->chain = explained(gimp_chain_button_new(GIMP_CHAIN_RIGHT), SIGMA_CHAIN_TOOLTIP);
  gimp_chain_button_set_active(GIMP_CHAIN_BUTTON(pair->chain), TRUE);
  gtk_grid_attach(grid, pair->chain, 2, row, 1, 2);
  g_signal_connect(pair->config, (std::string("notify::") + pair->x).c_str(), G_CALLBACK(follow), pair);
  g_signal_connect(pair->config, (std::string("notify::") + pair->y).c_str(), G_CALLBACK(follow), pair);
}

// The rows of the settings that came after the 13, made from their rows, at
// the foot of a page (so that the rows above keep their places): each one a
// run of `method` reads.
void add_setting_rows(GtkGrid *grid, int row, GObject *config, int32_t method) {
  for (int i = 0; i < EXTENDED_SETTING_COUNT; ++i) {
    const ParameterInfo &setting = extended_setting(i);
    if (!offered_for_method(setting, method)) continue;
    const char *property = config_property(setting);
    switch (setting.type) {
      case ParameterType::CHOICE:
        add_row(grid, row, setting.dialog_label,
                explained(gimp_prop_choice_combo_box_new(config, property), setting.tooltip));
        break;
      case ParameterType::SWITCH:
        gtk_grid_attach(grid, explained(gimp_prop_check_button_new(config, property, setting.dialog_label), setting.tooltip),
                        0, row, 2, 1);
        break;
      default:
        gtk_grid_attach(grid, scale_entry(config, setting), 0, row, 3, 1);
        break;
    }
    ++row;
  }
}

GtkGrid *page_grid() {
  GtkWidget *grid = gtk_grid_new();
  gtk_grid_set_row_spacing(GTK_GRID(grid), 6);
  gtk_grid_set_column_spacing(GTK_GRID(grid), 6);
  gtk_container_set_border_width(GTK_CONTAINER(grid), 12);
  return GTK_GRID(grid);
}

// The method OK runs: the page in front picks it, the radios the high-pass.
int method_shown(GtkNotebook *notebook, GtkToggleButton *gauss) {
  if (gtk_notebook_get_current_page(notebook) == COLOR_PAGE) return METHOD_COLOR;
  return gtk_toggle_button_get_active(gauss) ? METHOD_GAUSS : METHOD_POLYNOME;
}

// What an edit restarts: the pane, and the canvas while the dialog is open.
struct Previews {
  Gimp3PreviewPane *pane;
  CanvasPreviewToggle *canvas;
};

void edited(gpointer data) {
  auto *previews = static_cast<Previews *>(data);
  gimp3_preview_pane_edited(previews->pane);
  if (previews->canvas) canvas_preview_edited(previews->canvas);
}
void config_edited(GObject *, GParamSpec *, gpointer previews) { edited(previews); }
void page_switched(GtkNotebook *, gpointer, guint, gpointer previews) { edited(previews); }
void method_toggled(GtkToggleButton *, gpointer previews) { edited(previews); }

// The polynome's rows are live only while Polynome is chosen, as in GIMP 2.10.
struct PolynomeRows {
  GtkWidget *spins[3];
};

void polynome_toggled(GtkToggleButton *polynome, gpointer data) {
  for (GtkWidget *spin : static_cast<PolynomeRows *>(data)->spins)
    gtk_widget_set_sensitive(spin, gtk_toggle_button_get_active(polynome));
}

// The template the list opens on: the caller's; else the last one while it
// is still a layer; else another layer of the image, as matching a layer to
// itself changes nothing; else the layer itself. Owned by GIMP.
GimpDrawable *default_template(GimpDrawable *chosen, GimpProcedureConfig *config, GimpDrawable *layer) {
  if (chosen) return chosen;
  if (GimpDrawable *stored = stored_template_layer(config)) return stored;
  GimpDrawable *other = layer;
  GimpLayer **layers = gimp_image_get_layers(gimp_item_get_image(GIMP_ITEM(layer)));
  for (GimpLayer **each = layers; each && *each; ++each)
    if (GIMP_DRAWABLE(*each) != layer) {
      other = GIMP_DRAWABLE(*each);
      break;
    }
  g_free(layers);
  return other;
}

void template_changed(GtkWidget *combo, gpointer config) {
  gint id = -1;
  if (gimp_int_combo_box_get_active(GIMP_INT_COMBO_BOX(combo), &id))
    g_object_set(config, config_property(procedure_parameter(PARAM_TEMPLATE)), gimp_drawable_get_by_id(id), nullptr);
}

}  // namespace

bool run_pellisand_dialog(GimpProcedure *procedure, GimpProcedureConfig *procedure_config, GimpDrawable *layer,
                          LayerImage *result) {
  gimp_ui_init("pellisand");
  GObject *config = G_OBJECT(procedure_config);
  GtkWidget *dialog = gimp_procedure_dialog_new(procedure, procedure_config, "Pellisand");
  GtkWidget *row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
  gtk_box_pack_start(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(dialog))), row, TRUE, TRUE, 0);
  GtkWidget *notebook = gtk_notebook_new();
  gtk_box_pack_start(GTK_BOX(row), notebook, TRUE, TRUE, 0);
  // Under the pages and the preview, where a refused value is told.
  GtkWidget *refusals = refusal_label_new(dialog);
  gtk_widget_set_margin_start(refusals, 12);
  gtk_box_pack_start(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(dialog))), refusals, FALSE, FALSE, 0);

  GtkGrid *color = page_grid();
  GtkWidget *templ = gimp_layer_combo_box_new(nullptr, nullptr, nullptr);
  // GIMP 3 keeps no drawable as a last value: the stored id stands in.
  GimpDrawable *chosen = nullptr;
  g_object_get(config, config_property(procedure_parameter(PARAM_TEMPLATE)), &chosen, nullptr);
  GimpDrawable *start = default_template(chosen, procedure_config, layer);
  gimp_int_combo_box_set_active(GIMP_INT_COMBO_BOX(templ), gimp_item_get_id(GIMP_ITEM(start)));
  if (chosen) g_object_unref(chosen);
  template_changed(templ, config);
  g_signal_connect(templ, "changed", G_CALLBACK(template_changed), config);
  add_row(color, 0, "Template:", explained(templ, procedure_parameter(PARAM_TEMPLATE).tooltip));
  const ParameterInfo &blur = procedure_parameter(PARAM_COLOR_BLUR);
  gtk_grid_attach(color,
                  explained(gimp_prop_check_button_new(config, config_property(blur), blur.dialog_label), blur.tooltip),
                  0, 1, 2, 1);
  SigmaPair color_pair{config, record_setting(SETTING_COLOR_XSIGMA), record_setting(SETTING_COLOR_YSIGMA)};
  add_sigma_pair(color, 2, &color_pair, 1);
  follow_switch(config, blur, color_pair);
  // The same setting as the high-pass page's check box, which it follows.
  GtkWidget *color_editable = editable_check_button(
      config,
      "OK measures the template's histograms (its mask and blur included) and appends the colour match to the "
      "layer's filters, where it can be edited, hidden or removed later and is saved with the XCF. Editing the "
      "filter later keeps the template's histograms as measured now: a changed template needs the plug-in again. "
      "The layer's own mask does not weight the layer's histograms as it does when the plug-in writes the "
      "pixels.");
  gtk_grid_attach(color, color_editable, 0, 4, 2, 1);
  add_setting_rows(color, 5, config, METHOD_COLOR);
  gtk_notebook_append_page(GTK_NOTEBOOK(notebook), GTK_WIDGET(color), gtk_label_new("Adjust color"));

  GtkGrid *highpass = page_grid();
  gint method = METHOD_POLYNOME;
  g_object_get(config, config_property(procedure_parameter(PARAM_METHOD)), &method, nullptr);
  GtkWidget *gauss = gtk_radio_button_new_with_label(nullptr, "Gauss");
  GtkWidget *polynome = gtk_radio_button_new_with_label_from_widget(GTK_RADIO_BUTTON(gauss), "Polynome");
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(method == METHOD_GAUSS ? gauss : polynome), TRUE);
  explained(gauss, highpass_method_tooltip(METHOD_GAUSS));
  explained(polynome, highpass_method_tooltip(METHOD_POLYNOME));
  gtk_grid_attach(highpass, gauss, 0, 0, 1, 1);
  gtk_grid_attach(highpass, polynome, 1, 0, 1, 1);
  SigmaPair hp_pair{config, procedure_parameter(PARAM_XSIGMA), procedure_parameter(PARAM_YSIGMA)};
  add_sigma_pair(highpass, 1, &hp_pair, 1);
  // The kernel's power is kept but not used, so its row stays hidden.
  add_spin_row(highpass, 3, config, procedure_parameter(PARAM_KPOWER), 2);
  GtkWidget *power = gtk_grid_get_child_at(highpass, 1, 3);
  PolynomeRows polynome_rows{{add_spin_row(highpass, 4, config, procedure_parameter(PARAM_DEGREE_X), 0),
                              add_spin_row(highpass, 5, config, procedure_parameter(PARAM_DEGREE_Y), 0),
                              add_spin_row(highpass, 6, config, procedure_parameter(PARAM_NSAMPLES), 0)}};
  polynome_toggled(GTK_TOGGLE_BUTTON(polynome), &polynome_rows);
  g_signal_connect(polynome, "toggled", G_CALLBACK(polynome_toggled), &polynome_rows);
  GtkWidget *editable = editable_check_button(
      config,
      "OK appends the high-pass to the layer's filters, where it can be edited, hidden or removed later and is "
      "saved with the XCF. The layer mask then only limits where the filter shows: its weights do not enter the "
      "filter's mean and fit as they do when the plug-in writes the pixels.");
  gtk_grid_attach(highpass, editable, 0, 7, 2, 1);
  add_setting_rows(highpass, 8, config, METHOD_GAUSS);
  gtk_notebook_append_page(GTK_NOTEBOOK(notebook), GTK_WIDGET(highpass), gtk_label_new("Highpass"));

  gtk_widget_show_all(notebook);
  gtk_widget_hide(power);
  gtk_widget_hide(gtk_grid_get_child_at(highpass, 0, 3));
  gtk_notebook_set_current_page(GTK_NOTEBOOK(notebook), method == METHOD_COLOR ? COLOR_PAGE : HIGHPASS_PAGE);

  auto *book = GTK_NOTEBOOK(notebook);
  auto *on_gauss = GTK_TOGGLE_BUTTON(gauss);
  const std::function<int()> shown_method = [book, on_gauss] { return method_shown(book, on_gauss); };
  // Both previews: the canvas shows the whole photo through the editable
  // filter, the pane OK's exact bytes (the layer mask weighs the run, not
  // the filter) where a big photo's 1:1 patch needs it.
  Previews previews{create_gimp3_preview_pane(procedure_config, layer, shown_method),
                    create_canvas_preview_toggle(procedure_config, layer, shown_method)};
  Gimp3PreviewPane *pane = previews.pane;
  GtkWidget *column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 6);
  gtk_box_pack_start(GTK_BOX(column), gimp3_preview_pane_widget(pane), TRUE, TRUE, 0);
  gtk_box_pack_start(GTK_BOX(column), canvas_preview_toggle_widget(previews.canvas), FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(row), column, TRUE, TRUE, 0);
  gtk_widget_show(column);
  gtk_widget_show(row);
  g_signal_connect(config, "notify", G_CALLBACK(config_edited), &previews);
  g_signal_connect_after(notebook, "switch-page", G_CALLBACK(page_switched), &previews);
  g_signal_connect(gauss, "toggled", G_CALLBACK(method_toggled), &previews);
  add_settings_file_buttons(dialog, {config, book, on_gauss, GTK_TOGGLE_BUTTON(polynome), color_pair.chain,
                                     hp_pair.chain, shown_method});

  const bool ok = gimp_procedure_dialog_run(GIMP_PROCEDURE_DIALOG(dialog));
  // Off the canvas before OK's run, which then makes its one undo step as without it.
  destroy_canvas_preview_toggle(previews.canvas);
  previews.canvas = nullptr;
  if (ok) {
    g_object_set(config, config_property(procedure_parameter(PARAM_METHOD)), shown_method(), nullptr);
    gimp3_preview_pane_finish(pane, result);
  }
  // The config outlives the dialog and its pane.
  g_signal_handlers_disconnect_by_data(config, &previews);
  g_signal_handlers_disconnect_by_data(config, &color_pair);
  g_signal_handlers_disconnect_by_data(config, &hp_pair);
  gtk_widget_destroy(dialog);
  destroy_gimp3_preview_pane(pane);
  return ok;
}
