// cad/drafting: the pattern family (patterns.h).
#include "cad/drafting/patterns.h"

#include <array>

#include "cad/drafting/executor_frame.h"
#include "cad/program.h"
#include "cad/store/draw_objects.h"

namespace tamsu::drafting {

namespace {

constexpr int16_t kHighlightColour = 5;

// The pattern that owns the element picked at step 1 becomes current and is
// shown highlighted.
bool SelectPattern(Program& p, FinalElement& f) {
  f.pending = false;
  const int16_t h = p.command.input.StepPickObject[0];
  if (h == 0 || p.store.ElemType[h] != store::KindPattern) return false;
  p.store.CurrentObject = h;
  store::DrawObject(p, h, kHighlightColour);
  return true;
}

constexpr std::array<VerbRow, 1> kVerbs = {{{"SelPat", SelectPattern}}};

}  // namespace

bool RunPatternBranch(Program& p) {
  FinalElement f;
  return RunVerb(p, kVerbs, f);
}

}  // namespace tamsu::drafting
