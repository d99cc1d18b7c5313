// marker/shell: laying pieces by hand on Marker. The keys and the mouse on
// the fabric view FabricPict and the overview oView carry, drop, push and
// nudge pieces; a click on a stock picture ArrP takes a piece out of stock;
// the rotate/mirror tool RtMr (its images ImageRotMir and its dial) and
// ActRtMr turn, mirror and set the placing modes; UnDo and ReDo walk the
// undo ring. Every hand placement opens an undo step before the change and
// closes it after, and marks the marker changed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::ui {
struct MouseEvent;
}
namespace marker {
struct Program;
}

namespace marker::shell {

// The step done last is undone (the piece back to its place before it,
// taken out of stock or returned to stock as that was), or the one undone
// last redone; nothing past the oldest or newest step held.
void UndoPlacementStep(Program& p);
void RedoPlacementStep(Program& p);

// A rotate, mirror or mode action of the tool, the keys and the parameter
// toolbar: 1 to 4 set 0, 90, 180, 270 degrees, 5 and 6 turn by +1 and -1,
// 21 by 180, 7 asks the angle, 8 the dial's; 10 to 12 mirror states 0, 2,
// 1; 15, 16 FreeDrop off, on; 17, 18 SlideMode off, on; 20 the carried
// piece back to stock. "Fix Direction" and "Fix Assort" refuse turns as
// the context window sets them.
void ActRtMr(Program& p, int16_t& code);

// Key codes and shift states as the window system gives them.
void FabricKeyDown(Program& p, int16_t key, int16_t shift);
// The program's key preview (`context` the Program): Escape ends a running
// lay, keeping its best lay, or puts a carried piece back where it came from.
void MarkerKeyPreview(void* context, int16_t& key, int16_t shift);
void FabricMouseDown(Program& p, const platform::ui::MouseEvent& e);
void FabricMouseMove(Program& p, const platform::ui::MouseEvent& e);
void OverviewMouseDown(Program& p, const platform::ui::MouseEvent& e);
void OverviewMouseMove(Program& p, const platform::ui::MouseEvent& e);

// The stock picture `picture`: its tip (name, sub-name, annotation), and
// the click that takes the first copy of its kind still in stock and
// carries it (or marks its NC symmetry while that marking is on).
// A drag from the picture does what a click on it and a click on the
// fabric do: once the pointer, its left button held, reaches the fabric
// view, the picture's piece is taken and carried under it, and the release
// there drops it. The window system sends the drag's moves and release to
// the picture it began on, in that picture's pixels; `e` is such an event.
void StockPictureMove(Program& p, int16_t picture, const platform::ui::MouseEvent& e);
void StockPictureClick(Program& p, int16_t picture);
void StockPictureDown(Program& p, int16_t picture, const platform::ui::MouseEvent& e);
void StockPictureUp(Program& p, int16_t picture, const platform::ui::MouseEvent& e);

// The tool's images 0 to 16 and its picture's mouse (pixels of RtMr). The
// pin, item 16, shows RotMirList picture 31 while the tool is not pinned
// and 32 while it is; item 15, which closes the tool, picture 30.
inline constexpr int16_t kRotMirClose = 30, kRotMirUnpinned = 31, kRotMirPinned = 32;
// The picture file of picture n of image list `list`.
std::string ListPicture(std::string_view list, int16_t n);
void ImageRotMirClick(Program& p, int16_t item);
void RtMrMouseDown(Program& p, const platform::ui::MouseEvent& e);
void RtMrMouseMove(Program& p, const platform::ui::MouseEvent& e);

// Every piece off the fabric: the copies deleted, the garment pieces back
// in stock; then the toolbars, counts, length and frame again. Unless an
// automatic lay command runs, the lay's turn rules, kind rules and range
// groups are released first. The running command ends; its keyword stays.
void ReleaseAllPieces(Program& p);

}  // namespace marker::shell
