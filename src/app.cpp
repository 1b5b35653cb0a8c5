#include "src/app.h"

#include <getopt.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/clock.h"
#include "platform/console/console.h"
#include "platform/console/keyscript.h"
#include "platform/base/runtime.h"
#include "platform/console/shell.h"
#include "platform/terminal/backend.h"
#include "platform/terminal/modules.h"
#include "platform/terminal/termimage.h"
#include "src/files/datafile.h"
#include "src/files/rescue.h"
#include "src/hpgl/hpgl.h"
#include "src/mainloop.h"
#include "src/plot/plotfile.h"
#include "src/plot/screenplot.h"
#include "src/frame/frame.h"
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
    "  --graphics MODE   how the terminal shows the plot preview:\n"
    "                    auto (default), sixel, kitty, iterm or text\n"
    "  --help            show this help and exit\n"
    "  --version         show the version and exit\n";

struct Options {
  std::string keys, screen, png, hpgl, svg, pdf, graphics = "auto";
  std::optional<timg::Protocol> protocol;
  std::vector<char*> program_args;  // argv[0] and the data file, if any
};

int fail(const std::string& text, int status = 2) {
  std::fprintf(stderr, "xydraw: %s\n", text.c_str());
  return status;
}

// Parses the command line; returns -1 to go on, else an exit status.
int parse(int argc, char** argv, Options& opt) {
  enum { KEYS = 1, SCREEN, PNG, HPGL, SVG, PDF, GRAPHICS, HELP, VERSION };
  static const option LONG[] = {
      {"keys", required_argument, nullptr, KEYS},         {"screen", required_argument, nullptr, SCREEN},
      {"png", required_argument, nullptr, PNG},           {"hpgl", required_argument, nullptr, HPGL},
      {"svg", required_argument, nullptr, SVG},           {"pdf", required_argument, nullptr, PDF},
      {"graphics", required_argument, nullptr, GRAPHICS}, {"help", no_argument, nullptr, HELP},
      {"version", no_argument, nullptr, VERSION},         {nullptr, 0, nullptr, 0},
  };
  opterr = 0;
  optind = 1;
  for (int c; (c = getopt_long(argc, argv, ":", LONG, nullptr)) != -1;) {
    switch (c) {
      case KEYS: opt.keys = optarg; break;
      case SCREEN: opt.screen = optarg; break;
      case PNG: opt.png = optarg; break;
      case HPGL: opt.hpgl = optarg; break;
      case SVG: opt.svg = optarg; break;
      case PDF: opt.pdf = optarg; break;
      case GRAPHICS: opt.graphics = optarg; break;
      case HELP: std::fputs(USAGE_LINE, stdout); std::fputs(USAGE_REST, stdout); return 0;
      case VERSION: std::printf("xydraw %s\n", XY_VERSION); return 0;
      case ':': return fail(std::string("option ") + argv[optind - 1] + " needs a value");
      default: return fail(std::string("unknown option ") + argv[optind - 1] + " (try --help)");
    }
  }
  if (!timg::parse_choice(opt.graphics.c_str(), opt.protocol))
    return fail("--graphics takes auto, sixel, kitty, iterm or text, not " + opt.graphics);
  if (argc - optind > 1) {
    fail(std::string("one data file only, not also ") + argv[optind + 1]);
    std::fputs(USAGE_LINE, stderr);
    return 2;
  }
  opt.program_args.push_back(argv[0]);
  if (optind < argc) opt.program_args.push_back(argv[optind]);
  opt.program_args.push_back(nullptr);
  return -1;
}

void save_screen(const Options& opt) {
  if (opt.screen.empty()) return;
  std::ofstream out(opt.screen, std::ios::binary);
  out << con::screen_text() << '\n';
  if (!out.flush()) fail("cannot write the screen to " + opt.screen, 1);
}

struct NoSleep : clk::Clock {
  void sleep_ms(unsigned) override {}
};

// Runs the program's main routine until it exits; returns its status.
int run_program(const Options& opt) {
  int argc = static_cast<int>(opt.program_args.size()) - 1;
  try {
    xydraw_main(argc, const_cast<char**>(opt.program_args.data()));
  } catch (const ProgramExit& exit) {
    return exit.status;
  }
}

// The line of a screen that says why nothing was plotted.
std::string refusal(const std::string& screen) {
  size_t at = screen.find("nothing to plot");
  if (at == std::string::npos) return "nothing to plot";
  size_t start = screen.rfind('\n', at) + 1;  // npos + 1 is 0
  std::string line = screen.substr(start, screen.find('\n', at) - start);
  return line.erase(0, line.find_first_not_of(' '));
}

int run_script(const Options& opt) {
  std::string text, error;
  if (!keys::read_file(opt.keys, text, error)) return fail(error);
  std::vector<int> keys;
  if (!keys::parse(text, keys, error)) return fail(opt.keys + ": " + error);
  keys::Script script(std::move(keys));
  keys::Recorder recorder(opt.png);
  NoSleep no_sleep;
  con::set_keys(&script);
  con::set_presenter(&recorder);
  clk::set_clock(&no_sleep);
  int status;
  try {
    status = run_program(opt);
  } catch (const con::KeysExhausted&) {
    status = fail("the key script ended before the program did", 3);
  }
  save_screen(opt);
  if (recorder.failed()) status = fail("cannot write the preview image " + opt.png, 1);
  return status;
}

// Loads the data file for a headless output; false (with the reader's
// message) if it cannot be read.
bool load_headless(const char* datafile) {
  initialize();
  initscreen();
  if (!datafile) return true;
  const char* why = loadfile(datafile);
  if (why) fail(std::string("cannot open ") + datafile + ": " + why, 1);
  return !why;
}

int run_headless(const Options& opt) {
  const char* datafile = opt.program_args.size() > 2 ? opt.program_args[1] : nullptr;
  keys::Script one_key({27});
  keys::Recorder recorder(opt.png);
  con::set_keys(&one_key);
  con::set_presenter(&recorder);
  try {
    if (!load_headless(datafile)) return 1;
    if (!opt.hpgl.empty() && !writehpgl(opt.hpgl.c_str()))
      return fail("cannot write " + opt.hpgl + ": " + std::strerror(errno), 1);
    for (const auto& [name, format] : {std::pair{&opt.svg, DocFormat::Svg}, std::pair{&opt.pdf, DocFormat::Pdf}}) {
      if (name->empty()) continue;
      if (const char* why = plotdocument(name->c_str(), format)) {
        if (std::strstr(why, "nothing to plot")) return fail(refusal(why), 1);
        // Without the vector module the reason is the library that is missing.
        const std::string cause = errno == ELIBACC ? modules::problem() : std::strerror(errno);
        return fail("cannot write " + *name + ": " + cause, 1);
      }
    }
    if (!opt.png.empty()) {
      screenplot();
      if (recorder.previews() == 0) return fail(refusal(recorder.last_text()), 1);
      if (recorder.failed()) return fail("cannot write " + opt.png, 1);
    }
  } catch (const con::KeysExhausted&) {
    return fail("the data file could not be used", 1);
  }
  return 0;
}

int run_terminal(const Options& opt) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
    return fail("needs a terminal; to run without one, give a key script with --keys FILE");
  std::string why;
  std::unique_ptr<tui::Backend> backend = tui::open_terminal(opt.protocol, why);
  if (!backend) return fail(why);
  tui::Backend& terminal = *backend;
  rescue::Keys keys(terminal);
  set_termination_hook(rescue::on_termination);
  con::set_keys(&keys);
  con::set_presenter(&terminal);
  sh::set_shell(&terminal);
  clk::set_clock(&terminal);
  // Before the workspace has its defaults there is nothing to save.
  con::set_quit_question([] {
    if (ws.infilnam[0] == '\0') exit_program(1);
    ending();
  });
  int status = run_program(opt);
  terminal.close();
  // A preview or a document that could not be made for a missing library.
  if (!modules::problem().empty()) fail(modules::problem(), 0);
  // Ended otherwise than by the exit command (the terminal went away): the
  // unsaved work is kept as on SIGHUP.
  if (status != 0) rescue::on_termination();
  save_screen(opt);
  return status;
}

}  // namespace

int run(int argc, char** argv) {
  catch_write_signals();
  Options opt;
  if (int status = parse(argc, argv, opt); status >= 0) return status;
  if (!opt.keys.empty()) return run_script(opt);
  if (!opt.png.empty() || !opt.hpgl.empty() || !opt.svg.empty() || !opt.pdf.empty()) return run_headless(opt);
  return run_terminal(opt);
}

}  // namespace app
