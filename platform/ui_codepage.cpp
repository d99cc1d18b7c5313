// platform/ui_codepage: iconv underneath, one byte or character at a time
// past anything it cannot convert, so a bad byte never loses the rest.
#include "platform/ui_codepage.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

namespace platform::ui {

namespace {

const char* IconvName(int32_t codePage) {
  switch (codePage) {
    case 950: return "CP950";
    case 936: return "CP936";
    case 1252: return "CP1252";
    default: return "CP1252";
  }
}

class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts `in`; on an invalid sequence appends `bad` and skips `skip(in)` bytes.
  template <class Skip>
  std::string Run(std::string_view in, std::string_view bad, Skip skip) {
    std::string out;
    if (cd_ == reinterpret_cast<iconv_t>(-1)) return std::string(in);
    char buf[256];
    char* src = const_cast<char*>(in.data());
    size_t left = in.size();
    while (left > 0) {
      char* dst = buf;
      size_t room = sizeof buf;
      const size_t r = iconv(cd_, &src, &left, &dst, &room);
      out.append(buf, dst);
      if (r == static_cast<size_t>(-1) && errno != E2BIG) {
        const size_t n = std::min(left, skip(std::string_view(src, left)));
        src += n;
        left -= n;
        out += bad;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
      }
    }
    return out;
  }

 private:
  iconv_t cd_;
};

// Length of the UTF-8 sequence at the start of `s` (1 for a broken lead byte).
size_t Utf8Length(std::string_view s) {
  const auto b = static_cast<unsigned char>(s[0]);
  size_t n = b < 0x80 ? 1 : b >> 5 == 6 ? 2 : b >> 4 == 14 ? 3 : b >> 3 == 30 ? 4 : 1;
  for (size_t i = 1; i < n; ++i)
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return i;
  return n;
}

}  // namespace

std::string AnsiToUtf8(std::string_view text, int32_t codePage) {
  Converter c("UTF-8", IconvName(codePage));
  return c.Run(text, "\xEF\xBF\xBD", [](std::string_view) { return size_t{1}; });
}

std::string Utf8ToAnsi(std::string_view text, int32_t codePage) {
  Converter c(IconvName(codePage), "UTF-8");
  return c.Run(text, "?", Utf8Length);
}

}  // namespace platform::ui
