// marker/files: a record of number fields read as Input # reads them, the
// plain ones at once (the marker's and the garments' point records).
#pragma once

#include <cstdint>
#include <limits>

#include "common/vb_text_file.h"
#include "common/vb_value.h"

namespace marker::files {

// A record of N number fields, the plain ones read at once from the reader's
// bytes and any other through the field reader, after which the plain
// reading goes on; its fields are taken in order, each once. Plain decimals
// are below 1e8 in size, inside the Single range, so CSng of one is the
// nearest float; a whole one inside the Integer (Long) range is its own CInt
// (CLng).
template <int N>
class NumberRecord {
 public:
  explicit NumberRecord(vb::TextReader& r) : r_(r), plain_(r.PlainNumbers(v_, N)) {}
  float Single(int k) {
    if (k < plain_) return static_cast<float>(v_[k]);
    const float v = r_.InputSingle();
    ReadOnAfter(k);
    return v;
  }
  int16_t Integer(int k) { return Whole<int16_t>(k, &vb::TextReader::InputInteger, vb::CInt); }
  int32_t Long(int k) { return Whole<int32_t>(k, &vb::TextReader::InputLong, vb::CLng); }

 private:
  void ReadOnAfter(int k) { plain_ = k + 1 + r_.PlainNumbers(v_ + k + 1, N - k - 1); }
  template <class T>
  T Whole(int k, T (vb::TextReader::*field)(), T (*convert)(double)) {
    if (k >= plain_) {
      const T v = (r_.*field)();
      ReadOnAfter(k);
      return v;
    }
    const double v = v_[k];
    constexpr double kLeast = std::numeric_limits<T>::min(), kMost = std::numeric_limits<T>::max();
    return v >= kLeast && v <= kMost && v == static_cast<T>(v) ? static_cast<T>(v) : convert(v);
  }

  vb::TextReader& r_;
  double v_[N];
  int plain_;
};

}  // namespace marker::files
