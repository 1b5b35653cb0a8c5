#include "src/edit/labandleg.h"

void labandleg() {}
