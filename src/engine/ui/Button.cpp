#include "engine/ui/Button.h"

// Button is all inline; this file keeps the one-file-per-class layout.
