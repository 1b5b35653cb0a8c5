// UTF-8 text: encoding and decoding of code points, counting and cutting
// without splitting a character, and the cells a character takes on a text
// screen. Bytes that are not valid UTF-8 stand for themselves (as Latin-1),
// so 8-bit text always shows. Widths come from utf8proc's tables, so they do
// not depend on the locale.
#pragma once

#include <string>
#include <string_view>

namespace base::utf8 {

// Decodes the code point at text[i] into cp; returns the number of bytes used (>= 1).
size_t decode(std::string_view text, size_t i, char32_t& cp);
std::string encode(char32_t cp);

// The characters of text, as decode() reads them.
size_t count(std::string_view text);
// Where the character that ends at byte end of text begins.
size_t previous(std::string_view text, size_t end);
// How many bytes at the end of text begin a character that the next bytes
// would complete (0 to 3): a reader of a stream holds them back.
size_t incomplete(std::string_view text);

// Whether the character is a control character: C0, DEL or C1.
bool control(char32_t cp);

// What a text screen shows for a character: itself, or U+FFFD for a control
// character (C0, DEL, C1) that the screen does not act on.
char32_t shown(char32_t cp);
// The cells a character takes on a text screen: 2 for wide (East Asian)
// characters, 0 for combining marks and other characters of no width, 1 for
// the rest, controls included (shown as U+FFFD).
int width(char32_t cp);
int width(std::string_view text);
// The one character that base followed by mark (a character of no width)
// composes to, as in the composed normal form; 0 when there is none.
char32_t compose(char32_t base, char32_t mark);
// The length in bytes of the longest start of text made of whole characters
// that takes at most cells cells, and that holds at most bytes bytes.
size_t cut_cells(std::string_view text, int cells);
size_t cut_bytes(std::string_view text, size_t bytes);

}  // namespace base::utf8
