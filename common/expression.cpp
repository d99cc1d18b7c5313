// common: the expression evaluator (see expression.h).
#include "common/expression.h"

#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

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

// The parse writes what the text computes as a program of a value stack:
// each step does its arithmetic and its checks (a division by 0, a result
// that is not finite) in the order of the grammar. Everything that does not
// depend on the values (the tokens, the limits, the numbers, the names) is
// decided by the parse; the codes and DOT are read when the program runs.
enum class Step : uint8_t { Constant, Code, Dot, Add, Subtract, Multiply, Divide, Power, Negate };
struct Instruction {
  Step step = Step::Constant;
  float value = 0;  // Constant
  size_t code = 0;  // Code: the index of its name
};

class Compiler {
 public:
  Compiler(const ExpressionInputs& in, const TokenList& t, std::vector<Instruction>& out)
      : in_(in), t_(t), out_(out) {}

  bool Run() {
    if (t_.count == 0) return false;
    Level top;
    if (!Sum(top, 1)) return false;
    return pos_ == t_.count;
  }
  bool codeUsed = false;

 private:
  const ExpressionInputs& in_;
  const TokenList& t_;
  std::vector<Instruction>& out_;
  int pos_ = 0;

  void Emit(Step s, float v = 0, size_t code = 0) { out_.push_back({s, v, code}); }
  bool AtEnd() const { return pos_ >= t_.count; }
  char Peek() const { return AtEnd() ? '\0' : t_.items[static_cast<size_t>(pos_)][0]; }
  bool PeekSign() const { return Peek() == '+' || Peek() == '-'; }
  bool CountOperator(Level& l) { return ++l.operators <= kMaxExpressionLevelOperators; }
  bool CountValue(Level& l) { return ++l.values <= kMaxExpressionLevelValues; }

  bool Sum(Level& l, int depth) {
    char op = '+';
    if (PeekSign()) {
      if (!CountValue(l) || !CountOperator(l)) return false;
      op = Peek();
      ++pos_;
    }
    Emit(Step::Constant, 0);
    for (;;) {
      if (!Product(l, depth)) return false;
      Emit(op == '+' ? Step::Add : Step::Subtract);
      if (!PeekSign()) return true;
      op = Peek();
      ++pos_;
      if (!CountOperator(l)) return false;
    }
  }
  bool Product(Level& l, int depth) {
    if (!Factor(l, depth)) return false;
    while (Peek() == '*' || Peek() == '/') {
      const char op = Peek();
      ++pos_;
      if (!CountOperator(l)) return false;
      if (!Factor(l, depth)) return false;
      Emit(op == '*' ? Step::Multiply : Step::Divide);
    }
    return true;
  }
  bool TakeSigns() {
    bool negative = false;
    for (; PeekSign(); ++pos_)
      if (Peek() == '-') negative = !negative;
    return negative;
  }
  bool Factor(Level& l, int depth) {
    const bool negative = TakeSigns();
    if (!Power(l, depth)) return false;
    if (negative) Emit(Step::Negate);
    return true;
  }
  bool Power(Level& l, int depth) {
    if (!Operand(l, depth)) return false;
    while (Peek() == '^') {
      ++pos_;
      if (!CountOperator(l)) return false;
      const bool negative = TakeSigns();
      if (!Operand(l, depth)) return false;
      if (negative) Emit(Step::Negate);
      Emit(Step::Power);
    }
    return true;
  }
  bool Operand(Level& l, int depth) {
    if (AtEnd()) return false;
    const std::string_view tok = t_.items[static_cast<size_t>(pos_)];
    const auto c = static_cast<unsigned char>(tok[0]);
    if (!CountValue(l)) return false;
    ++pos_;
    if (tok == "(") {
      if (depth + 1 > kMaxExpressionLevels) return false;
      Level inner;
      if (!Sum(inner, depth + 1)) return false;
      if (Peek() == ')') ++pos_;
      else if (!AtEnd()) return false;
      return true;
    }
    if (IsNameStart(c)) return Name(tok);
    if (IsNumberPart(c)) return Number(tok);
    return false;
  }
  bool Number(std::string_view tok) {
    if (tok.find('.') != tok.rfind('.') || tok == ".") return false;
    double d = 0;
    const auto r = std::from_chars(tok.data(), tok.data() + tok.size(), d, std::chars_format::fixed);
    if (r.ec != std::errc() || r.ptr != tok.data() + tok.size()) return false;
    float v = static_cast<float>(d);
    if (!std::isfinite(v)) return false;
    if (in_.eighths) v = common::FromEighthsNotation(v);
    Emit(Step::Constant, v);
    return true;
  }
  bool Name(std::string_view tok) {
    if (tok == "PI" || tok == "Pi" || tok == "pi") {
      Emit(Step::Constant, kExpressionPi);
      return true;
    }
    if (tok == "DOT" || tok == "Dot" || tok == "dot") {
      Emit(Step::Dot);
      return true;
    }
    if (!in_.codes) return false;
    const ExpressionCodes& codes = *in_.codes;
    for (size_t k = 0; k < codes.names.size(); ++k) {
      if (codes.names[k] != tok) continue;
      Emit(Step::Code, 0, k);
      codeUsed = true;
      return true;
    }
    return false;
  }
};

}  // namespace

struct ExpressionCache::Program {
  bool ok = false;  // the text parsed
  bool codeUsed = false;
  std::vector<Instruction> steps;
};

namespace {

// Runs a program as the parser would have evaluated its text.
ExpressionResult Run(const ExpressionCache::Program& program, const ExpressionInputs& in) {
  ExpressionResult e;
  if (!program.ok) return e;
  float stack[kMaxExpressionTokens + 2];
  size_t top = 0;  // values on the stack
  for (const Instruction& i : program.steps) {
    switch (i.step) {
      case Step::Constant:
        stack[top++] = i.value;
        continue;
      case Step::Code: {
        const ExpressionCodes& codes = *in.codes;
        const size_t at = i.code * codes.stride + codes.column;
        stack[top++] = at < codes.values.size() ? codes.values[at] : 0.0f;
        continue;
      }
      case Step::Dot:
        stack[top++] = in.unitsPerPixel;
        continue;
      case Step::Negate:
        stack[top - 1] = -stack[top - 1];
        continue;
      default:
        break;
    }
    const float b = stack[--top];
    float& a = stack[top - 1];
    switch (i.step) {
      case Step::Add:
        a = a + b;
        break;
      case Step::Subtract:
        a = a - b;
        break;
      case Step::Multiply:
        a = a * b;
        break;
      case Step::Divide:
        if (b == 0) return e;
        a = a / b;
        break;
      default: {  // Power
        const double r = std::pow(static_cast<double>(a), static_cast<double>(b));
        a = static_cast<float>(r);
        if (!std::isfinite(r)) return e;
        break;
      }
    }
    if (!std::isfinite(a)) return e;
  }
  e.ok = true;
  e.codeUsed = program.codeUsed;
  e.value = stack[0];
  return e;
}

// The program of a text; not ok when the text is no expression.
ExpressionCache::Program Compile(const ExpressionInputs& in, std::string_view text) {
  ExpressionCache::Program program;
  TokenList tokens;
  if (Tokenize(text, in.doubleByte, tokens)) {
    Compiler compiler(in, tokens, program.steps);
    program.ok = compiler.Run();
    program.codeUsed = compiler.codeUsed;
  }
  if (!program.ok) program.steps.clear();
  return program;
}

// FNV-1a: the texts are a few bytes.
uint64_t TextHash(std::string_view s) {
  uint64_t h = 14695981039346656037ull;
  for (const char c : s) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return h;
}

}  // namespace

// The programs by text, for one set of what a parse depends on besides the
// text: the notation, the code page and the code names. An open table of a
// power of two slots, found by the text's hash and the next slots.
struct ExpressionCache::Table {
  static constexpr size_t kMostPrograms = 1 << 16;
  struct Slot {
    uint64_t hash = 0;
    bool used = false;
    std::string text;
    Program program;
  };
  bool eighths = false, doubleByte = false, codes = false;
  const std::string* names = nullptr;
  size_t nameCount = 0;
  std::vector<Slot> slots = std::vector<Slot>(64);
  size_t used = 0;

  void Clear() {
    for (Slot& s : slots) s = Slot{};
    used = 0;
  }
  // The slot holding `text`, or the empty one where it belongs.
  Slot& Find(std::string_view text, uint64_t hash) {
    const size_t mask = slots.size() - 1;
    for (size_t i = static_cast<size_t>(hash) & mask;; i = (i + 1) & mask) {
      Slot& s = slots[i];
      if (!s.used || (s.hash == hash && s.text == text)) return s;
    }
  }
  void Grow() {
    std::vector<Slot> old(slots.size() * 2);
    old.swap(slots);
    for (Slot& s : old)
      if (s.used) Find(s.text, s.hash) = std::move(s);
  }
};

ExpressionCache::ExpressionCache() : table_(std::make_unique<Table>()) {}
ExpressionCache::~ExpressionCache() = default;

ExpressionResult ExpressionCache::Evaluate(const ExpressionInputs& in, std::string_view text) {
  if (text.empty()) return EvaluateExpressionText(in, text);
  Table& t = *table_;
  const std::string* names = in.codes ? in.codes->names.data() : nullptr;
  const size_t nameCount = in.codes ? in.codes->names.size() : 0;
  if (t.eighths != in.eighths || t.doubleByte != in.doubleByte || t.codes != (in.codes != nullptr) ||
      t.names != names || t.nameCount != nameCount) {
    t.Clear();
    t.eighths = in.eighths, t.doubleByte = in.doubleByte, t.codes = in.codes != nullptr;
    t.names = names, t.nameCount = nameCount;
  }
  const uint64_t hash = TextHash(text);
  Table::Slot* slot = &t.Find(text, hash);
  if (!slot->used) {
    if (t.used >= Table::kMostPrograms) return EvaluateExpressionText(in, text);
    if (2 * (t.used + 1) > t.slots.size()) {
      t.Grow();
      slot = &t.Find(text, hash);
    }
    slot->program = Compile(in, text);
    slot->used = true;
    slot->hash = hash;
    slot->text = std::string(text);
    ++t.used;
  }
  return Run(slot->program, in);
}

ExpressionResult EvaluateExpressionText(const ExpressionInputs& in, std::string_view text) {
  if (text.empty()) {
    ExpressionResult e;
    e.ok = true;
    return e;
  }
  return Run(Compile(in, text), in);
}

}  // namespace common
