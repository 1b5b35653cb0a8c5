#include "src/app.h"

#include <getopt.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/clock.h"
#include "platform/base/outfile.h"
#include "platform/base/printable.h"
#include "platform/base/runtime.h"
#include "platform/console/console.h"
#include "platform/console/keyscript.h"
#include "platform/console/recorder.h"
#include "platform/console/shell.h"
#include "platform/graphics/page.h"
#include "platform/graphics/style.h"
#include "platform/terminal/backend.h"
#include "platform/terminal/modules.h"
#include "platform/terminal/termimage.h"
#include "src/files/datafile.h"
#include "src/files/rescue.h"
#include "src/files/table.h"
#include "src/fit/report.h"
#include "src/hpgl/hpgl.h"
#include "src/mainloop.h"
#include "src/plot/autoscale.h"
#include "src/plot/plotfile.h"
#include "src/plot/screenplot.h"
#include "src/workspace.h"

namespace app {
namespace {

constexpr const char* USAGE_LINE = "Usage: xydraw [OPTION]... [DATAFILE]\n";
constexpr const char* USAGE_REST =
    "Plot and fit x-y data at the terminal. DATAFILE is loaded at start;\n"
    "without it the program asks for a file name. Options may come before or\n"
    "after DATAFILE.\n"
    "\n"
    "Options:\n"
    "  --keys FILE       read the keys from FILE (key notation, see the manual)\n"
    "                    instead of a terminal; FILE - is standard input\n"
    "  --screen FILE     when the program stops, write its 80 x 25 screen to FILE\n"
    "  --png FILE        headless: write the plot of DATAFILE as a 640 x 480 PNG;\n"
    "                    with --keys, save every preview the script opens\n"
    "                    (a %d in FILE is replaced by the preview's number)\n"
    "  --hpgl FILE       headless: write the HP-GL plot file of DATAFILE\n"
    "  --svg FILE, --pdf FILE  headless: write the plot of DATAFILE as SVG or PDF\n"
    "  --csv FILE        headless: export the data sets of DATAFILE as a CSV table\n"
    "                    (set,label,x,y; as w does with a name ending in .csv)\n"
    "  --fit KIND --set N [--to D]  headless: print the least-squares fit of\n"
    "                    data set N of DATAFILE as one JSON object; KIND is poly:0\n"
    "                    to poly:9, log, exp, power (fitted to ln y), exp:y,\n"
    "                    power:y (to y), formula:EXPR (x and parameters a-h) or\n"
    "                    regress:F-L (data sets F to L, no --set); --to D first\n"
    "                    replaces data set D by the curve\n"
    "  --start a=V,...   the starting values of a formula's parameters (else 1)\n"
    "  --size WxH        the size of --png in pixels (1920x1440: the plot drawn\n"
    "                    smooth at that size), or of the page of --svg and --pdf\n"
    "                    with a unit, cm, mm, in or pt (8.5cmx6.4cm); texts and\n"
    "                    lines scale with the page, at least 6 pt and 0.5 pt\n"
    "  --font-size PT, --line-width PT  texts and lines of --svg and --pdf\n"
    "                    in points\n"
    "  --log AXES        log axes: x, y or xy, for the headless outputs and as\n"
    "                    the session starts\n"
    "  --style STYLE     the look of --png, --svg and --pdf: screen (light on\n"
    "                    black, as the preview) or print (dark on white, pens\n"
    "                    1-8 black, red, blue, green, magenta, cyan, brown,\n"
    "                    orange); documents are print and --png screen unless\n"
    "                    asked\n"
    "  --columns X,Y1,Y2,...  read a table's columns X as x and Y1, Y2, ... as the\n"
    "                    data sets, each by its header name or its number from 1\n"
    "                    (row names not counted); a single one is y over the row\n"
    "                    number\n"
    "  --graphics MODE   how the terminal shows the plot preview:\n"
    "                    auto (default), sixel, kitty, iterm or text\n"
    "  --help            show this help and exit\n"
    "  --version         show the version and exit\n"
    "\n"
    "In the main menu u undoes the last change of the data (an edit, a kill, a\n"
    "fit, a transform, a restart, a read) and Ctrl-R redoes it, 100 steps deep.\n"
    "\n"
    "DATAFILE is the program's data file or a table of columns: CSV, semicolons\n"
    "with decimal commas, tabs or blanks, an optional header row, # comments,\n"
    "NA or empty cells, dates. Row names as R writes them are left out; then\n"
    "column 1 is x, columns 2-11 the data sets 0-9; a single column is y over\n"
    "the row number; in two columns, blocks separated by two blank lines are\n"
    "data sets, and so are the groups of a single text column. What a table\n"
    "leaves out is said on stderr. DATAFILE - reads standard input, and - as\n"
    "the FILE of --png, --svg, --pdf, --hpgl or --csv writes standard output.\n";

struct Options {
  std::string keys, screen, png, hpgl, svg, pdf, csv, graphics = "auto";
  std::string fit, fitset, fitto, fitstart;  // --fit KIND --set N --to D --start VALUES
  std::vector<std::string> columns;
  std::optional<graphics::Style> style;
  std::optional<graphics::Size> size;
  graphics::Page page;  // of --svg and --pdf
  std::optional<terminal::image::Protocol> protocol;
  std::vector<char*> program_args;  // argv[0] and the data file, if any
};

// The axes --log makes log, once the data file is read.
bool xlog = false, ylog = false;

// Makes the --log axes log. A table's legend, which its reader put where its
// points are fewest on linear axes, is put again for these.
void log_axes(Workspace& w, bool table) {
  if (xlog) w.xscale = AxisScale::Log;
  if (ylog) w.yscale = AxisScale::Log;
  if (table && (xlog || ylog)) placelegend(w);
}

// One line on standard error; names in it are shown printable.
void say(const std::string& text) { std::fprintf(stderr, "xydraw: %s\n", base::printable(text).c_str()); }

int fail(const std::string& text, int status = 2) {
  say(text);
  return status;
}

// The comma-separated names or numbers of --columns: one to eleven, none empty.
bool parse_columns(const std::string& text, std::vector<std::string>& picks) {
  picks = table::picks_of(text);
  const bool blank = std::any_of(picks.begin(), picks.end(), [](const std::string& p) { return p.empty(); });
  return !picks.empty() && !blank && picks.size() <= 11;
}

// The outputs written to standard output ("-"): at most one, as a stream
// holds one file, and none beside the fit's report, which goes there; its
// name becomes the program's standard output.
bool to_standard_output(Options& opt) {
  int count = opt.fit.empty() ? 0 : 1;
  for (std::string* name : {&opt.png, &opt.hpgl, &opt.svg, &opt.pdf, &opt.csv}) {
    if (*name != "-") continue;
    *name = "/dev/stdout";
    ++count;
  }
  return count <= 1;
}

// The largest side of a PNG: 8192 pixels, a picture of 256 MiB.
constexpr double MOST_PIXELS = 8192;

// --size, --font-size and --line-width against the outputs they size;
// returns -1 to go on, else an exit status. A size in pixels serves the
// documents as CSS pixels, 0.75 points each.
int check_sizes(Options& opt) {
  const bool documents = !opt.svg.empty() || !opt.pdf.empty();
  if ((opt.page.font > 0 || opt.page.line > 0) && (!documents || !opt.keys.empty()))
    return fail("--font-size and --line-width go with --svg or --pdf");
  if (!opt.size) return -1;
  if ((opt.png.empty() && !documents) || !opt.keys.empty()) return fail("--size goes with --png, --svg or --pdf");
  const graphics::Size& s = *opt.size;
  if (!opt.png.empty() && s.physical) return fail("the size of a PNG is in pixels, as 1920x1440");
  if (!s.physical && (s.width != std::floor(s.width) || s.height != std::floor(s.height) || s.width > MOST_PIXELS ||
                      s.height > MOST_PIXELS))
    return fail("--size takes whole pixels, at most 8192 a side");
  const double points = s.physical ? 1 : 0.75;
  opt.page.width = s.width * points;
  opt.page.height = s.height * points;
  return -1;
}

// Parses the command line; returns -1 to go on, else an exit status.
int parse(int argc, char** argv, Options& opt) {
  enum {
    KEYS = 256,
    SCREEN,
    PNG,
    HPGL,
    SVG,
    PDF,
    CSV,
    STYLE,
    GRAPHICS,
    HELP,
    VERSION,
    FIT,
    SET,
    TO,
    START,
    COLUMNS,
    SIZE,
    FONT,
    LINE,
    LOG
  };
  static const option LONG[] = {
      {"keys", required_argument, nullptr, KEYS},
      {"screen", required_argument, nullptr, SCREEN},
      {"png", required_argument, nullptr, PNG},
      {"hpgl", required_argument, nullptr, HPGL},
      {"svg", required_argument, nullptr, SVG},
      {"pdf", required_argument, nullptr, PDF},
      {"csv", required_argument, nullptr, CSV},
      {"style", required_argument, nullptr, STYLE},
      {"graphics", required_argument, nullptr, GRAPHICS},
      {"help", no_argument, nullptr, HELP},
      {"version", no_argument, nullptr, VERSION},
      {"fit", required_argument, nullptr, FIT},
      {"set", required_argument, nullptr, SET},
      {"to", required_argument, nullptr, TO},
      {"start", required_argument, nullptr, START},
      {"columns", required_argument, nullptr, COLUMNS},
      {"size", required_argument, nullptr, SIZE},
      {"font-size", required_argument, nullptr, FONT},
      {"line-width", required_argument, nullptr, LINE},
      {"log", required_argument, nullptr, LOG},
      {nullptr, 0, nullptr, 0},
  };
  opterr = 0;
  optind = 1;
  // "-": arguments in their order, the data file as code 1, so that the
  // argument an error is about is the one where the parse stood.
  std::vector<char*> files;
  for (int at = optind, c; (c = getopt_long(argc, argv, "-:", LONG, nullptr)) != -1; at = optind) {
    switch (c) {
      case 1: files.push_back(optarg); break;
      case KEYS: opt.keys = optarg; break;
      case SCREEN: opt.screen = optarg; break;
      case PNG: opt.png = optarg; break;
      case HPGL: opt.hpgl = optarg; break;
      case SVG: opt.svg = optarg; break;
      case PDF: opt.pdf = optarg; break;
      case CSV: opt.csv = optarg; break;
      case STYLE:
        if (!(opt.style = graphics::parse_style(optarg)))
          return fail(std::string("--style takes screen or print, not ") + optarg);
        break;
      case GRAPHICS: opt.graphics = optarg; break;
      case FIT: opt.fit = optarg; break;
      case SET: opt.fitset = optarg; break;
      case TO: opt.fitto = optarg; break;
      case START: opt.fitstart = optarg; break;
      case COLUMNS:
        if (!parse_columns(optarg, opt.columns))
          return fail(std::string("--columns takes X,Y1,... (x and at most 10 data columns), not ") + optarg);
        break;
      case SIZE:
        if (!(opt.size = graphics::parse_size(optarg)))
          return fail(std::string("--size takes WxH in pixels, or with a unit (cm, mm, in, pt) for a page, as "
                                  "1920x1440 or 8.5cmx6.4cm, not ") +
                      optarg);
        break;
      case LOG:
        if (std::strcmp(optarg, "x") && std::strcmp(optarg, "y") && std::strcmp(optarg, "xy") &&
            std::strcmp(optarg, "yx"))
          return fail(std::string("--log takes x, y or xy, not ") + optarg);
        xlog = std::strchr(optarg, 'x') != nullptr;
        ylog = std::strchr(optarg, 'y') != nullptr;
        break;
      case FONT:
      case LINE:
        if (!((c == FONT ? opt.page.font : opt.page.line) = graphics::parse_points(optarg).value_or(0)))
          return fail(std::string(argv[at]) + " takes a size in points, as 8, not " + optarg);
        break;
      case HELP:
        std::fputs(USAGE_LINE, stdout);
        std::fputs(USAGE_REST, stdout);
        return 0;
      case VERSION: std::printf("xydraw %s\n", XY_VERSION); return 0;
      case ':': return fail(std::string("option ") + argv[at] + " needs a value");
      default:
        return fail(std::string("unknown option ") + argv[at] + "; use ./" + argv[at] + " for a file of that name");
    }
  }
  files.insert(files.end(), argv + optind, argv + argc);  // those after "--"
  if (!terminal::image::parse_choice(opt.graphics.c_str(), opt.protocol))
    return fail("--graphics takes auto, sixel, kitty, iterm or text, not " + opt.graphics);
  if (files.size() > 1) {
    fail(std::string("one data file only, not also ") + files[1]);
    std::fputs(USAGE_LINE, stderr);
    return 2;
  }
  if (opt.fit.empty() && !(opt.fitset.empty() && opt.fitto.empty() && opt.fitstart.empty()))
    return fail("--set, --to and --start go with --fit");
  if (!opt.fit.empty() && (!opt.keys.empty() || files.empty())) return fail("--fit needs a data file and no --keys");
  if (!to_standard_output(opt))
    return fail(opt.fit.empty() ? "one output only can go to standard output (-)"
                                : "one output only can go to standard output (-), where --fit writes its report");
  if (int status = check_sizes(opt); status >= 0) return status;
  opt.program_args.push_back(argv[0]);
  if (!files.empty()) opt.program_args.push_back(files[0]);
  opt.program_args.push_back(nullptr);
  return -1;
}

// Writes the text screen for --screen as every output file is written (an
// earlier file survives a failed write); false, and said, when it fails.
bool save_screen(const Options& opt) {
  if (opt.screen.empty() || base::outfile::write(opt.screen, console::screen_text() + '\n')) return true;
  fail("cannot write the screen to " + opt.screen + ": " + std::strerror(errno), 1);
  return false;
}

// Runs the program's main routine until it exits; returns its status.
int run_program(const Options& opt) {
  int argc = static_cast<int>(opt.program_args.size()) - 1;
  set_startup_change(log_axes);
  try {
    xydraw_main(argc, const_cast<char**>(opt.program_args.data()));
  } catch (const ProgramExit& exit) {
    return exit.status;
  }
}

int run_script(const Options& opt) {
  std::string text, error;
  if (!console::keyscript::read_file(opt.keys, text, error)) return fail(error);
  std::vector<int> keys;
  if (!console::keyscript::parse(text, keys, error)) return fail(opt.keys + ": " + error);
  console::keyscript::Script script(std::move(keys));
  console::keyscript::Recorder recorder(opt.png);
  base::NoSleep no_sleep;
  console::set_keys(&script);
  console::set_presenter(&recorder);
  base::set_clock(&no_sleep);
  int status;
  try {
    status = run_program(opt);
  } catch (const console::KeysExhausted&) {
    status = fail("the key script ended before the program did", 3);
  }
  if (!save_screen(opt)) status = 1;
  if (recorder.failed()) status = fail("cannot write the preview image " + opt.png, 1);
  return status;
}

// Loads the data file for a headless output, with the --log axes; false
// (with the reader's message) if it cannot be read. What a table left out
// goes to stderr.
bool load_headless(const char* datafile) {
  initialize();
  if (!datafile) {
    log_axes(ws, false);
    return true;
  }
  Workspace input = ws;
  const bool piped = std::strcmp(datafile, "-") == 0;
  const Loaded got = piped ? readinput(STDIN_FILENO, input) : loadworkspace(datafile);
  if (piped && got.ok) ws = input;
  if (!got.ok)
    fail(std::string(got.opened ? "cannot read " : "cannot open ") + (piped ? "standard input" : datafile) + ": " +
             got.message,
         1);
  else if (!got.message.empty())
    say(got.message);
  if (got.ok) log_axes(ws, !got.columns.empty());
  return got.ok;
}

// The message of a plot file that was not written: the plot's own refusal,
// or what the system said about the file.
int not_written(const std::string& name, const char* why) {
  if (!std::strstr(why, "nothing to plot")) return fail("cannot write " + name + ": " + std::strerror(errno), 1);
  std::string reason = why;
  reason.erase(0, reason.find_first_not_of(" \n"));
  return fail(reason.erase(reason.find_last_not_of(' ') + 1), 1);
}

// The outputs asked for, made from the loaded workspace directly: the HP-GL
// file first, as the plot turns data sets of line type 2 into dots.
int run_headless(const Options& opt) {
  const char* datafile = opt.program_args.size() > 2 ? opt.program_args[1] : nullptr;
  if (!load_headless(datafile)) return 1;
  if (!opt.fit.empty())
    if (int status = fitreport(opt.fit, opt.fitset, opt.fitto, opt.fitstart); status != 0) return status;
  if (!opt.hpgl.empty() && !writehpgl(opt.hpgl.c_str()))
    return fail("cannot write " + opt.hpgl + ": " + std::strerror(errno), 1);
  errno = 0;
  if (!opt.csv.empty() && writecsv(opt.csv.c_str()))
    return fail("cannot write " + opt.csv + (errno ? std::string(": ") + std::strerror(errno) : ""), 1);
  const graphics::Style documents = opt.style.value_or(graphics::Style::Print);
  for (const auto& [name, format] : {std::pair{&opt.svg, DocFormat::Svg}, std::pair{&opt.pdf, DocFormat::Pdf}}) {
    if (name->empty()) continue;
    if (const char* why = plotdocument(name->c_str(), format, documents, opt.page)) return not_written(*name, why);
  }
  const int width = opt.size ? static_cast<int>(opt.size->width) : 0;
  const int height = opt.size ? static_cast<int>(opt.size->height) : 0;
  if (!opt.png.empty())
    if (const char* why = plotimage(opt.png.c_str(), opt.style.value_or(graphics::Style::Screen), width, height)) {
      // The smooth picture needs the vector renderer's module.
      if (!terminal::modules::problem().empty()) return fail(terminal::modules::problem(), 1);
      return not_written(opt.png, why);
    }
  // Said once, whichever outputs left the points out.
  if (!opt.png.empty() || !opt.svg.empty() || !opt.pdf.empty() || !opt.hpgl.empty())
    if (const std::string note = leftoutnote(leftout()); !note.empty()) say(note);
  return 0;
}

int run_terminal(const Options& opt) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
    return fail("needs a terminal; to run without one, give a key script with --keys FILE");
  std::string why;
  std::unique_ptr<terminal::Backend> backend = terminal::open_terminal(opt.protocol, why);
  if (!backend) return fail(why);
  terminal::Backend& terminal = *backend;
  rescue::Keys keys(terminal);
  set_termination_hook(rescue::on_termination);
  console::set_keys(&keys);
  console::set_presenter(&terminal);
  console::set_shell(&terminal);
  base::set_clock(&terminal);
  // Before the workspace has its defaults (the banner) there is nothing to
  // save, and the program ends as the exit command would.
  console::set_quit_question([] {
    if (ws.infilnam[0] == '\0') exit_program(0);
    ending();
  });
  int status = run_program(opt);
  terminal.close();
  // A preview or a document that could not be made for a missing library.
  if (!terminal::modules::problem().empty()) fail(terminal::modules::problem(), 0);
  // Ended otherwise than by the exit command (the terminal went away): the
  // unsaved work is kept as on SIGHUP.
  if (status != 0) rescue::on_termination();
  if (!save_screen(opt)) status = 1;
  return status;
}

}  // namespace

int run(int argc, char** argv) {
  catch_write_signals();
  return_big_blocks();
  Options opt;
  if (int status = parse(argc, argv, opt); status >= 0) return status;
  table::choose(opt.columns);
  const bool headless = opt.keys.empty() && (!opt.png.empty() || !opt.hpgl.empty() || !opt.svg.empty() ||
                                             !opt.pdf.empty() || !opt.csv.empty() || !opt.fit.empty());
  if (headless) return run_headless(opt);
  if (opt.program_args.size() > 2 && std::strcmp(opt.program_args[1], "-") == 0)
    return fail("the data file - (standard input) is for the headless outputs only");
  return opt.keys.empty() ? run_terminal(opt) : run_script(opt);
}

}  // namespace app
