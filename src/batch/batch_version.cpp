/*
 * Returns the PELLISAND_VERSION macro, which has to expand to a string.
 */
#include "batch/batch_version.h"

const char *batch_version() { return PELLISAND_VERSION; }
