// How many threads the core may use: as many as the user gave GIMP in its
// preferences ("num-processors"), or the processor's count when GIMP does
// not say.
#pragma once

void use_host_thread_count();
