// platform/qt: where a top-level window stands (window_place.h).
#include "platform/qt/window_place.h"

namespace platform::qt {

PlaceVerdict JudgePlace(int modelLeft, int modelTop, int clientX, int clientY, const FrameEdges& now,
                        FrameEdges& known, bool justShown, bool framesComing) {
  PlaceVerdict v;
  if (!now.None()) known = now;
  // Framed once and without a frame now: between the window manager's
  // unframing and framing it again. The frame is judged by the one it
  // had, and only once it has it again. Never framed yet under a window
  // manager that frames it: its frame is still to come.
  if (now.None() && (!known.None() || framesComing)) {
    v.kind = PlaceVerdict::Waits;
    return v;
  }
  // Without a window manager the window has no frame: its client is its frame.
  v.framed = !known.None();
  const int frameX = clientX - known.left, frameY = clientY - known.top;
  if (frameX == modelLeft && frameY == modelTop) return v;
  if (justShown) {
    v.kind = PlaceVerdict::PutBack;
    v.x = modelLeft + known.left;
    v.y = modelTop + known.top;
    return v;
  }
  v.kind = PlaceVerdict::Moved;
  v.x = frameX;
  v.y = frameY;
  return v;
}

}  // namespace platform::qt
