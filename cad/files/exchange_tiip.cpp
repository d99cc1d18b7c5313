// cad/files: the "TIIP:" exchange block (exchange_internal.h). The TIIP DXF
// import writes one per piece:
//   "TIIP:" size, N, M, T, piece number
//   X factor, Y factor, third value, flags, mode   (mode = 10 x hidden + layout)
//   grain line, fold line
//   N points    X, Y, kind, list (2 outline, 1 seam, 5 symbol), rule; a
//               symbol point's tens are its line style
//   M items     X, Y, kind (tens: its line style), first and second
//               reference, rule [+ notch length, width, angle after a notch]
//   T labels    height, angle, X, Y, text   (read after the piece is built)
#include <algorithm>
#include <string>
#include <vector>

#include "cad/digitizer/digitizer.h"
#include "cad/digitizer/grade_codes.h"
#include "cad/files/exchange_internal.h"
#include "cad/files/rule_file.h"
#include "cad/geomutil/numeric.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/curves.h"
#include "cad/store/element_store.h"
#include "common/vb_text_file.h"

namespace tamsu::files::exchange {

namespace {

class TiipBlock {
 public:
  TiipBlock(Program& p, vb::TextReader& f, WorkRecords& work) : p_(p), f_(f), d_(p.digitizer), work_(work) {}

  void Run() {
    const BlockHead head = ReadBlockHead(f_);
    labels_ = head.labels;
    float xf = 0, yf = 0, third = 0;
    int16_t flags = 0, modeField = 0;
    f_.Input(xf, yf, third, flags, modeField);
    if (modeField < 0) PastList("a layout below 0");
    auto& q = p_.viewScale.PreparedScaleCorrection;
    q.Factor = xf, q.Cos = yf, q.Sin = third, q.OriginX = 0, q.OriginY = 0;
    digitizer::ImportBlockOptions& o = d_.BlockOptions;
    o = {};
    o.ImportPieceMode = static_cast<int16_t>(modeField % 10);
    o.HiddenPoints = static_cast<int16_t>(modeField / 10 != 0);
    o.SymbolLine = static_cast<int16_t>(flags != 0);
    o.Tiip = 1;
    o.Exchange = 1;
    work_.mode = o.ImportPieceMode;
    auto& g = d_.GrainLineEnds;
    f_.Input(g[0], g[1], d_.GrainLineCodes[0], g[2], g[3], d_.GrainLineCodes[1]);
    auto& fl = d_.FoldLineEnds;
    f_.Input(fl[0], fl[1], d_.FoldLineCodes[0], fl[2], fl[3], d_.FoldLineCodes[1]);
    Points(head.points);
    Items(head.items);
    if (NoOutline(outline_) || !BuiltInCurrentSize(p_)) {
      ReadLabels();  // read and dropped
      return;
    }
    Build();
  }

 private:
  void Add(std::vector<BlockPoint>& list, const BlockPoint& pt, const char* what) {
    if (list.size() + 1 >= static_cast<size_t>(kListPoints)) PastList(std::string(what) + " points than a list takes");
    list.push_back(pt);
  }

  void Points(int16_t n) {
    auto& styles = d_.BlockOptions.SymbolStyles;
    styles.clear();
    for (int16_t k = 0; k < n; ++k) {
      BlockPoint pt;
      int16_t list = 0;
      f_.Input(pt.x, pt.y, pt.kind, list, pt.code);
      if (list == 2) {
        Add(outline_, pt, "outline");
      } else if (list == 1) {
        Add(seam_, pt, "seam");
      } else if (list == 5) {
        readSymbol_.push_back(pt);  // the kind with its line style, as the block holds it
        styles.push_back(static_cast<int16_t>(pt.kind / 10));
        pt.kind = static_cast<int16_t>(pt.kind % 10);
        Add(symbol_, pt, "symbol");
      }
    }
  }

  void Items(int16_t m) {
    auto& marks = d_.DigiMarkList;
    marks.clear();
    for (int16_t k = 0; k < m; ++k) {
      digitizer::DigiMark e;
      f_.Input(e.x, e.y, e.kind, e.anchor, e.label, e.textRecord);
      readKinds_.push_back(e.kind);
      e.lineStyle = static_cast<int16_t>(e.kind / 10);
      e.kind = static_cast<int16_t>(e.kind % 10);
      if (e.kind == 2) f_.Input(e.notchLength, e.notchWidth, e.notchAngle);
      marks.push_back(e);
    }
  }

  void ReadLabels() { ReadLabelRecords(p_, f_, labels_, false); }

  void Build() {
    readOutline_ = outline_;
    const BlockPoint first = outline_.front();
    if (outline_.back().x != first.x || outline_.back().y != first.y) outline_.push_back({first.x, first.y, 2, first.code});
    RecomposeLists(p_, outline_, seam_, symbol_, static_cast<int16_t>(d_.DigiMarkList.size()));
    FillPointLists(p_, outline_, seam_, symbol_);
    const int16_t layer = p_.layers.CurrentLayer;
    d_.GradePieceCode = digitizer::FormatGradePieceCode(static_cast<int16_t>(p_.layers.LayerObjectCounter[layer] + 1));
    digitizer::GradeDigitizedLists(p_);
    p_.command.record.FamilyColour = p_.shell.layout.PatternColour;
    const auto& w = p_.work;
    PlaceList(linesPlaced_, seam_, 1, w.Aux.Count, w.Aux.X, w.Aux.Y);
    PlaceList(linesPlaced_, readSymbol_, 5, w.Chain.Count, w.Chain.X, w.Chain.Y);
    if (!digitizer::BuildDigitizedPiece(p_)) return;
    AfterBuild();
    digitizer::CompleteDigitizedPiece(p_);
  }

  void AfterBuild() {
    WorkBlock();
    if (p_.files.ExchangeImportMode == 2) LoadPieceRules(p_, false);
    ReadLabels();
    ApplyLabels(p_, Dialect::Tiip);
    SetGrainLine(p_);
    FoldLine();
  }

  // Mirror-connected about the outline points on the fold line: the first
  // and the last found, else the first and the one before the closing copy.
  void FoldLine() {
    const auto& fl = d_.FoldLineEnds;
    if (fl[0] == fl[2] && fl[1] == fl[3]) return;
    const int16_t h = p_.store.CurrentObject;
    if (h == 0) return;
    store::LoadCurveToTempPoints(p_, h);
    const store::TempPointList& t = p_.drawing.TempPoints;
    const float a = fl[3] - fl[1], b = fl[0] - fl[2], c = a * fl[2] + b * fl[3];
    int16_t e1 = 1, e2 = static_cast<int16_t>(t.Count - 1);
    bool found = false;
    for (int16_t i = 1; i <= t.Count - 1; ++i) {
      if (geomutil::FixThousandths(a * t.X[i] + b * t.Y[i] - c) != 0) continue;
      if (!found) e1 = i, found = true;
      else e2 = i;
    }
    MirrorConnect(p_, e1, e2);
  }

  // The block's records at this size for a size switch: grain and fold
  // lines, the points as read where the grading put them, the items with
  // their kinds as read and their notch fields.
  void WorkBlock() {
    if (p_.grading.RegenerateExchangeBlocks != 1) return;
    work_.built = true;
    const auto& g = d_.GrainLineEnds;
    const auto& fl = d_.FoldLineEnds;
    work_.lines.push_back(vb::WriteRecord(g[0], g[1], d_.GrainLineCodes[0], g[2], g[3], d_.GrainLineCodes[1]));
    work_.lines.push_back(vb::WriteRecord(fl[0], fl[1], d_.FoldLineCodes[0], fl[2], fl[3], d_.FoldLineCodes[1]));
    // The outline as the rebuild left it: the points between graded ones moved too.
    std::vector<PlacedPoint> outline;
    const store::TempPointList& t = p_.drawing.TempPoints;
    PlaceList(outline, readOutline_, 2, t.Count, t.X, t.Y);
    AddWorkPoints(work_, outline, 3);
    AddWorkPoints(work_, linesPlaced_, 3);
    const auto& marks = d_.DigiMarkList;
    for (size_t k = 0; k < marks.size() && k < readKinds_.size(); ++k) {
      const digitizer::DigiMark& e = marks[k];
      std::string line = vb::WriteRecord(e.x, e.y, readKinds_[k], e.anchor, e.label, e.textRecord);
      if (e.kind == 2) line += "," + vb::WriteRecord(e.notchLength, e.notchWidth, e.notchAngle);
      work_.lines.push_back(std::move(line));
    }
    work_.items = static_cast<int16_t>(std::min(marks.size(), readKinds_.size()));
  }

  Program& p_;
  vb::TextReader& f_;
  digitizer::DigitizerState& d_;
  WorkRecords& work_;
  std::vector<BlockPoint> readOutline_, readSymbol_;
  std::vector<int16_t> readKinds_;
  std::vector<PlacedPoint> linesPlaced_;  // the seam and symbol lines as graded
  int16_t labels_ = 0;
  std::vector<BlockPoint> outline_, seam_, symbol_;
};

}  // namespace

void ReadTiipBlock(Program& p, vb::TextReader& f, WorkRecords& work) { TiipBlock(p, f, work).Run(); }

}  // namespace tamsu::files::exchange
