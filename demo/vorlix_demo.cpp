// demo: creates the Tools object by its class id, as the programs do at
// start-up, and prints a few answers of each kind of operation.
#include <cstdio>
#include <exception>

#include "common/vb_error.h"
#include "platform/activation.h"

namespace {

void ShowAngles(vorlix::Tools& t) {
  std::printf("Direction angles from (0, 0), in degrees:\n");
  const struct { float x, y; } kTo[] = {{1, 0}, {1, 1}, {-1, 1}, {-3, -4}, {0, -2}, {1, -0.00000001f}};
  for (const auto& p : kTo) {
    float q = 0;
    t.Angles(0, 0, p.x, p.y, q);
    std::printf("  to (%g, %g): %g\n", p.x, p.y, q);
  }
}

void ShowIntersections(vorlix::Tools& t) {
  int16_t ch = 0;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  t.LnLn(1, 1, 10, 1, -1, 2, ch, x1, y1);
  std::printf("Lines x + y = 10 and x - y = 2: %d point(s), (%g, %g)\n", ch, x1, y1);
  ch = 0;
  t.LnCir(0, 1, 3, 0, 0, 5, ch, x1, y1, x2, y2);
  std::printf("Line y = 3 and circle (0, 0) radius 5: %d point(s), (%g, %g) and (%g, %g)\n", ch,
              x1, y1, x2, y2);
  ch = 0;
  t.CirCir(0, 0, 5, 8, 0, 5, ch, x1, y1, x2, y2);
  std::printf("Circles (0, 0) and (8, 0), radius 5: %d point(s), (%g, %g) and (%g, %g)\n", ch, x1,
              y1, x2, y2);
}

void ShowArcs(vorlix::Tools& t) {
  float ex = 0, ey = 0, r = 0, q1 = 0, q2 = 0;
  t.Arc3(-10, 0, 10, 0, 0, 10, ex, ey, r, q1, q2);
  std::printf("Arc through (-10, 0), (10, 0), (0, 10): centre (%g, %g), radius %g, %g to %g\n", ex,
              ey, r, q1, q2);
  ex = 0, ey = 0, r = 0, q1 = 10, q2 = 0;  // the segment (0, 0) to (10, 0)
  t.Arc1(20, 10, ex, ey, r, q1, q2);
  std::printf("Arc after (0, 0)-(10, 0) to (20, 10): centre (%g, %g), radius %g, %g to %g\n", ex,
              ey, r, q1, q2);
  t.Arc3(0, 0, 1, 1, 2, 2, ex, ey, r, q1, q2);
  std::printf("Arc through (0, 0), (1, 1), (2, 2): radius %g (no arc)\n", r);
}

void ShowDepend(vorlix::Tools& t) {
  float x1 = 0, y1 = 0, x2 = 10, y2 = 0;
  t.Depend(0, x1, y1, x2, y2);
  x1 = 5, y1 = 5, x2 = 5, y2 = 25;
  t.Depend(1, x1, y1, x2, y2);
  std::printf("Base (0, 0)-(10, 0) carried onto (5, 5)-(5, 25):\n");
  const struct { float x, y; } kPoints[] = {{0, 0}, {10, 0}, {5, 5}, {-2, 3}};
  for (const auto& p : kPoints) {
    float x = p.x, y = p.y, mx = 0, my = 0;
    t.Depend(2, x, y, mx, my);
    std::printf("  (%g, %g) -> (%.4f, %.4f)\n", p.x, p.y, mx, my);
  }
  float turn = 0, unused = 0;
  t.Depend(5, turn, unused, unused, unused);
  std::printf("  turned by %g degrees\n", turn);
}

}  // namespace

int main() {
  try {
    platform::ToolsPtr tools = platform::CreateTools(platform::kClassIdVorlixTools);
    std::printf("Vorlix Tools created by class id %.*s\n\n",
                static_cast<int>(platform::kClassIdVorlixTools.size()),
                platform::kClassIdVorlixTools.data());
    ShowAngles(*tools);
    ShowIntersections(*tools);
    ShowArcs(*tools);
    ShowDepend(*tools);
    int16_t unused = 0;
    tools->InitTamsu(unused);
    const vorlix::LinkArray next = tools->oBw();
    std::printf("Element ring: head %d, tail %d, after 32767 comes %d\n", tools->oHead(),
                tools->oTail(), next[32767]);
  } catch (const vb::Error& e) {
    std::fprintf(stderr, "Error %d: %s\n", e.number, e.description.c_str());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
