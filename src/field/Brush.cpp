#include "field/Brush.h"
