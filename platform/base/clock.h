// Pauses of a given number of milliseconds, with a replaceable clock so that
// tests and key scripts never sleep.
#pragma once

namespace clk {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual void sleep_ms(unsigned ms) = 0;
};

// The clock used by delay(); null restores the real one.
void set_clock(Clock* clock);

void delay(unsigned ms);

}  // namespace clk
