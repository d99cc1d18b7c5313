// platform/qt: where a top-level window stands, judged from what the window
// system reports of it. A form's Left and Top are its frame's corner; the
// window system reports the client's corner and, while a window manager
// frames the window, the frame's edges. A window manager takes the frame off
// a window it hides and puts it back as it maps the window again: meanwhile
// the window reports no frame, and its client may stand where its frame will
// be. A place taken then (as the user's move, or the frame judged from it)
// put the window a title bar higher after each box that hid it. A window
// shown for the first time has no frame of its own to go by; where the
// window manager frames the program's windows, its frame is still to come,
// and a place taken without it (its client taken for its frame) put it a
// title bar higher, or left it where the manager had placed it.
#pragma once

namespace platform::qt {

struct FrameEdges {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool None() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
};

struct PlaceVerdict {
  enum Kind {
    Stands,   // where the model has it
    PutBack,  // just shown and not where the model has it: the client goes to (x, y)
    Waits,    // the window manager is (un)framing it: its place now is nobody's
    Moved,    // moved once it stood (the user's): its frame's corner is now (x, y)
  } kind = Stands;
  int x = 0, y = 0;
  bool framed = false;  // the window has a frame (x, y of PutBack is then the client's corner)
};

// The window's place, in pixels: the model's frame corner, the client's
// corner and the frame reported now, the frame this window had when last
// framed (kept up to date here), and whether it was just shown (the window
// manager's moves are then its own, and the window goes back). framesComing:
// the window manager frames this window (it has framed the program's
// windows, and this one has a border), so a window reporting no frame is
// still being framed.
PlaceVerdict JudgePlace(int modelLeft, int modelTop, int clientX, int clientY, const FrameEdges& now,
                        FrameEdges& known, bool justShown, bool framesComing);

}  // namespace platform::qt
