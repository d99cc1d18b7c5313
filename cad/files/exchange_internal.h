// cad/files: what the readers of the exchange blocks share (exchange
// blocks of the AAMA, TIIP and Gerber imports, read by ImportExchangePieces
// from a replayed journal).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tamsu {
struct Program;
}
namespace vb {
class TextReader;
}

namespace tamsu::files::exchange {

inline constexpr int kListPoints = 10240;  // each of the outline, seam and symbol lists
inline constexpr int kItems = 5120;
inline constexpr int kLabels = 500;

// A point record as read: position, kind code and grade code (its rule
// number).
struct BlockPoint {
  float x = 0, y = 0;
  int16_t kind = 0;
  int32_t code = 0;
};

// The head record after its tag: the point, item and label counts, each
// checked against its list (the replay's run-time error past one or below
// 0), and the writer's piece number.
struct BlockHead {
  int16_t points = 0, items = 0, labels = 0, piece = 0;
};
BlockHead ReadBlockHead(vb::TextReader& f);
// The block's label records into the ExchangeLabels; `withRule`: each with
// its rule number behind it.
void ReadLabelRecords(Program& p, vb::TextReader& f, int16_t count, bool withRule);

// Raises the replay's run-time error: a count past its list or below 0.
[[noreturn]] void PastList(const std::string& what);
void CheckCount(int32_t n, int32_t limit, const char* what);

// The three lists into the TempPointList (order number = position, both
// copies of the positions), the AuxPointBuffer and the ChainBuffer.
void FillPointLists(Program& p, const std::vector<BlockPoint>& outline, const std::vector<BlockPoint>& seam,
                    const std::vector<BlockPoint>& symbol);

// Whether a block's outline is no outline: no point, or every point at one
// place. The piece builder makes nothing of it, and the block must not
// pass for a built one.
bool NoOutline(const std::vector<BlockPoint>& outline);

// Whether the block is built in the CurrentSize under GradeSourceOption:
// "Rule Table" always, "Nest Pdg" in its own size, "Auto" in its own size
// or when the import brought a rule table.
bool BuiltInCurrentSize(const Program& p);

// The label records of the block just built into the piece (the
// CurrentObject): name, category, annotation, quantity, rule table, piece
// texts, by the dialect's keywords.
enum class Dialect { Aama, Tiip, Gerber };
void ApplyLabels(Program& p, Dialect dialect);

// A text kept as a label record "text'`height'`angle'`x'`y" under the next
// text number (TextStoreCount raised); the number.
float StoreLabelText(Program& p, std::string_view text, float height, float angle, float x, float y);

// The grain line of the piece into its second and third service elements;
// nothing when its two ends coincide.
void SetGrainLine(Program& p);

// The piece (the CurrentObject, its outline in the TempPointList) joined
// with its mirror image about the line through its outline points e1 and
// e2, by the translation executor; its extent updated.
void MirrorConnect(Program& p, int16_t e1, int16_t e2);

// A block as a size switch puts it back into its journal (the BF.tmp
// layout of size_switch.h): its grain and fold records, then its points as
// read (hidden ones too) where the size put them and its items, all in the
// reader's own form, an item line holding its notch fields behind it.
// `built` false: the size did not build the block and its records stay.
struct WorkRecords {
  bool built = false;
  int16_t mode = 0;
  int16_t points = 0, items = 0;
  std::vector<std::string> lines;
};

// A point of a list, read, where the regenerated size put it.
struct PlacedPoint {
  BlockPoint read;
  int16_t list = 0;
  float x = 0, y = 0;
};

// The point records of `points` into `work` in the layout's form: layout
// 0 without list and rule, 1 without list, else with both.
void AddWorkPoints(WorkRecords& work, const std::vector<PlacedPoint>& points, int16_t layout);

// Where the size put the points of a list: the buffer's positions when it
// still holds the whole list, else as read.
template <typename Array>
void PlaceList(std::vector<PlacedPoint>& out, const std::vector<BlockPoint>& list, int16_t number, int16_t count,
               const Array& x, const Array& y) {
  const bool placed = count >= static_cast<int16_t>(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    const auto n = static_cast<int16_t>(i + 1);
    out.push_back({list[i], number, placed ? x[n] : list[i].x, placed ? y[n] : list[i].y});
  }
}

// The lines of one block added to BF.tmp (begun anew by the first block of
// a regeneration).
void AppendWorkBlock(Program& p, const std::vector<std::string>& lines);

// Reads the rest of an "AAMA:" block and builds its piece when the size
// calls for it; `work` its records for a size switch.
void ReadAamaBlock(Program& p, vb::TextReader& f, WorkRecords& work);

// Reads the rest of a "TIIP:" block and builds its piece when the size
// calls for it; `work` its records for a size switch.
void ReadTiipBlock(Program& p, vb::TextReader& f, WorkRecords& work);

// Reads the rest of a "Gerber:" block, grades and builds its piece; `work`
// its records for a size switch.
void ReadGerberBlock(Program& p, vb::TextReader& f, WorkRecords& work);

// The recompose pass, while the grade window's "ReCompose" trace records
// (RecomposeMode 2) or a replay reads it back (3): the lists of the block
// just read, closed, are recorded, or each list whose count differs from
// the recording is redistributed run by run to the recorded count. A
// recording of another command count, a run of no length, or runs that do
// not match leave a list as read. A run past 512 points raises the error.
void RecomposeLists(Program& p, std::vector<BlockPoint>& outline, std::vector<BlockPoint>& seam,
                    std::vector<BlockPoint>& symbol, int16_t items);

// Everything a block left in the import lists emptied.
void ClearImportState(Program& p);

}  // namespace tamsu::files::exchange
