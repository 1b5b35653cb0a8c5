/*
 * Runs the program in-process and turns the exceptions that end it into a status.
 */
#include "support/program.h"

#include "platform/base/runtime.h"
#include "platform/console/console.h"
#include "src/mainloop.h"
#include "support/harness.h"

namespace support {

int run_program(const std::string& keys, std::vector<const char*> args) {
  harness::start(keys);
  // Ends argv with a null pointer, which argc leaves out: two arguments give argc 2.
  args.push_back(nullptr);
  try {
    xydraw_main(static_cast<int>(args.size()) - 1, const_cast<char**>(args.data()));
  } catch (const ProgramExit& e) {
    return e.status;
  } catch (const console::KeysExhausted&) {
    return -1;
  }
}

}  // namespace support
