// cad/seams: the state of seams, notches and symbols that the drawing and the
// step operations read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tamsu {
struct Program;
}

namespace tamsu::seams {

// The shell's routines of the notch palette's kind pictures and size label.
using NotchFormRefresher = void (*)(Program& p);

// What a piece's finished seam was built from: each control point's
// outline vertex with its side's width, taper key and corner, the loop
// removal level, and the seam vertices it built (a seam changed since by
// other means no longer matches them). A command that changes the outline
// builds the seam again from it (seam_follow.cpp).
struct SeamRecipe {
  int16_t piece = 0;
  std::vector<int16_t> element, key, corner;
  std::vector<float> width, taper;
  int16_t level = 0;
  std::vector<int16_t> seamElement;
  std::vector<float> seamX, seamY;
};

// The vertices of one section of a piece, in ring order.
struct VertexRun {
  std::vector<int16_t> id, number;
  std::vector<float> x, y, value;
  bool operator==(const VertexRun&) const = default;
  size_t size() const { return id.size(); }
};

// What a piece with a finished seam was before a command.
struct PieceSnapshot {
  int16_t h = 0, objectNumber = 0;
  VertexRun outline, seam, notches;
};

struct SeamsState {
  float NotchLength = 0;        // the notch tick length, drawing units; 0 = 5 mm
  int16_t NotchType = 1;        // kind of the next notch, 1 to 13
  float ConcaveWidth = 0;       // opening of the V and U notches; 0 not set (twice the length)
  float ButtonAngle = 0;        // direction of the button marks, degrees
  int16_t ButtonAlign = 0;      // the button mark against its point: 0 left, 1 right, 2 centre
  float YLength = 0;            // the hook of notch shapes 5 and 6; 0 or less = 5 mm
  int16_t SeamWidthsReady = 0;  // the per-point seam values of the TempPointList are set up
  // The rule names that go with SeamValue and NotchValue; empty for a plain number.
  std::string SeamValueName, NotchValueName;
  // The default seam width of a seam edit, and the text it was typed as when
  // that was a formula (a size code or an expression; empty for a number),
  // which the journal keeps (-34) so that each size evaluates it again.
  float DefaultSeamWidth = 0;
  std::string DefaultSeamFormula;
  // Filled by the shell: MarkCurrentNotchType and ShowNotchTypeLabel.
  NotchFormRefresher MarkNotchType = nullptr, ShowNotchLabel = nullptr;
  // The bundle of a multi-line symbol: the distance between its lines
  // (drawing units; 0 one line) and their count (1 with no spacing, at
  // least 2 with one). The replay starts from no spacing and takes both from
  // the records each drawing command journals.
  float SymbolLineSpacing = 0;
  int16_t SymbolLineCount = 0;
  // The recipes of the seams finished or followed since the store was last
  // filled; the replay makes them again as it finishes each seam.
  std::vector<SeamRecipe> Recipes;
  // The pieces of the layer that had a seam before the piece command now
  // running; taken before its executor, used and emptied after it. A command
  // that fails between the two leaves it for the next one to replace.
  std::vector<PieceSnapshot> PiecesBeforeEdit;
};

}  // namespace tamsu::seams
