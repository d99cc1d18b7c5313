// common: the expression evaluator (see expression.h).
#include "common/expression.h"

#include <array>
#include <charconv>
#include <cmath>

#include "common/inch_eighths.h"

namespace common {

namespace {

// The bytes of the character at `at`: 2 for a lead and trail byte of a
// double-byte code page, else 1.
size_t CharacterBytes(std::string_view text, size_t at, bool doubleByte) {
  if (!doubleByte || at + 1 >= text.size()) return 1;
  const auto lead = static_cast<unsigned char>(text[at]), trail = static_cast<unsigned char>(text[at + 1]);
  const bool isLead = lead >= 0x81 && lead <= 0xFE;
  const bool isTrail = (trail >= 0x40 && trail <= 0x7E) || (trail >= 0xA1 && trail <= 0xFE);
  return isLead && isTrail ? 2 : 1;
}

}  // namespace

// ---- Tokens ----------------------------------------------------------------

static bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
static bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
static bool IsNameStart(unsigned char c) { return c >= 128 || IsLetter(c); }
static bool IsNamePart(unsigned char c) { return IsNameStart(c) || IsDigit(c) || c == '.'; }
static bool IsNumberPart(unsigned char c) { return IsDigit(c) || c == '.'; }
static bool IsOperatorChar(char c) {
  return c == '+' || c == '-' || c == '*' || c == '/' || c == '^' || c == '(' || c == ')';
}

struct TokenList {
  std::array<std::string_view, kMaxExpressionTokens> items;
  int count = 0;
};

// Splits the text into tokens; false when it holds more than 40. With
// doubleByte a double-byte character is read whole, so a second byte that
// looks like "^" or a letter stays inside its name.
static bool Tokenize(std::string_view text, bool doubleByte, TokenList& out) {
  size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    size_t end = i + 1;
    if (IsNameStart(c)) {
      end = i + CharacterBytes(text, i, doubleByte);
      while (end < text.size() && IsNamePart(static_cast<unsigned char>(text[end])))
        end += CharacterBytes(text, end, doubleByte);
    } else if (IsNumberPart(c)) {
      while (end < text.size() && IsNumberPart(static_cast<unsigned char>(text[end]))) ++end;
    } else if (!IsOperatorChar(text[i])) {
      i = end;  // a separator
      continue;
    }
    if (out.count == kMaxExpressionTokens) return false;
    out.items[static_cast<size_t>(out.count++)] = text.substr(i, end - i);
    i = end;
  }
  return true;
}

// ---- Evaluation ------------------------------------------------------------

namespace {

struct Level {
  int values = 0;     // operands of this level so far
  int operators = 0;  // binary operators of this level so far
};

class Parser {
 public:
  Parser(const ExpressionInputs& in, const TokenList& t) : in_(in), t_(t) {}

  bool Run(float& value) {
    if (t_.count == 0) return false;
    Level top;
    if (!Sum(top, 1, value)) return false;
    return pos_ == t_.count;  // a ")" without its "(" stops the sum early
  }
  bool codeUsed = false;

 private:
  const ExpressionInputs& in_;
  const TokenList& t_;
  int pos_ = 0;

  bool AtEnd() const { return pos_ >= t_.count; }
  char Peek() const { return AtEnd() ? '\0' : t_.items[static_cast<size_t>(pos_)][0]; }
  bool PeekSign() const { return Peek() == '+' || Peek() == '-'; }

  static bool Finite(float v) { return std::isfinite(v); }

  bool CountOperator(Level& l) { return ++l.operators <= kMaxExpressionLevelOperators; }
  bool CountValue(Level& l) { return ++l.values <= kMaxExpressionLevelValues; }

  bool Sum(Level& l, int depth, float& out) {
    float acc = 0;
    char op = '+';
    if (PeekSign()) {  // a leading sign acts on a value 0 of the level
      if (!CountValue(l) || !CountOperator(l)) return false;
      op = Peek();
      ++pos_;
    }
    for (;;) {
      float term = 0;
      if (!Product(l, depth, term)) return false;
      acc = op == '+' ? acc + term : acc - term;
      if (!Finite(acc)) return false;
      if (!PeekSign()) {
        out = acc;
        return true;
      }
      op = Peek();
      ++pos_;
      if (!CountOperator(l)) return false;
    }
  }

  bool Product(Level& l, int depth, float& out) {
    if (!Factor(l, depth, out)) return false;
    while (Peek() == '*' || Peek() == '/') {
      const char op = Peek();
      ++pos_;
      if (!CountOperator(l)) return false;
      float rhs = 0;
      if (!Factor(l, depth, rhs)) return false;
      if (op == '/' && rhs == 0) return false;
      out = op == '*' ? out * rhs : out / rhs;
      if (!Finite(out)) return false;
    }
    return true;
  }

  // Takes the signs directly after an operator: they belong to the operand
  // that follows. True when they negate it.
  bool TakeSigns() {
    bool negative = false;
    for (; PeekSign(); ++pos_)
      if (Peek() == '-') negative = !negative;
    return negative;
  }

  bool Factor(Level& l, int depth, float& out) {
    const bool negative = TakeSigns();
    if (!Power(l, depth, out)) return false;
    if (negative) out = -out;
    return true;
  }

  bool Power(Level& l, int depth, float& out) {
    if (!Operand(l, depth, out)) return false;
    while (Peek() == '^') {
      ++pos_;
      if (!CountOperator(l)) return false;
      const bool negative = TakeSigns();
      float exponent = 0;
      if (!Operand(l, depth, exponent)) return false;
      if (negative) exponent = -exponent;
      const double r = std::pow(static_cast<double>(out), static_cast<double>(exponent));
      out = static_cast<float>(r);
      if (!std::isfinite(r) || !Finite(out)) return false;
    }
    return true;
  }

  bool Operand(Level& l, int depth, float& out) {
    if (AtEnd()) return false;  // an operator without an operand
    const std::string_view tok = t_.items[static_cast<size_t>(pos_)];
    const auto c = static_cast<unsigned char>(tok[0]);
    if (!CountValue(l)) return false;
    ++pos_;
    if (tok == "(") {
      if (depth + 1 > kMaxExpressionLevels) return false;
      Level inner;
      if (!Sum(inner, depth + 1, out)) return false;
      if (Peek() == ')') ++pos_;
      else if (!AtEnd()) return false;
      return true;
    }
    if (IsNameStart(c)) return Name(tok, out);
    if (IsNumberPart(c)) return Number(tok, out);
    return false;  // ")" or an operator where an operand belongs
  }

  bool Number(std::string_view tok, float& out) {
    if (tok.find('.') != tok.rfind('.') || tok == ".") return false;
    double d = 0;
    const auto r = std::from_chars(tok.data(), tok.data() + tok.size(), d, std::chars_format::fixed);
    if (r.ec != std::errc() || r.ptr != tok.data() + tok.size()) return false;
    out = static_cast<float>(d);
    if (!Finite(out)) return false;
    if (in_.eighths) out = common::FromEighthsNotation(out);
    return true;
  }

  bool Name(std::string_view tok, float& out) {
    if (tok == "PI" || tok == "Pi" || tok == "pi") {
      out = kExpressionPi;
      return true;
    }
    if (tok == "DOT" || tok == "Dot" || tok == "dot") {
      out = in_.unitsPerPixel;
      return true;
    }
    if (!in_.codes) return false;
    const ExpressionCodes& codes = *in_.codes;
    for (size_t k = 0; k < codes.names.size(); ++k) {
      if (codes.names[k] != tok) continue;
      const size_t at = k * codes.stride + codes.column;
      out = at < codes.values.size() ? codes.values[at] : 0.0f;  // a value never set is 0
      codeUsed = true;
      return true;
    }
    return false;
  }
};

}  // namespace

ExpressionResult EvaluateExpressionText(const ExpressionInputs& in, std::string_view text) {
  ExpressionResult e;
  if (text.empty()) {
    e.ok = true;
    return e;
  }
  TokenList tokens;
  if (!Tokenize(text, in.doubleByte, tokens)) return e;
  Parser parser(in, tokens);
  float value = 0;
  if (!parser.Run(value)) return e;
  e.ok = true;
  e.codeUsed = parser.codeUsed;
  e.value = value;
  return e;
}

}  // namespace common
