// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/gimp2/registration.h"

#include <libgimp/gimp.h>

#include <string>

#include "core/settings/parameter_table.h"
#include "core/settings/procedure_info.h"
#include "hosts/common/help_folder.h"
#include "hosts/gimp2/precision_query.h"

namespace {

GimpPDBArgType pdb_type(ParameterType type) {
  switch (type) {
    case ParameterType::IMAGE:
      return GIMP_PDB_IMAGE;
    case ParameterType::DRAWABLE:
      return GIMP_PDB_DRAWABLE;
    case ParameterType::FLOAT:
      return GIMP_PDB_FLOAT;
    case ParameterType::RUN_MODE:
    case ParameterType::INT32:
    case ParameterType::SWITCH:
    case ParameterType::CHOICE:
      break;
  }
  return GIMP_PDB_INT32;
}

}  // namespace

void query() {
  // Scripts call the procedures by these positions; the order is fixed. The
  // extended one takes the 13 and then the settings that came after them.
  GimpParamDef parameters[EXTENDED_PARAMETER_COUNT];
  for (int i = 0; i < EXTENDED_PARAMETER_COUNT; ++i) {
    const ParameterInfo &info = call_parameter(i);
    parameters[i] = {pdb_type(info.type), const_cast<gchar *>(info.name), const_cast<gchar *>(info.description)};
  }
  // The label alone, the folder registered apart: a full path in the label
  // is deprecated and makes GIMP 2.10 warn on its terminal.
  gimp_install_procedure(PROCEDURE_NAME, PROCEDURE_BLURB, PROCEDURE_HELP, PROCEDURE_AUTHOR, PROCEDURE_AUTHOR,
                         PROCEDURE_DATE, PROCEDURE_MENU_LABEL, PROCEDURE_IMAGE_TYPES, GIMP_PLUGIN, PARAMETER_COUNT, 0,
                         parameters, nullptr);
  gimp_plugin_menu_register(PROCEDURE_NAME, PROCEDURE_MENU_FOLDER);
  gimp_install_procedure(EXTENDED_PROCEDURE_NAME, PROCEDURE_BLURB, PROCEDURE_HELP, PROCEDURE_AUTHOR,
                         PROCEDURE_AUTHOR, PROCEDURE_DATE, nullptr, PROCEDURE_IMAGE_TYPES, GIMP_PLUGIN,
                         EXTENDED_PARAMETER_COUNT, 0, parameters, nullptr);
  install_precision_query();
  const std::string help = help_folder_uri(HELP_FOLDER_GIMP2);
  if (!help.empty()) gimp_plugin_help_register(HELP_DOMAIN, help.c_str());
}
