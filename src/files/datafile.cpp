// The data file: the field readers, the loader that reads a data file or a
// table into a fresh workspace, and the writer that saves the whole
// workspace.
#include "src/files/datafile.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "platform/base/format.h"
#include "platform/console/console.h"
#include "src/files/csv.h"
#include "src/files/rescue.h"
#include "src/files/table.h"
#include "src/files/textfile.h"
#include "src/frame/convert.h"
#include "src/frame/frame.h"
#include "src/frame/input.h"
#include "src/workspace.h"

namespace {

using table::WINDOW;

bool is_terminator(char c) { return c == '\n' || c == '\r' || c == ',' || c == ';'; }

// The line after the tenth data set's end marker that begins the settings the
// fixed layout has no place for, one "name,value" line each.
constexpr char TRAILER[] = "settings";

// The workspace of the defaults, to which a setting of the trailer is
// compared.
const Workspace& defaults() {
  static const Workspace w = [] {
    Workspace d{};
    initialize(d);
    return d;
  }();
  return w;
}

std::string at_line(int line) { return "line " + std::to_string(line) + ": "; }

// Reads the fields of a data file in their order into w.
class DataReader {
 public:
  DataReader(std::string_view text, Workspace& w) : in_(text), w_(w) {}

  // What was left out, or throws DataFields::Broken.
  std::string read() {
    try {
      return read_fields();
    } catch (DataFields::Broken& broken) {
      if (broken.ended) broken.why = "ends before data set " + std::to_string(reading_) + "'s end marker";
      throw;
    }
  }

 private:
  std::string read_fields() {
    read_title();
    in_.fbreads();  // the x heading
    w_.xmin = in_.fbreadf();
    w_.xmax = in_.fbreadf();
    w_.xint = in_.fbreadf();
    settext(w_.xlabel, whole_line(text_after_number(), [&] { return in_.next_line_starts("y-axis"); }));
    in_.fbreads();  // the y heading
    w_.ymin = in_.fbreadf();
    w_.ymax = in_.fbreadf();
    w_.yint = in_.fbreadf();
    settext(w_.ylabel, text_after_number());
    for (int n = 0; n < 10; ++n) {
      for (int k = 1; k <= 3; ++k) w_.pf[n][k] = in_.fbreadi();
      w_.ps[n] = in_.fbreads()[0];
    }
    w_.legpos[0] = in_.fbreadf();
    w_.legpos[1] = in_.fbreadf();
    std::string notes;
    for (int n = 0; n < 10; ++n) notes += read_set(n);
    read_trailer();
    return notes.empty() ? notes : notes.substr(2);
  }

  // The title is line 1, even an empty one when the fixed heading follows as
  // line 2; otherwise separators before it are skipped as before any field.
  // Above the heading, the title line is the title whole.
  void read_title() {
    const bool empty = in_.ahead("\r\nx-axis") || in_.ahead("\nx-axis");
    std::string title = in_.fbreads(empty ? DataFields::Blanks : DataFields::All);
    settext(w_.title, whole_line(title, [&] { return in_.next_line_starts("x-axis"); }));
  }

  // A text field and the fields behind it on its line while more says so,
  // each separator a blank: the commas and semicolons of a hand-edited text
  // whose line the layout gives it whole, stored as the writer stores them.
  template <typename More>
  std::string whole_line(std::string text, More more) {
    while ((in_.terminator() == ',' || in_.terminator() == ';') && more())
      text += ' ' + in_.fbreads(DataFields::Blanks);
    return text;
  }

  // An axis label behind its interval on the same line may be empty.
  std::string text_after_number() {
    const char t = in_.terminator();
    return in_.fbreads(t == ',' || t == ';' ? DataFields::Blanks : DataFields::All);
  }

  // The label, number and points of data set n up to its end marker; pairs
  // beyond the limit are read and left out.
  std::string read_set(int n) {
    reading_ = n;
    if (in_.at_end(DataFields::LineEnds)) throw DataFields::Broken{"", true};
    settext(w_.plbl[n], whole_line(in_.fbreads(DataFields::LineEnds), [&] { return number_follows(); }));
    in_.fbreadi();
    w_.clear(n);
    long over = 0;
    for (;;) {
      if (in_.at_end()) throw DataFields::Broken{"", true};
      if (in_.ahead("e") || in_.ahead("E")) break;
      const double x = in_.fbreadf();
      const double y = in_.fbreadf();
      if (w_.nxy(n) == MAXPTS) {
        ++over;
        continue;
      }
      Points& p = w_.edit(n);
      p.x.push_back(x);
      p.y.push_back(y);
    }
    in_.fbreads();  // the end marker's x field
    if (!in_.at_end()) in_.fbreads();
    if (over == 0) return "";
    return "; data set " + std::to_string(n) + ": " + std::to_string(MAXPTS + over) + " points, the first " +
           std::to_string(MAXPTS) + " read, " + std::to_string(over) + " left out";
  }

  // Whether a label line goes on past the next separator to the data set's
  // number: its last field, separators and blanks at its end aside.
  bool number_follows() const {
    const std::string_view rest = in_.rest_of_line();
    const size_t last = rest.find_last_not_of(" ,;");
    return last != std::string_view::npos && rest.substr(0, last).find_first_of(",;") != std::string_view::npos;
  }

  // The settings after the tenth end marker, if the file has them. A name
  // this program does not know (a later version's) is passed over.
  void read_trailer() {
    if (in_.at_end(DataFields::LineEnds) || !in_.ahead(TRAILER)) return;
    in_.fbreads(DataFields::LineEnds);
    while (!in_.at_end(DataFields::LineEnds) && !in_.ahead("\x1a")) {
      const std::string name = in_.fbreads(DataFields::LineEnds);
      const std::string value = in_.terminator() == ',' ? in_.fbreads(DataFields::Blanks) : "";
      for (const settings::Setting& s : settings::all()) {
        if (!s.in_trailer || name != s.name || s.read(w_, 0, value)) continue;
        throw DataFields::Broken{"'" + table::shown(value, 24) + "' is no value of " + name};
      }
    }
  }

  DataFields in_;
  Workspace& w_;
  int reading_ = 0;  // the data set being read, for the message of a cut file
};

// What a refusal says of the line that a read cut at its window: "line 1 is
// longer than 64 MiB", "line 2 runs on past the first 64 MiB".
std::string past_the_window(const std::string& text) {
  const long line = 1 + std::count(text.begin(), text.end(), '\n');
  return "line " + std::to_string(line) + (line == 1 ? " is longer than " : " runs on past the first ") +
         table::WINDOW_TEXT;
}

// Reads the text as a data file or else as a table into w, titled title. A
// file whose line 2 is the data file's heading is judged as a data file; the
// reason of the reader that judged it is what a refusal says.
Reading read_text(std::string text, bool whole, Workspace& w, std::string_view title) {
  if (text.rfind("\xef\xbb\xbf", 0) == 0) text.erase(0, 3);  // the byte order mark of spreadsheet exports
  if (text.find('\0') != std::string::npos) return {false, "not text"};
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) return {false, "the file is empty"};
  const Workspace start = w;
  Reading data;
  try {
    data = {true, DataReader(text, w).read()};
    return data;
  } catch (const DataFields::Broken& broken) {
    data = {false,
            broken.ended && !whole ? "no end marker in its first " + std::string(table::WINDOW_TEXT) : broken.why};
  }
  const size_t second = text.find('\n');
  const bool heading = second != std::string::npos && text.compare(second + 1, 6, "x-axis") == 0;
  std::string cut;
  if (!whole) {  // the last line may be cut
    cut = past_the_window(text);
    text.erase(text.rfind('\n') + 1);
  }
  w = start;
  Reading got = table::readtable(text, w, whole, title);
  if (got.ok) return got;
  if (heading) return data;
  if (!cut.empty() && got.message == table::NO_ROWS) got.message = cut;  // the rows were beyond the cut line
  return got;
}

// Opens a data file for reading; -1 with the reason in why. Only a regular
// file is read: a directory, FIFO or device is refused before it is opened,
// and the open cannot block (O_NONBLOCK) should the name change into a FIFO
// in between.
int open_for_reading(const char* fnam, std::string& why) {
  struct stat info;
  if (stat(fnam, &info) != 0) return why = std::strerror(errno), -1;
  if (!S_ISREG(info.st_mode)) return why = "not a regular file", -1;
  const int fd = open(fnam, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return why = std::strerror(errno), -1;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return why = "not a regular file", -1;
  }
  return fd;
}

// Reads up to the window and one byte more, so that whole says whether the
// file ended inside it; false with errno on a read error. The buffer starts
// at the size the file claims, since files of /proc claim none.
bool read_window(int fd, std::string& text, bool& whole) {
  struct stat info;
  const size_t claimed = fstat(fd, &info) == 0 && info.st_size > 0 ? static_cast<size_t>(info.st_size) : 0;
  text.resize(std::min(std::max(claimed, size_t{4095}), WINDOW) + 1);
  size_t got = 0;
  for (;;) {
    if (got == text.size() && got <= WINDOW) text.resize(std::min(2 * got, WINDOW + 1));
    if (got == text.size()) break;
    const ssize_t n = read(fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  whole = got <= WINDOW;
  text.resize(std::min(got, WINDOW));
  return true;
}

// The file's name without its directory, as it may be shown.
std::string shown_name(const char* fnam) {
  const char* slash = std::strrchr(fnam, '/');
  return table::shown(slash && slash[1] ? slash + 1 : fnam, 60);
}

// The file's name without its directory and its extension: a table's title.
std::string stem(const char* fnam) {
  const char* slash = std::strrchr(fnam, '/');
  std::string name = slash ? slash + 1 : fnam;
  const size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// The writer's output: every "\n" of the text goes to the sink as CR LF.
class Lines {
 public:
  explicit Lines(DataSink& sink) : sink_(sink) {}
  Lines& operator<<(std::string_view text) {
    for (size_t end; (end = text.find('\n')) != std::string_view::npos; text.remove_prefix(end + 1)) {
      sink_.put(text.data(), end);
      sink_.put("\r\n", 2);
    }
    sink_.put(text.data(), text.size());
    return *this;
  }
  Lines& operator<<(char c) {
    if (c == '\n') return *this << std::string_view("\n");
    sink_.put(&c, 1);
    return *this;
  }
  // A text field of the workspace, up to its terminator.
  template <size_t N>
  Lines& operator<<(const char (&text)[N]) {
    return *this << std::string_view(text, static_cast<size_t>(std::find(text, text + N, '\0') - text));
  }

 private:
  DataSink& sink_;
};

// Number fields, formatted in the object itself: the writer allocates nothing.
struct Number {
  char text[base::NUMBER_SIZE];
  char* end;
  operator std::string_view() const { return {text, static_cast<size_t>(end - text)}; }
};

// A value as the data file holds it. An infinity (a transform beyond the
// double range makes one) is written as the largest double of its sign and
// nan as 0, since the reader refuses both and the file must always read back.
Number storable(double v) {
  Number n;
  n.end = base::number_chars(std::isnan(v) ? 0.0 : std::isinf(v) ? std::copysign(DBL_MAX, v) : v, n.text);
  return n;
}

// An axis limit: an integral one as an integer, as the files have always
// held them.
Number limit(double v) {
  Number n;
  n.end = base::integral_chars(v, n.text);
  return n;
}

Number integer(int v) {
  Number n;
  n.end = base::int_chars(v, n.text);
  return n;
}

}  // namespace

// The settings of the trailer that differ from their defaults, after its
// marker; nothing when all hold their defaults, so such a file is written as
// the format has always been.
std::string trailer_text(const Workspace& w) {
  std::string out;
  for (const settings::Setting& s : settings::all()) {
    if (!s.in_trailer) continue;
    const std::string value = s.text(w, 0);
    if (value == s.text(defaults(), 0)) continue;
    if (out.empty()) out = std::string(TRAILER) + "\n";
    out += std::string(s.name) + "," + value + "\n";
  }
  return out;
}

void write_datafile(const Workspace& w, std::string_view trailer, DataSink& sink) {
  Lines out(sink);
  const auto num = storable;
  const std::string_view comma = " , ";
  out << w.title << '\n' << "x-axis-- limits- interval- label\n";
  out << limit(w.xmin) << comma << limit(w.xmax) << '\n' << num(w.xint) << comma << w.xlabel << '\n';
  out << "y-axis-- limits- interval- label\n";
  out << limit(w.ymin) << comma << limit(w.ymax) << '\n' << num(w.yint) << comma << w.ylabel << '\n';
  for (int n = 0; n < 10; ++n) {
    out << integer(w.pf[n][1]) << ',' << integer(w.pf[n][2]) << ',' << integer(w.pf[n][3]) << ',' << w.ps[n] << "; ";
    if (n == 4 || n == 9) out << '\n';
  }
  out << num(w.legpos[0]) << comma << num(w.legpos[1]) << '\n';
  for (int n = 0; n < 10; ++n) {
    out << w.plbl[n] << ',' << integer(n) << '\n';
    for (int i = 1; i <= w.nxy(n); ++i) out << num(w.x(i, n)) << comma << num(w.y(i, n)) << '\n';
    out << "e , e\n";
  }
  out << trailer << '\x1a' << '\n';
}

namespace {

bool is_csv(const char* name) {
  const size_t len = std::strlen(name);
  return len > 4 && strcasecmp(name + len - 4, ".csv") == 0;
}

// The failure message of a write and the system's reason on a line below.
void say_failure(const char* failure, int error) {
  console::cprintf("%s", failure);
  if (error != 0) console::cprintf("\n%s", std::strerror(error));
  console::anykey();
}

// The lines of a message, "; " parts on lines of their own, into the work
// window.
void show_message(const std::string& message) {
  std::string text = message;
  for (size_t at; (at = text.find("; ")) != std::string::npos;) text.replace(at, 2, "\n ");
  console::cprintf(" \n %s\n", text.c_str());
}

}  // namespace

void DataFields::skip(Skip how) {
  for (; at_ < text_.size(); ++at_) {
    const char c = text_[at_];
    const bool line_end = c == '\n' || c == '\r';
    const bool separator = c == ',' || c == ';';
    if (!(c == ' ' || c == 8 || (how != Blanks && line_end) || (how == All && separator))) break;
    if (c == '\n') ++line_;
  }
}

std::string_view DataFields::rest_of_line() const {
  const std::string_view rest = text_.substr(at_);
  return rest.substr(0, rest.find_first_of("\r\n"));
}

bool DataFields::next_line_starts(std::string_view text) const {
  const size_t end = text_.find('\n', at_);
  return end != std::string_view::npos && text_.substr(end + 1).starts_with(text);
}

bool DataFields::at_end(Skip how) {
  skip(how);
  return at_ == text_.size();
}

std::string DataFields::fbreads(Skip how) {
  skip(how);
  line_of_field_ = line_;
  const size_t from = at_;
  while (at_ < text_.size() && !is_terminator(text_[at_])) ++at_;
  const std::string_view raw = text_.substr(from, at_ - from);
  std::string field(raw);
  if (raw.find('\b') != std::string_view::npos) {
    field.clear();
    for (char c : raw) {
      if (c != 8)
        field += c;
      else if (!field.empty())
        field.pop_back();
    }
  }
  terminator_ = at_ < text_.size() ? text_[at_] : 0;
  if (terminator_ == '\n') ++line_;
  if (at_ < text_.size()) ++at_;
  return field;
}

double DataFields::number(std::string& field) {
  if (at_end()) throw Broken{"", true};
  field = fbreads();
  double value = 0;
  const table::Kind kind = table::classify(field, false, value);
  if (kind == table::Kind::Number) return value;
  const std::string quoted = "'" + table::shown(field.substr(0, field.find_last_not_of(" \t") + 1), 24) + "'";
  throw Broken{at_line(line_of_field_) + quoted +
               (kind == table::Kind::Beyond ? " is beyond the double range" : " is not a number")};
}

double DataFields::fbreadf() {
  std::string field;
  return number(field);
}

int16_t DataFields::fbreadi() {
  std::string field;
  number(field);
  return text_to_int16(field.c_str());
}

namespace {

// Reads the open descriptor as readfile reads a file, titled title; name is
// what the message calls it.
Loaded read_descriptor(int fd, const std::string& name, std::string_view title, Workspace& w) {
  std::string text;
  bool whole = true;
  const bool read_ok = read_window(fd, text, whole);
  if (!read_ok) return {false, false, std::strerror(errno)};
  Reading got = read_text(std::move(text), whole, w, title);
  if (!got.ok) return {false, true, got.message};
  w.nds = 10;
  Loaded loaded{true, true, got.message.empty() ? "" : name + ": " + got.message};
  loaded.columns = std::move(got.columns);
  loaded.ask = got.ask;
  return loaded;
}

}  // namespace

Loaded readfile(const char* fnam, Workspace& w) {
  std::string why;
  const int fd = open_for_reading(fnam, why);
  if (fd < 0) return {false, false, why};
  Loaded got = read_descriptor(fd, shown_name(fnam), stem(fnam), w);
  close(fd);
  if (got.ok) setfilnam(fnam, w);
  return got;
}

Loaded readinput(int fd, Workspace& w) { return read_descriptor(fd, "standard input", "", w); }

Loaded loadworkspace(const char* fnam) {
  Workspace fresh = ws;
  Loaded got = readfile(fnam, fresh);
  if (!got.ok) return got;
  ws = fresh;
  rescue::loaded(fnam);
  return got;
}

const char* loadfile(const char* fnam) {
  static std::string why;
  Loaded got = loadworkspace(fnam);
  why = got.message;
  return got.ok ? nullptr : why.c_str();
}

Loaded getfile(const char* fnam) {
  if (fnam[0] == '\0') return {};
  const Loaded got = loadworkspace(fnam);
  if (!got.ok) {
    console::cprintf(got.opened ? " \nfile not read!!!\n%s\n" : " \nerror in file open!!!\n%s\n", got.message.c_str());
    console::anykey();
    return got;
  }
  setupwindow();
  if (got.message.empty()) return got;
  show_message(got.message);
  console::anykey();
  return got;
}

std::string datafile_text(const Workspace& w) {
  struct Text : DataSink {
    std::string bytes;
    void put(const char* data, size_t size) override { bytes.append(data, size); }
  } text;
  write_datafile(w, trailer_text(w), text);
  return std::move(text.bytes);
}

const char* writecsv(const char* path, const Workspace& w) {
  TextFile out;
  out.printf("%s", csv::csv_text(w).c_str());
  return out.commit(path);
}

bool writefile() {
  char name[NAME_LENG + 2];
  clearwindow();
  console::cprintf("\nfile name : ");
  if (!breadname(name, NAME_LENG)) return false;  // Esc: nothing to say
  // An export leaves the workspace's own file and saved state as they were.
  if (is_csv(name)) {
    errno = 0;
    const char* failure = writecsv(name);
    if (failure) say_failure(failure, errno);
    return !failure;
  }
  const std::string text = datafile_text(ws);
  ws.nds = 10;
  errno = 0;
  if (const char* failure = savetext(name, text)) {
    say_failure(failure, errno);
    return false;
  }
  rescue::saved(name);
  setfilnam(name);
  setupwindow();
  return true;
}
