/*
 * Shows the settings dialog and waits for the answer. The two pages are built into a notebook from
 * the same FilterSettings, and a DialogContext gathers the dialog, pages and settings for the code
 * that follows page switches.
 */
#include "dialog/run_dialog.h"

#include <libgimp/gimp.h>
#include <libgimp/gimpui.h>

#include "dialog/color_page.h"
#include "dialog/dialog_help.h"
#include "dialog/highpass_page.h"
#include "dialog/page_switching.h"

namespace {

constexpr const char *PROGRAM_NAME = "Pellisand";
constexpr const char *VERSION = "0.11";

}  // namespace

// TRUE only for OK; Cancel and closing the window both give FALSE. Colour page edits are written
// as they are made, so FALSE does not undo them.
gboolean run_dialog(FilterSettings *settings) {
  // Initialises GTK, so it must precede the first widget.
  gimp_ui_init(PROGRAM_NAME, FALSE);

  DialogContext context{};
  context.settings = settings;
  gchar *title = g_strdup_printf("Pellisand %s", VERSION);
  context.dialog =
      gimp_dialog_new(title, "pellisand", nullptr, static_cast<GtkDialogFlags>(0), gimp_standard_help_func,
                      nullptr, GTK_STOCK_CANCEL, GTK_RESPONSE_CANCEL, GTK_STOCK_OK, GTK_RESPONSE_OK, nullptr);
  // GTK keeps its own copy of the title.
  g_free(title);

  GtkWidget *notebook = gtk_notebook_new();
  gtk_container_set_border_width(GTK_CONTAINER(notebook), 4);
  gtk_box_pack_start(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(context.dialog))), notebook, TRUE, TRUE,
                     0);

  // The colour page comes first: building it may already pick the template.
  context.color_page = create_color_page(settings);
  gtk_notebook_append_page(GTK_NOTEBOOK(notebook), context.color_page, gtk_label_new("Adjust color"));
  context.highpass_page = create_highpass_page(settings);
  gtk_notebook_append_page(GTK_NOTEBOOK(notebook), context.highpass_page, gtk_label_new("Highpass"));
  set_dialog_help(GTK_NOTEBOOK(notebook));
  // Called last, once the context holds the dialog and both pages.
  open_settings_notebook(GTK_NOTEBOOK(notebook), &context);

  // The dialog stays alive after answering: the process ends with the run.
  return gimp_dialog_run(GIMP_DIALOG(context.dialog)) == GTK_RESPONSE_OK;
}
