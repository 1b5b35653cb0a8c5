// The point-by-point work of the transform menu: from the points of data set
// nds into data set ndsnew, which may be nds itself. Every result is formed
// before any is stored, so a refusal (message written, false returned) leaves
// ndsnew as it was; a result replaces every point of ndsnew.
#pragma once

#include <string>

// Whether z has a logarithm; writes the message for the point when not.
bool haslog(int point, double z);
// The message for the point when z has no logarithm, else "".
std::string nologarithm(int point, double z);
// Function map kind 1..5 (A·Z + B, A·Z^B + C, A·e^(B·Z) + C, A·ln Z + B,
// A·log10 Z + B) on the operand 'x', 'y' or 'b' (both).
bool funmap(int kind, int ndsnew, int operand, double a, double b, double c);
// Moving averages of y over 2·half + 1 points, shortened at the ends; x copied.
bool smooth(int half, int ndsnew);
// x and y exchanged.
void exchange(int ndsnew);
