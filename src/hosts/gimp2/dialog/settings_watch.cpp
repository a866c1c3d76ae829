// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/gimp2/dialog/settings_watch.h"

#include "hosts/gimp2/dialog/color_page.h"
#include "hosts/gimp2/dialog/free_wdata.h"
#include "hosts/gimp2/dialog/highpass_page.h"
#include "hosts/gimp2/dialog/sigma_group.h"

namespace {

// Funnels the edits of both pages and the notebook into a single callback. watch_settings
// allocates one Watch, hands it to the notebook to own, and connects it to the change signals of
// the controls, after the handlers that write the records. One user action can give several
// notices: with a sigma chain closed, editing X also changes Y and both spins report, so the
// callback has to bear repeats.
struct Watch {
  SettingsEdited edited;
  gpointer data;
};

void widget_edited(GtkWidget * /*widget*/, gpointer watch) {
  auto *w = static_cast<Watch *>(watch);
  w->edited(w->data);
}

// "switch-page" passes two more arguments than the widgets' signals; connected directly,
// widget_edited would take the page for its data.
void page_edited(GtkNotebook * /*notebook*/, gpointer /*page*/, guint /*page_num*/, gpointer watch) {
  widget_edited(nullptr, watch);
}

// The cast is unchecked: `Record` must be the very type that was stored under the widget's
// "wdata".
template <typename Record>
Record *wdata(GtkWidget *widget) {
  return static_cast<Record *>(g_object_get_data(G_OBJECT(widget), WDATA_KEY));
}

// After the widget's own handlers, which write the record.
void follow(GtkWidget *widget, const char *signal, Watch *watch) {
  g_signal_connect_after(widget, signal, G_CALLBACK(widget_edited), watch);
}

void follow_sigmas(GtkWidget *sigma_group, Watch *watch) {
  auto *group = wdata<SigmaGroupData>(sigma_group);
  follow(group->xspin, "value-changed", watch);
  follow(group->yspin, "value-changed", watch);
}

}  // namespace

void watch_settings(GtkNotebook *notebook, const DialogContext &context, SettingsEdited edited, gpointer data) {
  Watch *watch = g_new0(Watch, 1);
  watch->edited = edited;
  watch->data = data;
  attach_wdata(GTK_WIDGET(notebook), watch);
  g_signal_connect_after(notebook, "switch-page", G_CALLBACK(page_edited), watch);

  auto *color = wdata<ColorPageData>(context.color_page);
  follow(color->template_combo, "changed", watch);
  follow(color->blur_check, "toggled", watch);
  follow_sigmas(color->sigma_group, watch);

  auto *highpass = wdata<HighpassPageData>(context.highpass_page);
  follow(highpass->gauss_radio, "toggled", watch);
  follow(highpass->polynome_radio, "toggled", watch);
  follow(highpass->xdegree_spin, "value-changed", watch);
  follow(highpass->ydegree_spin, "value-changed", watch);
  follow(highpass->samples_spin, "value-changed", watch);
  follow_sigmas(highpass->sigma_group, watch);
  // The spin beside a slider needs no connection of its own, as it shares the slider's adjustment
  // and its edits make the slider emit.
  for (int setting = 0; setting < EXTENDED_SETTING_COUNT; ++setting)
    for (GtkWidget *widget : context.setting_rows->widgets[setting])
      if (widget) follow(widget, setting_edit_signal(setting), watch);
}
