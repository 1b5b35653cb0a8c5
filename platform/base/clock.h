// Pauses of a given number of milliseconds, with a replaceable clock so that
// tests and key scripts never sleep.
#pragma once

#include <vector>

namespace base {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual void sleep_ms(unsigned ms) = 0;
};

// The clock used by delay(); null restores the real one.
void set_clock(Clock* clock);

void delay(unsigned ms);

// A clock that never sleeps, for key scripts, tests and fuzzing; it keeps the
// pauses asked of it, so that a test can check them.
class NoSleep : public Clock {
 public:
  void sleep_ms(unsigned ms) override { asked_.push_back(ms); }
  const std::vector<unsigned>& asked() const { return asked_; }
  void clear() { asked_.clear(); }

 private:
  std::vector<unsigned> asked_;
};

}  // namespace base
