// Where a top-level window stands, judged from what the window system
// reports, with the frame of a window manager (a one-pixel border, a
// 20-pixel title bar): a window the user did not move stays where the model
// has it through any number of hides and shows; a window the user moved is
// taken where its frame went.
#include "platform/qt/window_place.h"

#include <gtest/gtest.h>

using platform::qt::FrameEdges;
using platform::qt::JudgePlace;
using platform::qt::PlaceVerdict;

namespace {

constexpr FrameEdges kFrame{1, 20, 1, 1};
constexpr FrameEdges kNone{};
constexpr int kLeft = 689, kTop = 403;  // the model's frame corner

struct Case {
  const char* what;
  int clientX, clientY;
  FrameEdges now, known;
  bool justShown;
  bool framesComing;  // the window manager frames the program's windows
  PlaceVerdict::Kind kind;
  int x, y;  // PutBack: the client's corner; Moved: the frame's
};

TEST(WindowPlace, JudgedByTheFrameReported) {
  const Case cases[] = {
      {"framed, just shown, in place", 690, 423, kFrame, kNone, true, true, PlaceVerdict::Stands, 0, 0},
      {"framed, standing, in place", 690, 423, kFrame, kFrame, false, true, PlaceVerdict::Stands, 0, 0},
      {"just shown, its client where its frame was", 689, 403, kFrame, kFrame, true, true, PlaceVerdict::PutBack, 690, 423},
      {"just shown, placed by the window manager", 40, 60, kFrame, kNone, true, true, PlaceVerdict::PutBack, 690, 423},
      // The window manager unframes a hidden window and frames it again as
      // it maps it: in between, whatever it reports is not a place.
      {"being framed again, client where the frame was", 689, 403, kNone, kFrame, true, true, PlaceVerdict::Waits, 0, 0},
      {"being framed again, late", 689, 403, kNone, kFrame, false, true, PlaceVerdict::Waits, 0, 0},
      {"being framed again, at the corner of the screen", 0, 0, kNone, kFrame, false, true, PlaceVerdict::Waits, 0, 0},
      {"moved by the user", 501, 420, kFrame, kFrame, false, true, PlaceVerdict::Moved, 500, 400},
      {"moved by the user one pixel up", 690, 422, kFrame, kFrame, false, true, PlaceVerdict::Moved, 689, 402},
      // Without a window manager there is no frame: the client is the frame.
      {"no window manager, in place", 689, 403, kNone, kNone, true, false, PlaceVerdict::Stands, 0, 0},
      {"no window manager, put elsewhere", 0, 0, kNone, kNone, true, false, PlaceVerdict::PutBack, 689, 403},
      {"no window manager, moved", 500, 400, kNone, kNone, false, false, PlaceVerdict::Moved, 500, 400},
      // Shown for the first time under a window manager: until its frame
      // comes, neither where its client stands nor where the manager put it
      // is a place; once framed, it goes where the model has it.
      {"first shown, frame to come, client where its frame goes", 689, 403, kNone, kNone, true, true, PlaceVerdict::Waits, 0, 0},
      {"first shown, frame to come, placed by the manager", 500, 312, kNone, kNone, true, true, PlaceVerdict::Waits, 0, 0},
      {"first shown, frame to come, late", 689, 403, kNone, kNone, false, true, PlaceVerdict::Waits, 0, 0},
      {"first shown, framed where the manager placed it", 501, 332, kFrame, kNone, true, true, PlaceVerdict::PutBack, 690, 423},
      {"another frame than before", 693, 427, FrameEdges{4, 24, 4, 4}, kFrame, false, true, PlaceVerdict::Stands, 0, 0},
  };
  for (const Case& c : cases) {
    FrameEdges known = c.known;
    const PlaceVerdict v = JudgePlace(kLeft, kTop, c.clientX, c.clientY, c.now, known, c.justShown, c.framesComing);
    EXPECT_EQ(v.kind, c.kind) << c.what;
    if (c.kind == PlaceVerdict::PutBack || c.kind == PlaceVerdict::Moved) {
      EXPECT_EQ(v.x, c.x) << c.what;
      EXPECT_EQ(v.y, c.y) << c.what;
    }
    if (!c.now.None()) EXPECT_EQ(known.top, c.now.top) << c.what << ": the frame reported is kept";
    else EXPECT_EQ(known.top, c.known.top) << c.what << ": the frame last seen is kept";
  }
}

// Five boxes, each hiding the window and showing it again, with the window
// manager's reports as it maps the window (nothing framed first, its client
// where its frame was, then framed in place), some of them arriving only
// after the window has stood for a while (a busy program): the model's place
// never moves, and the window is never sent elsewhere.
TEST(WindowPlace, FiveBoxesLeaveTheWindowWhereItWas) {
  FrameEdges known;
  int left = kLeft, top = kTop;
  int clientX = kLeft, clientY = kTop;  // shown: the window manager maps it at the frame's place
  auto report = [&](int x, int y, FrameEdges now, bool justShown) {
    const PlaceVerdict v = JudgePlace(left, top, x, y, now, known, justShown, true);
    if (v.kind == PlaceVerdict::PutBack) clientX = v.x, clientY = v.y;
    if (v.kind == PlaceVerdict::Moved) left = v.x, top = v.y;
    return v.kind;
  };
  EXPECT_EQ(report(690, 423, kFrame, true), PlaceVerdict::Stands) << "first shown";
  for (int box = 1; box <= 5; ++box) {
    const bool late = box % 2 == 0;
    EXPECT_EQ(report(689, 403, kNone, !late), PlaceVerdict::Waits) << box;
    EXPECT_EQ(report(0, 0, kNone, !late), PlaceVerdict::Waits) << box;
    EXPECT_EQ(report(690, 423, kFrame, !late), PlaceVerdict::Stands) << box;
    EXPECT_EQ(left, kLeft) << box;
    EXPECT_EQ(top, kTop) << box;
  }
  EXPECT_EQ(clientX, kLeft) << "never sent elsewhere";
  EXPECT_EQ(clientY, kTop);
  // The user's move once it stands is taken, and kept through the next box.
  EXPECT_EQ(report(901, 520, kFrame, false), PlaceVerdict::Moved);
  EXPECT_EQ(left, 900);
  EXPECT_EQ(top, 500);
  EXPECT_EQ(report(900, 500, kNone, true), PlaceVerdict::Waits);
  EXPECT_EQ(report(901, 520, kFrame, true), PlaceVerdict::Stands);
  EXPECT_EQ(left, 900);
  EXPECT_EQ(top, 500);
}

// A window shown for the first time (the curve window at each command),
// with the reports of a window manager that frames it late: its client at
// its frame's place, then at the screen's corner or at a place of the
// manager's own, and only then framed. It is never put back by a frame it
// does not have yet (that put it a title bar higher) and, once framed, goes
// back where the model has it.
TEST(WindowPlace, AWindowShownFirstIsPlacedByTheFrameItGets) {
  struct Report { int x, y; FrameEdges now; PlaceVerdict::Kind kind; };
  const struct { const char* what; Report reports[3]; } runs[] = {
      {"framed in place", {{689, 403, kNone, PlaceVerdict::Waits}, {0, 0, kNone, PlaceVerdict::Waits},
                           {690, 423, kFrame, PlaceVerdict::Stands}}},
      {"placed by the manager", {{689, 403, kNone, PlaceVerdict::Waits}, {500, 312, kNone, PlaceVerdict::Waits},
                                 {501, 332, kFrame, PlaceVerdict::PutBack}}},
  };
  for (const auto& run : runs) {
    FrameEdges known;
    for (const Report& r : run.reports) {
      const PlaceVerdict v = JudgePlace(kLeft, kTop, r.x, r.y, r.now, known, true, true);
      EXPECT_EQ(v.kind, r.kind) << run.what << " at " << r.x << "," << r.y;
      if (v.kind == PlaceVerdict::PutBack) {
        EXPECT_TRUE(v.framed) << run.what;
        EXPECT_EQ(v.x, kLeft + 1) << run.what;
        EXPECT_EQ(v.y, kTop + 20) << run.what << ": the client under the frame's title";
      }
    }
  }
}

}  // namespace
