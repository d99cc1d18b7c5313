// cad/files: the exchange blocks of a replayed journal (exchange_pieces.h).
#include "cad/files/exchange_pieces.h"

#include <algorithm>
#include <string>
#include <vector>

#include "cad/digitizer/digitizer.h"
#include "cad/digitizer/grade_codes.h"
#include "cad/files/exchange_internal.h"
#include "cad/files/files_state.h"
#include "cad/geomutil/text_store.h"
#include "cad/grading/replay.h"
#include "cad/grading/size_switch.h"
#include "cad/grading/size_table.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/element_store.h"
#include "cad/store/output_device.h"
#include "common/vb_string.h"
#include "common/vb_error.h"
#include "common/vb_text_file.h"

namespace tamsu::files {

namespace {

constexpr int16_t kPlainOutline = 0, kOutline = 2, kSeam = 1, kSymbol = 5;
constexpr int16_t kTextKind = 9;

[[noreturn]] void Past(const std::string& what) {
  vb::Raise(vb::kErrSubscript, "Subscript out of range: the digitized-piece block holds more " + what);
}

struct Point {
  float x, y;
  int16_t kind;
  int32_t flag;
};

int Units(int16_t kind) { return ((kind % 10) + 10) % 10; }

// A line's points where the size put them: the buffer's positions when it
// holds the whole line, else as read.
template <typename Array>
std::vector<Point> Placed(const std::vector<Point>& line, int16_t count, const Array& x, const Array& y) {
  std::vector<Point> out = line;
  if (count >= static_cast<int16_t>(line.size()))
    for (size_t i = 0; i < out.size(); ++i) out[i].x = x[i + 1], out[i].y = y[i + 1];
  return out;
}

class DigitizedBlock {
 public:
  DigitizedBlock(Program& p, vb::TextReader& f) : p_(p), f_(f), d_(p.digitizer) {}

  void Run() {
    int16_t n = 0, m = 0, g = 0, piece = 0;
    f_.Input(n, m, g, piece);
    if (n < 0 || m < 0 || g < 0) vb::Raise(vb::kErrSubscript, "Subscript out of range: a negative count");
    auto& q = p_.viewScale.PreparedScaleCorrection;
    f_.Input(q.Factor, q.Cos, q.Sin, q.OriginX, q.OriginY);
    GradePoints(g);
    Points(n);
    Items(m);
    Build();
  }

 private:
  void GradePoints(int16_t g) {
    if (g > digitizer::kDigiGradePointListSize) Past("grade points than a piece takes");
    d_.DigiGradePointList.clear();
    for (int16_t k = 0; k < g; ++k) {
      float x = 0, y = 0;
      int16_t label = 0, a = 0, b = 0;
      f_.Input(x, y, label, a, b);
      d_.DigiGradePointList.push_back({x, y, label});
    }
  }

  void Points(int16_t n) {
    outline_.clear();
    seam_.clear();
    symbol_.clear();
    bool closed = false;
    int16_t lastClass = -1;
    for (int16_t k = 0; k < n; ++k) {
      Point pt{};
      int16_t cls = 0;
      f_.Input(pt.x, pt.y, pt.kind, cls, pt.flag);
      lastClass = cls;
      if (cls == kPlainOutline || cls == kOutline) {
        if (cls == kPlainOutline) {
          if (closed) continue;
          if (outline_.size() >= 3 && pt.x == outline_[0].x && pt.y == outline_[0].y) {
            closed = true;
            continue;
          }
        }
        if (outline_.size() + 1 >= store::kTempPointListSize) Past("outline points than a list takes");
        outline_.push_back(pt);
      } else if (cls == kSeam) {
        if (seam_.size() >= store::kWorkBufferSize) Past("seam points than a list takes");
        seam_.push_back(pt);
      } else if (cls == kSymbol) {
        if (symbol_.size() >= store::kWorkBufferSize) Past("symbol points than a list takes");
        symbol_.push_back(pt);
      }
    }
    if (lastClass == kPlainOutline) {
      bool above1 = false;
      for (const Point& o : outline_) above1 = above1 || o.kind > 1;
      if (!above1)
        for (size_t i = 0; i < outline_.size(); ++i) outline_[i].kind = i == 0 ? int16_t{0} : static_cast<int16_t>(outline_[i].kind + 1);
    }
    if (seam_.size() < 3) seam_.clear();
    if (symbol_.size() == 1) symbol_.clear();
  }

  void Items(int16_t m) {
    if (m > digitizer::kDigiMarkListSize) Past("marks than a piece takes");
    auto& marks = d_.DigiMarkList;
    marks.clear();
    for (int16_t k = 0; k < m; ++k) {
      digitizer::DigiMark e;
      f_.Input(e.x, e.y, e.kind, e.anchor, e.label);
      if (e.kind == kTextKind) {
        int16_t a = 0, b = 0, c = 0, t = 0;
        std::string text;
        f_.Input(a, b, c, t, text);
        const float record = geomutil::WriteNewTextRecord(p_, text);
        e.textRecord = static_cast<int32_t>(record);
      }
      marks.push_back(e);
    }
    // A run start with no run behind it goes.
    std::vector<bool> drop(marks.size(), false);
    int run = 0;
    for (size_t i = 0; i < marks.size(); ++i) {
      const int u = Units(marks[i].kind);
      if (u == 0 || u == 5 || u == 6 || u == 7) {
        if (run == 0) {
          const bool lone = i + 1 == marks.size() || (Units(marks[i + 1].kind) >= 1 && Units(marks[i + 1].kind) <= 4);
          drop[i] = lone;
          run = 1;
        }
        if (u == 7) run = 0;
      } else {
        run = 0;
      }
    }
    std::vector<digitizer::DigiMark> kept;
    for (size_t i = 0; i < marks.size(); ++i)
      if (!drop[i]) kept.push_back(marks[i]);
    marks = std::move(kept);
  }

  void Build() {
    store::TempPointList& t = p_.drawing.TempPoints;
    auto& old = p_.work.TempMoves;
    // One place is no outline either: the builder would make no piece of it.
    const bool onePlace = std::all_of(outline_.begin(), outline_.end(), [&](const Point& o) {
      return o.x == outline_.front().x && o.y == outline_.front().y;
    });
    if (onePlace) vb::Raise(vb::kErrInputPastEnd, "The digitized-piece block holds no outline");
    t.Count = 0;
    for (const Point& o : outline_) {
      const int16_t i = ++t.Count;
      t.X[i] = o.x, t.Y[i] = o.y, old.OldX[i] = o.x, old.OldY[i] = o.y;
      t.PenCode[i] = o.kind, t.Fixed[i] = o.flag, t.VertexNumber[i] = i, t.VertexElement[i] = 0;
    }
    auto fill = [](auto& buffer, const std::vector<Point>& points, auto& mark) {
      buffer.Count = 0;
      for (const Point& o : points) {
        const int16_t i = ++buffer.Count;
        buffer.X[i] = o.x, buffer.Y[i] = o.y;
        mark(buffer, i, o);
      }
    };
    auto seamMark = [](store::AuxPointBuffer& a, int16_t i, const Point& o) {
      a.SectionMark[i] = o.kind, a.FixedMark[i] = o.flag, a.PointMark[i] = 0;
    };
    auto symbolMark = [](store::ChainBuffer& c, int16_t i, const Point& o) {
      c.SectionEnd[i] = o.kind, c.Fixed[i] = o.flag, c.PenFlag[i] = 1;
    };
    fill(p_.work.Aux, seam_, seamMark);
    fill(p_.work.Chain, symbol_, symbolMark);
    // The outline closes on a copy of its first point.
    const int16_t n = ++t.Count;
    t.X[n] = t.X[1], t.Y[n] = t.Y[1], old.OldX[n] = t.X[1], old.OldY[n] = t.Y[1];
    t.PenCode[n] = 2, t.Fixed[n] = t.Fixed[1], t.VertexNumber[n] = n, t.VertexElement[n] = 0;

    const int16_t layer = p_.layers.CurrentLayer;
    const auto piece = static_cast<int16_t>(p_.layers.LayerObjectCounter[layer] + 1);
    d_.GradePieceCode = digitizer::FormatGradePieceCode(piece);
    digitizer::GradeDigitizedLists(p_);
    seamPlaced_ = Placed(seam_, p_.work.Aux.Count, p_.work.Aux.X, p_.work.Aux.Y);
    symbolPlaced_ = Placed(symbol_, p_.work.Chain.Count, p_.work.Chain.X, p_.work.Chain.Y);
    p_.command.record.FamilyColour = p_.shell.layout.GeometryColour;
    for (const auto& g : d_.DigiGradePointList)
      store::AddPoint(p_, store::ElemPoint, g.x, g.y, static_cast<float>(g.label) * 512 + piece, 0);
    p_.command.record.FamilyColour = p_.shell.layout.PatternColour;
    if (!digitizer::BuildDigitizedPiece(p_)) return;
    WriteWorkBlock();
    digitizer::CompleteDigitizedPiece(p_);
  }

  // While a size switch regenerates the layer: the block as built into BF.tmp.
  void WriteWorkBlock() {
    auto& gr = p_.grading;
    if (gr.RegenerateExchangeBlocks != 1) return;
    const store::TempPointList& t = p_.drawing.TempPoints;
    const auto n = static_cast<int16_t>(t.Count - 1);  // without the closing copy
    const auto& marks = d_.DigiMarkList;
    const auto inner = static_cast<int16_t>(seamPlaced_.size() + symbolPlaced_.size());
    std::vector<std::string> lines;
    lines.push_back(vb::WriteRecord(std::string("BF"), static_cast<int16_t>(n + inner), static_cast<int16_t>(marks.size()),
                                    static_cast<int16_t>(d_.DigiGradePointList.size()), int16_t{0}));
    for (const auto& g : d_.DigiGradePointList) lines.push_back(vb::WriteRecord(g.x, g.y, g.label, int16_t{0}, int16_t{0}));
    // The seam and inner lines go before the outline: the outline's kinds
    // below are written for a block whose last point is an outline point.
    for (const Point& o : seamPlaced_) lines.push_back(vb::WriteRecord(o.x, o.y, o.kind, kSeam, o.flag));
    for (const Point& o : symbolPlaced_) lines.push_back(vb::WriteRecord(o.x, o.y, o.kind, kSymbol, o.flag));
    for (int16_t i = 1; i <= n; ++i)
      lines.push_back(vb::WriteRecord(t.X[i], t.Y[i], static_cast<int16_t>(i == 1 ? 1 : t.PenCode[i] - 1), int16_t{0}, int16_t{0}));
    for (const auto& m : marks) lines.push_back(vb::WriteRecord(m.x, m.y, m.kind, m.anchor, m.label));
    exchange::AppendWorkBlock(p_, lines);
  }

  Program& p_;
  vb::TextReader& f_;
  digitizer::DigitizerState& d_;
  std::vector<Point> outline_, seam_, symbol_;
  std::vector<Point> seamPlaced_, symbolPlaced_;  // at this size, for a size switch
};

}  // namespace

namespace exchange {

void AppendWorkBlock(Program& p, const std::vector<std::string>& lines) {
  auto& gr = p.grading;
  vb::TextWriter w(grading::kExchangeWorkFile,
                   gr.ExchangeBlocksWritten != 0 ? vb::TextWriter::Mode::Append : vb::TextWriter::Mode::Output);
  for (const auto& line : lines) w.Print(line);
  w.Close();
  gr.ExchangeBlocksWritten = 1;
}

void AddWorkPoints(WorkRecords& work, const std::vector<PlacedPoint>& points, int16_t layout) {
  for (const PlacedPoint& pt : points) {
    if (layout == 0) work.lines.push_back(vb::WriteRecord(pt.x, pt.y, pt.read.kind, int16_t{0}, int16_t{0}));
    else if (layout == 1) work.lines.push_back(vb::WriteRecord(pt.x, pt.y, pt.read.kind, int16_t{0}, pt.read.code));
    else work.lines.push_back(vb::WriteRecord(pt.x, pt.y, pt.read.kind, pt.list, pt.read.code));
  }
  work.points = static_cast<int16_t>(work.points + static_cast<int16_t>(points.size()));
}

void PastList(const std::string& what) { vb::Raise(vb::kErrSubscript, "Subscript out of range: the exchange block holds " + what); }

BlockHead ReadBlockHead(vb::TextReader& f) {
  BlockHead h;
  f.Input(h.points, h.items, h.labels, h.piece);
  CheckCount(h.points, kListPoints - 1, "points");
  CheckCount(h.items, kItems, "items");
  CheckCount(h.labels, kLabels, "labels");
  return h;
}

void ReadLabelRecords(Program& p, vb::TextReader& f, int16_t count, bool withRule) {
  auto& labels = p.digitizer.ExchangeLabels;
  labels.clear();
  for (int16_t k = 0; k < count; ++k) {
    digitizer::ExchangeLabel l;
    f.Input(l.height, l.angle, l.x, l.y, l.text);
    if (withRule) l.rule = f.InputLong();
    labels.push_back(std::move(l));
  }
}

void CheckCount(int32_t n, int32_t limit, const char* what) {
  if (n < 0) PastList(std::string("a negative count of ") + what);
  if (n > limit) PastList(std::string("more ") + what + " than a piece takes");
}

void FillPointLists(Program& p, const std::vector<BlockPoint>& outline, const std::vector<BlockPoint>& seam,
                    const std::vector<BlockPoint>& symbol) {
  store::TempPointList& t = p.drawing.TempPoints;
  auto& old = p.work.TempMoves;
  t.Count = 0;
  for (const BlockPoint& o : outline) {
    const int16_t i = ++t.Count;
    t.X[i] = o.x, t.Y[i] = o.y, old.OldX[i] = o.x, old.OldY[i] = o.y;
    t.PenCode[i] = o.kind, t.Fixed[i] = o.code, t.VertexNumber[i] = i, t.VertexElement[i] = 0;
  }
  store::AuxPointBuffer& a = p.work.Aux;
  a.Count = 0;
  for (const BlockPoint& o : seam) {
    const int16_t i = ++a.Count;
    a.X[i] = o.x, a.Y[i] = o.y, a.SectionMark[i] = o.kind, a.FixedMark[i] = o.code, a.PointMark[i] = 0;
  }
  store::ChainBuffer& c = p.work.Chain;
  c.Count = 0;
  for (const BlockPoint& o : symbol) {
    const int16_t i = ++c.Count;
    c.X[i] = o.x, c.Y[i] = o.y, c.SectionEnd[i] = o.kind, c.Fixed[i] = o.code, c.PenFlag[i] = 1;
  }
}

bool NoOutline(const std::vector<BlockPoint>& outline) {
  return std::all_of(outline.begin(), outline.end(),
                     [&](const BlockPoint& b) { return b.x == outline.front().x && b.y == outline.front().y; });
}

bool BuiltInCurrentSize(const Program& p) {
  const std::string& current = grading::SizeName(p, p.sizeTable.CurrentSize);
  const bool own = current == p.files.BlockSizeName;
  switch (p.digitizer.GradeSourceOption) {
    case 2: return true;
    case 1: return own;
    default: return own || !p.files.ExchangeBaseName.empty();
  }
}

void ClearImportState(Program& p) {
  digitizer::DigitizerState& d = p.digitizer;
  d.DigiMarkList.clear();
  d.ExchangeLabels.clear();
  d.DigiGradePointList.clear();
  d.GrainLineEnds = {};
  d.FoldLineEnds = {};
  d.GrainLineCodes = {};
  d.FoldLineCodes = {};
  d.BlockOptions = {};
  store::ClearTempPoints(p);
  p.drawing.TempPoints.Count = 0;
  store::ClearWorkBuffers(p, p.work.Chain.Count, p.outline.Count, p.work.Aux.Count);
  p.work.Chain.Count = 0;
  p.work.Aux.Count = 0;
  p.outline.Count = 0;
}

}  // namespace exchange

void ImportExchangePieces(Program& p, std::string_view code, vb::TextReader& f) {
  struct Keyword {
    std::string_view word;
    void (*reader)(Program&, vb::TextReader&, exchange::WorkRecords&);
  };
  // The last of the keywords found names the dialect and where the size
  // name starts.
  const Keyword keywords[] = {{"AAMA:", exchange::ReadAamaBlock}, {"TIIP:", exchange::ReadTiipBlock}, {"Gerber:", exchange::ReadGerberBlock}};
  const Keyword* found = nullptr;
  size_t at = 0;
  for (const Keyword& k : keywords) {
    const size_t pos = code.find(k.word);
    if (pos != std::string_view::npos) found = &k, at = pos;
  }
  if (!found) {
    if (code == "BF") DigitizedBlock(p, f).Run();
    return;
  }
  FilesState& fs = p.files;
  std::string name(code.substr(at + found->word.size()));
  fs.BlockSizeName = vb::Trim(name);
  const std::string& current = grading::SizeName(p, p.sizeTable.CurrentSize);
  if (fs.BlockSizeName.empty() || fs.ExchangeSizeList.empty() ||
      fs.ExchangeSizeList.find("," + current + ",") == std::string::npos)
    fs.BlockSizeName = current;
  struct Cleared {
    Program& p;
    ~Cleared() { exchange::ClearImportState(p); }
  } cleared{p};
  exchange::WorkRecords work;
  found->reader(p, f, work);
  // While a size switch regenerates the layer, every block read leaves its
  // records at the new size in BF.tmp, so the journal can be put in step.
  if (p.grading.RegenerateExchangeBlocks != 1) return;
  std::vector<std::string> lines;
  if (!work.built) {
    lines.push_back(vb::WriteRecord(std::string(code), int16_t{-1}, int16_t{0}, int16_t{0}, work.mode));
  } else {
    lines.reserve(work.lines.size() + 1);
    lines.push_back(vb::WriteRecord(std::string(code), work.points, work.items, int16_t{0}, work.mode));
    lines.insert(lines.end(), work.lines.begin(), work.lines.end());
  }
  exchange::AppendWorkBlock(p, lines);
}

namespace {

bool ReadSizeList(Program& p, grading::ReplayRun&, vb::TextReader& f) {
  p.files.ExchangeSizeList = f.InputString();
  return true;
}

}  // namespace

void RegisterExchangeRecords(Program& p) { grading::RegisterReplayRecord(p, -900, ReadSizeList); }

}  // namespace tamsu::files
