// Terminal images of the canvas: protocol and cell-size detection, fitting to
// the terminal's cells, sixel (libsixel), kitty and iTerm2 (base64 PNG)
// encodings, and the braille character fallback.
#include "platform/termimage.h"

#include <poll.h>
#include <sixel.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/png.h"
#include "platform/utf8.h"

namespace timg {
namespace {

constexpr char ESC = '\x1b';
constexpr int PARAM_LIMIT = 1 << 20;  // larger numbers in replies are nonsense

// One control sequence: ESC [ [?] params final, or ESC _ ... ESC \ (APC).
struct Sequence {
  char kind = 0;      // '[' for CSI, '_' for APC
  char marker = 0;    // '?' etc. for private CSI
  char final = 0;
  std::vector<int> params;
  std::string body;   // APC payload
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
    if (!seq.body.empty() && seq.body[0] == 'G' && semi != std::string::npos && seq.body.compare(semi + 1, 2, "OK") == 0)
      r.kitty = true;
    return;
  }
  const auto& p = seq.params;
  if (seq.marker == '?' && seq.final == 'c') {
    r.da1 = true;
    r.sixel = std::find(p.begin() + (p.empty() ? 0 : 1), p.end(), 4) != p.end();
  } else if (seq.marker == 0 && seq.final == 't' && p.size() >= 3 && p[1] > 0 && p[2] > 0) {
    if (p[0] == 6) {
      r.cell_h = p[1];
      r.cell_w = p[2];
    } else if (p[0] == 4) {
      r.win_h = p[1];
      r.win_w = p[2];
    }
  }
}

// The queries, device attributes last: every terminal answers it, and after
// the others, so its reply ends the wait.
constexpr const char QUERIES[] =
    "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"
    "\x1b[16t"
    "\x1b[14t"
    "\x1b[c";

bool write_all(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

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
    for (size_t k = 0; k < 3; ++k)
      v = (v << 8) | (k < n ? static_cast<unsigned char>(in[i + k]) : 0U);
    for (size_t k = 0; k < 4; ++k) out += k <= n ? digits[(v >> (18 - 6 * k)) & 63U] : '=';
  }
  return out;
}

int sixel_append(char* data, int size, void* priv) {
  static_cast<std::string*>(priv)->append(data, static_cast<size_t>(size));
  return size;
}

std::string encode_sixel(const gfx::Canvas& c) {
  std::string out;
  sixel_output_t* output = nullptr;
  sixel_dither_t* dither = nullptr;
  unsigned char palette[16 * 3];
  std::memcpy(palette, gfx::PALETTE, sizeof palette);
  std::vector<unsigned char> pixels(c.pixels.begin(), c.pixels.end());
  for (unsigned char& v : pixels) v &= 15;
  if (SIXEL_SUCCEEDED(sixel_output_new(&output, sixel_append, &out, nullptr)) &&
      SIXEL_SUCCEEDED(sixel_dither_new(&dither, 16, nullptr))) {
    sixel_dither_set_palette(dither, palette);
    // Set for every image: a dither left in another format garbles the next.
    sixel_dither_set_pixelformat(dither, SIXEL_PIXELFORMAT_PAL8);
    if (SIXEL_FAILED(sixel_encode(pixels.data(), c.width, c.height, 8, dither, output))) out.clear();
  }
  if (dither) sixel_dither_unref(dither);
  if (output) sixel_output_unref(output);
  return out;
}

// Kitty takes the PNG in chunks of at most 4096 base64 bytes, m=1 on all but
// the last. C=1 keeps the cursor where it is; q=2 silences the terminal's
// replies, which would otherwise arrive as keys.
std::string encode_kitty(const gfx::Canvas& c) {
  const std::string data = base64(png::encode(c, true));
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

std::string encode_iterm(const gfx::Canvas& c) {
  const std::string png_bytes = png::encode(c, true);
  if (png_bytes.empty()) return {};
  return "\x1b]1337;File=inline=1;size=" + std::to_string(png_bytes.size()) + ";width=" + std::to_string(c.width) +
         "px;height=" + std::to_string(c.height) + "px;preserveAspectRatio=1:" + base64(png_bytes) + "\a";
}

// floor(a * b / c) for non-negative values that fit comfortably in 64 bits.
int scale(int a, int b, int c) { return static_cast<int>(1LL * a * b / c); }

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
  if (replies.kitty) info.protocol = Protocol::Kitty;
  else if (replies.sixel) info.protocol = Protocol::Sixel;
  else if (iterm_env) info.protocol = Protocol::Iterm;
  if (replies.cell_w > 0 && replies.cell_h > 0) {
    info.cell_w = replies.cell_w;
    info.cell_h = replies.cell_h;
  } else if (replies.win_w > 0 && replies.win_h > 0 && cols > 0 && rows > 0) {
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
  if (write_all(out_fd, QUERIES, sizeof QUERIES - 1)) bytes = read_replies(in_fd, timeout_ms);
  tcsetattr(in_fd, TCSANOW, &saved);
  if (input) *input += bytes;
  winsize ws{};
  int cols = 0, rows = 0;
  Replies replies = parse_replies(bytes);
  if (ioctl(out_fd, TIOCGWINSZ, &ws) == 0) {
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
  } names[] = {{"auto", std::nullopt},       {"sixel", Protocol::Sixel}, {"kitty", Protocol::Kitty},
               {"iterm", Protocol::Iterm}, {"text", Protocol::Text}};
  if (text == nullptr) return false;
  for (const auto& n : names) {
    if (std::strcmp(text, n.name) == 0) {
      choice = n.protocol;
      return true;
    }
  }
  return false;
}

gfx::Canvas fit(const gfx::Canvas& canvas, const TermInfo& info) {
  const int room_w = info.cell_w * IMAGE_COLS, room_h = info.cell_h * IMAGE_ROWS;
  if (info.cell_w <= 0 || info.cell_h <= 0 || canvas.width <= 0 || canvas.height <= 0 ||
      (room_w >= canvas.width && room_h >= canvas.height))
    return canvas;
  // The smaller of the two ratios, keeping the aspect.
  gfx::Canvas out;
  if (1LL * room_w * canvas.height <= 1LL * room_h * canvas.width) {
    out.width = room_w;
    out.height = std::max(1, scale(canvas.height, room_w, canvas.width));
  } else {
    out.height = room_h;
    out.width = std::max(1, scale(canvas.width, room_h, canvas.height));
  }
  out.pixels.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
  std::vector<int> column(static_cast<size_t>(canvas.width));
  for (int x = 0; x < canvas.width; ++x) column[static_cast<size_t>(x)] = scale(x, out.width, canvas.width);
  for (int y = 0; y < canvas.height; ++y) {
    uint8_t* row = &out.pixels[static_cast<size_t>(scale(y, out.height, canvas.height)) * static_cast<size_t>(out.width)];
    const uint8_t* src = &canvas.pixels[static_cast<size_t>(y) * static_cast<size_t>(canvas.width)];
    for (int x = 0; x < canvas.width; ++x) {
      uint8_t& dst = row[column[static_cast<size_t>(x)]];
      dst = std::max(dst, src[x]);
    }
  }
  out.texts = canvas.texts;
  return out;
}

std::string encode(const gfx::Canvas& canvas, const TermInfo& info) {
  if (info.protocol == Protocol::Text || canvas.width <= 0 || canvas.height <= 0) return {};
  const gfx::Canvas image = fit(canvas, info);
  switch (info.protocol) {
    case Protocol::Sixel: return encode_sixel(image);
    case Protocol::Kitty: return encode_kitty(image);
    case Protocol::Iterm: return encode_iterm(image);
    case Protocol::Text: break;
  }
  return {};
}

std::string erase(const TermInfo& info) {
  return info.protocol == Protocol::Kitty ? "\x1b_Ga=d,d=A,q=2\x1b\\" : "";
}

namespace {

// Braille dot bits by position in the 2 x 4 cell: [row][column].
constexpr char32_t DOT[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};

void draw_dots(const gfx::Canvas& c, con::Screen& s) {
  constexpr int DOTS_X = con::COLS * 2, DOTS_Y = con::ROWS * 4;
  std::vector<uint8_t> lit(static_cast<size_t>(DOTS_X) * DOTS_Y, 0);
  for (int y = 0; y < c.height; ++y) {
    const size_t dy = static_cast<size_t>(scale(y, DOTS_Y, c.height));
    for (int x = 0; x < c.width; ++x)
      if (c.at(x, y)) lit[dy * DOTS_X + static_cast<size_t>(scale(x, DOTS_X, c.width))] = 1;
  }
  for (int row = 0; row < con::ROWS; ++row) {
    for (int col = 0; col < con::COLS; ++col) {
      char32_t bits = 0;
      for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 2; ++k)
          if (lit[static_cast<size_t>(row * 4 + r) * DOTS_X + static_cast<size_t>(col * 2 + k)]) bits |= DOT[r][k];
      if (bits) s.cells[row][col].ch = 0x2800 + bits;
    }
  }
}

// Places each text at the cell row nearest its middle, or the nearest row
// within two where it overlaps no text already placed (the plot's bottom
// texts lie closer together than the cell rows). Blanks before and after the
// text leave the dots; blanks inside it are written.
void draw_texts(const gfx::Canvas& c, con::Screen& s) {
  bool taken[con::ROWS][con::COLS] = {};
  for (const gfx::Text& t : c.texts) {
    std::vector<char32_t> chars;
    for (size_t i = 0; i < t.text.size();) {
      char32_t cp = 0;
      i += utf8::decode(t.text, i, cp);
      chars.push_back(cp < 32 || cp == 127 ? U'?' : cp);
    }
    const auto first = std::find_if(chars.begin(), chars.end(), [](char32_t ch) { return ch != U' '; });
    if (first == chars.end()) continue;
    const long long from = first - chars.begin();
    const long long to = static_cast<long long>(chars.rend() - std::find_if(chars.rbegin(), chars.rend(), [](char32_t ch) { return ch != U' '; }));
    const long long mid_y = 1LL * t.y + 4;
    if (mid_y < 0 || t.x < -8LL * to) continue;
    const long long row0 = mid_y * con::ROWS / c.height;
    // The column nearest the text's left edge (x rounded to whole cells).
    const long long num = 1LL * t.x * con::COLS * 2 + c.width;
    const long long col0 = num >= 0 ? num / (2LL * c.width) : -((-num + 2LL * c.width - 1) / (2LL * c.width));
    auto fits = [&](long long row) {
      if (row < 0 || row >= con::ROWS) return false;
      for (long long k = from; k < to; ++k) {
        const long long col = col0 + k;
        if (col >= 0 && col < con::COLS && taken[row][col]) return false;
      }
      return true;
    };
    long long row = row0;
    for (long long d : {0, 1, -1, 2, -2}) {
      if (fits(row0 + d)) {
        row = row0 + d;
        break;
      }
    }
    if (row < 0 || row >= con::ROWS) continue;
    for (long long k = from; k < to; ++k) {
      const long long col = col0 + k;
      if (col < 0 || col >= con::COLS) continue;
      s.cells[row][col].ch = chars[static_cast<size_t>(k)];
      taken[row][col] = true;
    }
  }
}

}  // namespace

con::Screen render_text(const gfx::Canvas& canvas) {
  con::Screen s;
  for (auto& row : s.cells)
    for (auto& cell : row) cell = {U' ', 15, 0, false};
  if (canvas.width <= 0 || canvas.height <= 0) return s;
  draw_dots(canvas, s);
  draw_texts(canvas, s);
  return s;
}

}  // namespace timg
