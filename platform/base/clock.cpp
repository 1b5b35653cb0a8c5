/*
 * Sleeps the calling thread, or hands the pause to an installed clock instead.
 */
#include "platform/base/clock.h"

#include <chrono>
#include <thread>

namespace base {
namespace {
// Not owned: a clock must outlive its time set here.
Clock* current = nullptr;
}

void set_clock(Clock* clock) { current = clock; }

void delay(unsigned ms) {
  if (current) {
    current->sleep_ms(ms);
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
}

}  // namespace base
