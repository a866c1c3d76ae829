// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/gimp2/dialog/page_switching.h"

#include "hosts/gimp2/dialog/free_wdata.h"
#include "hosts/gimp2/dialog/highpass_page.h"

namespace {

// Keeps the method in step with the page in front. open_settings_notebook picks the first page
// from the method and then connects page_switched, which sets the method on later switches. The
// page numbers must match the order in which the pages were appended.
constexpr guint COLOR_PAGE = 0;
constexpr guint HIGHPASS_PAGE = 1;

}  // namespace

void page_switched(GtkNotebook * /*notebook*/, gpointer /*page*/, guint page_num, gpointer data) {
  auto *context = static_cast<DialogContext *>(data);
  if (page_num == COLOR_PAGE)
    context->settings->method = METHOD_COLOR;
  else if (page_num == HIGHPASS_PAGE)
    read_highpass_method(context->highpass_page, context->settings);
}

// While the colour page is in front, the method holds METHOD_COLOR; the radio buttons alone
// remember Gauss or Polynome, so the choice is read back from them.
void read_highpass_method(GtkWidget *highpass_page, FilterSettings *settings) {
  auto *page = static_cast<HighpassPageData *>(g_object_get_data(G_OBJECT(highpass_page), WDATA_KEY));
  if (gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(page->gauss_radio)))
    settings->method = METHOD_GAUSS;
  else if (gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(page->polynome_radio)))
    settings->method = METHOD_POLYNOME;
}

void open_settings_notebook(GtkNotebook *notebook, DialogContext *context) {
  // Show first: the notebook does not switch to a page whose widget is hidden.
  gtk_widget_show_all(GTK_WIDGET(notebook));
  // Any method but METHOD_COLOR opens the high-pass page: METHOD_POLYNOME gives page 1.
  const guint first = context->settings->method == METHOD_COLOR ? COLOR_PAGE : HIGHPASS_PAGE;
  gtk_notebook_set_current_page(notebook, static_cast<gint>(first));
  g_signal_connect(notebook, "switch-page", G_CALLBACK(page_switched), context);
}
