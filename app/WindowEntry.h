#pragma once
// What the executable and the window module agree on: the module's one exported function.
#include "automation/Options.h"

using RunWindowEntry = int (*)(const automation::Options&);
#define FP_RUN_WINDOW_ENTRY "facepuzzle_run_window"
