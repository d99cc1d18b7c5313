// cad/dxf: the "Same Sample" merges of the DXF imports. A graded file that
// holds every piece once per size is read group by group (one piece in every
// size, the sizes' count of consecutive pieces); each group's pieces are made
// to match the base-size piece point for point, so the exchange importer can
// take each point's grade deltas by comparing the sizes.
//
//   AAMA  every line of every size is cut down to the group's shortest count
//         by dropping the points that end the shortest segments; the sizes
//         take the base piece's point kinds and rules.
//   TIIP  the grade points (even kinds) of each line are matched one by one,
//         and the points between them are laid at the base's proportions of
//         length along the piece's own curve.
//
// Notches the base has and a size lacks are carried onto the size's outline;
// texts likewise. A group that does not hold each size exactly once (the
// base size among them) is written as read and counted, never merged onto
// pieces of other shapes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {
class Tools;
}

namespace tamsu::dxf {

struct ExchangePoint {
  float x = 0, y = 0;
  int16_t kind = 0;  // PointKind
  int16_t code = 0;  // 2 the piece line, 1 its companion line, 5 internal lines
  int32_t rule = 0;
};

struct ExchangeMark {
  float x = 0, y = 0;
  int16_t type = 0;   // 2 a notch on a line, 3 a drill hole ...
  int16_t index = 0;  // the point of its line it stands at (1-based), 0 none
  int16_t side = 0;   // the line code of a notch's line
  int32_t rule = 0;
  float a = 0, b = 0, angle = 0;
};

struct ExchangeText {
  float height = 0, angle = 0, x = 0, y = 0;
  std::string text;
  int32_t rule = 0;  // written by the AAMA records only
};

enum class Dialect { Aama, Tiip };

// One piece's record group of the hand-over.
struct PieceRecords {
  int16_t command = 0;  // the layer's command count its command record carries
  std::string tag;      // "AAMA:" or "TIIP:", and the size name
  int16_t pieceNumber = 0;
  std::string options, grain, mirror;  // those records as written
  std::vector<ExchangePoint> points;   // code 2, then code 1, then code 5
  std::vector<ExchangeMark> marks;
  std::vector<ExchangeText> texts;

  std::string SizeName() const;  // the tag after its ":"
};

// The record lines of a piece: command record, header, options, grain and
// mirror lines, points, marks, texts, "CE". The TIIP dialect writes a mark
// that is no notch in six fields and its texts without a rule.
void AppendPieceLines(const PieceRecords& r, Dialect d, std::vector<std::string>& out);

// Whether the group holds each size exactly once.
bool HoldsEachSizeOnce(std::span<const PieceRecords> group, std::span<const std::string> sizes);

// The merges of a group that holds each size once; `baseSize` names the
// piece every other follows. Each raises std::runtime_error for a limit
// passed (a TIIP base segment of more than 101 points).
void MergeAamaGroup(std::span<PieceRecords> group, std::string_view baseSize, vorlix::Tools& tools);
void MergeTiipGroup(std::span<PieceRecords> group, std::string_view baseSize, vorlix::Tools& tools);

// The pieces of a Same Sample run, gathered group by group and written
// merged (or as read) into `out`.
class SameSampleGroups {
 public:
  SameSampleGroups(Dialect d, std::vector<std::string> sizes, std::string baseSize, vorlix::Tools& tools)
      : dialect_(d), sizes_(std::move(sizes)), base_(std::move(baseSize)), tools_(tools) {}

  void Add(PieceRecords piece, std::vector<std::string>& out);
  // The pieces of a group left incomplete at the end, written as read.
  void Finish(std::vector<std::string>& out);
  // Groups written as read because they did not hold each size once.
  int32_t Unmerged() const { return unmerged_; }

 private:
  void Flush(std::vector<std::string>& out);

  Dialect dialect_;
  std::vector<std::string> sizes_;
  std::string base_;
  vorlix::Tools& tools_;
  std::vector<PieceRecords> group_;
  int32_t unmerged_ = 0;
};

// The groups of a run that merges (`on`), over `sizes` with base size number
// `baseSize` ("" outside the list); none when it does not. A merging run
// needs the geometry component (std::invalid_argument without it).
std::optional<SameSampleGroups> SameSampleRun(bool on, Dialect d, const std::vector<std::string>& sizes,
                                              int16_t baseSize, vorlix::Tools* tools);

}  // namespace tamsu::dxf
