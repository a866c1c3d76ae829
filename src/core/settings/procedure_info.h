// SPDX-License-Identifier: GPL-3.0-or-later
// How the procedure presents itself, the same in every GIMP it registers with.
#pragma once

constexpr const char *PROCEDURE_NAME = "plug-in-pellisand";
// GIMP 2.10's procedure with the 13 parameters and the settings that came
// after them; no menu entry.
constexpr const char *EXTENDED_PROCEDURE_NAME = "plug-in-pellisand-extended";
constexpr const char *PROCEDURE_BLURB = "Pellisand";
constexpr const char *PROCEDURE_HELP = "Useful operations to convert photos into textures";
constexpr const char *PROCEDURE_AUTHOR = "The Pellisand developers";
constexpr const char *PROCEDURE_DATE = "2026";
constexpr const char *PROCEDURE_MENU_LABEL = "Pellisand...";
constexpr const char *PROCEDURE_MENU_FOLDER = "<Image>/Filters/Map";
constexpr const char *PROCEDURE_IMAGE_TYPES = "RGB*, GRAY*";
// The help pages' domain (the namespace of their gimp-help.xml) and the id
// of the page the dialog's Help opens; GIMP 2.10 finds them in the folder
// HELP_FOLDER_GIMP2 beside the plug-in, GIMP 3 in HELP_FOLDER_GIMP3 inside
// the plug-in's own folder.
constexpr const char *HELP_DOMAIN = "plug-in-pellisand";
constexpr const char *HELP_ID = "plug-in-pellisand";
constexpr const char *HELP_FOLDER_GIMP2 = "pellisand-help";
constexpr const char *HELP_FOLDER_GIMP3 = "help";

// The high-pass as a GEGL operation, GIMP 3's editable filter.
constexpr const char *HIGHPASS_OPERATION_NAME = "pellisand:highpass";
// Named as the dialog's pages name the operations.
constexpr const char *HIGHPASS_OPERATION_TITLE = "Pellisand Highpass";
constexpr const char *HIGHPASS_OPERATION_MENU_LABEL = "Pellisand Highpass...";

// The colour adjustment as a GEGL operation, with the template's histograms
// as measured when the plug-in attached it.
constexpr const char *COLOR_MATCH_OPERATION_NAME = "pellisand:color-match";
constexpr const char *COLOR_MATCH_OPERATION_TITLE = "Pellisand Adjust color";
