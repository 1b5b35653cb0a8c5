// Showing the drawing in a terminal: finding out which image protocol the
// terminal speaks (sixel, kitty, iTerm2) and how large its cells are, and the
// image for it (braille.h is the fallback for terminals that show none).
// detect(), conclude() and the encoders touch the terminal, the environment or
// the libraries they load; the parsing and the geometry are pure.
#pragma once

#include <optional>
#include <string>

#include "platform/graphics/graphics.h"

namespace terminal::image {

enum class Protocol { Text, Sixel, Kitty, Iterm };

struct TermInfo {
  Protocol protocol = Protocol::Text;
  int cell_w = 0, cell_h = 0;  // pixels per character cell, 0 if unknown
};

// The image area: 80 columns by 24 rows. The last row stays free because
// sixel and iTerm2 terminals put the cursor on the row below the image, and
// an image reaching the last row would scroll the screen.
constexpr int IMAGE_COLS = 80;
constexpr int IMAGE_ROWS = 24;

// Replies beyond these are ignored: no terminal has such cells or windows,
// and a preview made for them would not fit in memory.
constexpr int MAX_CELL_W = 64, MAX_CELL_H = 128;
constexpr int MAX_WINDOW = 16384;
// The preview image never exceeds this in either direction.
constexpr int MAX_IMAGE = 4096;

// What the answers to the queries of detect() said.
struct Replies {
  bool kitty = false;          // the kitty graphics query was answered with OK
  bool da1 = false;            // primary device attributes arrived (it is asked last)
  bool sixel = false;          // ... and listed 4 (sixel graphics)
  int cell_w = 0, cell_h = 0;  // from CSI 16 t
  int win_w = 0, win_h = 0;    // from CSI 14 t, the text area in pixels
};

// Parses whatever the terminal sent back; unknown or broken sequences, stray
// bytes (keys typed meanwhile) and sizes beyond the bounds above are skipped.
Replies parse_replies(const std::string& bytes);

// The choice from the replies: kitty before sixel before iTerm2 (known only
// from the environment) before text. The cell size comes from CSI 16 t, else
// from the window size divided by cols x rows (when those are > 0 and the
// result is within the bounds).
TermInfo interpret(const Replies& replies, bool iterm_env, int cols, int rows);

// True when TERM_PROGRAM=iTerm.app or LC_TERMINAL=iTerm2.
bool iterm_environment();

// True inside a terminal multiplexer: TMUX or STY set, or TERM screen* or tmux*.
bool multiplexer_environment();
// The queries detect() sends. A multiplexer takes an APC string (the kitty
// query) for the window's title, so there it is left out: kitty images do
// not pass through one unless it is told to let them.
std::string queries(bool multiplexer);

// Asks the terminal on out_fd and reads its answers from in_fd (raw mode for
// the duration, then restored) until the device attributes arrive, waiting at
// most timeout_ms in total. Returns Text at once when either descriptor is
// not a terminal. Every byte read (replies, and keys typed meanwhile) is
// added to *input when given, for the key reader.
TermInfo detect(int in_fd, int out_fd, int timeout_ms, std::string* input = nullptr);
// What detect() concludes from the bytes read since the queries went out:
// the replies, completed by the window size of the terminal on fd. Also for
// replies that arrive after detect() has stopped waiting.
TermInfo conclude(const std::string& bytes, int fd);

// A rectangle inside a larger one.
struct Box {
  int x = 0, y = 0, width = 0, height = 0;
};
// The largest box of the proportions width x height inside room_w x room_h,
// centred; empty when either is.
Box letterbox(int room_w, int room_h, int width, int height);

// The drawing moved to the middle of a larger drawing that has the
// proportions of cols x rows cells of the terminal's size (cells of unknown
// size taken as twice as high as wide), so that a renderer that fills those
// cells keeps the drawing's shape: the braille preview.
graphics::Drawing letterboxed(const graphics::Drawing& drawing, const TermInfo& info, int cols, int rows);

// The --graphics option: "auto" gives an empty choice (use detect()'s),
// "sixel", "kitty", "iterm" and "text" that protocol. False for anything else.
bool parse_choice(const char* text, std::optional<Protocol>& choice);

// The image of the drawing for IMAGE_COLS x IMAGE_ROWS cells of the given
// size (at most MAX_IMAGE square), black, with the plot in its middle in its
// own proportions: the exact raster, enlarged by the largest whole factor
// that fits when there is one; on cells too small for it, the vector
// rendering as large as fits, its characters at least a cell wide. The exact
// raster as it is when the cell size is unknown; empty when the vector
// renderer cannot be loaded.
graphics::Canvas preview(const graphics::Drawing& drawing, const TermInfo& info);

// The escape sequence that shows an image at the cursor; empty for Text and
// for an empty image.
std::string encode(const graphics::Canvas& image, Protocol protocol);
// The same for the preview of a drawing.
std::string encode(const graphics::Drawing& drawing, const TermInfo& info);

// What removes the image again (kitty: delete all images; the other protocols
// leave it to the caller's full repaint of the text screen).
std::string erase(const TermInfo& info);

}  // namespace terminal::image
