// The presenter of runs without a terminal (key scripts, tests): it shows
// nothing and keeps what a user would have seen.
#pragma once

#include <string>
#include <utility>

#include "platform/console/console.h"

namespace console::keyscript {

// Shows nothing; saves every graphics screen it is asked to show as a PNG when
// a name is given. A "%d" in the name is replaced by the preview's number
// (1, 2, ...); without it each preview overwrites the file.
class Recorder : public console::Presenter {
 public:
  explicit Recorder(std::string png_pattern = {}) : pattern_(std::move(png_pattern)) {}
  void show_text(const console::Screen&) override {}
  void show_graphics() override;
  void bell() override { ++bells_; }
  int previews() const { return count_; }
  int bells() const { return bells_; }
  bool failed() const { return failed_; }

 private:
  std::string pattern_;
  int count_ = 0;
  int bells_ = 0;
  bool failed_ = false;
};

}  // namespace console::keyscript
