// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/gimp2/dialog/run_dialog.h"

#include <libgimp/gimp.h>
#include <libgimp/gimpui.h>

#include "core/settings/procedure_info.h"
#include "hosts/common/typed_value_check.h"
#include "hosts/gimp2/dialog/color_page.h"
#include "hosts/gimp2/dialog/dialog_help.h"
#include "hosts/gimp2/dialog/highpass_page.h"
#include "hosts/gimp2/dialog/page_switching.h"
#include "hosts/gimp2/dialog/preview_pane.h"
#include "hosts/gimp2/dialog/setting_rows.h"
#include "hosts/gimp2/dialog/settings_file_buttons.h"
#include "hosts/gimp2/dialog/settings_watch.h"

namespace {

constexpr const char *PROGRAM_NAME = "Pellisand";
constexpr const char *VERSION = "0.11";

}  // namespace

DialogAnswer run_dialog(FilterSettings *settings, ExtendedRecord *extended, bool preview_shown) {
  gimp_ui_init(PROGRAM_NAME, FALSE);

  DialogContext context{};
  context.settings = settings;
  gchar *title = g_strdup_printf("Pellisand %s", VERSION);
  context.dialog =
      gimp_dialog_new(title, "pellisand", nullptr, static_cast<GtkDialogFlags>(0), gimp_standard_help_func,
                      HELP_ID, GTK_STOCK_CANCEL, GTK_RESPONSE_CANCEL, GTK_STOCK_OK, GTK_RESPONSE_OK, nullptr);
  g_free(title);

  // The notebook keeps the top left corner; the preview sits to its right.
  GtkWidget *row = gtk_hbox_new(FALSE, 0);
  gtk_widget_show(row);
  gtk_box_pack_start(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(context.dialog))), row, TRUE, TRUE, 0);
  GtkWidget *notebook = gtk_notebook_new();
  gtk_container_set_border_width(GTK_CONTAINER(notebook), 4);
  gtk_box_pack_start(GTK_BOX(row), notebook, FALSE, FALSE, 0);
  // Under the pages and the preview, where a refused value is told.
  GtkWidget *refusals = refusal_label_new(context.dialog);
  gtk_misc_set_padding(GTK_MISC(refusals), 6, 0);
  gtk_box_pack_start(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(context.dialog))), refusals, FALSE, FALSE, 4);

  // The colour page comes first: building it may already pick the template.
  context.color_page = create_color_page(settings);
  gtk_notebook_append_page(GTK_NOTEBOOK(notebook), context.color_page, gtk_label_new("Adjust color"));
  context.highpass_page = create_highpass_page(settings);
  gtk_notebook_append_page(GTK_NOTEBOOK(notebook), context.highpass_page, gtk_label_new("Highpass"));
  // At the foot of each page, so that the rows above keep their places.
  gtk_box_pack_end(GTK_BOX(context.color_page),
                   create_setting_rows(extended, SETTINGS_ON_COLOR_PAGE, &context.setting_rows), FALSE, TRUE, 0);
  gtk_box_pack_end(GTK_BOX(context.highpass_page),
                   create_setting_rows(extended, SETTINGS_ON_HIGHPASS_PAGE, &context.setting_rows), FALSE, TRUE, 0);
  set_dialog_help(GTK_NOTEBOOK(notebook));
  open_settings_notebook(GTK_NOTEBOOK(notebook), &context);
  add_settings_file_buttons(GTK_NOTEBOOK(notebook), &context);

  // Built once the pages have settled the record (the template the list picked).
  PreviewPane *preview = create_preview_pane(settings, extended, preview_shown);
  gtk_box_pack_start(GTK_BOX(row), preview_pane_widget(preview), TRUE, TRUE, 0);
  watch_settings(GTK_NOTEBOOK(notebook), context, preview_settings_edited, preview);

  DialogAnswer answer;
  answer.confirmed = gimp_dialog_run(GIMP_DIALOG(context.dialog)) == GTK_RESPONSE_OK;
  answer.preview_shown = preview_pane_shown(preview);
  LayerImage result;
  if (preview_pane_finish(preview, &result) && answer.confirmed) answer.result = std::move(result);
  gtk_widget_destroy(context.dialog);
  destroy_preview_pane(preview);
  return answer;
}
