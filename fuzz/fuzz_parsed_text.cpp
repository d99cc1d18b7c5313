// fuzz: a text taken apart once (vb::ParsedText), as a regrade reads a layer
// journal for every size, read side by side with a reader of its bytes. The
// input's first byte counts the read codes after it (up to 63); the rest is
// the text. Every read (texts, numbers, lines, line readers, the end of the
// file) must give both readers the same value or the same error.
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/vb_error.h"
#include "common/vb_text_file.h"

namespace {

struct Read {
  int error = 0;
  std::string value;
  bool operator==(const Read&) const = default;
};

template <class F>
Read Try(F f) {
  try {
    return {0, f()};
  } catch (const vb::Error& e) {
    return {e.number, ""};
  }
}

void Same(const Read& a, const Read& b) {
  if (!(a == b)) std::abort();
}

// One read by its code on both readers; a line reader gets the next codes.
void Step(vb::TextReader& a, vb::TextReader& b, std::string_view codes, size_t& k, int depth) {
  const uint8_t code = static_cast<uint8_t>(codes[k++ % codes.size()]);
  switch (code % (depth > 0 ? 6 : 8)) {
    case 0: Same(Try([&] { return a.InputString(); }), Try([&] { return b.InputString(); })); break;
    case 1:
    case 2: {
      auto bits = [](double v) { return std::to_string(std::bit_cast<uint64_t>(v)); };
      Same(Try([&] { return bits(a.InputDouble()); }), Try([&] { return bits(b.InputDouble()); }));
      break;
    }
    case 3: Same(Try([&] { return std::to_string(a.InputInteger()); }), Try([&] { return std::to_string(b.InputInteger()); })); break;
    case 4: if (a.Eof() != b.Eof() || a.OnlyBlanksLeft() != b.OnlyBlanksLeft()) std::abort(); break;
    case 5: if (a.Lof() != b.Lof()) std::abort(); break;
    case 6: Same(Try([&] { return a.LineInput(); }), Try([&] { return b.LineInput(); })); break;
    default: {
      if (a.Eof() != b.Eof()) std::abort();
      if (a.Eof()) return;
      vb::TextReader la = a.LineReader(), lb = b.LineReader();
      for (int i = 0; i < 4; ++i) Step(la, lb, codes, k, depth + 1);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t n = std::min<size_t>(static_cast<uint8_t>(input[0]) % 64, size - 1);
  const std::string_view codes = n > 0 ? input.substr(1, n) : std::string_view("\x00\x01\x07", 3);
  const std::string text(input.substr(1 + n));
  const vb::ParsedText parsed = vb::ParsedText::FromBytes(text);
  vb::TextReader plain = vb::TextReader::FromBytes(text), over = vb::TextReader::Over(parsed);
  size_t k = 0;
  for (int i = 0; i < 400 && !plain.Eof(); ++i) Step(plain, over, codes, k, 0);
  return 0;
}
