#include "src/edit/xychange.h"

void xychange() {}
