// cad/files: the drawing set aside while an open or an import replaces it
// or adds to it. A file is checked whole before anything changes where it
// can be; what only shows while the file is put in place (the store or a
// layer filling up in a journal's replay, a replayed step that fails or a
// question answered No, a work file that cannot be written) refuses it
// after the drawing changed. The hold then gives the drawing back as it was
// before the command: the store and its layers, the size geometry of every
// size, the size tables, the settings, the name, the style and the unsaved
// mark, the current layer and size, the journals, the undo and redo cuts
// and the texts, the work buffers, then the caption, the size and list
// windows, the picture window and a full redraw of the drawing area.
//
// A hold that is neither kept nor given back gives the drawing back when it
// ends, so that every road out of a command that took one, a return or an
// error, leaves the drawing either replaced whole or as it was.
#pragma once

#include <memory>
#include <string>

namespace tamsu {
struct Program;
}

namespace tamsu::files {

class DrawingHold {
 public:
  // Sets the drawing aside as it stands. The journals and the other work
  // files of the drawing are copied into a folder of the Temp folder; when
  // that fails (a full disk) the hold is not Ready and nothing changed.
  explicit DrawingHold(Program& p);
  ~DrawingHold();
  DrawingHold(const DrawingHold&) = delete;
  DrawingHold& operator=(const DrawingHold&) = delete;

  // The copies could be made: the command may change the drawing.
  bool Ready() const { return ready_; }
  // Why the hold is not Ready.
  const std::string& Why() const { return why_; }
  // The new drawing came in whole: what was set aside goes.
  void Keep();
  // Puts the drawing set aside back and redraws it. Once; Keep after it
  // does nothing.
  void GiveBack();

 private:
  struct Held;
  Program& p_;
  std::unique_ptr<Held> held_;
  bool ready_ = false;
  std::string why_;
};

}  // namespace tamsu::files
