// marker/exchange: the AAMA DXF piece reader (aama_reader.h).
#include "marker/exchange/aama_reader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

#include "geometry/tools.h"
#include "marker/exchange/curve_fit.h"
#include "marker/exchange/import_pieces.h"
#include "marker/exchange/import_text.h"

namespace marker::exchange {

namespace {

using namespace import_text;

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

enum Section : int16_t { kNoSection = 0, kHeader = 1, kTables = 2, kBlocks = 3, kEntities = 4 };

class Reader {
 public:
  Reader(dxf::DxfPairReader& r, vorlix::Tools& tools, float unitFactor, const AamaReadOptions& options)
      : r_(r),
        tools_(tools),
        unitFactor_(unitFactor > 0 ? unitFactor : 10),
        marker_(options.marker),
        resolution_(options.resolution == 0 ? 1.0f : options.resolution) {}

  ImportedGarment Run() {
    dxf::DxfPair pair;
    while (r_.Next(pair)) {
      line_ = pair.line;
      Take(pair);
    }
    return std::move(g_);
  }

 private:
  [[noreturn]] void Fault(const std::string& reason) { throw ImportFault{line_, reason}; }

  float Number(const dxf::DxfPair& pair) {
    if (!pair.numeric) Fault(dxf::DxfNumberRefusal(pair.value, true));
    return pair.number;
  }
  // A coordinate or size: the marker reading divides it by its resolution.
  float Scaled(const dxf::DxfPair& pair) {
    const float v = Number(pair);
    if (!marker_) return v;
    const float r = v / resolution_;
    if (!std::isfinite(r)) Fault("\"" + pair.value + "\" is out of range");
    return r;
  }
  ImportedInsert* Insert() { return entity_ == "INSERT" && !g_.Inserts.empty() ? &g_.Inserts.back() : nullptr; }
  // Layers the marker reading takes as others: 11 as 8; for lines 3 as 14, 2 as 4.
  std::string LayerOf(bool line) const {
    if (!marker_) return layer_;
    if (layer_ == "11") return "8";
    if (line && layer_ == "3") return "14";
    if (line && layer_ == "2") return "4";
    return layer_;
  }
  static bool Named(const std::string& l, bool line) {
    for (const char* n : {"1", "6", "7", "8", "14", "4", "13"})
      if (l == n) return true;
    return line && (l == "3" || l == "2");
  }
  // The marker reading's outline stops growing at 25,600: the last is replaced.
  void AppendOutline(float x, float y, int16_t mark) {
    if (marker_ && outline_.Count() >= kImportPiecePoints) {
      outline_.Points.back() = {x, y, mark};
      return;
    }
    Append(outline_, x, y, mark);
  }

  void Append(ImportBuffer& b, float x, float y, int16_t mark) { import_pieces::Append(b, x, y, mark, line_); }
  bool FirstOfPolyline(const ImportBuffer& b) const { return b.Count() + 1 == b.StartMark; }
  ImportBuffer& Buffer(int which) { return which == 0 ? outline_ : which == 1 ? sew_ : which == 2 ? internal_ : notch_; }
  void ClearBuffers() {
    for (int i = 0; i < 4; ++i) Buffer(i).Clear();
    prevOutlineStart_ = 0;
  }
  void MarkStarts() {  // a POLYLINE, or a SPLINE, begins
    prevOutlineStart_ = outline_.StartMark;
    for (int i = 0; i < 4; ++i) Buffer(i).StartMark = Buffer(i).Count() + 1;
  }
  bool BlockLess() const { return section_ == kEntities && blocks_ == 0; }

  void Take(const dxf::DxfPair& pair) {
    const std::string& v = pair.value;
    const int32_t code = pair.code;
    if (code == 0) {
      Complete();
      entity_ = v;
      if (entity_ == "SPLINE") MarkStarts(), splinePoints_ = 0;
      return;
    }
    if (code == 1) {
      text_ = v;
      textLine_ = pair.line;
      std::replace(text_.begin(), text_.end(), '"', '\'');
    } else if (code == 2) {
      if (entity_ == "SECTION") {
        if (v == "HEADER") section_ = kHeader;
        else if (v == "TABLES") section_ = kTables;
        else if (v == "BLOCKS") section_ = kBlocks, blocks_ = 0;
        else if (v == "ENTITIES") {
          section_ = kEntities;
          for (int i = 0; i < 4; ++i) Buffer(i).Clear();
          prevOutlineStart_ = 0;
        }
      } else if (entity_ == "INSERT" && marker_) {
        if (g_.Inserts.size() >= size_t{kImportInsertLimit})
          Fault("more than " + std::to_string(kImportInsertLimit) + " INSERTs");
        g_.Inserts.push_back({v, 0, 0, 0, 0, 0});
      } else if (entity_ == "BLOCK") {
        // The drawing's own model and paper space blocks hold no piece.
        spaceBlock_ = !v.empty() && (v[0] == '$' || v[0] == '*');
        if (!spaceBlock_) ++blocks_, g_.Blocks = true;
        blockName_ = v;
      }
    } else if (code == 8) {
      layer_ = v;
    } else if (code == 10) {
      x_ = Scaled(pair);
      if (ImportedInsert* in = Insert()) in->X = x_;
    } else if (code == 20) {
      y_ = Scaled(pair);
      if (ImportedInsert* in = Insert()) in->Y = y_;
      if (marker_ && entity_ == "SPLINE") SplinePoint();
    } else if (code >= 11 && code <= 18) {
      x2_ = Scaled(pair);
    } else if (code >= 21 && code <= 28) {
      y2_ = Scaled(pair);
    } else if (code >= 30 && code <= 38) {
      depth_ = Scaled(pair);
    } else if (code == 39) {
      width_ = Scaled(pair);
    } else if (code == 40) {
      if (entity_ == "TEXT") height_ = Scaled(pair);
    } else if (code == 41) {
      if (ImportedInsert* in = Insert()) in->XScale = Number(pair);
    } else if (code == 42) {
      if (ImportedInsert* in = Insert()) in->YScale = Number(pair);
    } else if (code == 50) {
      if (entity_ == "TEXT" || entity_ == "VERTEX" || entity_ == "INSERT" || entity_ == "POINT") {
        angle_ = Number(pair);
        if (entity_ == "POINT" && angle_ == 0) angle_ = 360;
        if (ImportedInsert* in = Insert()) in->Rotation = angle_;
      }
    } else if (code == 999) {
      if (marker_ && Upper(v).find("BUNDLE") != std::string::npos) {
        if (g_.BundleCount == 0) bundleText_ = v, g_.BundleCount = 1;
        else if (v == bundleText_ && g_.BundleCount < 32767) ++g_.BundleCount;
      }
    } else if (code == 70) {
      if (entity_ == "BLOCK" || entity_ == "POLYLINE") {
        const float f = Number(pair);
        if (!(std::fabs(f) < 32768)) Fault("\"" + v + "\" is not a flag value");
        flags_ = static_cast<int16_t>(std::lround(f));
        if (entity_ == "POLYLINE" && flags_ == 1 && BlockLess() && outline_.Count() >= 3) FlushBlockLess();
      }
    }
  }

  // The entity that has just ended.
  void Complete() {
    if (section_ != kBlocks && section_ != kEntities) return;
    const std::string& e = entity_;
    if (e == "BLOCK") {
      ClearBuffers();
      if (!spaceBlock_) BeginImportPiece();
    } else if (e == "ENDBLK") {
      if (!spaceBlock_) FinishImportPiece();
      else ClearBuffers();
      spaceBlock_ = false;
    } else if (e == "ENDSEC") {
      if (BlockLess()) FlushBlockLess();
    } else if (e == "POLYLINE") {
      polylineLayer_ = layer_;
      MarkStarts();
    } else if (e == "VERTEX") {
      Vertex();
    } else if (e == "SEQEND") {
      SequenceEnd();
      flags_ = 0;
    } else if (e == "LINE") {
      polylineLayer_ = layer_;
      prevOutlineStart_ = outline_.StartMark;
      for (ImportBuffer* b : {&outline_, &sew_, &notch_}) b->StartMark = b->Count() + 1;
      Line();
    } else if (e == "POINT") {
      if (layer_ == "4") Notch();
      else if (layer_ == "13") DrillHole(x_, y_);
      else if (layer_ == "2" || layer_ == "3") TurnOrCurvePoint();
      depth_ = width_ = angle_ = 0;
    } else if (e == "TEXT") {
      Text();
      height_ = angle_ = 0;
    }
  }

  // The removal rule of an outline point equal to the last one: a polyline
  // that continues the outline from its last point shares that point.
  // The removal rule of an outline point equal to the last one. When the
  // point opens a polyline that so continues the outline, the junction is
  // stored once and keeps its mark (returned; -1 otherwise): a point marked
  // 0 starts a line and none is drawn into it.
  int16_t ContinueOutline(float x, float y) {
    if (outline_.Count() == 0 || !Same(outline_.Points.back(), {x, y, 0})) return -1;
    const int32_t removed = outline_.Count();
    const int16_t kept = outline_.Points.back().Mark;
    outline_.Points.pop_back();
    if (outline_.StartMark != removed + 1) return -1;
    outline_.StartMark = prevOutlineStart_ = removed;
    return removed > 1 ? kept : int16_t{-1};
  }
  void RemoveRepeated(ImportBuffer& b, float x, float y) {
    if (b.Count() > 0 && Same(b.Points.back(), {x, y, 0})) b.Points.pop_back();
  }

  void Vertex() {
    const std::string l = LayerOf(false);
    if (l == "1") {
      // The marker reading marks every outline vertex 2, the first too.
      const int16_t kept = ContinueOutline(x_, y_);
      AppendOutline(x_, y_, kept >= 0 ? kept : !marker_ && FirstOfPolyline(outline_) ? int16_t{0} : int16_t{2});
    } else if (marker_ && !Named(l, false)) {
      const int16_t kept = ContinueOutline(x_, y_);
      AppendOutline(x_, y_, kept >= 0 ? kept : FirstOfPolyline(outline_) ? int16_t{0} : int16_t{2});
    } else if (l == "6") {
      if (!mirrorToggle_) mirrorB_ = {x_, y_}, mirrorToggle_ = true;
      else mirrorA_ = {x_, y_};
    } else if (l == "7") {
      if (!grainToggle_) grainStart_ = {x_, y_}, grainToggle_ = true;
      else grainEnd_ = {x_, y_};
    } else if (l == "8") {
      RemoveRepeated(internal_, x_, y_);
      Append(internal_, x_, y_, FirstOfPolyline(internal_) ? 40 : 46);
    } else if (l == "14") {
      RemoveRepeated(sew_, x_, y_);
      Append(sew_, x_, y_, FirstOfPolyline(sew_) ? 10 : 12);
    } else if (l == "4") {
      Append(notch_, x_, y_, FirstOfPolyline(notch_) ? 20 : 26);
    } else if (l == "13") {
      DrillHole(x_, y_);
    }
  }

  void SequenceEnd() {
    const std::string l = LayerOf(false);
    auto lastMark = [](ImportBuffer& b, int16_t mark) {
      if (b.Count() > 0) b.Points.back().Mark = mark;
    };
    if (l == "1") {
      if (outline_.Count() == 0) return;
      if (flags_ == 1 && blocks_ == 0 && outline_.StartMark >= 1 && outline_.StartMark <= outline_.Count()) {
        const ImportPoint first = outline_.At(outline_.StartMark);
        if (!Same(outline_.Points.back(), first)) AppendOutline(first.X, first.Y, 2);
      }
      lastMark(outline_, 2);
      JoinOutlinePolylines();
    } else if (marker_ && !Named(l, false)) {
      if (outline_.Count() > 0 && flags_ == 1 && blocks_ == 0 && outline_.StartMark >= 1 &&
          outline_.StartMark <= outline_.Count()) {
        const ImportPoint first = outline_.At(outline_.StartMark);
        if (!Same(outline_.Points.back(), first)) AppendOutline(first.X, first.Y, first.Mark);
      }
    } else if (l == "8") {
      lastMark(internal_, 46);
    } else if (l == "14") {
      lastMark(sew_, 12);
    } else if (l == "4") {
      lastMark(notch_, 26);
    } else if (l == "13") {
      lastMark(notch_, 28);
    }
  }

  void Line() {
    const std::string l = LayerOf(true);
    const bool other = marker_ && !Named(l, true);
    if (l == "1" || other) {
      if (marker_ && outline_.Count() > kImportPiecePoints - 2) return;
      const int16_t kept = ContinueOutline(x_, y_);
      Append(outline_, x_, y_, kept >= 0 ? kept : int16_t{0});
      Append(outline_, x2_, y2_, 2);
      if (!other) JoinOutlinePolylines();
    } else if (l == "6") {
      mirrorA_ = {x_, y_}, mirrorB_ = {x2_, y2_};
    } else if (l == "7") {
      grainStart_ = {x_, y_}, grainEnd_ = {x2_, y2_};
    } else if (l == "8") {
      Append(internal_, x_, y_, 40);
      Append(internal_, x2_, y2_, 46);
      internal_.StartMark = internal_.Count() + 1;
    } else if (l == "14") {
      RemoveRepeated(sew_, x_, y_);
      Append(sew_, x_, y_, 10);
      Append(sew_, x2_, y2_, 12);
    } else if (l == "4") {
      Append(notch_, x_, y_, 20);
      Append(notch_, x2_, y2_, 26);
    } else if (l == "13") {
      Append(notch_, x_, y_, 20);
      Append(notch_, x2_, y2_, 28);
    }
  }

  // A SPLINE's fit point, at each of its groups 20, by the layer.
  void SplinePoint() {
    const std::string& l = layer_;
    const bool first = splinePoints_++ == 0;
    if (l == "1") AppendOutline(x_, y_, 2);
    else if (l == "8" || l == "11") Append(internal_, x_, y_, first ? 40 : 46);
    else if (l == "14" || l == "3") Append(sew_, x_, y_, first ? 10 : 12);
    else if (l == "4" || l == "2") Append(notch_, x_, y_, first ? 20 : 26);
    else if (l == "13") DrillHole(x_, y_);
    else AppendOutline(x_, y_, first ? 0 : 2);
  }

  void DrillHole(float x, float y) {
    Append(notch_, x, y, 20);
    Append(notch_, static_cast<float>(x + 2.5 / unitFactor_), y, 28);
  }

  void Notch() {
    const float d = depth_, w = width_, a = angle_;
    if (d == 0) return;
    const double r = a * kDegToRad;
    const float tx = static_cast<float>(x_ + d * std::cos(r)), ty = static_cast<float>(y_ + d * std::sin(r));
    if (w != 0) {
      const double h = w / 2.0, rl = (a - 90) * kDegToRad, rr = (a + 90) * kDegToRad;
      Append(notch_, static_cast<float>(x_ + h * std::cos(rl)), static_cast<float>(y_ + h * std::sin(rl)), 20);
      Append(notch_, tx, ty, 26);
      Append(notch_, static_cast<float>(x_ + h * std::cos(rr)), static_cast<float>(y_ + h * std::sin(rr)), 26);
    } else {
      Append(notch_, x_, y_, 20);
      Append(notch_, tx, ty, 26);
    }
  }

  void TurnOrCurvePoint() {
    if (polylineLayer_ == "6" || polylineLayer_ == "7") return;
    const bool curve = layer_ == "3";
    const ImportPoint at{x_, y_, 0};
    auto walk = [&](ImportBuffer& b, auto change) {
      if (b.StartMark == 0) return;
      for (int32_t i = std::max(b.StartMark, 1); i <= b.Count(); ++i)
        if (Same(b.At(i), at)) change(b.At(i).Mark);
    };
    walk(outline_, [&](int16_t& m) { if (curve && m != 0) m = 1; });
    walk(sew_, [&](int16_t& m) { if (curve && m % 10 != 0) m = 11; });
    walk(internal_, [&](int16_t& m) { if (curve && m % 10 != 0) m = 45; });
    walk(notch_, [&](int16_t& m) {
      if (m % 10 == 5 || m % 10 == 6) m = static_cast<int16_t>(m / 10 * 10 + (curve ? 5 : 6));
    });
  }

  // Reverses positions from..to (from 1). Turn and curve marks travel with
  // their points; the polyline's start mark stays at its start, so no line
  // ends in a point marked 0.
  void Reverse(int32_t from, int32_t to) {
    if (from < 1 || to > outline_.Count() || from >= to) return;
    std::reverse(outline_.Points.begin() + (from - 1), outline_.Points.begin() + to);
    if (outline_.At(to).Mark == 0) outline_.At(to).Mark = 2, outline_.At(from).Mark = 0;
  }

  // Joins the outline polyline just read to the one before when their ends
  // meet, so that one outline comes out without a repeated point. The marks
  // travel with their points.
  void JoinOutlinePolylines() {
    const int32_t s = prevOutlineStart_, n = outline_.StartMark;
    const int32_t c = outline_.Count();
    if (s == 0 || n == 0 || s == n || s > c || n > c) return;
    auto P = [&](int32_t i) -> const ImportPoint& { return outline_.At(i); };
    bool matched = false;
    if (Same(P(s), P(n))) Reverse(s, n - 1), matched = true;
    if (n > 1 && Same(P(n - 1), P(c))) Reverse(n, c), matched = true;
    if (Same(P(s), P(c))) Reverse(s, n - 1), Reverse(n, c), matched = true;
    if (matched || (n > 1 && Same(P(n - 1), P(n)))) {
      outline_.Points.erase(outline_.Points.begin() + (n - 1));
    } else if (s == 1 && n == 3) {
      grainStart_ = {P(1).X, P(1).Y};
      grainEnd_ = {P(2).X, P(2).Y};
      outline_.Points.erase(outline_.Points.begin(), outline_.Points.begin() + 2);
      prevOutlineStart_ = 0;
      outline_.StartMark = 1;
    }
  }

  ImportedLabel* PieceLabel(int which) {
    if (!inPiece_ && !BlockLess()) return nullptr;
    return which == 0 ? &piece_.Name : which == 1 ? &piece_.Category : &piece_.Annotation;
  }
  void SetLabel(int which, const std::string& value) {
    if (ImportedLabel* l = PieceLabel(which)) *l = {height_, angle_, x_, y_, value};
  }

  void Text() {
    line_ = textLine_;  // a fault of the text names the text's own line
    const std::string& t = text_;
    const std::string k = Upper(t);
    const size_t colon = t.find(':');
    if (colon != std::string::npos) {
      const std::string v = Trim(std::string_view(t).substr(colon + 1));
      if (Contains(k, "STYLE")) {
        pendingStyleName_ = v;
        for (ImportedCode& c : g_.Codes) c.StyleName = v;
      }
      if (Contains(k, marker_ ? "PIECE" : "PIECE NAME") || k.rfind("NAME", 0) == 0) {
        pendingPieceName_ = v;
        SetLabel(0, v);
      }
      if (Contains(k, "CATEGORY") || Contains(k, "MATERIAL") || Contains(k, "FABRIC")) SetLabel(1, v);
      if (Contains(k, "ANNOTATION") || Contains(k, "ORIENTATION")) SetLabel(2, v);
      if (Contains(k, "QUANTITY") && !import_pieces::ParseQuantity(v, pendingQuantity_))
        Fault("\"" + t + "\" is not a quantity");
      if (Contains(k, "SAMPLE SIZE") || Contains(k, "MASTER SIZE")) pendingStyleCode_ = SafeCodeName(v);
      const size_t size = k.find("SIZE");
      if (size != std::string::npos && size <= 2) {
        if (BlockLess()) {
          FlushBlockLess();
          pendingSize_ = SafeCodeName(v);
        } else {
          pendingStyleCode_ = SafeCodeName(v);
        }
      }
      if (Contains(k, "UNIT")) g_.UnitFactor = Contains(k, "METRIC") || Contains(k, "CM") ? 10.0f : 25.4f;
      if (Contains(k, "WIDTH")) {
        float w = 0;
        if (!dxf::ParseDxfNumber(v, &w) || !(w >= 0)) Fault("\"" + t + "\" is not a width");
        g_.FabricWidth = w;
      }
      return;
    }
    if (!t.empty() && t[0] == '#') return;
    if (height_ > 0 && !Contains(k, "SAMPLE")) {
      g_.Texts.push_back(t);
      const float number = static_cast<float>(g_.Texts.size());
      Append(internal_, x_, y_, 50);
      Append(internal_, height_, angle_, 50);
      Append(internal_, number, 0, 50);
    }
  }

  void BeginImportPiece() {
    if (static_cast<int32_t>(g_.Pieces.size()) + 1 > kImportPieceLimit)
      Fault("more than " + std::to_string(kImportPieceLimit) + " pieces");
    piece_ = ImportedPiece{};
    piece_.BlockName = blockName_;
    inPiece_ = true;
  }

  // A piece of a file without blocks, finished where the next one begins.
  void FlushBlockLess() {
    if (outline_.Count() < 3) return;
    // The first outline polyline is the outline, the second the sew line,
    // any further ones internal lines.
    int32_t second = 0, third = 0;
    for (int32_t i = 2; i <= outline_.Count(); ++i)
      if (outline_.At(i).Mark == 0) {
        if (second == 0) second = i;
        else if (third == 0) third = i;
      }
    if (second != 0) {
      const int32_t end = third == 0 ? outline_.Count() + 1 : third;
      for (int32_t i = second; i < end; ++i)
        Append(sew_, outline_.At(i).X, outline_.At(i).Y, static_cast<int16_t>(10 + outline_.At(i).Mark % 10));
      if (third != 0)
        for (int32_t i = third; i <= outline_.Count(); ++i) {
          const int16_t m = outline_.At(i).Mark;
          Append(internal_, outline_.At(i).X, outline_.At(i).Y, m == 0 ? int16_t{40} : m == 1 ? int16_t{45} : int16_t{46});
        }
      outline_.Points.resize(static_cast<size_t>(second - 1));
    }
    const ImportedPiece labels = piece_;
    BeginImportPiece();
    piece_.Name = labels.Name, piece_.Category = labels.Category, piece_.Annotation = labels.Annotation;
    piece_.BlockName.clear();
    pendingStyleCode_ = !pendingSize_.empty() ? pendingSize_ : pendingStyleCode_;
    FinishImportPiece();
    piece_ = ImportedPiece{};
  }

  int16_t TakeCode() {
    import_pieces::TakeCode(g_, piece_, pendingStyleCode_, pendingPieceName_, pendingQuantity_, pendingStyleName_, line_);
    pendingPieceName_.clear(), pendingStyleCode_.clear(), pendingStyleName_.clear();
    pendingQuantity_ = 0;
    return piece_.Code;
  }

  void Unfold() {
    import_pieces::Unfolding u(tools_, line_);
    if (!u.SetFold(mirrorA_[0], mirrorA_[1], mirrorB_[0], mirrorB_[1])) return;
    u.Closed(outline_, 6);
    if (sew_.Count() > 0 && !Same(sew_.Points.back(), sew_.At(1))) u.Open(sew_);
    else u.Closed(sew_, 16);
    u.Open(notch_);
    u.InternalLines(internal_);
  }

  void FinishImportPiece() {
    if (!inPiece_) BeginImportPiece();
    if (marker_ && outline_.Count() < 3 && internal_.Count() > 1) {
      // A piece drawn with internal lines alone takes them as its outline.
      outline_.Points.clear();
      std::vector<ImportPoint> texts;
      for (const ImportPoint& pt : internal_.Points) {
        if (pt.Mark == 50) texts.push_back(pt);
        else outline_.Points.push_back({pt.X, pt.Y, pt.Mark == 40 ? int16_t{0} : pt.Mark == 45 ? int16_t{1} : int16_t{2}});
      }
      internal_.Points = std::move(texts);
    }
    TakeCode();
    // Outline closing.
    if (outline_.Count() > 0) {
      outline_.At(1).Mark = 0;
      const ImportPoint first = outline_.At(1);
      if (!Same(outline_.Points.back(), first)) Append(outline_, first.X, first.Y, 2);
      const int32_t c = outline_.Count();
      if (c > 5)
        for (int32_t at : {c - 1, c - 2, c - 3})
          if (Same(outline_.At(at), first)) {
            outline_.Points.resize(static_cast<size_t>(at));
            outline_.Points.back().Mark = 2;
            break;
          }
    }
    const int16_t sections = sections_;
    MkFitImportedCurve(outline_, 1, sections);
    MkFitImportedCurve(sew_, 2, sections);
    MkFitImportedCurve(internal_, 3, sections);
    Unfold();

    // The box over every point but the texts' second and third slots.
    bool any = false;
    float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    auto cover = [&](const ImportPoint& pt) {
      if (!any) xmin = xmax = pt.X, ymin = ymax = pt.Y, any = true;
      xmin = std::min(xmin, pt.X), xmax = std::max(xmax, pt.X);
      ymin = std::min(ymin, pt.Y), ymax = std::max(ymax, pt.Y);
    };
    for (ImportBuffer* b : {&outline_, &sew_, &notch_}) for (const ImportPoint& pt : b->Points) cover(pt);
    for (int32_t i = 1; i <= internal_.Count(); ++i) {
      if (internal_.At(i).Mark == 50) {
        i += 2;
        continue;
      }
      cover(internal_.At(i));
    }
    const float cx = (xmin + xmax) / 2, cy = (ymin + ymax) / 2;
    ImportedPiece& pc = piece_;
    pc.CentreX = cx, pc.CentreY = cy;
    pc.XMin = (xmin - xmax) / 2, pc.XMax = (xmax - xmin) / 2;
    pc.YMin = (ymin - ymax) / 2, pc.YMax = (ymax - ymin) / 2;
    if (grainStart_ != grainEnd_) {
      tools_.Angles(grainStart_[0], grainStart_[1], grainEnd_[0], grainEnd_[1], pc.GrainAngle);
      pc.GrainEnd = {grainEnd_[0] - cx, grainEnd_[1] - cy};
      pc.GrainStart = {grainStart_[0] - cx, grainStart_[1] - cy};
    }
    // The points about the centre.
    if (outline_.Count() > kImportPiecePoints)
      Fault("more than " + std::to_string(kImportPiecePoints) + " outline points in one piece");
    if (sew_.Count() + notch_.Count() + internal_.Count() > kImportPiecePoints)
      Fault("more than " + std::to_string(kImportPiecePoints) + " inner points in one piece");
    for (const ImportPoint& pt : outline_.Points) pc.Outline.push_back({pt.X - cx, pt.Y - cy, pt.Mark});
    for (ImportBuffer* b : {&sew_, &notch_}) for (const ImportPoint& pt : b->Points) pc.Inner.push_back({pt.X - cx, pt.Y - cy, pt.Mark});
    for (int32_t i = 1; i <= internal_.Count(); ++i) {
      const ImportPoint& pt = internal_.At(i);
      pc.Inner.push_back({pt.X - cx, pt.Y - cy, pt.Mark});
      if (pt.Mark == 50 && i + 2 <= internal_.Count()) {
        pc.Inner.push_back(internal_.At(i + 1));
        pc.Inner.push_back(internal_.At(i + 2));
        i += 2;
      }
    }
    for (ImportedLabel* l : {&pc.Name, &pc.Category, &pc.Annotation})
      if (!l->Text.empty()) l->X -= cx, l->Y -= cy;
    g_.Pieces.push_back(std::move(pc));
    for (int i = 0; i < 4; ++i) Buffer(i).Clear();
    prevOutlineStart_ = 0;
    mirrorA_ = mirrorB_ = grainStart_ = grainEnd_ = {0, 0};
    mirrorToggle_ = grainToggle_ = false;
    inPiece_ = false;
    piece_ = ImportedPiece{};
  }

 public:
  int16_t sections_ = 3;

 private:
  dxf::DxfPairReader& r_;
  vorlix::Tools& tools_;
  float unitFactor_;
  ImportedGarment g_;
  int64_t line_ = 0, textLine_ = 0;
  std::string entity_, layer_, text_, polylineLayer_, blockName_;
  int16_t section_ = kNoSection;
  int32_t blocks_ = 0;
  float x_ = 0, y_ = 0, x2_ = 0, y2_ = 0, depth_ = 0, width_ = 0, height_ = 0, angle_ = 0;
  int16_t flags_ = 0;
  std::string pendingPieceName_, pendingStyleCode_, pendingStyleName_, pendingSize_;
  int16_t pendingQuantity_ = 0;
  std::array<float, 2> mirrorA_{}, mirrorB_{}, grainStart_{}, grainEnd_{};
  bool mirrorToggle_ = false, grainToggle_ = false;
  ImportBuffer outline_{kImportOutlineCapacity}, sew_{kImportLineCapacity}, internal_{kImportLineCapacity},
      notch_{kImportNotchCapacity};
  int32_t prevOutlineStart_ = 0;
  ImportedPiece piece_;
  bool inPiece_ = false;
  bool spaceBlock_ = false;
  bool marker_ = false;
  float resolution_ = 1;
  std::string bundleText_;
  int32_t splinePoints_ = 0;
};

}  // namespace

std::string SafeCodeName(std::string_view name) {
  std::string out;
  for (size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (c == '.' && i + 1 < name.size() && name[i + 1] == '.') {
      out += '_';
      ++i;
      continue;
    }
    const bool bad = c < 32 || c == 127 || std::string_view("\\/:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos;
    out += bad ? '_' : static_cast<char>(c);
  }
  return out.empty() ? std::string("Null") : out;
}

ImportedGarment ReadAamaGarment(dxf::DxfPairReader& reader, vorlix::Tools& tools, float unitFactor, int16_t sections,
                                const AamaReadOptions& options) {
  Reader r(reader, tools, unitFactor, options);
  r.sections_ = sections;
  return r.Run();
}

}  // namespace marker::exchange

namespace marker::exchange {

namespace {

bool SameShape(const ImportedPiece& a, const ImportedPiece& b) {
  if (a.Outline.size() != b.Outline.size() || a.Inner.size() != b.Inner.size()) return false;
  for (size_t i = 0; i + 1 < a.Outline.size(); ++i) {
    if (static_cast<int32_t>((a.Outline[i].X - b.Outline[i].X) * 1000) != 0) return false;
    if (static_cast<int32_t>((a.Outline[i].Y - b.Outline[i].Y) * 1000) != 0) return false;
  }
  return true;
}

}  // namespace

std::unordered_map<std::string, std::vector<size_t>> InsertsByBlock(const ImportedGarment& g) {
  std::unordered_map<std::string, std::vector<size_t>> out;
  for (size_t i = 0; i < g.Inserts.size(); ++i) out[g.Inserts[i].Block].push_back(i);
  return out;
}

void CountImportedGarments(ImportedGarment& g) {
  const std::unordered_map<std::string, std::vector<size_t>> byBlock = InsertsByBlock(g);
  for (size_t c = 0; c < g.Codes.size(); ++c) {
    ImportedCode& code = g.Codes[c];
    std::vector<const ImportedPiece*> pieces;
    for (const ImportedPiece& pc : g.Pieces)
      if (pc.Code == static_cast<int16_t>(c + 1)) pieces.push_back(&pc);
    const int32_t n = static_cast<int32_t>(pieces.size());
    int32_t q = 1;
    if (g.BundleCount > 0) {
      if (n % g.BundleCount == 0) q = n / g.BundleCount;
    } else {
      for (int32_t d = 2; d <= n / 2; ++d) {
        if (n % d != 0 || (q > 1 && d % q != 0)) continue;
        const int32_t per = n / d;
        bool same = true;
        for (int32_t s = per; s < n && same; s += per)
          for (int32_t j = 0; j < per && same; ++j) same = SameShape(*pieces[static_cast<size_t>(j)], *pieces[static_cast<size_t>(s + j)]);
        if (same) q = d;
      }
    }
    code.Garments = static_cast<int16_t>(q);
    code.KindsPerGarment = static_cast<int16_t>(n / q);
    if (q > 1 || !g.Blocks) continue;
    // Each block named by k INSERTs: k garments of each piece.
    int32_t k = -1;
    for (const ImportedPiece* pc : pieces) {
      const auto it = byBlock.find(pc->BlockName);
      const int32_t named = it == byBlock.end() ? 0 : static_cast<int32_t>(it->second.size());
      if (k == -1) k = named;
      if (named != k) k = 0;
    }
    if (k > 1 && static_cast<int64_t>(k) * n <= kImportPieceLimit) code.Garments = static_cast<int16_t>(k);
  }
}

}  // namespace marker::exchange
