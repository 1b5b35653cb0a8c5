// Entry point: command-line options, choice of the terminal or a key script,
// and the headless outputs.
#include "src/app.h"

int main(int argc, char** argv) { return app::run(argc, argv); }
