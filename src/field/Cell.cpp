#include "field/Cell.h"
