#include "src/fit/xysetransform.h"

void xysetransform() {}
