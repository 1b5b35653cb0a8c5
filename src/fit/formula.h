// A model typed as a formula: an expression of x and the parameters a to h
// with numbers, + - * / ^ (or **), parentheses, pi and the functions exp,
// log (natural, also ln), log10, sqrt, pow, sin, cos, tan, asin, acos, atan,
// sinh, cosh, tanh and abs. It is compiled once into a program for a small
// stack machine, which gives the value and, by forward differentiation, the
// exact derivatives with respect to the parameters.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

class Formula {
 public:
  static constexpr int LETTERS = 8;  // a to h

  // Compiles text; false with why (a message naming the character where the
  // formula goes wrong, counted from 1) when it is no such expression.
  bool compile(std::string_view text, std::string& why);
  // The parameters the formula uses, in alphabetical order, and the letters of
  // them ("ab" for a*x + b).
  int params() const { return static_cast<int>(letters_.size()); }
  const std::string& letters() const { return letters_; }
  // The curve at the x values into f, for the parameter values p (indexed as
  // letters()); with jac, also ∂f/∂p_k into jac[i·params() + k].
  void eval(std::span<const double> x, const double* p, double* f, double* jac) const;

  enum Code : unsigned char {
    NUMBER,
    X,
    PARAM,
    NEG,
    ADD,
    SUB,
    MUL,
    DIV,
    POW,
    EXP,
    LOG,
    LOG10,
    SQRT,
    SIN,
    COS,
    TAN,
    ASIN,
    ACOS,
    ATAN,
    SINH,
    COSH,
    TANH,
    ABS,
  };
  struct Op {
    Code code;
    double number = 0;  // NUMBER
    int slot = 0;       // PARAM: the index into letters()
  };

 private:
  std::vector<Op> program_;  // postfix
  std::string letters_;
  int depth_ = 0;  // the most values on the stack
};

// The model of a fit from the texts a user typed: formula compiled from text
// and its starting values from start, "a=1, b=0.1" or "a=1 b=0.1" (letters
// in any order, apart by commas, semicolons or blanks, blanks allowed around
// "=", empty for none; 1 where a letter is not given); the refusal
// (where the formula goes wrong, a formula without parameters, a starting
// value that is no letter=number or names no parameter of it), or "".
std::string prepare(std::string_view text, std::string_view start, Formula& formula, std::vector<double>& values);
