// marker/exchange: "SAVE AAMA" of the garment window: the garment pieces
// in memory written as one AAMA DXF file, a block a piece kind and size in
// the piece's own coordinates, and an INSERT of each at its place.
#include <algorithm>
#include <cmath>
#include <ctime>
#include <string>
#include <system_error>
#include <vector>

#include "common/dxf_text.h"
#include "common/vb_error.h"
#include "geometry/tools.h"
#include "marker/exchange/exchange.h"
#include "marker/exchange/exchange_files.h"
#include "marker/files/garments.h"
#include "marker/placement/placement.h"
#include "marker/program.h"
#include "marker/view/texts.h"
#include "marker/words/messages.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/ui_dialogs.h"

namespace marker::exchange {

namespace {

constexpr const char* kSavePrompt = "Save Garment AAMA File, Please Wait a moment";

struct Entry {
  float X = 0, Y = 0;
  int16_t Kind = 0;
};

// marker: the marker's own export ("SAVE AAMA" of the marker file window):
// every laid piece a block, "Fix Assort" blocks in their placed orientation,
// inserts where the pieces lie, with their bundles. Pieces in stock are not
// on the marker and are left out (a cutter would cut them); LeftInStock()
// counts them.
class Exporter {
 public:
  Exporter(Program& p, dxf::DxfLineWriter& w, bool marker = false)
      : p_(p), m_(p.pieces), w_(w), tools_(ExchangeTools(p)), marker_(marker) {}

  int32_t LeftInStock() const { return leftOut_; }

  void Run() {
    if (marker_)
      refit_ = p_.exchange.DxfDiffPointOption != 0 && OutlineHolds(1, 6) && !OutlineHolds(1, 2);
    else
      refit_ = OutlineHolds(1, 6) && !OutlineHolds(m_.MarkerPieceCount, 2);
    Header();
    Tables();
    Blocks();
    Entities();
    w_.Line("  0");
    w_.Line("EOF");
  }

 private:
  float X(int32_t slot) const { return m_.MarkerPointStore.SourceX[files::PointStore::At(slot)]; }
  float Y(int32_t slot) const { return m_.MarkerPointStore.SourceY[files::PointStore::At(slot)]; }
  int16_t Kind(int32_t slot) const { return m_.MarkerPointStore.PointKind[files::PointStore::At(slot)]; }

  // The transform of the piece's block points: turned and mirrored as laid
  // when its block is written in placed orientation.
  void Orient(const files::MarkerPiece& pc) {
    placed_ = marker_ && p_.shell.settings.FixAssortFlag != 0 && (pc.PieceAngle != 0 || pc.MirrorFlags != 0);
    mirror_ = pc.MirrorFlags;
    angle_ = pc.PieceAngle;
    if (placed_) placement::RoundedSinCos(pc.PieceAngle, sin_, cos_);
  }
  Entry T(float x, float y, int16_t kind = 0) const {
    if (!placed_) return {x, y, kind};
    float tx = static_cast<float>(x * cos_ - y * sin_), ty = static_cast<float>(x * sin_ + y * cos_);
    if (mirror_ == 1) ty = -ty;
    if (mirror_ == 2) tx = -tx;
    return {tx, ty, kind};
  }
  Entry At(int32_t slot) const { return T(X(slot), Y(slot), Kind(slot)); }

  bool OutlineHolds(int16_t n, int16_t kind) const {
    if (n < 1) return false;
    const files::MarkerPiece& pc = m_.MarkerPieceTable[static_cast<size_t>(n)];
    for (int32_t i = 0; i < pc.OutlineCount; ++i)
      if (Kind(pc.FirstPoint + i) == kind) return true;
    return false;
  }

  void Header() {
    for (const char* l : {"  0", "SECTION", "  2", "HEADER", "  9", "$CLAYER", "  8", "1", "  0", "ENDSEC"}) w_.Line(l);
  }

  void Tables() {
    for (const char* l : {"  0", "SECTION", "  2", "TABLES", "  0", "TABLE", "  2", "LTYPE", " 70", "  1", "  0",
                          "LTYPE", "  2", "CONTINUOUS", " 70", " 64", "  3", "SOLIDLINE", " 72", " 65", " 73", "  0",
                          " 40", "0.0000", "  0", "ENDTAB", "  0", "TABLE", "  2", "LAYER", " 70", "  5"})
      w_.Line(l);
    static const char* const kColour[] = {"", "", "  7", "  2", "  3", "  5", "  5", "  5", "  4",
                                          "  1", "  1", "  6", "  6", "  7", "  1"};
    for (int n = 2; n <= 14; ++n) {
      for (const std::string& l : {std::string("  0"), std::string("LAYER"), std::string("  2"), std::to_string(n),
                                   std::string(" 70"), std::string("  0"), std::string(" 62"), std::string(kColour[n]),
                                   std::string("  6"), std::string("CONTINUOUS")})
        w_.Line(l);
    }
    for (const char* l : {"  0", "ENDTAB", "  0", "TABLE", "  2", "STYLE", " 70", "  1", "  0", "STYLE", "  2", "",
                          " 70", "  1", " 40", "0.0000", " 41", "1.0000", " 50", "0.0000", " 71", "  0", " 42",
                          "0.4000", "  3", "", "  4", "", "  0", "ENDTAB", "  0", "ENDSEC"})
      w_.Line(l);
  }

  // Whether piece n is of a garment's first copy; its line in *line.
  bool FirstCopy(int16_t n, int16_t* line) {
    placement::DecodePieceNumber(p_, n);
    *line = m_.CurrentPieceLine;
    return m_.CurrentPieceGarment == 1;
  }

  std::string BlockName(int16_t n) const {
    const std::string& name = m_.MarkerPieceTable[static_cast<size_t>(n)].NameLabel.Text;
    if (marker_ && !blockNames_.empty()) return blockNames_[static_cast<size_t>(n)];
    return name.empty() ? std::to_string(n - 1) : name + "-" + std::to_string(n - 1);
  }
  // The marker's block names: a name with a hyphen stays, others get "-"
  // and n - 1; a name already given gets "-" and n - 1 again until unique.
  void NameBlocks() {
    blockNames_.assign(static_cast<size_t>(m_.MarkerPieceCount) + 1, std::string());
    std::vector<std::string> given;
    for (int16_t n = 1; n <= m_.MarkerPieceCount; ++n) {
      const std::string& text = m_.MarkerPieceTable[static_cast<size_t>(n)].NameLabel.Text;
      const std::string suffix = std::to_string(n - 1);
      std::string name = text.empty() ? suffix : text.find('-') != std::string::npos ? text : text + "-" + suffix;
      while (std::find(given.begin(), given.end(), name) != given.end()) name += "-" + suffix;
      given.push_back(name);
      blockNames_[static_cast<size_t>(n)] = name;
    }
  }

  std::string CodeNameOf(int16_t line) {
    return line >= 1 && line <= m_.AssortLineCount ? m_.Line(line).LineCodeName : std::string();
  }

  void Text(const char* layer, float x, float y, float height, float angle, const std::string& text) {
    w_.Pair(0, "TEXT");
    w_.Pair(8, layer);
    w_.Number(10, x);
    w_.Number(20, y);
    w_.Number(40, height);
    if (angle != 0) w_.Number(50, angle);
    w_.Pair(1, text);
  }

  void Point(const char* layer, float x, float y) {
    w_.Pair(0, "POINT");
    w_.Pair(8, layer);
    w_.Number(10, x);
    w_.Number(20, y);
  }

  void Blocks() {
    for (const char* l : {"  0", "SECTION", "  2", "BLOCKS"}) w_.Line(l);
    const int16_t count = m_.MarkerPieceCount;
    if (marker_) NameBlocks();
    for (int16_t n = 1; n <= count; ++n) {
      int16_t line = 0;
      if (!FirstCopy(n, &line) && !marker_) continue;
      const files::MarkerPiece& pc = m_.MarkerPieceTable[static_cast<size_t>(n)];
      if (marker_ && pc.LaidFlag == 0) {
        ++leftOut_;
        continue;
      }
      Orient(pc);
      w_.Pair(0, "BLOCK");
      w_.Pair(8, "0");
      w_.Pair(2, BlockName(n));
      w_.Pair(70, "64");
      w_.Pair(10, "0.0000");
      w_.Pair(20, "0.0000");
      // The grain line, from the point of the .Gam's 104 record (the piece's
      // GrainEnd) to that of its 103 record (GrainStart).
      const Entry b = T(pc.GrainEnd[0], pc.GrainEnd[1]);
      const Entry a = T(pc.GrainStart[0], pc.GrainStart[1]);
      w_.Pair(0, "LINE");
      w_.Pair(8, "7");
      w_.Number(10, b.X);
      w_.Number(20, b.Y);
      w_.Number(11, a.X);
      w_.Number(21, a.Y);
      Point("2", b.X, b.Y);
      Point("2", a.X, a.Y);
      Outline(pc);
      const int32_t first = pc.FirstPoint + pc.OutlineCount, last = first + pc.InnerCount - 1;
      SewLines(first, last);
      InternalLines(first, last);
      Notches(first, last);
      Texts(first, last);
      Text("1", 0, 0.5f, pc.NameLabel.Height, 0, "Piece Name:" + pc.NameLabel.Text);
      Text("1", 0, 0, pc.AnnotationLabel.Height, 0, "Annotation:" + pc.AnnotationLabel.Text);
      Text("1", 0, -0.5f, pc.AnnotationLabel.Height, 0, "Quantity: 1");
      Text("1", 0, -1.0f, pc.CategoryLabel.Height, 0, "Category:" + pc.CategoryLabel.Text);
      Text("1", 0, -1.5f, pc.CategoryLabel.Height, 0, "Size:" + CodeNameOf(line));
      w_.Pair(0, "ENDBLK");
    }
    w_.Pair(8, "0");
    w_.Pair(0, "ENDSEC");
  }

  // Turn points on layer 2; with refitted curves the curve points on 3.
  const char* MarkerLayer(bool curve) const { return refit_ && curve ? "3" : "2"; }

  void Outline(const files::MarkerPiece& pc) {
    for (const char* l : {"  0", "POLYLINE", "  8", "1", " 66", "1", " 70", "1"}) w_.Line(l);
    std::vector<Entry> kept;
    for (int32_t i = 0; i < pc.OutlineCount; ++i) {
      const int32_t s = pc.FirstPoint + i;
      if (refit_ && Kind(s) == 1) continue;
      kept.push_back(At(s));
    }
    for (const Entry& e : kept) {
      w_.Pair(0, "VERTEX");
      w_.Pair(8, "1");
      w_.Number(10, e.X);
      w_.Number(20, e.Y);
    }
    w_.Pair(0, "SEQEND");
    for (const Entry& e : kept) Point(MarkerLayer(e.Kind % 2 == 1), e.X, e.Y);
  }

  // The inner points of first..last gathered for one pass: `take` says for
  // a kind and the kind before it whether the point goes in, with which
  // kind, and whether the pending start goes before it.
  template <class Take>
  std::vector<Entry> Gather(int32_t first, int32_t last, Take take) {
    std::vector<Entry> list;
    Entry pending;
    for (int32_t s = first; s <= last; ++s) {
      const int16_t kind = Kind(s);
      const int16_t before = s > first ? Kind(s - 1) : int16_t{-1};
      if (kind == 50) {  // a text's three slots
        s += 2;
        continue;
      }
      int16_t as = 0, startKind = 0;
      switch (take(kind, before, &as, &startKind)) {
        case 1:
          pending = At(s);
          break;
        case 2:
          if (startKind != 0) {
            pending.Kind = startKind;
            Append(list, pending);
          }
          Append(list, T(X(s), Y(s), as));
          break;
        default:
          break;
      }
    }
    return list;
  }
  void Append(std::vector<Entry>& list, const Entry& e) {
    if (list.size() >= size_t{kImportLineCapacity}) vb::Raise(vb::kErrSubscript, "Subscript out of range");
    list.push_back(e);
  }

  // Segments: from an entry whose kind is a multiple of 10 (or the first)
  // to the entry before the next such one.
  static std::vector<std::vector<Entry>> Segments(const std::vector<Entry>& list) {
    std::vector<std::vector<Entry>> out;
    for (size_t i = 0; i < list.size(); ++i) {
      if (i == 0 || list[i].Kind % 10 == 0) out.emplace_back();
      out.back().push_back(list[i]);
    }
    return out;
  }

  void Polyline(const char* layer, const std::vector<Entry>& seg, int16_t dropKind, bool (*curve)(int16_t)) {
    w_.Pair(0, "POLYLINE");
    w_.Pair(8, layer);
    w_.Pair(66, "1");
    w_.Pair(70, "2");
    for (const Entry& e : seg) {
      if (refit_ && e.Kind == dropKind) continue;
      w_.Pair(0, "VERTEX");
      w_.Pair(8, layer);
      w_.Number(10, e.X);
      w_.Number(20, e.Y);
    }
    w_.Pair(0, "SEQEND");
    for (const Entry& e : seg) Point(MarkerLayer(curve(e.Kind)), e.X, e.Y);
  }

  void SewLines(int32_t first, int32_t last) {
    const auto list = Gather(first, last, [](int16_t kind, int16_t before, int16_t* as, int16_t* start) {
      if (kind == 10) return 1;
      if (kind >= 11 && kind <= 18) {
        *as = kind;
        *start = before == 10 ? int16_t{10} : int16_t{0};
        return 2;
      }
      return 0;
    });
    for (const auto& seg : Segments(list)) Polyline("14", seg, 11, [](int16_t k) { return k % 2 == 1; });
  }

  void InternalLines(int32_t first, int32_t last) {
    const auto list = Gather(first, last, [](int16_t kind, int16_t before, int16_t* as, int16_t* start) {
      if (kind == 20 || kind == 30 || kind == 40) return 1;
      if (kind == 25 || kind == 26) {
        *as = kind;
        *start = before == 20 ? int16_t{20} : int16_t{0};
        return 2;
      }
      const bool kept = kind == 31 || kind == 41 || (kind >= 45 && kind <= 48);
      const bool plain = (kind >= 32 && kind <= 35) || (kind >= 42 && kind <= 44) || kind == 49;
      if (kept || plain) {
        *as = kept ? kind : int16_t{46};
        *start = before == 30 || before == 40 ? before : int16_t{0};
        return 2;
      }
      return 0;
    });
    for (const auto& seg : Segments(list)) Polyline("8", seg, 41, [](int16_t k) { return k == 25 || k == 45; });
  }

  void Notches(int32_t first, int32_t last) {
    const auto list = Gather(first, last, [](int16_t kind, int16_t before, int16_t* as, int16_t* start) {
      if (kind == 20) return 1;
      if (kind == 21 || kind == 23 || kind == 24 || kind == 28 || kind == 29) {
        *as = kind;
        *start = before == 20 ? int16_t{20} : int16_t{0};
        return 2;
      }
      return 0;
    });
    auto length = [](float dx, float dy) { return static_cast<float>(std::sqrt(dx * dx + dy * dy)); };
    auto fix = [](float d) { return static_cast<int32_t>(d * 1000) == 0; };
    for (const auto& seg : Segments(list)) {
      if (marker_) {
        // A drill hole at the group's start, a notch through all its points.
        const int16_t k = seg.back().Kind;
        if (k == 28 || k == 29) {
          Point("13", seg[0].X, seg[0].Y);
        } else if (k == 21 || k == 23 || k == 24) {
          for (const char* l : {"  0", "POLYLINE", "  8", "4", " 66", "1", " 70", "0"}) w_.Line(l);
          for (const Entry& e : seg) {
            w_.Pair(0, "VERTEX");
            w_.Pair(8, "4");
            w_.Number(10, e.X);
            w_.Number(20, e.Y);
          }
          w_.Pair(0, "SEQEND");
        }
        continue;
      }
      if (seg.size() == 2) {
        const Entry &s = seg[0], &e = seg[1];
        const bool notch = e.Kind == 21 || e.Kind == 23 || e.Kind == 24;
        if (!notch && e.Kind != 28 && e.Kind != 29) continue;
        Point(notch ? "4" : "13", s.X, s.Y);
        if (notch) {
          float q = 0;
          tools_.Angles(s.X, s.Y, e.X, e.Y, q);
          w_.Number(38, length(s.X - e.X, s.Y - e.Y));
          w_.Pair(39, "0.0000");
          w_.Number(50, q);
        }
      } else if (seg.size() == 3 && seg[2].Kind == 21) {
        const Entry &s = seg[0], &t = seg[1], &e = seg[2];
        if (!fix(length(s.X - t.X, s.Y - t.Y) - length(t.X - e.X, t.Y - e.Y))) continue;
        const float mx = (s.X + e.X) / 2, my = (s.Y + e.Y) / 2;
        float q = 0;
        tools_.Angles(mx, my, t.X, t.Y, q);
        Point("4", mx, my);
        w_.Number(38, length(mx - t.X, my - t.Y));
        w_.Number(39, length(s.X - e.X, s.Y - e.Y));
        w_.Number(50, q);
      }
    }
  }

  void Texts(int32_t first, int32_t last) {
    for (int32_t s = first; s <= last; ++s) {
      if (Kind(s) != 50 || s + 2 > last) continue;
      // A text record number of 0 or less names no text: nothing is read or written.
      if (marker_ && !(X(s + 2) >= 0.5f)) {
        s += 2;
        continue;
      }
      view::MkTextRecord(p_, X(s + 2));
      const Entry at = T(X(s), Y(s));
      Text("8", at.X, at.Y, X(s + 1), Y(s + 1) + (placed_ ? angle_ : 0), p_.texts.MkCurrentText);
      s += 2;
    }
  }

  void Entities() {
    for (const char* l : {"  0", "SECTION", "  2", "ENTITIES"}) w_.Line(l);
    const int16_t count = m_.MarkerPieceCount;
    for (int16_t n = 1; n <= count; ++n) {
      int16_t line = 0;
      if (!FirstCopy(n, &line) && !marker_) continue;
      const files::MarkerPiece& pc = m_.MarkerPieceTable[static_cast<size_t>(n)];
      if (marker_ && pc.LaidFlag == 0) continue;
      w_.Pair(0, "INSERT");
      w_.Pair(8, "1");
      w_.Pair(2, BlockName(n));
      if (!marker_) {
        w_.Number(10, pc.PosX);
        w_.Number(20, pc.PosY);
        w_.Pair(50, "0.0");
        continue;
      }
      Orient(pc);
      w_.Number(10, pc.PosX);
      w_.Number(20, pc.PosY);
      // A piece lies turned, then mirrored. Mirroring after a turn by a is
      // the same as mirroring first and turning by -a, which is the order an
      // INSERT applies its scale and rotation in.
      float rotation = placed_ ? 0 : pc.PieceAngle;
      if (!placed_ && pc.MirrorFlags != 0) {
        w_.Pair(pc.MirrorFlags == 2 ? 41 : 42, "-1.0000");
        rotation = std::fmod(360.0f - std::fmod(pc.PieceAngle, 360.0f), 360.0f);
      }
      w_.Number(50, rotation);
      if (p_.shell.settings.FixAssortFlag != 0) {
        const int16_t perGarment = std::max<int16_t>(1, m_.AssortLineCount >= 1 ? m_.Line(1).LinePieceCount : 1);
        w_.Pair(999, "BUNDLE:" + std::to_string((n - 1) / perGarment + 1));
        w_.Pair(999, "PLACEHOLDER:FALSE");
      }
    }
    const int16_t current = m_.CurrentStyleCode;
    const bool hasLine = current >= 1 && current <= m_.AssortLineCount;
    const std::string style = hasLine ? m_.Line(current).LineStyleName : std::string();
    const std::string size = hasLine ? m_.Line(current).LineCodeName : std::string();
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    const std::string date = std::to_string(tm.tm_mon + 1) + "/" + std::to_string(tm.tm_mday) + "/" +
                             std::to_string(tm.tm_year + 1900);
    const std::string time =
        std::to_string(tm.tm_hour) + ":" + std::to_string(tm.tm_min) + ":" + std::to_string(tm.tm_sec);
    const float unit = p_.shell.settings.MarkerUnitFactor;
    if (marker_) Text("1", 0, 4.0f, 0.4f, 0, "Width:" + vb::CStr(p_.fabric.FabricWidth));
    Text("1", 0, 3.5f, 0.4f, 0, "Style Name:" + style);
    Text("1", 0, 3.0f, 0.4f, 0, "Creation Date:" + date);
    Text("1", 0, 2.5f, 0.4f, 0, "Creation Time:" + time);
    Text("1", 0, 2.0f, 0.4f, 0, std::string("Author: ") + dxf::kDxfAuthorText);
    Text("1", 0, 1.5f, 0.4f, 0, "Sample Size:" + size);
    Text("1", 0, 1.0f, 0.4f, 0, "Grade Rule Table:Null");
    Text("1", 0, 0.5f, 0.4f, 0, unit == 10 ? "Units:Metric" : "Units:English");
    Text("1", 0, 0, 0.4f, 0, "Tolerance: 0.01");
    w_.Pair(8, "0");
    w_.Pair(0, "ENDSEC");
  }

  Program& p_;
  files::MarkerPieceSet& m_;
  dxf::DxfLineWriter& w_;
  vorlix::Tools& tools_;
  bool refit_ = false;
  bool marker_ = false;
  bool placed_ = false;
  int16_t mirror_ = 0;
  float angle_ = 0;
  double sin_ = 0, cos_ = 1;
  std::vector<std::string> blockNames_;
  int32_t leftOut_ = 0;
};

}  // namespace

void MkExportAamaGarment(Program& p) {
  if (p.os) platform::ui::DoEvents(p.os->windows);
  if (p.pieces.MarkerPieceCount <= 0) return;
  std::string path;
  const std::string lastKept = p.exchange.MarkerExchangePath;
  if (!ChooseExchangeFile(p, true, path)) return;
  // The export is a copy: the marker keeps the garment it was laid from.
  const std::string base = files::GarmentBaseOf(path);
  const std::string target = base + ".dxf";
  if (!MayExportTo(p, target, lastKept)) return;
  p.steps.MarkerViewPrompts[1] = kSavePrompt;
  if (p.os) platform::ui::DoEvents(p.os->windows);
  try {
    // Written beside the target and put in its place only when whole: a
    // failure leaves the old file, if any, and no part of the new one.
    dxf::DxfLineWriter w(target, vb::TextWriter::Mode::Replace);
    Exporter(p, w).Run();
    w.Close();
  } catch (const vb::Error& e) {
    words::MarkerMessage(p, words::kMkMsgPreparedError, target + p.words.messages.LineBreak + e.description);
    return;
  }
  if (p.os) platform::ui::DoEvents(p.os->windows);
}

void ExportAamaMarker(Program& p) {
  if (p.os) platform::ui::DoEvents(p.os->windows);
  if (p.pieces.MarkerPieceCount <= 0) return;
  std::string path;
  const std::string lastKept = p.exchange.MarkerExchangePath;
  if (!ChooseExchangeFile(p, true, path)) return;  // a cancel writes nothing
  // The extension is the file name's last; a period in a folder stays. The
  // export is a copy: the marker keeps the garment it was laid from.
  const std::string base = files::GarmentBaseOf(path);
  const std::string target = base + ".dxf";
  if (!MayExportTo(p, target, lastKept)) return;
  p.steps.MarkerViewPrompts[1] = kSavePrompt;
  if (p.os) platform::ui::DoEvents(p.os->windows);
  int32_t leftOut = 0;
  try {
    // Written through the writer's one temporary beside the target and put
    // in its place only when whole: a failure (a full disk too) leaves the
    // old file, if any, and no part of the new one, and a save killed
    // midway leaves a temporary the next save of the target clears.
    dxf::DxfLineWriter w(target, vb::TextWriter::Mode::Replace);
    Exporter exporter(p, w, true);
    exporter.Run();
    leftOut = exporter.LeftInStock();
    w.Close();
  } catch (const vb::Error& e) {
    words::MarkerMessage(p, words::kMkMsgPreparedError, target + p.words.messages.LineBreak + e.description);
    return;
  }
  if (leftOut > 0) words::MarkerMessage(p, words::kMkMsgStockNotExported, std::to_string(leftOut));
  if (p.os) platform::ui::DoEvents(p.os->windows);
}

}  // namespace marker::exchange
