// Showing the graphics canvas in a terminal: finding out which image protocol
// the terminal speaks (sixel, kitty, iTerm2) and how large its cells are,
// encoding the canvas for it, and a character fallback in Unicode braille for
// terminals that show no images. Everything but detect() is pure.
#pragma once

#include <optional>
#include <string>

#include "platform/console.h"
#include "platform/graphics.h"

namespace timg {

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

// What the answers to the queries of detect() said.
struct Replies {
  bool kitty = false;  // the kitty graphics query was answered with OK
  bool da1 = false;    // primary device attributes arrived (it is asked last)
  bool sixel = false;  // ... and listed 4 (sixel graphics)
  int cell_w = 0, cell_h = 0;  // from CSI 16 t
  int win_w = 0, win_h = 0;    // from CSI 14 t, the text area in pixels
};

// Parses whatever the terminal sent back; unknown or broken sequences and
// stray bytes (keys typed meanwhile) are skipped.
Replies parse_replies(const std::string& bytes);

// The choice from the replies: kitty before sixel before iTerm2 (known only
// from the environment) before text. The cell size comes from CSI 16 t, else
// from the window size divided by cols x rows (when those are > 0).
TermInfo interpret(const Replies& replies, bool iterm_env, int cols, int rows);

// True when TERM_PROGRAM=iTerm.app or LC_TERMINAL=iTerm2.
bool iterm_environment();

// Asks the terminal on out_fd and reads its answers from in_fd (raw mode for
// the duration, then restored) until the device attributes arrive, waiting at
// most timeout_ms in total. Returns Text at once when either descriptor is
// not a terminal. Every byte read (replies, and keys typed meanwhile) is
// added to *input when given, for the key reader.
TermInfo detect(int in_fd, int out_fd, int timeout_ms, std::string* input = nullptr);

// The --graphics option: "auto" gives an empty choice (use detect()'s),
// "sixel", "kitty", "iterm" and "text" that protocol. False for anything else.
bool parse_choice(const char* text, std::optional<Protocol>& choice);

// The canvas reduced to fit IMAGE_COLS x IMAGE_ROWS cells of the given size,
// keeping its aspect ratio; a target pixel takes the highest colour index of
// the source pixels under it, so one-pixel lines survive. Unchanged when the
// cell size is unknown or the canvas already fits.
gfx::Canvas fit(const gfx::Canvas& canvas, const TermInfo& info);

// The escape sequence that shows the canvas (fitted) at the cursor; empty for
// Text and for an empty canvas.
std::string encode(const gfx::Canvas& canvas, const TermInfo& info);

// What removes the image again (kitty: delete all images; the other protocols
// leave it to the caller's full repaint of the text screen).
std::string erase(const TermInfo& info);

// The character fallback: 80 x 25 cells of braille dots (2 x 4 per cell, a
// dot lit when any pixel under it is lit), white on black, with the texts the
// plot wrote put back as characters at their nearest free cell row.
con::Screen render_text(const gfx::Canvas& canvas);

}  // namespace timg
