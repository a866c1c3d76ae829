// SPDX-License-Identifier: GPL-3.0-or-later
// The "Blur" frame of the "Adjust color" page: whether layer and template are
// blurred before their histograms are compared, and by how much. It needs no
// host, unlike the template list above it.
#pragma once

#include <gtk/gtk.h>

#include "hosts/gimp2/dialog/color_page.h"

// A shown frame titled `title`, packed into `parent`, holding a shown,
// bordered vbox, which it returns.
GtkWidget *add_framed_box(GtkWidget *parent, const char *title);

// Adds the frame to the page's vbox and fills the page's `blur_check` and
// `sigma_group` from its settings record.
void add_color_blur_frame(GtkWidget *page_box, ColorPageData *page);

void blur_toggled(GtkToggleButton *button, gpointer data);
