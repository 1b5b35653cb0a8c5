// The text-to-number conversions of keyboard and file input: leading blanks,
// an optional sign, digits with an optional point and exponent, stopping at
// the first character that does not fit; no number gives 0.
#pragma once

#include <cstdint>

// As a float; magnitudes beyond the float range become infinities.
float text_to_float(const char* text);
// As an integer, keeping the low 16 bits of the value.
int16_t text_to_int16(const char* text);
