// Terminal images of the drawing: protocol and cell-size detection, the
// preview image for the terminal's cells, and its sixel (libsixel), kitty and
// iTerm2 (base64 PNG) encodings.
#include "platform/terminal/termimage.h"

#include <poll.h>
#include <sixel.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/base/runtime.h"
#include "platform/graphics/png.h"
#include "platform/graphics/vector.h"
#include "platform/terminal/modules.h"

namespace terminal::image {
namespace {

constexpr char ESC = '\x1b';
constexpr int PARAM_LIMIT = 1 << 20;  // larger numbers in replies are nonsense

// One control sequence: ESC [ [?] params final, or ESC _ ... ESC \ (APC).
struct Sequence {
  char kind = 0;    // '[' for CSI, '_' for APC
  char marker = 0;  // '?' etc. for private CSI
  char final = 0;
  std::vector<int> params;
  std::string body;  // APC payload
};

// Reads the sequence starting at bytes[i] (an ESC); returns the index after
// it, or i + 1 when it is not a complete sequence of a kind we read.
size_t read_sequence(const std::string& bytes, size_t i, Sequence& seq) {
  if (i + 1 >= bytes.size()) return i + 1;
  seq = {};
  seq.kind = bytes[i + 1];
  size_t j = i + 2;
  if (seq.kind == '_') {
    const size_t end = bytes.find("\x1b\\", j);
    if (end == std::string::npos) return i + 1;
    seq.body = bytes.substr(j, end - j);
    return end + 2;
  }
  if (seq.kind != '[') return i + 1;
  if (j < bytes.size() && bytes[j] >= '<' && bytes[j] <= '?') seq.marker = bytes[j++];
  int value = 0;
  bool any = false;
  for (; j < bytes.size(); ++j) {
    const char c = bytes[j];
    if (c >= '0' && c <= '9') {
      value = std::min(value * 10 + (c - '0'), PARAM_LIMIT);
      any = true;
    } else if (c == ';') {
      seq.params.push_back(value);
      value = 0;
      any = false;
    } else if (c >= 0x40 && c <= 0x7E) {
      if (any || !seq.params.empty()) seq.params.push_back(value);
      seq.final = c;
      return j + 1;
    } else {
      return i + 1;  // not a reply we understand; resume after the ESC
    }
  }
  return i + 1;
}

void take(const Sequence& seq, Replies& r) {
  if (seq.kind == '_') {
    // The kitty reply: "Gi=31;OK" (errors carry a code instead of OK).
    const size_t semi = seq.body.find(';');
    if (!seq.body.empty() && seq.body[0] == 'G' && semi != std::string::npos &&
        seq.body.compare(semi + 1, 2, "OK") == 0)
      r.kitty = true;
    return;
  }
  const auto& p = seq.params;
  if (seq.marker == '?' && seq.final == 'c') {
    r.da1 = true;
    r.sixel = std::find(p.begin() + (p.empty() ? 0 : 1), p.end(), 4) != p.end();
  } else if (seq.marker == 0 && seq.final == 't' && p.size() >= 3 && p[1] > 0 && p[2] > 0) {
    if (p[0] == 6 && p[2] <= MAX_CELL_W && p[1] <= MAX_CELL_H) {
      r.cell_h = p[1];
      r.cell_w = p[2];
    } else if (p[0] == 4 && p[2] <= MAX_WINDOW && p[1] <= MAX_WINDOW) {
      r.win_h = p[1];
      r.win_w = p[2];
    }
  }
}

// The kitty graphics query, an APC string.
constexpr const char KITTY_QUERY[] = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";

// Collects replies until device attributes arrive or the time is up.
std::string read_replies(int fd, int timeout_ms) {
  using clock = std::chrono::steady_clock;
  const auto deadline = clock::now() + std::chrono::milliseconds(timeout_ms);
  std::string bytes;
  while (bytes.size() < 4096 && !parse_replies(bytes).da1) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
    if (left <= 0) break;
    pollfd pfd{fd, POLLIN, 0};
    const int ready = poll(&pfd, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buf[512];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.append(buf, static_cast<size_t>(n));
  }
  return bytes;
}

std::string base64(const std::string& in) {
  static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((in.size() + 2) / 3 * 4);
  for (size_t i = 0; i < in.size(); i += 3) {
    const size_t n = std::min<size_t>(3, in.size() - i);
    uint32_t v = 0;
    for (size_t k = 0; k < 3; ++k) v = (v << 8) | (k < n ? static_cast<unsigned char>(in[i + k]) : 0U);
    for (size_t k = 0; k < 4; ++k) out += k <= n ? digits[(v >> (18 - 6 * k)) & 63U] : '=';
  }
  return out;
}

int sixel_append(char* data, int size, void* priv) {
  static_cast<std::string*>(priv)->append(data, static_cast<size_t>(size));
  return size;
}

// libsixel, opened when the first sixel image is made, so that a system
// without it still runs (and shows the other previews).
struct Sixel {
  decltype(&sixel_output_new) output_new = nullptr;
  decltype(&sixel_output_unref) output_unref = nullptr;
  decltype(&sixel_dither_new) dither_new = nullptr;
  decltype(&sixel_dither_unref) dither_unref = nullptr;
  decltype(&sixel_dither_set_palette) set_palette = nullptr;
  decltype(&sixel_dither_set_pixelformat) set_pixelformat = nullptr;
  decltype(&sixel_encode) encode = nullptr;
};

const Sixel* sixel_library() {
  static const Sixel* lib = []() -> const Sixel* {
    static Sixel s;
    void* h = terminal::modules::open_library("libsixel.so.1", "the sixel preview");
    const bool ok = h && terminal::modules::bind(h, s.output_new, "sixel_output_new") &&
                    terminal::modules::bind(h, s.output_unref, "sixel_output_unref") &&
                    terminal::modules::bind(h, s.dither_new, "sixel_dither_new") &&
                    terminal::modules::bind(h, s.dither_unref, "sixel_dither_unref") &&
                    terminal::modules::bind(h, s.set_palette, "sixel_dither_set_palette") &&
                    terminal::modules::bind(h, s.set_pixelformat, "sixel_dither_set_pixelformat") &&
                    terminal::modules::bind(h, s.encode, "sixel_encode");
    return ok ? &s : nullptr;
  }();
  return lib;
}

std::string encode_sixel(const graphics::Canvas& c) {
  const Sixel* six = sixel_library();
  if (!six) return {};
  std::string out;
  sixel_output_t* output = nullptr;
  sixel_dither_t* dither = nullptr;
  unsigned char palette[16 * 3];
  std::memcpy(palette, graphics::PALETTE, sizeof palette);
  std::vector<unsigned char> pixels(c.pixels.begin(), c.pixels.end());
  for (unsigned char& v : pixels) v &= 15;
  if (SIXEL_SUCCEEDED(six->output_new(&output, sixel_append, &out, nullptr)) &&
      SIXEL_SUCCEEDED(six->dither_new(&dither, 16, nullptr))) {
    six->set_palette(dither, palette);
    // Set for every image: a dither left in another format garbles the next.
    six->set_pixelformat(dither, SIXEL_PIXELFORMAT_PAL8);
    if (SIXEL_FAILED(six->encode(pixels.data(), c.width, c.height, 8, dither, output))) out.clear();
  }
  if (dither) six->dither_unref(dither);
  if (output) six->output_unref(output);
  return out;
}

// Kitty takes the PNG in chunks of at most 4096 base64 bytes, m=1 on all but
// the last. C=1 keeps the cursor where it is; q=2 silences the terminal's
// replies, which would otherwise arrive as keys.
std::string encode_kitty(const graphics::Canvas& c) {
  const std::string data = base64(graphics::png::encode(c));
  if (data.empty()) return {};
  std::string out;
  constexpr size_t CHUNK = 4096;
  for (size_t i = 0; i < data.size(); i += CHUNK) {
    const bool more = i + CHUNK < data.size();
    out += "\x1b_G";
    if (i == 0) out += "a=T,f=100,C=1,q=2,";
    out += more ? "m=1;" : "m=0;";
    out.append(data, i, CHUNK);
    out += "\x1b\\";
  }
  return out;
}

std::string encode_iterm(const graphics::Canvas& c) {
  const std::string png_bytes = graphics::png::encode(c);
  if (png_bytes.empty()) return {};
  return "\x1b]1337;File=inline=1;size=" + std::to_string(png_bytes.size()) + ";width=" + std::to_string(c.width) +
         "px;height=" + std::to_string(c.height) + "px;preserveAspectRatio=1:" + base64(png_bytes) + "\a";
}

// The exact raster of a drawing: the live canvas when it is the graphics
// layer's own drawing, else drawn afresh.
graphics::Canvas drawing_raster(const graphics::Drawing& drawing) {
  return &drawing == &graphics::drawing() ? graphics::canvas() : graphics::rasterize(drawing);
}

// Each pixel as a square of times x times.
graphics::Canvas enlarge(const graphics::Canvas& c, int times) {
  if (times == 1) return c;
  graphics::Canvas out{c.width * times, c.height * times, {}};
  out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x)
      out.pixels[static_cast<size_t>(y) * static_cast<size_t>(out.width) + static_cast<size_t>(x)] =
          c.at(x / times, y / times);
  return out;
}

// The image in the middle of a black canvas of width x height.
graphics::Canvas centred(const graphics::Canvas& c, int width, int height) {
  if (c.width >= width && c.height >= height) return c;
  graphics::Canvas out{width, height, {}};
  out.pixels.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
  const int x0 = (width - c.width) / 2, y0 = (height - c.height) / 2;
  for (int y = 0; y < c.height; ++y)
    std::copy_n(c.pixels.begin() + static_cast<ptrdiff_t>(y) * c.width, c.width,
                out.pixels.begin() + static_cast<ptrdiff_t>(y + y0) * out.width + x0);
  return out;
}

bool plausible_cell(int w, int h) { return w > 0 && h > 0 && w <= MAX_CELL_W && h <= MAX_CELL_H; }

}  // namespace

Replies parse_replies(const std::string& bytes) {
  Replies r;
  size_t i = 0;
  while ((i = bytes.find(ESC, i)) != std::string::npos) {
    Sequence seq;
    const size_t next = read_sequence(bytes, i, seq);
    if (next > i + 1) take(seq, r);
    i = next;
  }
  return r;
}

TermInfo interpret(const Replies& replies, bool iterm_env, int cols, int rows) {
  TermInfo info;
  if (replies.kitty)
    info.protocol = Protocol::Kitty;
  else if (replies.sixel)
    info.protocol = Protocol::Sixel;
  else if (iterm_env)
    info.protocol = Protocol::Iterm;
  if (plausible_cell(replies.cell_w, replies.cell_h)) {
    info.cell_w = replies.cell_w;
    info.cell_h = replies.cell_h;
  } else if (replies.win_w > 0 && replies.win_h > 0 && replies.win_w <= MAX_WINDOW && replies.win_h <= MAX_WINDOW &&
             cols > 0 && rows > 0 && plausible_cell(replies.win_w / cols, replies.win_h / rows)) {
    info.cell_w = replies.win_w / cols;
    info.cell_h = replies.win_h / rows;
  }
  return info;
}

bool iterm_environment() {
  const char* program = std::getenv("TERM_PROGRAM");
  const char* lc = std::getenv("LC_TERMINAL");
  return (program && std::strcmp(program, "iTerm.app") == 0) || (lc && std::strcmp(lc, "iTerm2") == 0);
}

bool multiplexer_environment() {
  const char* term = std::getenv("TERM");
  return std::getenv("TMUX") || std::getenv("STY") ||
         (term && (std::strncmp(term, "screen", 6) == 0 || std::strncmp(term, "tmux", 4) == 0));
}

std::string queries(bool multiplexer) {
  // Device attributes last: every terminal answers it, and after the others,
  // so its reply ends the wait.
  return std::string(multiplexer ? "" : KITTY_QUERY) + "\x1b[16t\x1b[14t\x1b[c";
}

TermInfo detect(int in_fd, int out_fd, int timeout_ms, std::string* input) {
  if (!isatty(in_fd) || !isatty(out_fd)) return {};
  termios saved{};
  if (tcgetattr(in_fd, &saved) != 0) return {};
  termios raw = saved;
  // Keys typed meanwhile are read as they are, for the key reader: Ctrl-C is
  // no signal and Enter no line feed.
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | IXON);
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(in_fd, TCSANOW, &raw) != 0) return {};
  std::string bytes;
  const std::string asked = queries(multiplexer_environment());
  if (write_all(out_fd, asked.data(), asked.size())) bytes = read_replies(in_fd, timeout_ms);
  tcsetattr(in_fd, TCSANOW, &saved);
  if (input) *input += bytes;
  return conclude(bytes, out_fd);
}

TermInfo conclude(const std::string& bytes, int fd) {
  winsize ws{};
  int cols = 0, rows = 0;
  Replies replies = parse_replies(bytes);
  if (ioctl(fd, TIOCGWINSZ, &ws) == 0) {
    cols = ws.ws_col;
    rows = ws.ws_row;
    if (replies.win_w == 0 && ws.ws_xpixel > 0 && ws.ws_ypixel > 0) {
      replies.win_w = ws.ws_xpixel;
      replies.win_h = ws.ws_ypixel;
    }
  }
  return interpret(replies, iterm_environment(), cols, rows);
}

bool parse_choice(const char* text, std::optional<Protocol>& choice) {
  static constexpr struct {
    const char* name;
    std::optional<Protocol> protocol;
  } names[] = {{"auto", std::nullopt},
               {"sixel", Protocol::Sixel},
               {"kitty", Protocol::Kitty},
               {"iterm", Protocol::Iterm},
               {"text", Protocol::Text}};
  if (text == nullptr) return false;
  for (const auto& n : names) {
    if (std::strcmp(text, n.name) == 0) {
      choice = n.protocol;
      return true;
    }
  }
  return false;
}

Box letterbox(int room_w, int room_h, int width, int height) {
  if (room_w <= 0 || room_h <= 0 || width <= 0 || height <= 0) return {};
  Box box{0, 0, room_w, room_h};
  // Whichever side is short for the proportions decides; 64-bit products.
  if (1LL * room_w * height > 1LL * room_h * width)
    box.width = static_cast<int>(1LL * room_h * width / height);
  else
    box.height = static_cast<int>(1LL * room_w * height / width);
  box.x = (room_w - box.width) / 2;
  box.y = (room_h - box.height) / 2;
  return box;
}

graphics::Drawing letterboxed(const graphics::Drawing& drawing, const TermInfo& info, int cols, int rows) {
  const bool known = plausible_cell(info.cell_w, info.cell_h);
  const long long room_w = 1LL * cols * (known ? info.cell_w : 1), room_h = 1LL * rows * (known ? info.cell_h : 2);
  if (drawing.width <= 0 || drawing.height <= 0 || room_w <= 0 || room_h <= 0) return drawing;
  graphics::Drawing out = drawing;
  // The room in the drawing's pixels: as wide as the drawing or as high.
  if (room_w * drawing.height > room_h * drawing.width)
    out.width =
        static_cast<int>(std::lround(static_cast<double>(room_w) * drawing.height / static_cast<double>(room_h)));
  else
    out.height =
        static_cast<int>(std::lround(static_cast<double>(room_h) * drawing.width / static_cast<double>(room_w)));
  const int dx = (out.width - drawing.width) / 2, dy = (out.height - drawing.height) / 2;
  out.clip = {drawing.clip.left + dx, drawing.clip.top + dy, drawing.clip.right + dx, drawing.clip.bottom + dy};
  for (const graphics::Primitive& p : out.items) {
    // Circles and ellipses keep their radii in the points after the centre.
    const uint32_t moved = p.shape == graphics::Shape::Circle || p.shape == graphics::Shape::Ellipse ? 1 : p.count;
    for (uint32_t k = 0; k < moved; ++k) {
      out.coords[p.first + 2 * k] += dx;
      out.coords[p.first + 2 * k + 1] += dy;
    }
  }
  return out;
}

graphics::Canvas preview(const graphics::Drawing& drawing, const TermInfo& info) {
  const graphics::Canvas exact = drawing_raster(drawing);
  if (!plausible_cell(info.cell_w, info.cell_h) || drawing.width <= 0 || drawing.height <= 0) return exact;
  const int room_w = std::min(info.cell_w * IMAGE_COLS, MAX_IMAGE),
            room_h = std::min(info.cell_h * IMAGE_ROWS, MAX_IMAGE);
  const int times = std::min(room_w / drawing.width, room_h / drawing.height);
  if (times >= 1) return centred(enlarge(exact, times), room_w, room_h);
  const Box box = letterbox(room_w, room_h, drawing.width, drawing.height);
  const graphics::Canvas plot = graphics::render(drawing, box.width, box.height, info.cell_w);
  return plot.width > 0 ? centred(plot, room_w, room_h) : plot;
}

std::string encode(const graphics::Canvas& image, Protocol protocol) {
  if (image.width <= 0 || image.height <= 0) return {};
  switch (protocol) {
    case Protocol::Sixel: return encode_sixel(image);
    case Protocol::Kitty: return encode_kitty(image);
    case Protocol::Iterm: return encode_iterm(image);
    case Protocol::Text: break;
  }
  return {};
}

std::string encode(const graphics::Drawing& drawing, const TermInfo& info) {
  if (info.protocol == Protocol::Text || drawing.width <= 0 || drawing.height <= 0) return {};
  return encode(preview(drawing, info), info.protocol);
}

std::string erase(const TermInfo& info) { return info.protocol == Protocol::Kitty ? "\x1b_Ga=d,d=A,q=2\x1b\\" : ""; }

}  // namespace terminal::image
