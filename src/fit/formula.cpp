#include "src/fit/formula.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <numbers>

namespace {

struct Function {
  const char* name;
  Formula::Code code;
  int arguments;
};
const Function FUNCTIONS[] = {
    {"exp", Formula::EXP, 1},   {"log", Formula::LOG, 1},   {"ln", Formula::LOG, 1},    {"log10", Formula::LOG10, 1},
    {"sqrt", Formula::SQRT, 1}, {"pow", Formula::POW, 2},   {"sin", Formula::SIN, 1},   {"cos", Formula::COS, 1},
    {"tan", Formula::TAN, 1},   {"asin", Formula::ASIN, 1}, {"acos", Formula::ACOS, 1}, {"atan", Formula::ATAN, 1},
    {"sinh", Formula::SINH, 1}, {"cosh", Formula::COSH, 1}, {"tanh", Formula::TANH, 1}, {"abs", Formula::ABS, 1},
};

const Function* function(std::string_view name) {
  for (const Function& f : FUNCTIONS)
    if (name == f.name) return &f;
  return nullptr;
}

// Recursive descent over
//   sum     = product { ("+" | "-") product }
//   product = unary { ("*" | "/") unary }
//   unary   = ("-" | "+") unary | power
//   power   = primary [ ("^" | "**") unary ]      (right to left: 2^-x, -x^2 = -(x^2))
//   primary = number | "x" | a..h | "pi" | name "(" sum { "," sum } ")" | "(" sum ")"
// emitting the postfix program; PARAM slots are letters 0..7 until the end.
class Parser {
 public:
  Parser(std::string_view text, std::vector<Formula::Op>& out) : text_(text), out_(out) {}

  bool run(std::string& why) {
    skip();
    if (at_ == text_.size()) return fail("the formula is empty", why);
    if (!sum()) return fail(error_, why);
    if (at_ < text_.size()) return fail(unexpected(), why);
    return true;
  }

 private:
  bool fail(const std::string& text, std::string& why) {
    why = text;
    return false;
  }
  bool error(const std::string& text) {
    if (error_.empty()) error_ = text;
    return false;
  }
  std::string where(size_t at) const { return " at character " + std::to_string(at + 1); }
  std::string unexpected() const { return "unexpected '" + std::string(1, text_[at_]) + "'" + where(at_); }
  void skip() {
    while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
  }
  bool take(std::string_view token) {
    if (text_.substr(at_, token.size()) != token) return false;
    at_ += token.size();
    skip();
    return true;
  }
  void emit(Formula::Code code, double number = 0, int slot = 0) { out_.push_back({code, number, slot}); }

  // operand { operator operand }, left to right, for the two operators of
  // one precedence.
  struct Joint {
    const char* token;
    Formula::Code code;
  };
  bool joined(bool (Parser::*operand)(), const Joint (&ops)[2]) {
    if (!(this->*operand)()) return false;
    for (;;) {
      const Joint* op = std::find_if(std::begin(ops), std::end(ops), [this](const Joint& j) { return take(j.token); });
      if (op == std::end(ops)) return true;
      if (!(this->*operand)()) return false;
      emit(op->code);
    }
  }
  bool sum() {
    static constexpr Joint OPS[2] = {{"+", Formula::ADD}, {"-", Formula::SUB}};
    return joined(&Parser::product, OPS);
  }
  bool product() {
    static constexpr Joint OPS[2] = {{"*", Formula::MUL}, {"/", Formula::DIV}};
    return joined(&Parser::unary, OPS);
  }

  bool unary() {
    if (take("-")) {
      if (!unary()) return false;
      emit(Formula::NEG);
      return true;
    }
    if (take("+")) return unary();
    return power();
  }

  bool power() {
    if (!primary()) return false;
    if (take("^") || take("**")) {
      if (!unary()) return false;
      emit(Formula::POW);
    }
    return true;
  }

  bool primary() {
    if (at_ == text_.size()) return error("the formula ends where a value is expected");
    const size_t start = at_;
    const char c = text_[at_];
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') return number();
    if (take("(")) {
      if (!sum()) return false;
      if (!take(")"))
        return error(at_ == text_.size() ? "'(' at character " + std::to_string(start + 1) + " is not closed"
                                         : "')' expected" + where(at_));
      return true;
    }
    if (!std::isalpha(static_cast<unsigned char>(c))) return error(unexpected());
    while (at_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[at_])) || text_[at_] == '_')) ++at_;
    const std::string_view name = text_.substr(start, at_ - start);
    skip();
    if (at_ < text_.size() && text_[at_] == '(') return call(name, start);
    if (name == "x") {
      emit(Formula::X);
    } else if (name.size() == 1 && name[0] >= 'a' && name[0] < 'a' + Formula::LETTERS) {
      emit(Formula::PARAM, 0, name[0] - 'a');
    } else if (name == "pi") {
      emit(Formula::NUMBER, std::numbers::pi);
    } else {
      return error("unknown name '" + std::string(name) + "'" + where(start));
    }
    return true;
  }

  bool call(std::string_view name, size_t start) {
    const Function* f = function(name);
    if (!f) return error("unknown function '" + std::string(name) + "'" + where(start));
    const size_t open = at_;
    take("(");
    int arguments = 0;
    do {
      if (!sum()) return false;
      ++arguments;
    } while (take(","));
    if (!take(")"))
      return error(at_ == text_.size() ? "'(' at character " + std::to_string(open + 1) + " is not closed"
                                       : "')' expected" + where(at_));
    if (arguments != f->arguments)
      return error(std::string(f->name) + " takes " + (f->arguments == 1 ? "one argument" : "two arguments") +
                   where(start));
    emit(f->code);
    return true;
  }

  bool number() {
    double v = 0;
    const auto [end, ec] = std::from_chars(text_.data() + at_, text_.data() + text_.size(), v);
    if (ec == std::errc::invalid_argument) return error(unexpected());
    if (ec == std::errc::result_out_of_range) return error("number out of range" + where(at_));
    at_ = static_cast<size_t>(end - text_.data());
    skip();
    emit(Formula::NUMBER, v);
    return true;
  }

  std::string_view text_;
  std::vector<Formula::Op>& out_;
  size_t at_ = 0;
  std::string error_;
};

// a / b as IEEE division gives it, without dividing by zero: the sanitizer
// build stops on that.
double quotient(double a, double b) {
  if (b != 0) return a / b;
  if (a == 0 || std::isnan(a)) return NAN;
  return std::signbit(a) == std::signbit(b) ? INFINITY : -INFINITY;
}

// The points the stack machine takes at a time.
constexpr size_t BLOCK = 256;

// One level of the stack machine's stack over a block of points: the values
// and their derivatives with respect to the parameters, d[k][j] for the
// parameter k at point j.
struct Level {
  double v[BLOCK];
  double d[Formula::LETTERS][BLOCK];
};

// c·d, 0 where d is: a parameter that a value does not depend on stays out
// of its derivative even where c is not finite.
double term(double c, double d) { return d == 0 ? 0 : c * d; }

// f(v) and f'(v) of a function.
void function(Formula::Code code, double v, double& w, double& slope) {
  switch (code) {
    case Formula::EXP: w = slope = std::exp(v); break;
    case Formula::LOG: w = std::log(v), slope = quotient(1, v); break;
    case Formula::LOG10: w = std::log10(v), slope = quotient(1, v * std::numbers::ln10); break;
    case Formula::SQRT: w = std::sqrt(v), slope = quotient(0.5, w); break;
    case Formula::SIN: w = std::sin(v), slope = std::cos(v); break;
    case Formula::COS: w = std::cos(v), slope = -std::sin(v); break;
    case Formula::TAN: w = std::tan(v), slope = 1 + w * w; break;
    case Formula::ASIN: w = std::asin(v), slope = quotient(1, std::sqrt(1 - v * v)); break;
    case Formula::ACOS: w = std::acos(v), slope = -quotient(1, std::sqrt(1 - v * v)); break;
    case Formula::ATAN: w = std::atan(v), slope = 1 / (1 + v * v); break;
    case Formula::SINH: w = std::sinh(v), slope = std::cosh(v); break;
    case Formula::COSH: w = std::cosh(v), slope = std::sinh(v); break;
    case Formula::TANH: w = std::tanh(v), slope = 1 - w * w; break;
    default: w = std::fabs(v), slope = v > 0 ? 1 : v < 0 ? -1 : 0; break;
  }
}

// u = f(u) on the first m points, by the chain rule for the n derivatives.
void function(Formula::Code code, Level& u, size_t m, int n) {
  double slope[BLOCK];
  for (size_t j = 0; j < m; ++j) function(code, u.v[j], u.v[j], slope[j]);
  for (int k = 0; k < n; ++k)
    for (size_t j = 0; j < m; ++j) u.d[k][j] = term(slope[j], u.d[k][j]);
}

// u = u op w on the first m points, with the n derivatives.
void binary(Formula::Code code, Level& u, const Level& w, size_t m, int n) {
  double q[BLOCK], da[BLOCK], db[BLOCK];
  switch (code) {
    case Formula::ADD:
    case Formula::SUB: {
      const double sign = code == Formula::ADD ? 1 : -1;
      for (int k = 0; k < n; ++k)
        for (size_t j = 0; j < m; ++j) u.d[k][j] += sign * w.d[k][j];
      for (size_t j = 0; j < m; ++j) u.v[j] += sign * w.v[j];
      break;
    }
    case Formula::MUL:
      for (int k = 0; k < n; ++k)
        for (size_t j = 0; j < m; ++j) u.d[k][j] = term(w.v[j], u.d[k][j]) + term(u.v[j], w.d[k][j]);
      for (size_t j = 0; j < m; ++j) u.v[j] *= w.v[j];
      break;
    case Formula::DIV:
      for (size_t j = 0; j < m; ++j) q[j] = quotient(u.v[j], w.v[j]);
      for (int k = 0; k < n; ++k) {
        for (size_t j = 0; j < m; ++j) {
          const double top = u.d[k][j] - term(q[j], w.d[k][j]);
          u.d[k][j] = top == 0 ? 0 : quotient(top, w.v[j]);
        }
      }
      std::copy_n(q, m, u.v);
      break;
    default:  // POW: d(a^b) = b·a^(b-1)·da + a^b·ln(a)·db, each term only where its d is not 0
      for (size_t j = 0; j < m; ++j) {
        const double a = u.v[j], b = w.v[j];
        q[j] = std::pow(a, b);
        if (n == 0) continue;
        da[j] = b * std::pow(a, b - 1);
        // 0^b (b > 0) stays 0 for every b near: a^b·ln(a) goes to 0 with a,
        // where 0·ln(0) would make the point's derivative NaN.
        db[j] = q[j] == 0 ? 0 : q[j] * std::log(a);
      }
      for (int k = 0; k < n; ++k)
        for (size_t j = 0; j < m; ++j) u.d[k][j] = term(da[j], u.d[k][j]) + term(db[j], w.d[k][j]);
      std::copy_n(q, m, u.v);
      break;
  }
}

}  // namespace

bool Formula::compile(std::string_view text, std::string& why) {
  std::vector<Op> program;
  if (!Parser(text, program).run(why)) return false;
  unsigned used = 0;
  for (const Op& op : program)
    if (op.code == PARAM) used |= 1u << op.slot;
  std::array<int, LETTERS> slot{};
  letters_.clear();
  for (int k = 0; k < LETTERS; ++k) {
    if (!(used & (1u << k))) continue;
    slot[k] = static_cast<int>(letters_.size());
    letters_ += static_cast<char>('a' + k);
  }
  int depth = 0;
  depth_ = 0;
  for (Op& op : program) {
    if (op.code == PARAM) op.slot = slot[op.slot];
    depth += op.code <= PARAM ? 1 : op.code >= ADD && op.code <= POW ? -1 : 0;
    depth_ = std::max(depth_, depth);
  }
  program_ = std::move(program);
  return true;
}

// The program runs on blocks of points, one operation over the whole block
// at a time: the dispatch is paid once per block, and the loops over the
// points and the derivatives are simple ones that the compiler vectorises.
void Formula::eval(std::span<const double> x, const double* p, double* f, double* jac) const {
  const int n = jac ? params() : 0;
  std::vector<Level> stack(static_cast<size_t>(depth_));
  for (size_t from = 0; from < x.size(); from += BLOCK) {
    const size_t m = std::min(BLOCK, x.size() - from);
    size_t level = 0;  // the values on the stack
    for (const Op& op : program_) {
      if (op.code <= PARAM) {
        Level& u = stack[level++];
        for (size_t j = 0; j < m; ++j) u.v[j] = op.code == NUMBER ? op.number : op.code == X ? x[from + j] : p[op.slot];
        for (int k = 0; k < n; ++k) std::fill_n(u.d[k], m, op.code == PARAM && k == op.slot ? 1.0 : 0.0);
      } else if (op.code == NEG) {
        Level& u = stack[level - 1];
        for (size_t j = 0; j < m; ++j) u.v[j] = -u.v[j];
        for (int k = 0; k < n; ++k)
          for (size_t j = 0; j < m; ++j) u.d[k][j] = -u.d[k][j];
      } else if (op.code <= POW) {
        --level;
        binary(op.code, stack[level - 1], stack[level], m, n);
      } else {
        function(op.code, stack[level - 1], m, n);
      }
    }
    for (size_t j = 0; j < m; ++j) {
      f[from + j] = stack[0].v[j];
      for (int k = 0; k < n; ++k) jac[(from + j) * n + k] = stack[0].d[k][j];
    }
  }
}

namespace {

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// The items of a list of starting values: letter=number, apart by commas,
// semicolons or blanks ("a=1, b=0.5" or "a=70 b=0.05 c = 20").
std::vector<std::string> items_of(std::string_view text) {
  std::string joined;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool blank = std::isspace(static_cast<unsigned char>(text[i]));
    const bool by_sign =
        (!joined.empty() && joined.back() == '=') || text.find_first_not_of(" \t", i) == text.find('=', i);
    if (!(blank && by_sign)) joined += blank ? ' ' : text[i];
  }
  std::vector<std::string> out;
  for (size_t from = 0; from < joined.size();) {
    const size_t end = std::min(joined.find_first_of(" ,;", from), joined.size());
    if (end > from) out.emplace_back(joined.substr(from, end - from));
    from = end + 1;
  }
  return out;
}

bool startvalues(std::string_view text, const Formula& formula, std::vector<double>& start, std::string& why) {
  start.assign(static_cast<size_t>(formula.params()), 1.0);
  for (const std::string& each : items_of(text)) {
    const std::string_view item = each;
    const size_t eq = item.find('=');
    const std::string_view name = trimmed(item.substr(0, eq)),
                           value = eq == item.npos ? "" : trimmed(item.substr(eq + 1));
    double v = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
    if (name.size() != 1 || value.empty() || ec != std::errc() || end != value.data() + value.size() ||
        !std::isfinite(v)) {
      why = "a starting value is letter=number, not '" + std::string(item) + "'";
      return false;
    }
    const size_t slot = formula.letters().find(name[0]);
    if (slot == std::string::npos) {
      why = "the formula has no parameter " + std::string(name);
      return false;
    }
    start[slot] = v;
  }
  return true;
}

}  // namespace

std::string prepare(std::string_view text, std::string_view start, Formula& formula, std::vector<double>& values) {
  std::string why;
  if (!formula.compile(text, why)) return why;
  if (formula.params() == 0) return "the formula has none of the parameters a to h";
  if (!startvalues(start, formula, values, why)) return why;
  return "";
}
