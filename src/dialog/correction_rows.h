// The rows of the settings that came after the 13, at the foot of both
// pages: on the Highpass page "Correction: Subtract / Divide", on both a
// "Strength" slider in percent and the "Tileable" check box. Each edit is
// written into the extended record at once and shown on the other page too.
#pragma once

#include <gtk/gtk.h>

#include "plugin/filter_settings.h"

enum CorrectionPage { CORRECTION_ON_COLOR_PAGE, CORRECTION_ON_HIGHPASS_PAGE, CORRECTION_PAGE_COUNT };

// Kept under "wdata" on the colour page's rows; both pages' widgets.
struct CorrectionRowsData {
  int updating;  // set while one widget updates the others
  ExtendedRecord *extended;
  GtkWidget *divide_radio;  // on the Highpass page; "Subtract" is its group's other button
  GtkWidget *strength_scale[CORRECTION_PAGE_COUNT];
  GtkWidget *tile_check[CORRECTION_PAGE_COUNT];
};

// Builds the colour page's rows (first) and then the Highpass page's, shown;
// `extended` must outlive them. The record's data lives with the colour
// page's rows, which must not be destroyed before the Highpass page's.
GtkWidget *create_correction_rows(ExtendedRecord *extended, CorrectionPage page, CorrectionRowsData **data);
