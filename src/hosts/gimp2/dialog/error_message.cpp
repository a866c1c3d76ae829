// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/gimp2/dialog/error_message.h"

#include <libgimp/gimp.h>
#include <libgimp/gimpui.h>

// Blocks in gtk_dialog_run until the user answers; the "%s" format keeps a percent sign in the
// text literal.
void show_error_message(const char *text) {
  gimp_ui_init("Pellisand", FALSE);
  GtkWidget *message =
      gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_OK, "%s", text);
  gtk_dialog_run(GTK_DIALOG(message));
}
