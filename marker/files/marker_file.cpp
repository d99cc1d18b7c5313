// marker/files: the marker file and the temporary marker (marker_file.h).
#include "marker/files/marker_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <filesystem>
#include <system_error>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/vb_error.h"
#include "common/vb_text_file.h"
#include "common/vb_value.h"
#include "marker/command/engine.h"
#include "marker/files/assort_flags.h"
#include "marker/files/garments.h"
#include "marker/files/number_record.h"
#include "marker/files/piece_set.h"
#include "marker/placement/placement.h"
#include "marker/program.h"
#include "marker/shell/command_panels.h"
#include "marker/shell/settings_files.h"
#include "marker/shell/startup.h"
#include "marker/shell/stock_panel.h"
#include "marker/view/marker_window.h"
#include "marker/view/numeric.h"
#include "marker/view/texts.h"
#include "marker/view/views.h"
#include "marker/words/forms.h"
#include "marker/words/messages.h"
#include "marker/words/words.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/ui_dialogs.h"

namespace marker::files {

namespace {

namespace ui = platform::ui;

constexpr int16_t kMarkerForm = 3, kGarmentForm = 2, kCaptionItem = 10;
constexpr int16_t kStatusReading = 1, kStatusWriting = 2, kStatusRead = 3, kStatusSaved = 4;
constexpr int16_t kTextKind = 50, kCheckNotchKind = 60;
constexpr float kLengthLimitMm = 160000;
constexpr int16_t kMaxLatticeOffsets = 16;
constexpr int16_t kOldMaxBeds = 20;
constexpr int16_t kOldKindNumbers = 61;  // old list numbers from here on are code * 60 + kind
constexpr std::string_view kOldTextSeparator = "'`";

// A value of the file outside the tables stops the reading.
void Bound(bool ok, const char* what) {
  if (!ok) vb::Raise(vb::kErrSubscript, std::string("Subscript out of range: ") + what);
}

std::string Q(std::string_view text) { return view::MkReplaceDoubleQuotes(text); }

int16_t PackedKind(const PointStore& s, size_t at) {
  return static_cast<int16_t>(s.PointKind[at] + 100 * s.PointDigit[at] + 1000 * s.PointStyle[at]);
}

/* ---- Writing ----------------------------------------------------------- */

void WritePieces(Program& p, vb::TextWriter& w) {
  MarkerPieceSet& m = p.pieces;
  PointStore& s = m.MarkerPointStore;
  for (int16_t n = 1; n <= m.MarkerPieceCount; ++n) {
    const MarkerPiece& piece = m.Piece(n);
    w.Write(piece.FirstPoint, piece.OutlineCount, piece.InnerCount, piece.LaidFlag);
    w.Write(piece.PieceAngle, piece.MirrorFlags);
    w.Write(piece.PosX, piece.PosY);
    w.Write(piece.XMax, piece.XMin);
    w.Write(piece.YMax, piece.YMin);
    const int32_t count = int32_t{piece.OutlineCount} + piece.InnerCount;
    for (int32_t k = 0; k < count; ++k) {
      const size_t at = PointStore::At(piece.FirstPoint + k);
      if (s.PointKind[at] == kTextKind && k + 2 < count) {
        w.Write(s.SourceX[at], s.SourceY[at], PackedKind(s, at));
        w.Write(s.SourceX[at + 1], s.SourceY[at + 1], s.PointKind[at + 1]);
        view::MkTextRecord(p, s.SourceX[at + 2]);
        w.Write(Q(p.texts.MkCurrentText), s.SourceY[at + 2], s.PointKind[at + 2]);
        k += 2;
        continue;
      }
      w.Write(s.SourceX[at], s.SourceY[at], PackedKind(s, at));
    }
  }
}

void WriteMatchGroups(Program& p, vb::TextWriter& w) {
  const command::MatchGroupTable& g = p.match;
  const command::MarkerLattice& l = p.lattice;
  w.Write(l.XOffsetCount, l.YOffsetCount, g.GroupCount);
  for (int16_t i = 1; i <= l.XOffsetCount; ++i) w.Write(l.XOffsets[static_cast<size_t>(i)]);
  for (int16_t i = 1; i <= l.YOffsetCount; ++i) w.Write(l.YOffsets[static_cast<size_t>(i)]);
  for (int16_t i = 1; i <= g.GroupCount; ++i) w.Write(g.CodeValue[static_cast<size_t>(i)], g.Mode[static_cast<size_t>(i)]);
  const int16_t entries = g.GroupCount > 0 ? static_cast<int16_t>(g.CodeValue[static_cast<size_t>(g.GroupCount)] % 100) : 0;
  const int16_t lines = p.pieces.AssortLineCount;
  for (int16_t e = 1; e <= entries; ++e) {
    const int16_t slot = g.EntrySlot[static_cast<size_t>(e)];
    auto at = [e](int16_t a) { return static_cast<size_t>(e) * command::kMatchLines + static_cast<size_t>(a); };
    if (slot == 0) {
      // Negated, 0 would read as the older layout: write it in that layout.
      w.Write(int16_t{0});
      for (int16_t a = 1; a <= lines; ++a) w.Write(g.RefDx[at(a)], g.RefDy[at(a)]);
      w.Write(g.RefAngle[at(1)], g.RefMirror[at(1)]);
      continue;
    }
    w.Write(static_cast<int16_t>(-slot));
    for (int16_t a = 1; a <= lines; ++a) {
      w.Write(g.RefDx[at(a)], g.RefDy[at(a)]);
      w.Write(g.RefAngle[at(a)], g.RefMirror[at(a)]);
    }
  }
}

// The kinds of line j's garment: those of the code the line was made from.
// The lists of kinds go by it, not by code j: a code laid in several lines
// (one a garment), or lines of some codes only, put other codes at j, and a
// list that ran to code j's kinds left a line's copies out of the file, so
// that the next build after the reopen made that line without its pieces.
// A line of no code has a kind a slot.
template <class Set>
int16_t LineCodeOf(Set& m, int16_t j) {
  const AssortLine& line = m.Line(j);
  for (int16_t c = 1; c <= std::min<int16_t>(m.GarmentCodeCount, kMaxMarkerCodes); ++c)
    if (m.Code(c).CodeGarmentBase == line.LineGarmentBase && m.Code(c).CodeName == line.LineCodeName) return c;
  return 0;
}
template <class Set>
int16_t LineKindCount(Set& m, int16_t j) {
  const int16_t c = LineCodeOf(m, j);
  return std::min<int16_t>(c > 0 ? m.Code(c).CodeKindCount : m.Line(j).LinePieceCount, kMaxKinds);
}

void WriteRecords(Program& p, vb::TextWriter& w) {
  MarkerPieceSet& m = p.pieces;
  shell::MarkerSettings& s = p.shell.settings;
  command::MarkerFabric& f = p.fabric;
  command::MarkerDisplayOptions& d = p.display;
  const float rotation = s.LoadRotation;
  s.LoadRotation = shell::EncodeLoadRotation(s.LoadRotateFlag, s.LoadRotation);
  w.Write(m.GarmentBaseName, kCurrentMarkerType, s.MarkerUnitFactor, m.GarmentCodeCount, m.AssortLineCount,
          m.GarmentKindCount);
  w.Write(Q(m.MarkerLabel), s.LoadRotation, s.MkInchEighthsFlag, m.KindCopiesChanged, f.UsedLength, f.Efficiency);
  s.LoadRotation = rotation;
  for (int16_t c = 1; c <= m.GarmentCodeCount; ++c) {
    const MarkerCode& code = m.Code(c);
    w.Write(Q(code.CodeName), code.CodeKindCount, code.CodeGarmentBase);
  }
  for (int16_t a = 1; a <= m.AssortLineCount; ++a) {
    const AssortLine& line = m.Line(a);
    w.Write(Q(line.LineCodeName), line.LineGarmentCount, line.LinePieceCount, line.LineGarmentBase);
    for (int16_t k = 1; k <= line.LinePieceCount; ++k) w.Write(m.SlotStock(k, a));
  }
  w.Write(f.FabricWidth, m.MarkerPieceCount);
  WritePieces(p, w);
  WriteMatchGroups(p, w);
  const int16_t a = static_cast<int16_t>(2 * d.DspNameOption + (d.DspCodeLine != 0 ? 1 : 0));
  const int16_t b = static_cast<int16_t>(4 * d.DspCodeLine + d.DspNumberLine);
  w.Write("", "", a, b);
  // The optional tail.
  w.Write(f.TotalBedLength);
  for (int16_t c = 1; c <= m.GarmentCodeCount; ++c) {
    const MarkerCode& code = m.Code(c);
    w.Write(c, int16_t{0}, Q(code.CodeStyleName), code.CodePointsPerGarment);
    for (int16_t k = 1; k <= code.CodeKindCount; ++k)
      if (!m.CodeKindTextA(k, c).empty() || !m.CodeKindTextB(k, c).empty())
        w.Write(c, k, Q(m.CodeKindTextA(k, c)), Q(m.CodeKindTextB(k, c)));
  }
  w.Write(int16_t{0}, int16_t{0}, "", "");
  w.Write(m.GarmentPieceCount);
  w.Write(f.MarkerLengthLimit);
  w.Write(f.BedCount);
  for (int16_t i = 1; i <= f.BedCount; ++i) w.Write(f.BedLength[static_cast<size_t>(i)], f.BedWidth[static_cast<size_t>(i)]);
  w.Write(p.lattice.XOrigin, p.lattice.YOrigin);
  w.Write(d.LabelLayoutMode);
  auto kindList = [&](CellTable<int16_t>& table) {
    for (int16_t line = 1; line <= m.AssortLineCount; ++line) {
      const int16_t kinds = LineKindCount(m, line);
      for (int16_t k = 1; k <= kinds; ++k)
        if (table(k, line) != 0) w.Write(line, k, table(k, line));
    }
    w.Write(int16_t{0}, int16_t{0}, int16_t{0});
  };
  kindList(m.KindCopies);
  for (int16_t line = 1; line <= m.AssortLineCount; ++line) {
    const AssortLine& l = m.Line(line);
    if (!l.LineStyleName.empty()) w.Write(line, int16_t{0}, Q(l.LineStyleName), "");
    for (int16_t k = 1; k <= l.LinePieceCount; ++k)
      if (!m.SlotTextA(k, line).empty() || !m.SlotTextB(k, line).empty())
        w.Write(line, k, Q(m.SlotTextA(k, line)), Q(m.SlotTextB(k, line)));
  }
  w.Write(int16_t{0}, int16_t{0}, "", "");
  for (int16_t line = 1; line <= m.AssortLineCount; ++line)
    for (int16_t k = 1; k <= m.Line(line).LinePieceCount; ++k)
      if (m.SlotMirror(k, line) != 0) w.Write(line, k, m.SlotMirror(k, line));
  w.Write(int16_t{0}, int16_t{0}, int16_t{0});
  w.Write(m.DependentDataFlag);
  for (int16_t n = 1; n <= m.MarkerPieceCount; ++n) {
    const MarkerPiece& piece = m.Piece(n);
    w.Write(piece.GrainAngle, piece.GrainStart[0], piece.GrainStart[1], piece.GrainEnd[0], piece.GrainEnd[1]);
  }
  for (int16_t n = 1; n <= m.MarkerPieceCount; ++n) {
    const MarkerPiece& piece = m.Piece(n);
    for (const LabelRecord* l : {&piece.NameLabel, &piece.CategoryLabel})
      w.Write(l->Height, l->Angle, l->X, l->Y, Q(l->Text));
  }
  for (int16_t c = 1; c <= m.GarmentCodeCount; ++c) w.Write(m.Code(c).CodeGarmentVersion);
  const command::WorkPolyline& work = p.work;
  w.Write(work.Count, s.FixAssortFlag, s.FixDirection);
  for (int16_t i = 1; i <= work.Count; ++i)
    w.Write(work.X[static_cast<size_t>(i)], work.Y[static_cast<size_t>(i)], work.Pen[static_cast<size_t>(i)]);
  w.Write(static_cast<float>(f.SlantMode), f.SlantValue, f.SlantOffset, f.TailLineTopX, f.TailLineBottomX);
  if (s.FixAssortFlag != 0)
    for (int16_t n = 1; n <= m.MarkerPieceCount; ++n) w.Write(m.Piece(n).FixAssortAngle, m.Piece(n).FixAssortFlags);
  w.Write(f.ShrinkFactorX, f.ShrinkFactorY);
  for (int16_t n = 1; n <= m.MarkerPieceCount; ++n) {
    const LabelRecord& l = m.Piece(n).AnnotationLabel;
    w.Write(l.Height, l.Angle, l.X, l.Y, Q(l.Text));
  }
  kindList(m.KindQuantity);
  w.Write(int16_t{0}, int32_t{0}, int16_t{0});
  for (int16_t n = 1; n <= m.MarkerPieceCount; ++n) {
    const MarkerPiece& piece = m.Piece(n);
    w.Write(piece.NameLabel.Colour, piece.CategoryLabel.Colour, piece.AnnotationLabel.Colour);
  }
}

/* ---- Reading ----------------------------------------------------------- */

// What a read leaves besides the tables: the texts of the text groups in the
// order read (record k of MText.fil is texts[k - 1]) and what the commit
// has to do.
struct ReadOutcome {
  std::vector<std::string> texts;
  bool sawCheckNotch = false;
  bool versionsMissing = false;   // the file ended before record 27
  std::string partial;            // a fault after record 12: its description
  bool trailing = false;          // more than blanks after the last record
  bool garmentCountRead = false;  // the current layout's tail gave the garment pieces
  float oldUnitFactor = 0;
};

// The read is staged apart from the marker, which takes it only once the
// file has been read whole. The stage holds what the file holds and no more:
// a copy of the marker's piece set and point store is tens of megabytes, and
// making one for every read cost more than reading most files.

// A cell table's writes in the order the read makes them, put over the
// marker's emptied table by the commit.
template <class T>
struct StagedCells {
  struct Write {
    int16_t kind, code;
    T value;
  };
  std::vector<Write> writes;
  T& operator()(int kind, int code) {
    CellTable<T>::Index(kind, code);  // a cell outside the table stops the reading as it would there
    writes.push_back({static_cast<int16_t>(kind), static_cast<int16_t>(code), T{}});
    return writes.back().value;
  }
  void ApplyTo(CellTable<T>& table) {
    for (Write& w : writes) table(w.kind, w.code) = std::move(w.value);
  }
};

// The points of the pieces as read, column by column as the point store
// keeps them: each piece's points fill its run of slots in order, so the
// commit puts a run in with one copy a column instead of point by point.
struct StagedPoints {
  struct Run {
    int32_t first = 0;  // the run's first slot
    size_t from = 0, count = 0;  // where its points are in the columns
  };
  std::vector<float> x, y;
  std::vector<int16_t> kind, style, digit;
  std::vector<Run> runs;
  // A new run of `count` points from slot `first`, zeroed; the index of its
  // first point. The caller has bound the slots to the store's.
  size_t AddRun(int32_t first, int32_t count) {
    const size_t from = x.size(), n = static_cast<size_t>(count);
    if (n == 0) return from;
    runs.push_back({first, from, n});
    x.resize(from + n), y.resize(from + n);
    kind.resize(from + n), style.resize(from + n), digit.resize(from + n);
    return from;
  }
  void Reserve(size_t n) {
    x.reserve(n), y.reserve(n), kind.reserve(n), style.reserve(n), digit.reserve(n);
  }
};

// The piece set as the read leaves it: the codes and lines whole (a few
// kilobytes), the pieces read so far and their points, the cells set.
struct StagedPieceSet {
  explicit StagedPieceSet(const MarkerPieceSet& marker) : base(marker), codes(marker.MarkerCodeTable) {}

  const MarkerPieceSet& base;  // the marker, for what the file leaves of each piece
  std::string GarmentBaseName, MarkerLabel;
  int16_t GarmentKindCount = 0, KindCopiesChanged = 0, GarmentCodeCount = 0, AssortLineCount = 0;
  int16_t MarkerPieceCount = 0, GarmentPieceCount = 0, DependentDataFlag = 0;
  std::array<MarkerCode, kMaxMarkerCodes + 1> codes;  // the codes stay but for what the file sets
  std::array<AssortLine, kMaxAssortLines + 1> lines{};  // every line emptied
  std::vector<MarkerPiece> pieces;  // pieces 1.. as read
  StagedPoints points;
  StagedCells<int16_t> SlotStock, KindCopies, KindQuantity, SlotMirror;
  StagedCells<std::string> CodeKindTextA, CodeKindTextB, SlotTextA, SlotTextB;

  MarkerCode& Code(int c) {
    if (c < 0 || c > kMaxMarkerCodes) OutOfRange("code");
    return codes[static_cast<size_t>(c)];
  }
  AssortLine& Line(int j) {
    if (j < 0 || j > kMaxAssortLines) OutOfRange("assortment line");
    return lines[static_cast<size_t>(j)];
  }
  MarkerPiece& Piece(int n) {
    if (n < 1 || static_cast<size_t>(n) > pieces.size()) OutOfRange("piece");
    return pieces[static_cast<size_t>(n - 1)];
  }
  // The next piece, as the marker has it after the clears of a read.
  MarkerPiece& AddPiece() {
    MarkerPiece piece = base.MarkerPieceTable[pieces.size() + 1];
    ClearReadPiece(piece);
    pieces.push_back(std::move(piece));
    return pieces.back();
  }

  // What the clears of a read (the line clear and the tail's) take from a
  // piece.
  static void ClearReadPiece(MarkerPiece& piece) {
    piece.PosX = piece.PosY = piece.PieceAngle = 0;
    piece.MirrorFlags = piece.LaidFlag = 0;
    piece.FixAssortAngle = 0;
    piece.FixAssortFlags = 0;
    piece.GrainAngle = 0;
    piece.GrainStart = piece.GrainEnd = {};
    piece.NameLabel = piece.CategoryLabel = piece.AnnotationLabel = LabelRecord{};
    piece.PieceNote.clear();  // not kept in the file
  }
};

// The work polyline's points as read.
struct StagedWork {
  struct Point {
    float x = 0, y = 0;
    int16_t pen = 0;
  };
  std::vector<Point> points;  // points 1.. of the polyline
};

// The match groups as read; the reference offsets of each entry and line,
// put over an empty table by the commit.
struct StagedMatch {
  struct Ref {
    size_t at = 0;  // entry * kMatchLines + line
    float dx = 0, dy = 0, angle = 0;
    int16_t mirror = 0;
  };
  int16_t GroupCount = 0;
  decltype(command::MatchGroupTable::CodeValue) CodeValue{};
  decltype(command::MatchGroupTable::Mode) Mode{};
  decltype(command::MatchGroupTable::EntrySlot) EntrySlot{};
  std::vector<Ref> refs;
};

// Every owner the read fills, each small; the fabric, settings, display and
// lattice start as the marker's.
struct Stage {
  explicit Stage(const Program& p)
      : pieces(p.pieces), fabric(p.fabric), settings(p.shell.settings), display(p.display), lattice(p.lattice) {}
  StagedPieceSet pieces;
  command::MarkerFabric fabric;
  shell::MarkerSettings settings;
  command::MarkerDisplayOptions display;
  command::MarkerLattice lattice;
  StagedMatch match;  // a read starts from an empty table
  StagedWork work;
};

int16_t In16(vb::TextReader& r) { return r.InputInteger(); }
int32_t In32(vb::TextReader& r) { return r.InputLong(); }
float InF(vb::TextReader& r) { return r.InputSingle(); }
std::string InS(vb::TextReader& r) { return r.InputString(); }

// A record of two Singles, read in order.
void InSinglePair(vb::TextReader& r, float& a, float& b) {
  NumberRecord<2> record(r);
  a = record.Single(0);
  b = record.Single(1);
}

void SplitOldText(const std::string& text, std::string& a, std::string& b) {
  const size_t at = text.find(kOldTextSeparator);
  if (at == std::string::npos) {
    a = text;
    b.clear();
  } else {
    a = text.substr(0, at);
    b = text.substr(at + kOldTextSeparator.size());
  }
}

void ReadPieces(Stage& q, vb::TextReader& r, bool old, ReadOutcome& out) {
  StagedPieceSet& m = q.pieces;
  const float unit = q.settings.MarkerUnitFactor;
  // Room for every point the file can hold (a point takes at least 6 bytes,
  // and the store no more than its slots) is set aside at once: the staged
  // points of a big marker are not copied again and again as they grow.
  const int64_t mostPoints = std::min<int64_t>(r.Lof() / 6 + 1, int64_t{kLastPointSlot} - kFirstPointSlot + 1);
  m.points.Reserve(static_cast<size_t>(std::max<int64_t>(mostPoints, 0)));
  m.pieces.reserve(static_cast<size_t>(std::max<int16_t>(m.MarkerPieceCount, 0)));
  for (int16_t n = 1; n <= m.MarkerPieceCount; ++n) {
    MarkerPiece& piece = m.AddPiece();
    NumberRecord<4> counts(r);
    piece.FirstPoint = counts.Long(0);
    piece.OutlineCount = counts.Integer(1);
    piece.InnerCount = counts.Integer(2);
    piece.LaidFlag = counts.Integer(3);
    Bound(piece.OutlineCount >= 0 && piece.OutlineCount <= kMaxPiecePoints && piece.InnerCount >= 0 &&
              piece.InnerCount <= kMaxPiecePoints,
          "points of a piece");
    const int32_t count = int32_t{piece.OutlineCount} + piece.InnerCount;
    Bound(piece.FirstPoint >= kFirstPointSlot && piece.FirstPoint + count - 1 <= kLastPointSlot, "point slot");
    NumberRecord<2> turn(r);
    piece.PieceAngle = turn.Single(0);
    piece.MirrorFlags = turn.Integer(1);
    InSinglePair(r, piece.PosX, piece.PosY);
    InSinglePair(r, piece.XMax, piece.XMin);
    InSinglePair(r, piece.YMax, piece.YMin);
    const int32_t first = piece.FirstPoint;
    StagedPoints& pts = m.points;
    const size_t from = pts.AddRun(first, count);
    int16_t lastKind = 0;
    for (int32_t k = 0; k < count; ++k) {
      const size_t at = from + static_cast<size_t>(k);
      if (old) {
        NumberRecord<2> record(r);
        float x = record.Single(0), y = record.Single(1);
        int16_t kind = 0;
        if (k < piece.OutlineCount) {
          kind = k == 0 ? 0 : 1;
        } else {
          bool lift = false;
          if (x > 16000) x -= 20000, lift = true;
          if (y > 16000) y -= 20000, lift = true;
          if (k == piece.OutlineCount) kind = 20;
          else if (lift) kind = 21;
          else if (lastKind == 20) {
            // The point before is this piece's last one, the last staged.
            if (x == pts.x[at - 1] && y == pts.y[at - 1]) kind = 29, x += 3 / unit;
            else kind = 23;
          } else kind = 20;
        }
        pts.x[at] = x, pts.y[at] = y, pts.kind[at] = kind;
        lastKind = kind;
        continue;
      }
      NumberRecord<3> record(r);
      pts.x[at] = record.Single(0);
      pts.y[at] = record.Single(1);
      const int16_t code = record.Integer(2);
      pts.style[at] = static_cast<int16_t>(code / 1000);
      const int16_t rest = static_cast<int16_t>(code % 1000);
      pts.digit[at] = static_cast<int16_t>(rest / 100);
      const int16_t kind = static_cast<int16_t>(rest % 100);
      pts.kind[at] = kind;
      if (kind == kCheckNotchKind) out.sawCheckNotch = true;
      if (kind != kTextKind) continue;
      Bound(k + 2 < count, "text group of a piece");
      NumberRecord<3> secondRecord(r);
      pts.x[at + 1] = secondRecord.Single(0);
      pts.y[at + 1] = secondRecord.Single(1);
      pts.kind[at + 1] = secondRecord.Integer(2);
      out.texts.push_back(InS(r));
      Bound(out.texts.size() <= 32767, "texts");
      pts.x[at + 2] = static_cast<float>(out.texts.size());
      pts.y[at + 2] = InF(r);
      pts.kind[at + 2] = In16(r);
      k += 2;
    }
  }
}

void ReadMatchGroups(Stage& q, vb::TextReader& r, bool old) {
  StagedMatch& g = q.match;
  command::MarkerLattice& l = q.lattice;
  l.XOffsetCount = In16(r);
  l.YOffsetCount = In16(r);
  g.GroupCount = In16(r);
  Bound(l.XOffsetCount >= 0 && l.XOffsetCount <= kMaxLatticeOffsets && l.YOffsetCount >= 0 &&
            l.YOffsetCount <= kMaxLatticeOffsets,
        "lattice offsets");
  Bound(g.GroupCount >= 0 && g.GroupCount <= command::kMaxMatchGroups, "match groups");
  for (int16_t i = 1; i <= l.XOffsetCount; ++i) l.XOffsets[static_cast<size_t>(i)] = InF(r);
  for (int16_t i = 1; i <= l.YOffsetCount; ++i) l.YOffsets[static_cast<size_t>(i)] = InF(r);
  // The pitch is not kept: the offsets are positions in the repeat, the
  // last one the pitch itself.
  l.XPitch = l.XOffsetCount > 0 ? l.XOffsets[static_cast<size_t>(l.XOffsetCount)] : 0;
  l.YPitch = l.YOffsetCount > 0 ? l.YOffsets[static_cast<size_t>(l.YOffsetCount)] : 0;
  for (int16_t i = 1; i <= g.GroupCount; ++i) {
    g.CodeValue[static_cast<size_t>(i)] = In16(r);
    g.Mode[static_cast<size_t>(i)] = In16(r);
    Bound(g.CodeValue[static_cast<size_t>(i)] >= 0, "match group code");
  }
  const int16_t entries = g.GroupCount > 0 ? static_cast<int16_t>(g.CodeValue[static_cast<size_t>(g.GroupCount)] % 100) : 0;
  Bound(entries <= command::kMaxMatchEntries, "match group entries");
  const int16_t lines = q.pieces.AssortLineCount;
  for (int16_t e = 1; e <= entries; ++e) {
    int16_t slot = In16(r);
    const bool perLine = !old && slot < 0;
    if (slot < 0) slot = static_cast<int16_t>(-slot);
    g.EntrySlot[static_cast<size_t>(e)] = slot;
    const size_t firstRef = g.refs.size();
    for (int16_t a = 1; a <= lines; ++a) {
      StagedMatch::Ref ref;
      ref.at = static_cast<size_t>(e) * command::kMatchLines + static_cast<size_t>(a);
      ref.dx = InF(r);
      ref.dy = InF(r);
      if (perLine) {
        ref.angle = InF(r);
        ref.mirror = In16(r);
      }
      g.refs.push_back(ref);
    }
    if (!perLine) {
      const float angle = InF(r);
      const int16_t mirror = In16(r);
      for (size_t i = firstRef; i < g.refs.size(); ++i) g.refs[i].angle = angle, g.refs[i].mirror = mirror;
    }
  }
}

// What records 13 to 36 fill of the staged codes, lines and fabric, emptied
// before they are read; the commit empties the marker's cells and pieces
// (ClearTailTables).
void ClearStagedTail(Stage& q) {
  StagedPieceSet& m = q.pieces;
  for (int16_t c = 1; c <= kMaxMarkerCodes; ++c) m.Code(c).CodeStyleName.clear();
  for (int16_t a = 1; a <= kMaxAssortLines; ++a) m.Line(a).LineStyleName.clear();
  command::MarkerFabric& f = q.fabric;
  f.TotalBedLength = 0;
  f.BedCount = 0;
  f.BedLength.fill(0);
  f.BedWidth.fill(0);
}

// The marker's cells and pieces that records 13 to 36 fill, emptied before
// the staged read goes over them.
void ClearTailTables(MarkerPieceSet& m) {
  for (auto* t : {&m.CodeKindTextA, &m.CodeKindTextB, &m.SlotTextA, &m.SlotTextB})
    for (std::string& cell : t->cells) cell.clear();
  for (auto* t : {&m.KindCopies, &m.KindQuantity, &m.SlotMirror}) std::fill(t->cells.begin(), t->cells.end(), 0);
  for (int16_t n = 1; n <= kMaxMarkerPieces; ++n) StagedPieceSet::ClearReadPiece(m.Piece(n));
}

// A list of (line, kind, value) records up to 0, 0, 0. `present` is set
// once the list begins: an empty list is a table of zeros (the writer leaves
// zeros out), only a file without the list takes the defaults.
void ReadKindList(vb::TextReader& r, StagedCells<int16_t>& table, bool& present) {
  present = true;
  for (;;) {
    const int16_t a = In16(r), k = In16(r), v = In16(r);
    if (a == 0 && k == 0) return;
    table(k, a) = v;
  }
}

void DefaultKindList(Stage& q, StagedCells<int16_t>& table) {
  StagedPieceSet& m = q.pieces;
  for (int16_t a = 1; a <= m.AssortLineCount; ++a) {
    const int16_t kinds = LineKindCount(m, a);
    for (int16_t k = 1; k <= kinds; ++k) table(k, a) = 1;
  }
}

// A line of a code with slots but no copies in the file's list lost them to
// the writer's fault (LineKindCount); a line of no code is never built again
// and keeps none. Its copies are those of a line of the same
// garment whose copies make as many slots (the kinds of a garment are the
// same pieces in every line), or one a kind where its slots are one a kind;
// else they stay lost.
void MendLostKindCopies(Stage& q) {
  StagedPieceSet& m = q.pieces;
  // The cells as the commit leaves them over the emptied table, the last
  // write of each.
  std::map<std::pair<int16_t, int16_t>, int16_t> read;
  for (const auto& w : m.KindCopies.writes) read[{w.code, w.kind}] = w.value;
  auto copies = [&](int16_t a, int16_t kinds) {
    std::vector<int16_t> v;
    int32_t slots = 0;
    for (int16_t k = 1; k <= kinds; ++k) {
      const auto it = read.find({a, k});
      v.push_back(it == read.end() ? int16_t{0} : it->second);
      slots += v.back();
    }
    return std::pair{v, slots};
  };
  for (int16_t a = 1; a <= m.AssortLineCount; ++a) {
    const int16_t kinds = LineKindCount(m, a), slots = m.Line(a).LinePieceCount;
    if (slots <= 0 || LineCodeOf(m, a) == 0 || copies(a, kinds).second != 0) continue;
    std::vector<int16_t> mended(static_cast<size_t>(kinds), kinds == slots ? int16_t{1} : int16_t{0});
    for (int16_t b = 1; b <= m.AssortLineCount; ++b) {
      if (b == a || m.Line(b).LineGarmentBase != m.Line(a).LineGarmentBase || LineKindCount(m, b) != kinds) continue;
      const auto [other, made] = copies(b, kinds);
      if (made == slots && m.Line(b).LinePieceCount == slots) {
        mended = other;
        break;
      }
    }
    for (int16_t k = 1; k <= kinds; ++k)
      if (mended[static_cast<size_t>(k - 1)] != 0) m.KindCopies(k, a) = mended[static_cast<size_t>(k - 1)];
  }
}

void ReadCurrentTail(Stage& q, vb::TextReader& r, ReadOutcome& out) {
  StagedPieceSet& m = q.pieces;
  command::MarkerFabric& f = q.fabric;
  shell::MarkerSettings& s = q.settings;
  bool copiesRead = false, quantitiesRead = false, mirrorsRead = false;
  int stage = 0;  // the last group read whole
  try {
    // A group is read when the file holds more than blanks at its start;
    // the end of the file inside it is a cut file.
    auto more = [&r] { return !r.OnlyBlanksLeft(); };
    if (more()) f.TotalBedLength = InF(r), stage = 13;
    if (more()) {
      for (;;) {
        const int16_t c = In16(r), k = In16(r);
        if (c == 0 && k == 0) {
          InS(r), InS(r);
          break;
        }
        Bound(c >= 1 && c <= kMaxMarkerCodes, "code of a kind text");
        if (k == 0) {
          m.Code(c).CodeStyleName = InS(r);
          m.Code(c).CodePointsPerGarment = In32(r);
        } else {
          m.CodeKindTextA(k, c) = InS(r);
          m.CodeKindTextB(k, c) = InS(r);
        }
      }
      stage = 14;
    }
    if (more()) {
      const int16_t garmentPieces = In16(r);
      Bound(garmentPieces >= 0 && garmentPieces <= kMaxMarkerPieces, "garment pieces");
      m.GarmentPieceCount = garmentPieces;
      out.garmentCountRead = true;
      stage = 15;
    }
    if (more()) InF(r), stage = 16;  // the length limit follows the unit
    if (more()) {
      const int16_t beds = In16(r);
      Bound(beds >= 0 && beds <= command::kMaxBeds, "beds");
      for (int16_t i = 1; i <= beds; ++i) {
        f.BedLength[static_cast<size_t>(i)] = InF(r);
        f.BedWidth[static_cast<size_t>(i)] = InF(r);
        f.BedCount = i;
      }
      stage = 18;
    }
    if (more()) q.lattice.XOrigin = InF(r), q.lattice.YOrigin = InF(r), stage = 19;
    if (more()) q.display.LabelLayoutMode = In16(r), stage = 20;
    if (more()) ReadKindList(r, m.KindCopies, copiesRead), stage = 21;
    if (more()) {
      for (;;) {
        const int16_t a = In16(r), k = In16(r);
        std::string t1 = InS(r), t2 = InS(r);
        if (a == 0 && k == 0) break;
        Bound(a >= 1 && a <= kMaxAssortLines, "line of a slot text");
        if (k == 0) m.Line(a).LineStyleName = std::move(t1);
        else m.SlotTextA(k, a) = std::move(t1), m.SlotTextB(k, a) = std::move(t2);
      }
      stage = 22;
    }
    if (more()) ReadKindList(r, m.SlotMirror, mirrorsRead), stage = 23;
    if (more()) m.DependentDataFlag = In16(r), stage = 24;
    if (more()) {
      for (int16_t n = 1; n <= m.MarkerPieceCount; ++n) {
        MarkerPiece& piece = m.Piece(n);
        piece.GrainAngle = InF(r);
        piece.GrainStart[0] = InF(r), piece.GrainStart[1] = InF(r);
        piece.GrainEnd[0] = InF(r), piece.GrainEnd[1] = InF(r);
      }
      stage = 25;
    }
    auto label = [&r](LabelRecord& l) {
      l.Height = InF(r), l.Angle = InF(r), l.X = InF(r), l.Y = InF(r);
      l.Text = InS(r);
    };
    if (more()) {
      for (int16_t n = 1; n <= m.MarkerPieceCount; ++n) label(m.Piece(n).NameLabel), label(m.Piece(n).CategoryLabel);
      stage = 26;
    }
    if (more()) {
      for (int16_t c = 1; c <= m.GarmentCodeCount; ++c) m.Code(c).CodeGarmentVersion = In16(r);
      stage = 27;
    }
    if (more()) {
      std::vector<StagedWork::Point>& work = q.work.points;
      const int16_t count = In16(r);
      Bound(count >= 0, "work polyline points");
      s.FixAssortFlag = In16(r);
      s.FixDirection = In16(r);
      for (int16_t i = 1; i <= count; ++i) {
        StagedWork::Point point;
        point.x = InF(r);
        point.y = InF(r);
        point.pen = In16(r);
        work.push_back(point);
      }
      stage = 29;
    }
    if (more()) {
      f.SlantMode = vb::CInt(InF(r));
      f.SlantValue = InF(r), f.SlantOffset = InF(r), f.TailLineTopX = InF(r), f.TailLineBottomX = InF(r);
      stage = 30;
    }
    if (more() && s.FixAssortFlag != 0) {
      for (int16_t n = 1; n <= m.MarkerPieceCount; ++n) {
        m.Piece(n).FixAssortAngle = InF(r);
        m.Piece(n).FixAssortFlags = In16(r);
      }
    }
    if (more()) f.ShrinkFactorX = InF(r), f.ShrinkFactorY = InF(r), stage = 32;
    if (more()) {
      for (int16_t n = 1; n <= m.MarkerPieceCount; ++n) label(m.Piece(n).AnnotationLabel);
      stage = 33;
    }
    if (more()) ReadKindList(r, m.KindQuantity, quantitiesRead), stage = 34;
    if (more()) {
      for (;;) {
        const int16_t a = In16(r);
        const int32_t b = In32(r);
        const int16_t c = In16(r);
        if (a == 0 && b == 0 && c == 0) break;
      }
      stage = 35;
    }
    if (more()) {
      for (int16_t n = 1; n <= m.MarkerPieceCount; ++n) {
        MarkerPiece& piece = m.Piece(n);
        piece.NameLabel.Colour = In32(r), piece.CategoryLabel.Colour = In32(r), piece.AnnotationLabel.Colour = In32(r);
      }
    }
    out.trailing = more();
  } catch (const vb::Error& e) {
    out.partial = e.description;
  }
  if (!copiesRead) DefaultKindList(q, m.KindCopies);
  else MendLostKindCopies(q);
  if (!quantitiesRead) DefaultKindList(q, m.KindQuantity);
  out.versionsMissing = stage < 27;
  if (q.display.LabelLayoutMode == -1) q.display.LabelLayoutMode = 3;
}

void ReadOldTail(Stage& q, vb::TextReader& r) {
  StagedPieceSet& m = q.pieces;
  command::MarkerFabric& f = q.fabric;
  auto more = [&r] { return !r.Eof(); };
  auto setKindTexts = [&](int16_t c, int16_t k, const std::string& text) {
    std::string a, b;
    SplitOldText(text, a, b);
    m.CodeKindTextA(k, c) = a, m.CodeKindTextB(k, c) = b;
    m.SlotTextA(k, c) = a, m.SlotTextB(k, c) = b;
  };
  if (more()) f.TotalBedLength = InF(r);
  if (more()) {
    for (;;) {
      const int16_t number = In16(r);
      if (number <= 0) break;
      const std::string text = InS(r);
      if (number < kOldKindNumbers) {
        Bound(number <= kMaxKinds, "kind of a text");
        const std::string& base = m.Code(m.GarmentCodeCount).CodeGarmentBase;
        for (int16_t c = 1; c <= m.GarmentCodeCount; ++c)
          if (m.Code(c).CodeGarmentBase == base) setKindTexts(c, number, text);
      } else {
        setKindTexts(static_cast<int16_t>(number / 60), static_cast<int16_t>(number % 60), text);
      }
    }
  }
  if (more()) {
    m.GarmentPieceCount = In16(r);
    Bound(m.GarmentPieceCount >= 0 && m.GarmentPieceCount <= kMaxMarkerPieces, "garment pieces");
  }
  if (more()) InF(r);
  if (more()) {
    for (;;) {
      if (f.BedCount == kOldMaxBeds) {
        In16(r), In16(r);
        break;
      }
      const float length = InF(r), width = InF(r);
      if (length == 0) break;
      ++f.BedCount;
      f.BedLength[static_cast<size_t>(f.BedCount)] = length, f.BedWidth[static_cast<size_t>(f.BedCount)] = width;
      if (length < 0) break;
    }
  }
  if (more()) q.lattice.XOrigin = InF(r), q.lattice.YOrigin = InF(r);
  if (more()) q.display.LabelLayoutMode = In16(r);
  bool copies = false;
  if (more()) {
    for (;;) {
      const int16_t number = In16(r);
      if (number <= 0) break;
      const int16_t count = In16(r);
      if (number < kOldKindNumbers) continue;
      m.KindCopies(number % 60, number / 60) = count;
      copies = true;
    }
  }
  if (!copies) DefaultKindList(q, m.KindCopies);
  if (more()) {
    for (;;) {
      const int16_t number = In16(r);
      if (number <= 0) break;
      std::string a, b;
      SplitOldText(InS(r), a, b);
      if (number < kOldKindNumbers) continue;
      m.SlotTextA(number % 60, number / 60) = a, m.SlotTextB(number % 60, number / 60) = b;
    }
  }
  if (more()) {
    for (;;) {
      const int16_t number = In16(r);
      if (number <= 0) break;
      std::string codeStyle = InS(r), lineStyle = InS(r);
      m.Code(number).CodeStyleName = std::move(codeStyle);
      m.Line(number).LineStyleName = std::move(lineStyle);
    }
  }
  DefaultKindList(q, m.KindQuantity);
  int32_t points = 0;
  for (int16_t n = 1; n <= m.Line(1).LinePieceCount && n <= m.MarkerPieceCount; ++n)
    points += m.Piece(n).OutlineCount + m.Piece(n).InnerCount;
  for (int16_t c = 1; c <= m.GarmentCodeCount; ++c) {
    m.Code(c).CodePointsPerGarment = points;
    m.Code(c).CodeGarmentVersion = 2;
  }
}

// Reads the whole file into the stage; raises on a fault up to record 12 and
// in the older layouts.
void ReadInto(Stage& q, const std::string& path, ReadOutcome& out) {
  StagedPieceSet& m = q.pieces;
  shell::MarkerSettings& s = q.settings;
  command::MarkerFabric& f = q.fabric;
  command::MarkerDisplayOptions& d = q.display;
  // As the marker's scale and its line clear leave them; the lines, the
  // pieces and their counts start empty in the stage.
  if (s.MarkerUnitFactor == 0) s.MarkerUnitFactor = 10;
  f.UsedLength = 0;
  f.ShrinkFactorX = f.ShrinkFactorY = 1;
  s.FixDirection = s.FixAssortFlag = 0;
  f.SlantMode = 0, f.SlantValue = 0, f.SlantOffset = 0;
  q.lattice.XOffsetCount = q.lattice.YOffsetCount = 0;
  out.oldUnitFactor = s.MarkerUnitFactor;

  vb::TextReader r(path);
  m.GarmentBaseName = InS(r);
  const int16_t type = In16(r);
  float unit = InF(r);
  int16_t codes = In16(r), lines = In16(r);
  m.GarmentKindCount = In16(r);
  // A layout of a later program, read as this one's, would be taken apart
  // wrongly.
  if (type < 1 || type > kCurrentMarkerType)
    vb::Raise(vb::kErrInvalidCall, "Unknown marker file type " + vb::CStr(type));
  const bool old = type <= 5;
  if (old) {
    s.MkInchEighthsFlag = codes < 0 ? 1 : 0;
    m.KindCopiesChanged = lines < 0 ? 1 : 0;
    s.LoadRotateFlag = unit < 0 ? 0 : 1;
    if (s.LoadRotateFlag != 0) s.LoadRotation = 90;
    codes = static_cast<int16_t>(std::abs(codes));
    lines = static_cast<int16_t>(std::abs(lines));
    unit = std::fabs(unit);
  } else {
    m.MarkerLabel = InS(r);
    s.LoadRotation = InF(r);
    s.MkInchEighthsFlag = In16(r);
    m.KindCopiesChanged = In16(r);
    f.UsedLength = InF(r);
    f.Efficiency = InF(r);
    s.LoadRotateFlag = s.LoadRotation != 0 ? 1 : 0;
    s.LoadRotation = shell::DecodeLoadRotation(s.LoadRotation);
  }
  Bound(codes <= kMaxMarkerCodes, "codes");
  Bound(lines <= kMaxAssortLines, "assortment lines");
  Bound(m.GarmentKindCount >= -kMaxKinds && m.GarmentKindCount <= kMaxKinds, "piece kinds");
  Bound(std::isfinite(unit) && unit > 0, "unit factor");
  s.MarkerUnitFactor = unit;
  f.MarkerLengthLimit = kLengthLimitMm / unit;
  const bool shortRecords = old && m.GarmentKindCount >= 1 && m.KindCopiesChanged == 0;
  m.GarmentCodeCount = codes;
  for (int16_t c = 1; c <= codes; ++c) {
    MarkerCode& code = m.Code(c);
    code.CodeName = InS(r);
    if (shortRecords) {
      code.CodeKindCount = m.GarmentKindCount;
      code.CodeGarmentBase = m.GarmentBaseName;
    } else {
      code.CodeKindCount = In16(r);
      code.CodeGarmentBase = InS(r);
    }
    Bound(code.CodeKindCount >= 0 && code.CodeKindCount <= kMaxKinds, "piece kinds of a code");
    code.CodeLaidGarments = 0;
  }
  m.AssortLineCount = lines;
  for (int16_t a = 1; a <= lines; ++a) {
    AssortLine& line = m.Line(a);
    line.LineCodeName = InS(r);
    line.LineGarmentCount = In16(r);
    if (shortRecords) {
      line.LinePieceCount = m.GarmentKindCount;
      line.LineGarmentBase = m.GarmentBaseName;
    } else {
      line.LinePieceCount = In16(r);
      line.LineGarmentBase = InS(r);
    }
    Bound(line.LinePieceCount >= 0 && line.LinePieceCount <= kMaxKinds, "slots of a line");
    for (int16_t k = 1; k <= line.LinePieceCount; ++k) m.SlotStock(k, a) = In16(r);
    for (int16_t c = 1; c <= codes; ++c)
      if (m.Code(c).CodeName == line.LineCodeName) m.Code(c).CodeLaidGarments = line.LineGarmentCount;
  }
  f.FabricWidth = InF(r);
  // A width or a length is a measure: a negative or endless one is damage.
  Bound(std::isfinite(f.FabricWidth) && f.FabricWidth >= 0, "fabric width");
  Bound(std::isfinite(f.UsedLength) && f.UsedLength >= 0, "used length");
  m.MarkerPieceCount = In16(r);
  Bound(m.MarkerPieceCount >= 0 && m.MarkerPieceCount <= kMaxMarkerPieces, "pieces");
  ReadPieces(q, r, old, out);
  ReadMatchGroups(q, r, old);
  if (old) {
    m.MarkerLabel = InS(r);
    const std::string style = InS(r);
    d.DspCodeLine = In16(r);
    d.DspNumberLine = In16(r);
    d.DspStyleOption = d.DspNameOption = 1;
    if (!style.empty()) {
      for (int16_t c = 1; c <= codes; ++c) m.Code(c).CodeStyleName = style;
      for (int16_t a = 1; a <= lines; ++a) m.Line(a).LineStyleName = style;
    }
  } else {
    InS(r), InS(r);
    const int16_t a = In16(r), b = In16(r);
    d.DspNameOption = static_cast<int16_t>((a % 4) / 2);
    d.DspStyleOption = d.DspNameOption;
    d.DspCodeLine = static_cast<int16_t>(a % 2);
    if (b / 4 > 0) {
      d.DspCodeLine = static_cast<int16_t>(b / 4);
      d.DspNumberLine = static_cast<int16_t>(b % 4);
    } else {
      d.DspNumberLine = b;
    }
  }
  if (old) {
    // Kept from the old layout: the style names above outlive the clear.
    std::vector<std::string> codeStyles, lineStyles;
    for (int16_t c = 1; c <= codes; ++c) codeStyles.push_back(m.Code(c).CodeStyleName);
    for (int16_t a = 1; a <= lines; ++a) lineStyles.push_back(m.Line(a).LineStyleName);
    ClearStagedTail(q);
    for (int16_t c = 1; c <= codes; ++c) m.Code(c).CodeStyleName = codeStyles[static_cast<size_t>(c - 1)];
    for (int16_t a = 1; a <= lines; ++a) m.Line(a).LineStyleName = lineStyles[static_cast<size_t>(a - 1)];
    ReadOldTail(q, r);
  } else {
    ClearStagedTail(q);
    ReadCurrentTail(q, r, out);
  }
  if (f.BedCount != 0) {
    f.TotalBedLength = 0;
    for (int16_t i = 1; i <= f.BedCount; ++i) f.TotalBedLength += f.BedLength[static_cast<size_t>(i)];
  }
}

// Puts the stage into the marker: the clears a read makes, then what the
// file held, each table's writes in the order they were read.
void Commit(Program& p, Stage& q) {
  MarkerPieceSet& m = p.pieces;
  StagedPieceSet& n = q.pieces;
  ClearMarkerCodeTables(p, kClearLines);
  ClearTailTables(m);
  m.GarmentBaseName = std::move(n.GarmentBaseName);
  m.MarkerLabel = std::move(n.MarkerLabel);
  m.GarmentKindCount = n.GarmentKindCount;
  m.KindCopiesChanged = n.KindCopiesChanged;
  m.GarmentCodeCount = n.GarmentCodeCount;
  m.AssortLineCount = n.AssortLineCount;
  m.MarkerPieceCount = n.MarkerPieceCount;
  m.GarmentPieceCount = n.GarmentPieceCount;
  m.DependentDataFlag = n.DependentDataFlag;
  m.MarkerDrawingFlag = 0;
  m.MarkerCodeTable = std::move(n.codes);
  m.AssortLines = std::move(n.lines);
  for (size_t i = 0; i < n.pieces.size(); ++i) m.Piece(static_cast<int>(i + 1)) = std::move(n.pieces[i]);
  PointStore& s = m.MarkerPointStore;
  s.SourceChanged();
  const StagedPoints& staged = n.points;
  for (const StagedPoints::Run& run : staged.runs) {
    const auto at = static_cast<std::ptrdiff_t>(PointStore::At(run.first));
    const auto from = static_cast<std::ptrdiff_t>(run.from), to = static_cast<std::ptrdiff_t>(run.from + run.count);
    std::copy(staged.x.begin() + from, staged.x.begin() + to, s.SourceX.begin() + at);
    std::copy(staged.y.begin() + from, staged.y.begin() + to, s.SourceY.begin() + at);
    std::copy(staged.kind.begin() + from, staged.kind.begin() + to, s.PointKind.begin() + at);
    std::copy(staged.style.begin() + from, staged.style.begin() + to, s.PointStyle.begin() + at);
    std::copy(staged.digit.begin() + from, staged.digit.begin() + to, s.PointDigit.begin() + at);
  }
  n.SlotStock.ApplyTo(m.SlotStock);
  n.KindCopies.ApplyTo(m.KindCopies);
  n.KindQuantity.ApplyTo(m.KindQuantity);
  n.SlotMirror.ApplyTo(m.SlotMirror);
  n.CodeKindTextA.ApplyTo(m.CodeKindTextA);
  n.CodeKindTextB.ApplyTo(m.CodeKindTextB);
  n.SlotTextA.ApplyTo(m.SlotTextA);
  n.SlotTextB.ApplyTo(m.SlotTextB);
  p.fabric = q.fabric;
  p.shell.settings = q.settings;
  p.display = q.display;
  p.lattice = q.lattice;
  command::MatchGroupTable& g = p.match;
  g = command::MatchGroupTable{};
  g.GroupCount = q.match.GroupCount;
  g.CodeValue = q.match.CodeValue;
  g.Mode = q.match.Mode;
  g.EntrySlot = q.match.EntrySlot;
  for (const StagedMatch::Ref& ref : q.match.refs) {
    g.RefDx[ref.at] = ref.dx, g.RefDy[ref.at] = ref.dy;
    g.RefAngle[ref.at] = ref.angle, g.RefMirror[ref.at] = ref.mirror;
  }
  command::WorkPolyline& work = p.work;
  work.Count = static_cast<int16_t>(q.work.points.size());
  for (size_t i = 0; i < q.work.points.size(); ++i) {
    work.X[i + 1] = q.work.points[i].x;
    work.Y[i + 1] = q.work.points[i].y;
    work.Pen[i + 1] = q.work.points[i].pen;
  }
}

void Status(Program& p, int16_t item) {
  words::LoadMarkerFileWords(p, kMarkerForm, item);
  if (p.os) ui::DoEvents(p.os->windows);
}

// A read or write that failed takes its "Reading ..." or "Writing ..." off
// the message row: its box said what happened.
void ClearStatus(Program& p) {
  ui::Form* f = p.os ? ui::FindForm(p.os->windows, "Marker") : nullptr;
  ui::Control* bar = f ? f->Find("OpMess") : nullptr;
  if (bar && !bar->panels.empty()) bar->panels[0].text.clear();
}

// Step 7 of the read: everything derived from the tables.
void AfterRead(Program& p, const ReadOutcome& out) {
  MarkerPieceSet& m = p.pieces;
  m.GarmentFilePath = m.GarmentBaseName + ".Gar";
  words::LoadMarkerFileWords(p, kGarmentForm, kCaptionItem);
  if (m.GarmentPieceCount == 0) m.GarmentPieceCount = m.MarkerPieceCount;
  shell::SetMarkerUnit(p);
  if (out.sawCheckNotch) p.shell.settings.ContextCheckNotch = 1;
  placement::RecountStockPieces(p);
  m.CurrentStyleCode = m.AssortLineCount;
  // Each piece's area, perimeter and placed points in one visit, while its
  // source points are at hand: neither reads what the other writes.
  for (int16_t n = 1; n <= m.MarkerPieceCount; ++n) {
    placement::ComputePieceAreaPerimeter(p, n);
    placement::PlacePieceGeometry(p, n);
  }
  view::ResetFabricView(p);
  view::ResetMarkerFrame(p);
  placement::UpdateMarkerLength(p);
  view::FillMarkerCodeList(p);
  shell::SyncContextOptions(p);
  words::UpdateRotateCaption(p);
  shell::LayoutStockPanel(p);
  shell::RefreshStockPanel(p);
  Status(p, kStatusRead);
}

// The file dialog of both commands; false when cancelled.
bool ChooseMarkerFile(Program& p, bool save, std::string& chosen) {
  const MarkerPieceSet& m = p.pieces;
  words::ShowMarkerForm(p, words::kHideAllForms);
  ui::FileDialogRequest request;
  request.save = save;
  request.filter = std::string(kMarkerFilter);
  request.fileName = view::FileNameOfPath(m.MarkerFileName);
  const std::string& folder = p.shell.settings.MarkerFolder;
  request.initDir = !m.MarkerFileName.empty() ? view::FolderOfPath(m.MarkerFileName)
                    : save                    ? folder
                                              : FirstOpenFolder(folder, ".Mak");
  request.fileMustExist = !save;
  const ui::FileDialogResult result = p.os ? p.os->dialogs.FileDialog(request) : ui::FileDialogResult{};
  words::ShowMarkerForm(p, words::kShowAllForms);
  if (!result.ok || result.fileName.empty()) return false;
  chosen = result.fileName;
  return true;
}

void ShowMarkerFileCaption(Program& p) { words::LoadMarkerFileWords(p, kMarkerForm, kCaptionItem); }

}  // namespace

std::string MarkerSaveName(std::string_view chosen) {
  std::string name(chosen);
  const size_t slash = name.rfind('\\');
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) return name.substr(0, dot) + ".Mak";
  return name + ".Mak";
}

bool MayWriteOver(Program& p, const std::string& path, const std::string& own) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path target = platform::HostPath(path);
  // Nothing there, or a folder, which the write refuses with its own message.
  if (!fs::exists(target, ec) || fs::is_directory(target, ec)) return true;
  if (!own.empty() && fs::equivalent(target, platform::HostPath(own), ec)) return true;
  words::MarkerMessage(p, words::kMkMsgReplaceFile, path);
  return p.words.messages.MarkerMessageAnswer == ui::kAnswerYes;
}

bool WriteMarkerFile(Program& p) {
  Status(p, kStatusWriting);
  placement::RecountStockPieces(p);
  const float rotation = p.shell.settings.LoadRotation;
  try {
    vb::TextWriter w(p.pieces.MarkerFileName, vb::TextWriter::Mode::Replace);
    WriteRecords(p, w);
    w.Close();
  } catch (const vb::Error& e) {
    p.shell.settings.LoadRotation = rotation;
    ClearStatus(p);
    words::MarkerMessage(p, words::kMkMsgPreparedError, e.description);
    return false;
  }
  Status(p, kStatusSaved);
  return true;
}

bool ReadMarkerFile(Program& p) {
  Status(p, kStatusReading);
  // The file is read into a stage apart from the marker; the marker takes it
  // only once the file has been read whole.
  ReadOutcome out;
  Stage q(p);
  try {
    ReadInto(q, p.pieces.MarkerFileName, out);
  } catch (const vb::Error& e) {
    ClearStatus(p);
    words::MarkerMessage(p, words::kMkMsgPreparedError,
                         p.pieces.MarkerFileName + p.words.messages.LineBreak + e.description);
    return false;
  }
  // The pieces built from the garments come first, line by line, and the
  // added copies follow in pairs; a file whose counts say otherwise would
  // have "Release all" take laid pieces for copies.
  const StagedPieceSet& n = q.pieces;
  int32_t built = 0;
  for (int16_t a = 1; a <= n.AssortLineCount; ++a)
    built += int32_t{n.lines[static_cast<size_t>(a)].LinePieceCount} * n.lines[static_cast<size_t>(a)].LineGarmentCount;
  const int32_t garment = n.GarmentPieceCount;
  if (out.garmentCountRead && garment != 0 &&
      (garment != built || n.MarkerPieceCount < garment || (n.MarkerPieceCount - garment) % 2 != 0)) {
    ClearStatus(p);
    words::MarkerMessage(p, words::kMkMsgMarkerCounts,
                         p.pieces.MarkerFileName + p.words.messages.LineBreak + std::to_string(garment) + " / " +
                             std::to_string(built) + " / " + std::to_string(n.MarkerPieceCount));
    return false;
  }
  Commit(p, q);
  p.pieces.MarkerModified = 0;
  const float oldUnit = out.oldUnitFactor, newUnit = p.shell.settings.MarkerUnitFactor;
  if (newUnit != 0) {
    p.shell.settings.PlotPaperLength *= oldUnit / newUnit;
    p.shell.settings.PlotPaperWidth *= oldUnit / newUnit;
  }
  view::ClearMarkerViews(p);
  p.texts.MkTextCount = 0;
  for (const std::string& text : out.texts) {
    ++p.texts.MkTextCount;
    p.texts.MkCurrentText = text;
    view::MkTextRecord(p, -static_cast<float>(p.texts.MkTextCount));
  }
  // The tables are the file's now; what is derived from them cannot fail on
  // a value the reading let through, but a fault must not end Vudo.
  try {
    if (out.versionsMissing) ReadGarmentVersions(p, kCurrentMarkerType);
    AfterRead(p, out);
  } catch (const vb::Error& e) {
    words::MarkerMessage(p, words::kMkMsgPreparedError, e.description);
  }
  if (!out.partial.empty()) words::MarkerMessage(p, words::kMkMsgMarkerPartRead, out.partial);
  else if (out.trailing) words::MarkerMessage(p, words::kMkMsgMarkerTrailing, p.pieces.MarkerFileName);
  return true;
}

bool AskBeforeDropping(Program& p) {
  const MarkerPieceSet& m = p.pieces;
  if (m.MarkerModified == 0 || m.MarkerPieceCount <= 0) return true;
  words::MarkerMessage(p, words::kMkMsgChangedMarker);
  return p.words.messages.MarkerMessageAnswer == ui::kAnswerYes;
}

void OpenMarkerFile(Program& p) {
  if (p.os) ui::DoEvents(p.os->windows);
  if (!AskBeforeDropping(p)) return;
  std::string chosen;
  if (!ChooseMarkerFile(p, false, chosen)) return;
  MarkerPieceSet& m = p.pieces;
  const std::string before = m.MarkerFileName;
  m.MarkerFileName = chosen;
  if (!ReadMarkerFile(p)) {
    m.MarkerFileName = before;
    return;
  }
  ShowMarkerFileCaption(p);
  m.MarkerModified = 0;
  ResetAssortFlags(p);
}

void SaveMarkerFile(Program& p) {
  if (p.os) ui::DoEvents(p.os->windows);
  MarkerPieceSet& m = p.pieces;
  if (m.AssortLineCount == 0) return;
  if (p.shell.settings.ShowOverlapFlag != 0) {
    int16_t all = 0, mode = 0;
    placement::FindPieceOverlaps(p, all, mode);
    const placement::PieceOverlapList& o = p.overlaps;
    if (o.Count > 0) {
      const std::string& br = p.words.messages.LineBreak;
      words::LoadMarkerMainWords(p, 1, 1);
      const auto& w = p.words.InfoGridWords;
      // The largest pair, then the area of every pair; a list that is not
      // complete or not exact says so.
      p.words.messages.MarkerMessageText = w[3] + br + w[4] + ":" + vb::CStr(o.First[0]) + "," +
                                           vb::CStr(o.Second[0]) + br + w[5] + ":" +
                                           vb::CStr(view::MkRoundThousandths(o.Area[0]));
      words::MarkerMessage(p, o.Partial != 0 ? words::kMkMsgOverlapPartial : words::kMkMsgOverlapTotal,
                           vb::CStr(view::MkRoundThousandths(o.TotalArea)));
    }
  }
  std::string chosen;
  if (!ChooseMarkerFile(p, true, chosen)) return;
  const std::string target = MarkerSaveName(chosen);
  if (!MayWriteOver(p, target, m.MarkerFileName)) return;
  const std::string before = m.MarkerFileName;
  m.MarkerFileName = target;
  ShowMarkerFileCaption(p);
  if (!WriteMarkerFile(p)) {
    m.MarkerFileName = before;
    ShowMarkerFileCaption(p);
    return;
  }
  m.MarkerModified = 0;
}

bool SaveTempMarker(Program& p) {
  // A piece in hand is put back first: the copy holds the marker as it lies.
  command::CancelMarkerCommand(p);
  MarkerPieceSet& m = p.pieces;
  if (m.AssortLineCount == 0) return true;
  m.MarkerFileType = kCurrentMarkerType;
  const std::string before = m.MarkerFileName;
  m.MarkerFileName = std::string(kTempMarkerFile);
  const bool ok = WriteMarkerFile(p);
  m.MarkerFileName = before;
  return ok;
}

void RestoreTempMarker(Program& p) {
  if (!AskBeforeDropping(p)) return;
  MarkerPieceSet& m = p.pieces;
  m.MarkerFileType = kCurrentMarkerType;
  const std::string before = m.MarkerFileName;
  m.MarkerFileName = std::string(kTempMarkerFile);
  const bool ok = ReadMarkerFile(p);
  if (ok) {
    m.MarkerModified = 0;
    ResetAssortFlags(p);
  }
  m.MarkerFileName = before;
}

}  // namespace marker::files
