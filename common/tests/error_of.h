// The common tests' check of a raised VB error.
#pragma once

#include "common/vb_error.h"

namespace commontest {

// Runs f and returns the VB error number it raised, 0 when it raised none.
template <class F>
int ErrorOf(F f) {
  try {
    f();
  } catch (const vb::Error& e) {
    return e.number;
  }
  return 0;
}

}  // namespace commontest
