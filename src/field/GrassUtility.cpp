#include "field/GrassUtility.h"
