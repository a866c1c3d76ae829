/*
 * An empty source leaves each row at its table default.
 */
#include "settings/operation_settings.h"

#include "settings/setting_source.h"

OperationSettings default_operation_settings() { return read_operation_settings(SettingValues()); }
