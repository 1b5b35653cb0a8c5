// Text from outside the program (file names, texts read from files) as the
// screen and standard error may show it: control characters would act on the
// terminal (an escape sequence can set its title or clipboard), so each is
// shown as "?", as ls -q does.
#pragma once

#include <string>

namespace base {

// The text with every control character (C0, DEL and C1, whether written as
// UTF-8 or as a raw byte) replaced by "?"; everything else is kept byte for
// byte.
std::string printable(const std::string& text);

}  // namespace base
