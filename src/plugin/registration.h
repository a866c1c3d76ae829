// The procedure the plug-in offers the host, and its 13 parameters.
#pragma once

constexpr int PARAMETER_COUNT = 13;

void query();
