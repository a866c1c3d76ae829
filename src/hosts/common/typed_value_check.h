// SPDX-License-Identifier: GPL-3.0-or-later
// Both GIMPs' dialogs refuse a value typed beyond a spin button's range. On
// Enter or on leaving the field GTK would clamp it, so that a typed sigma of
// 1500 silently ran as the largest one; the "input" signal comes before
// that, and its handler keeps the previous value and tells the user. The
// calls are the same in GTK 2 and GTK 3, so each host compiles this header
// with its own toolkit.
#pragma once

#include <gtk/gtk.h>

#include <string>

// The dialog's label for refusals, kept on the dialog's window.
constexpr const char *REFUSAL_LABEL_KEY = "pellisand-refusal-label";

// A label for `dialog` that tells each refusal until the next value is
// taken; hidden while there is none. The caller packs it.
inline GtkWidget *refusal_label_new(GtkWidget *dialog) {
  GtkWidget *label = gtk_label_new("");
  gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
#if GTK_MAJOR_VERSION >= 3
  gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
#else
  gtk_misc_set_alignment(GTK_MISC(label), 0.0f, 0.5f);
#endif
  gtk_widget_set_no_show_all(label, TRUE);
  g_object_set_data(G_OBJECT(dialog), REFUSAL_LABEL_KEY, label);
  return label;
}

// Tells `text` in the label of the control's dialog; "" hides it. A control
// outside such a dialog refuses all the same.
inline void tell_refusal(GtkWidget *control, const std::string &text) {
  GtkWidget *top = gtk_widget_get_toplevel(control);
  auto *label = static_cast<GtkWidget *>(g_object_get_data(G_OBJECT(top), REFUSAL_LABEL_KEY));
  if (!label) return;
  gtk_label_set_text(GTK_LABEL(label), text.c_str());
  if (text.empty())
    gtk_widget_hide(label);
  else
    gtk_widget_show(label);
}

inline std::string typed_number_text(double value) {
  gchar *text = g_strdup_printf("%g", value);
  std::string shown = text;
  g_free(text);
  return shown;
}

// What the spin's text says: its class's own reading where it has one
// (GIMP 3's spin buttons evaluate what is typed), else GTK's; false when the
// text is no number.
inline bool typed_number(GtkSpinButton *spin, double *typed) {
  GtkSpinButtonClass *own = GTK_SPIN_BUTTON_GET_CLASS(spin);
  if (own->input) {
    const gint read = own->input(spin, typed);
    if (read == GTK_INPUT_ERROR) return false;
    if (read) return true;
  }
  const gchar *text = gtk_entry_get_text(GTK_ENTRY(spin));
  gchar *end = nullptr;
  *typed = g_strtod(text, &end);
  while (*end && g_ascii_isspace(*end)) ++end;
  return end != text && *end == '\0';
}

// The "input" handler, run after the class's so that its answer is the
// one GTK takes: a number within the range as typed, anything else the
// spin's present value.
inline gint refuse_typed_value_beyond_range(GtkSpinButton *spin, gdouble *new_value, gpointer control_name) {
  double typed = 0;
  const bool number = typed_number(spin, &typed);
  double lower = 0, upper = 0;
  gtk_spin_button_get_range(spin, &lower, &upper);
  const double kept = gtk_spin_button_get_value(spin);
  // GIMP 2.10's sigma spins take their bounds from floats, so a bound
  // typed as shown (0.1) may lie a hair below it: compared as floats.
  const float value = static_cast<float>(typed);
  if (number && value >= static_cast<float>(lower) && value <= static_cast<float>(upper)) {
    if (typed != kept) tell_refusal(GTK_WIDGET(spin), "");
    *new_value = typed;
    return TRUE;
  }
  const std::string what =
      number ? typed_number_text(typed) : "\"" + std::string(gtk_entry_get_text(GTK_ENTRY(spin))) + "\"";
  tell_refusal(GTK_WIDGET(spin), std::string(static_cast<const char *>(control_name)) + ": " + what +
                                     (number ? " is beyond its range, " : " is not a number; it takes ") +
                                     typed_number_text(lower) + " to " + typed_number_text(upper) +
                                     ". It stays at " + typed_number_text(kept) + ".");
  *new_value = kept;
  return TRUE;
}

// Makes `spin` refuse typed values beyond its range, naming it as
// `control_name` ("X Sigma") in the message.
inline void refuse_values_beyond_range(GtkWidget *spin, const std::string &control_name) {
  g_signal_connect_data(spin, "input", G_CALLBACK(refuse_typed_value_beyond_range), g_strdup(control_name.c_str()),
                        reinterpret_cast<GClosureNotify>(reinterpret_cast<void (*)()>(g_free)), G_CONNECT_AFTER);
}
