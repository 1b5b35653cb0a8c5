#include "src/edit/xysetkill.h"

void xysetkill() {}
