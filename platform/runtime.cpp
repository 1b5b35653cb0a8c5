/*
 * Carries the exit status up the stack to whatever catches ProgramExit.
 */
#include "platform/runtime.h"

void exit_program(int status) { throw ProgramExit{status}; }
