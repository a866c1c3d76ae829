// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/gimp3/editable_filter.h"

#include <string>

#include "core/settings/declared_ranges.h"
#include "core/settings/setting_source.h"

// Puts a GEGL operation on a layer as a filter and carries the run's settings into its config.
// append_editable_filter() makes, configures and updates the filter before appending it, inside
// one undo group that both ways out must close. The callbacks it is given for the colour match and
// the high-pass end in set_filter_settings(), which matches settings to properties by declared
// name; the canvas preview calls that function on a filter it manages itself.
CoreStatus append_editable_filter(GimpDrawable *layer, const char *operation, const char *title,
                                  const std::function<void(GObject *config)> &configure) {
  GimpImage *image = gimp_item_get_image(GIMP_ITEM(layer));
  gimp_image_undo_group_start(image);
  // Owned by libgimp, like every proxy of GIMP's objects.
  GimpDrawableFilter *filter = gimp_drawable_filter_new(layer, operation, title);
  if (!filter) {
    gimp_image_undo_group_end(image);
    return core_failure(std::string("Pellisand: GIMP cannot make the editable filter ") + operation + " (" +
                        gimp_pdb_get_last_error(gimp_get_pdb()) +
                        "); install Pellisand's GEGL module (cmake --install) and restart GIMP; the layer is "
                        "unchanged");
  }
  configure(G_OBJECT(gimp_drawable_filter_get_config(filter)));
  gimp_drawable_filter_update(filter);
  gimp_drawable_append_filter(layer, filter);
  gimp_image_undo_group_end(image);
  return CoreStatus{};
}

void set_filter_settings(GObject *config, const OperationSettings &settings) {
  for_each_setting([&](const ParameterInfo &row) {
    // Settings come as doubles whatever their type; a value of 4294967295 is exact in that form
    // and goes through int64 to -1 as a gint.
    const std::optional<double> value = member_value(settings, row);
    const std::string name = declared_name(row);
    GParamSpec *property = g_object_class_find_property(G_OBJECT_GET_CLASS(config), name.c_str());
    // Settings the operation has no property for are passed over, so one loop serves both
    // operations.
    if (!value || !property) return;
    // Through int64, so that a count's unsigned bits come back as GIMP 2.10 passed them.
    if (property->value_type == G_TYPE_INT)
      g_object_set(config, name.c_str(), static_cast<gint>(static_cast<int64_t>(*value)), nullptr);
    // The property's own type, not the row's, picks the form, so at most one of these branches
    // runs for a row.
    if (property->value_type == G_TYPE_BOOLEAN) g_object_set(config, name.c_str(), *value != 0 ? TRUE : FALSE, nullptr);
    if (property->value_type == G_TYPE_DOUBLE) g_object_set(config, name.c_str(), *value, nullptr);
    // GIMP offers a GEGL enum property (the method, a choice) as a choice of its nicks.
    if (property->value_type == G_TYPE_STRING) {
      const int32_t number = static_cast<int32_t>(*value);
      // Tested first, as the method's nick comes from its own function; a string property whose
      // row is neither the method nor a choice is left alone.
      if (parameter_position(row) == PARAM_METHOD)
        g_object_set(config, name.c_str(), highpass_method_nick(number), nullptr);
      else if (row.type == ParameterType::CHOICE)
        g_object_set(config, name.c_str(), choice_nick(row, number), nullptr);
    }
  });
}
