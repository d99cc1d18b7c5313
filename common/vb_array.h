// common: a fixed array with the bounds the original declared it with
// (Dim a(Lo To Hi)), so every index keeps its meaning: element ids run from
// -32768 to 32767, layers from 1 to 13. An index outside the bounds is a
// programming error, caught by the assert in debug builds; a limit the user
// can reach is checked with its message before indexing.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>

namespace vb {

template <class T, int Lo, int Hi>
struct VbArray {
  static_assert(Lo <= Hi, "an array holds at least one entry");
  static constexpr int kLo = Lo;  // LBound
  static constexpr int kHi = Hi;  // UBound
  std::array<T, static_cast<std::size_t>(Hi - Lo + 1)> v{};

  T& operator[](int i) {
    assert(i >= Lo && i <= Hi);
    return v[static_cast<std::size_t>(i - Lo)];
  }
  const T& operator[](int i) const {
    assert(i >= Lo && i <= Hi);
    return v[static_cast<std::size_t>(i - Lo)];
  }
  // Erase: every entry back to its zero value.
  void Erase() { v.fill(T{}); }
  void Fill(const T& x) { v.fill(x); }
};

}  // namespace vb
