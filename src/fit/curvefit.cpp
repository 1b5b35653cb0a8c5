#include "src/fit/curvefit.h"

void curvefit() {}
