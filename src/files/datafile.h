// The data file: the field readers, the loader and the writer. The loader
// also takes column tables (src/files/table.h) and refuses what is neither.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "src/workspace.h"

// What a read of a file did: whether it read the file, whether the file could
// be opened and read at all, and its message: why not (the system's reason,
// or the line that breaks the file), or, after the file's name, what was read
// and left out ("" when there is nothing to say).
// Of a table also its columns and whether to ask which to read (Reading).
struct Loaded {
  Loaded(bool read = false, bool could_open = false, std::string says = "")
      : ok(read), opened(could_open), message(std::move(says)) {}
  bool ok;
  bool opened;
  std::string message;
  std::vector<std::string> columns;
  bool ask = false;
};

// Reads the data file or table fnam into w, which holds the workspace to
// start from: what a file does not hold (for a table the title, styles and
// legend; the fits' solution, menus) stays. w is undefined when it fails.
Loaded readfile(const char* fnam, Workspace& w);
// The same of the open descriptor fd (standard input, a pipe as well as a
// file), up to the same bound; the workspace keeps its file name, a table
// gets no title.
Loaded readinput(int fd, Workspace& w);
// Reads fnam into a copy of ws and makes it the workspace only when it was
// read; the rescue save then counts it as the loaded state.
Loaded loadworkspace(const char* fnam);
// The same without a message on success: nullptr when loaded, else why not.
const char* loadfile(const char* fnam);
// Loads the data file fnam into the workspace; "" does nothing. A file that
// cannot be read or is refused leaves the workspace as it was, after a
// message and a key; what a table left out is shown until a key. Returns
// what the read did.
Loaded getfile(const char* fnam);

// Where the data file writer's bytes go, in order.
class DataSink {
 public:
  virtual void put(const char* bytes, size_t size) = 0;

 protected:
  ~DataSink() = default;
};

// The lines of the trailer that w's settings give, with "\n" line ends ("" when
// every setting of the trailer holds its default).
std::string trailer_text(const Workspace& w);
// Writes w as a data file into out, with the trailer trailer_text(w) made
// before: the writer itself allocates nothing and uses no locale, so with a
// sink that does neither it is async-signal-safe (the rescue save writes
// with it from a signal handler).
void write_datafile(const Workspace& w, std::string_view trailer, DataSink& out);

// The workspace as the data file writefile would write.
std::string datafile_text(const Workspace& w = ws);

// The fields of a data file, read from its text in memory.
class DataFields {
 public:
  // What is skipped before a field: every separator of the field reader, line
  // ends and blanks only (a text that may be empty where a line starts), or
  // blanks only (a text that may be empty behind a comma).
  enum Skip { All, LineEnds, Blanks };

  explicit DataFields(std::string_view text) : text_(text) {}
  // Reads the next field: the skipped characters, then up to its terminator
  // (line end, comma or semicolon; consumed, not stored), a backspace
  // removing the last character stored.
  std::string fbreads(Skip skip = All);
  // A field that must be one number as a whole, finite as a double; an
  // integer field keeps the low 16 bits of its integer part. Either throws
  // Broken when it is not.
  double fbreadf();
  int16_t fbreadi();
  // Whether only separators (skipped as given) are left.
  bool at_end(Skip how = All);
  // The character that ended the last field (0 at the end of the text).
  char terminator() const { return terminator_; }
  // The rest of the text starts with the given text.
  bool ahead(std::string_view text) const { return text_.substr(at_).substr(0, text.size()) == text; }
  // The rest of the line, up to its line end.
  std::string_view rest_of_line() const;
  // The line after this one starts with the given text.
  bool next_line_starts(std::string_view text) const;

  // Why a field breaks the layout; ended: the text ended before the field.
  struct Broken {
    std::string why;
    bool ended = false;
  };

 private:
  void skip(Skip how);
  double number(std::string& field);

  std::string_view text_;
  size_t at_ = 0;
  int line_ = 1;
  int line_of_field_ = 1;
  char terminator_ = 0;
};

// The main-menu command w: asks for a name and writes the workspace; a name
// ending in .csv exports the data sets as a table instead, which does not
// count as saving the workspace. Esc at the name cancels without a word.
// Returns false when nothing was written (the caller may stay in the program).
bool writefile();
// Writes the data sets of w as the .csv table path; nullptr when written,
// else the console message of the failure.
const char* writecsv(const char* path, const Workspace& w = ws);
