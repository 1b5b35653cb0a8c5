// The rescue save: when SIGHUP, SIGTERM, SIGINT or SIGQUIT ends the program
// while the workspace differs from what was last loaded or saved, the
// workspace is written as a data file beside the data file (NAME.save, or
// xydraw.save in the current directory when there is no name or the data
// file's directory takes none, then in $HOME, $TMPDIR and /tmp), taking
// NAME.save.1, NAME.save.2, ... rather than replacing anything, and standard
// error says where.
//
// A signal handler may only make async-signal-safe calls: before every wait
// for a key a copy of the workspace (its points shared, not copied) goes into
// one of two slots, with the names to try and whether it holds changes, and
// the handler writes the slot last completed with open(2) and write(2),
// formatting it with the data file's own writer, which allocates nothing.
// The state the handler writes is the workspace as it stood at the last key
// read, which is where the program waits when the terminal goes away.
#pragma once

#include <string>

#include "platform/console/console.h"

namespace rescue {

// The workspace now is what the file path holds: a save just wrote it.
void saved(const char* path);
// The workspace now is what a load from path just read.
void loaded(const char* path);
// Brings the rescue copy up to date with the workspace.
void prepare();
// Whether the workspace's data (same_data) differs from what was last loaded
// or saved (before either, from the workspace of the first prepare()).
bool unsaved();
// Writes the rescue copy if it holds changes; async-signal-safe.
void on_termination();
// Forgets every name and state, as at program start.
void reset();

// Passes on the keys of another source, preparing the rescue copy before each.
class Keys : public console::KeySource {
 public:
  explicit Keys(console::KeySource& source) : source_(source) {}
  int next_key() override {
    prepare();
    return source_.next_key();
  }
  void drop_paste(bool rang) override { source_.drop_paste(rang); }

 private:
  console::KeySource& source_;
};

}  // namespace rescue
