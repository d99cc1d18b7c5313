// cad/dxf: the sizes an export visits. A graded export and the grade-rule
// pass read every size of the macro layers 7 to 12 from the size geometry
// cache, one swap at a time; an export never changes the drawing, so the
// visit is a scope: before its first swap it sets each macro layer's
// geometry of the size current at its start aside, swaps in only sizes the
// cache holds, and when it ends (an error's unwinding too) puts every layer
// back in that size, with the current layer, size and object, the temporary
// points' vertices and the drawing's changed marks as they stood.
//
// A size the cache holds nothing for (never graded since the drawing was
// opened) is not visited: restoring an empty slot would empty the layer. A
// layer whose geometry could not be set aside (the pool full, message 16)
// cannot show another size it holds: Show throws StartSizeNotKept and the
// export ends without writing.
#pragma once

#include <array>
#include <cstdint>

namespace tamsu {
struct Program;
}

namespace tamsu::dxf {

// The start size of a layer could not be set aside for the visit of
// another size (message 16 told).
struct StartSizeNotKept {};

class SizeVisit {
 public:
  explicit SizeVisit(Program& p);
  ~SizeVisit();
  SizeVisit(const SizeVisit&) = delete;
  SizeVisit& operator=(const SizeVisit&) = delete;

  // Makes `layer` current with the geometry of `size` in the store, and
  // that size current. False when there is none to show (a size the cache
  // lacks, a size other than the start size on layers 1 to 6): the layer
  // then holds its start size, which is current. Throws StartSizeNotKept
  // for a size the cache holds when the start size could not be set aside.
  bool Show(int16_t layer, int16_t size);
  // Every layer visited back in the start size, the start layer and size
  // current; the visit goes on.
  void Return();
  int16_t StartSize() const { return size_; }

 private:
  void KeepStart();

  Program& p_;
  int16_t layer_, size_;
  int16_t objectId_, objectNumber_;
  int16_t drawingChanged_, runChanged_;
  // By macro layer 7..12 (index layer - 7): set aside, and the size the
  // store holds now.
  std::array<bool, 6> kept_{};
  std::array<int16_t, 6> shown_{};
  bool keptOnce_ = false, swapped_ = false, rebuiltCurrent_ = false;
};

}  // namespace tamsu::dxf
