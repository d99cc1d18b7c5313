// marker/exchange: the TIIP DXF marker reader (tiip_reader.h).
#include "marker/exchange/tiip_reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "geometry/tools.h"
#include "marker/exchange/import_pieces.h"
#include "marker/exchange/import_text.h"

namespace marker::exchange {

namespace {

using namespace import_text;

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

enum Section : int16_t { kNoSection = 0, kHeader = 1, kTables = 2, kBlocks = 3, kEntities = 4 };
enum Role : int16_t { kOutline = 1, kSewLine = 2, kGrain = 3, kFold = 4, kInternal = 5, kDrill = 9, kInternal2 = 10 };

// A notch point keeps the depth, width and angle it was read with.
struct NotchPoint {
  ImportPoint pt;
  float depth = 0, width = 0, angle = 0;
};

class TiipReader {
 public:
  TiipReader(dxf::DxfPairReader& r, vorlix::Tools& tools, float unitFactor, const AamaReadOptions& options)
      : r_(r),
        tools_(tools),
        unitFactor_(unitFactor > 0 ? unitFactor : 10),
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

  // A number of codes 10 to 79: up to a comma, as the dialect writes them.
  float Number(const dxf::DxfPair& pair) {
    float v = 0;
    const std::string_view text = std::string_view(pair.value).substr(0, pair.value.find(','));
    if (!dxf::ParseDxfNumber(text, &v)) Fault(dxf::DxfNumberRefusal(text, true));
    return v;
  }
  float Scaled(const dxf::DxfPair& pair) {
    const float v = Number(pair) / resolution_;
    if (!std::isfinite(v)) Fault("\"" + pair.value + "\" is out of range");
    return v;
  }

  void Append(ImportBuffer& b, float x, float y, int16_t mark) { import_pieces::Append(b, x, y, mark, line_); }
  void AppendNotch(float x, float y, int16_t mark) {
    if (notch_.size() >= size_t{kImportNotchCapacity})
      Fault("more than " + std::to_string(kImportNotchCapacity) + " points in one piece");
    notch_.push_back({{x, y, mark}, depth_, width_, angle_});
  }
  bool FirstOfPolyline(const ImportBuffer& b) const { return b.Count() + 1 == b.StartMark; }
  // The removal rule: a point equal to the last replaces it.
  void RemoveRepeated(ImportBuffer& b, float x, float y) {
    if (b.Count() == 0 || !Same(b.Points.back(), {x, y, 0})) return;
    const int32_t removed = b.Count();
    b.Points.pop_back();
    if (b.StartMark == removed + 1) b.StartMark = removed;
  }
  void ClearBuffers() {
    outline_.Clear(), sew_.Clear(), internal_.Clear();
    notch_.clear();
  }
  void MarkStarts() {
    for (ImportBuffer* b : {&outline_, &sew_, &internal_}) b->StartMark = b->Count() + 1;
  }

  void RoleComment(const std::string& v) {
    std::vector<std::string> f;
    size_t at = 0;
    while (f.size() < 4) {
      const size_t comma = v.find(',', at);
      f.push_back(Trim(std::string_view(v).substr(at, comma == std::string::npos ? std::string::npos : comma - at)));
      if (comma == std::string::npos) break;
      at = comma + 1;
    }
    int32_t n = 0;
    if (!ParseCount(f[0], n)) Fault("role \"" + v + "\" is not a number");
    role_ = static_cast<int16_t>(n);
    if (f.size() >= 2) flag_ = f[1] == "1" ? 1 : 0;
    int32_t mark = 0;
    notchMark_ = f.size() >= 3 && ParseCount(f[2], mark) ? static_cast<int16_t>(mark) : int16_t{0};
  }

  void Take(const dxf::DxfPair& pair) {
    const std::string& v = pair.value;
    const int32_t code = pair.code;
    if (code == 0) {
      Complete();
      entity_ = v;
      return;
    }
    switch (code) {
      case 1:
        text_ = v;
        textLine_ = pair.line;
        std::replace(text_.begin(), text_.end(), '"', '\'');
        break;
      case 2:
        if (entity_ == "SECTION") {
          if (v == "HEADER") section_ = kHeader;
          else if (v == "TABLES") section_ = kTables;
          else if (v == "BLOCKS") section_ = kBlocks, ++blocks_;
          else if (v == "ENTITIES") section_ = kEntities;
        } else if (entity_ == "BLOCK") {
          blockName_ = v;
          ++blocks_;
          g_.Blocks = true;
        } else if (entity_ == "INSERT") {
          if (g_.Inserts.size() >= size_t{kImportInsertLimit})
            Fault("more than " + std::to_string(kImportInsertLimit) + " INSERTs");
          g_.Inserts.push_back({v, 0, 0, 0, 1, 1});
        }
        break;
      case 10:
        x_ = Scaled(pair);
        if (entity_ == "INSERT" && !g_.Inserts.empty()) g_.Inserts.back().X = x_;
        break;
      case 20:
        y_ = Scaled(pair);
        if (entity_ == "INSERT" && !g_.Inserts.empty()) g_.Inserts.back().Y = y_;
        break;
      case 39:
        width_ = Scaled(pair);
        break;
      case 41:
        if (entity_ == "INSERT" && !g_.Inserts.empty()) g_.Inserts.back().XScale = Number(pair);
        break;
      case 42:
        if (entity_ == "INSERT" && !g_.Inserts.empty()) g_.Inserts.back().YScale = Number(pair);
        break;
      case 40:
        if (entity_ == "TEXT") height_ = Scaled(pair);
        break;
      case 50:
        if (entity_ == "TEXT" || entity_ == "VERTEX" || entity_ == "POINT" || entity_ == "INSERT") {
          angle_ = Number(pair);
          if (entity_ == "POINT" && angle_ == 0) angle_ = 360;
          if (entity_ == "INSERT" && !g_.Inserts.empty()) g_.Inserts.back().Rotation = angle_;
        }
        break;
      case 999:
        // A role comment stands before the entity it names: the entity read
        // before it is complete and keeps the role it was read under.
        Complete();
        entity_.clear();
        RoleComment(v);
        break;
      default:
        if (code >= 11 && code <= 18) x2_ = Scaled(pair);
        else if (code >= 21 && code <= 28) y2_ = Scaled(pair);
        else if (code >= 30 && code <= 38) depth_ = Scaled(pair);
        break;
    }
  }

  void Complete() {
    if (section_ != kBlocks && section_ != kEntities) return;
    const std::string& e = entity_;
    if (e == "BLOCK") {
      ClearBuffers();
      BeginImportPiece();
    } else if (e == "ENDBLK") {
      FinishImportPiece();
    } else if (e == "POLYLINE") {
      MarkStarts();
    } else if (e == "LINE") {
      MarkStarts();
      Line();
    } else if (e == "VERTEX") {
      Vertex();
      depth_ = width_ = angle_ = 0;
    } else if (e == "POINT") {
      if (role_ == kDrill) DrillHole();
    } else if (e == "TEXT") {
      Text();
      height_ = angle_ = 0;
    }
  }

  ImportBuffer* RoleBuffer() { return role_ == kOutline ? &outline_ : role_ == kSewLine ? &sew_ : nullptr; }

  void Line() {
    if (ImportBuffer* b = RoleBuffer()) {
      RemoveRepeated(*b, x_, y_);
      Append(*b, x_, y_, 0);
      Append(*b, x2_, y2_, 2);
      if (notchMark_ != 0) AppendNotch(x_, y_, 20), AppendNotch(x2_, y2_, 26);
    } else if (role_ == kGrain) {
      grainStart_ = {x_, y_}, grainEnd_ = {x2_, y2_};
    } else if (role_ == kFold) {
      foldA_ = {x_, y_}, foldB_ = {x2_, y2_};
    } else if (role_ == kInternal || role_ == kInternal2) {
      Append(internal_, x_, y_, 40);
      Append(internal_, x2_, y2_, 46);
      internal_.StartMark = internal_.Count() + 1;
    }
  }

  void Vertex() {
    if (ImportBuffer* b = RoleBuffer()) {
      RemoveRepeated(*b, x_, y_);
      Append(*b, x_, y_, FirstOfPolyline(*b) ? 0 : flag_ == 1 ? 2 : 1);
      if (notchMark_ != 0) AppendNotch(x_, y_, 26);
    } else if (role_ == kGrain) {
      if (!grainToggle_) grainEnd_ = {x_, y_}, grainToggle_ = true;
      else grainStart_ = {x_, y_};
    } else if (role_ == kFold) {
      if (!foldToggle_) foldB_ = {x_, y_}, foldToggle_ = true;
      else foldA_ = {x_, y_};
    } else if (role_ == kInternal || role_ == kInternal2) {
      Append(internal_, x_, y_, FirstOfPolyline(internal_) ? 40 : flag_ == 1 ? 46 : 45);
    }
  }

  void DrillHole() {
    AppendNotch(x_, y_, 20);
    AppendNotch(static_cast<float>(x_ + 2.5 / unitFactor_), y_, 28);
  }

  // The label's piece: the one being read, else the last one read.
  ImportedLabel* PieceLabel(int which) {
    ImportedPiece* pc = inPiece_ ? &piece_ : g_.Pieces.empty() ? nullptr : &g_.Pieces.back();
    if (!pc) return nullptr;
    return which == 0 ? &pc->Name : which == 1 ? &pc->Category : &pc->Annotation;
  }
  void SetLabel(int which, const std::string& value) {
    ImportedLabel* l = PieceLabel(which);
    if (!l) return;
    *l = {height_, angle_, x_, y_, value};
    if (!inPiece_) l->X -= g_.Pieces.back().CentreX, l->Y -= g_.Pieces.back().CentreY;
  }
  void PlainText(const std::string& t) {
    if (height_ == 0 || t.empty()) return;
    g_.Texts.push_back(t);
    Append(internal_, x_, y_, 50);
    Append(internal_, height_, angle_, 50);
    Append(internal_, static_cast<float>(g_.Texts.size()), 0, 50);
  }

  void Text() {
    line_ = textLine_;
    const std::string& t = text_;
    const size_t colon = t.find(':');
    if (colon == std::string::npos) return PlainText(t);
    const std::string k = Upper(t);
    const std::string v = Trim(std::string_view(t).substr(colon + 1));
    if (Contains(k, "COMMENT")) PlainText(v);
    if (Contains(k, "STYLE")) {
      pendingStyle_ = v;
      for (ImportedCode& c : g_.Codes) c.StyleName = v;
    }
    if (Contains(k, "PIECE") || k.find("NAME") == 0) {
      pendingPieceName_ = v;
      SetLabel(0, v);
    }
    if (Contains(k, "CATEGORY") || Contains(k, "MATERIAL") || Contains(k, "FABRIC")) SetLabel(1, v);
    if (Contains(k, "ANNOTATION") || Contains(k, "ORIENTATION")) SetLabel(2, v);
    if (Contains(k, "QUANTITY") && !v.empty() && !import_pieces::ParseQuantity(v, pendingQuantity_))
      Fault("\"" + t + "\" is not a quantity");
    if (Contains(k, "SAMPLE SIZE") || Contains(k, "MASTER SIZE")) pendingSize_ = SafeCodeName(v);
    const size_t size = k.find("SIZE");
    if (size != std::string::npos && size <= 2) pendingSize_ = SafeCodeName(v);
    if (Contains(k, "UNIT")) g_.UnitFactor = Contains(k, "METRIC") || Contains(k, "CM") ? 10.0f : 25.4f;
    if (Contains(k, "WIDTH")) {
      float w = 0;
      if (!dxf::ParseDxfNumber(v, &w) || !(w >= 0)) Fault("\"" + t + "\" is not a width");
      g_.FabricWidth = w;
    }
  }

  void BeginImportPiece() {
    if (static_cast<int32_t>(g_.Pieces.size()) + 1 > kImportPieceLimit)
      Fault("more than " + std::to_string(kImportPieceLimit) + " pieces");
    piece_ = ImportedPiece{};
    piece_.BlockName = blockName_;
    inPiece_ = true;
  }

  void TakeCode() {
    import_pieces::TakeCode(g_, piece_, pendingSize_, pendingPieceName_, pendingQuantity_, pendingStyle_, line_);
    pendingPieceName_.clear(), pendingSize_.clear(), pendingStyle_.clear();
    pendingQuantity_ = 0;
  }

  void Unfold() {
    import_pieces::Unfolding u(tools_, line_);
    if (!u.SetFold(foldA_[0], foldA_[1], foldB_[0], foldB_[1])) return;
    const float alpha = u.Alpha();
    if (outline_.Count() >= 3) u.Closed(outline_, 6);
    if (sew_.Count() >= 3 && Same(sew_.Points.back(), sew_.At(1))) u.Closed(sew_, 16);
    else u.Open(sew_);
    // A mirrored notch vertex takes its source's depth and width, its angle mirrored.
    const size_t notches = notch_.size();
    for (size_t i = 0; i < notches; ++i) {
      const NotchPoint n = notch_[i];
      const ImportPoint r = u.Reflect(n.pt);
      if (notch_.size() >= size_t{kImportNotchCapacity})
        Fault("more than " + std::to_string(kImportNotchCapacity) + " points in one piece");
      notch_.push_back({r, n.depth, n.width, 2 * alpha - n.angle});
    }
    u.InternalLines(internal_);
  }

  void FinishImportPiece() {
    if (!inPiece_) BeginImportPiece();
    TakeCode();
    if (outline_.Count() > 0) {
      outline_.At(1).Mark = 0;
      const ImportPoint first = outline_.At(1);
      if (!Same(outline_.Points.back(), first)) Append(outline_, first.X, first.Y, 2);
    }
    if (sew_.Count() > 0 && !Same(sew_.Points.back(), sew_.At(1))) Append(sew_, sew_.At(1).X, sew_.At(1).Y, 2);
    Unfold();

    bool any = false;
    float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    auto cover = [&](float x, float y) {
      if (!any) xmin = xmax = x, ymin = ymax = y, any = true;
      xmin = std::min(xmin, x), xmax = std::max(xmax, x);
      ymin = std::min(ymin, y), ymax = std::max(ymax, y);
    };
    for (ImportBuffer* b : {&outline_, &sew_}) for (const ImportPoint& pt : b->Points) cover(pt.X, pt.Y);
    for (const NotchPoint& n : notch_) cover(n.pt.X, n.pt.Y);
    for (int32_t i = 1; i <= internal_.Count(); ++i) {
      if (internal_.At(i).Mark == 50) {
        i += 2;
        continue;
      }
      cover(internal_.At(i).X, internal_.At(i).Y);
    }
    const float cx = (xmin + xmax) / 2, cy = (ymin + ymax) / 2;
    ImportedPiece& pc = piece_;
    pc.CentreX = cx, pc.CentreY = cy;
    pc.XMin = (xmin - xmax) / 2, pc.XMax = (xmax - xmin) / 2;
    pc.YMin = (ymin - ymax) / 2, pc.YMax = (ymax - ymin) / 2;
    if (grainStart_ != grainEnd_) tools_.Angles(grainStart_[0], grainStart_[1], grainEnd_[0], grainEnd_[1], pc.GrainAngle);
    pc.GrainEnd = {grainEnd_[0] - cx, grainEnd_[1] - cy};
    pc.GrainStart = {grainStart_[0] - cx, grainStart_[1] - cy};

    if (outline_.Count() > kImportPiecePoints)
      Fault("more than " + std::to_string(kImportPiecePoints) + " outline points in one piece");
    for (const ImportPoint& pt : outline_.Points) pc.Outline.push_back({pt.X - cx, pt.Y - cy, pt.Mark});
    for (const ImportPoint& pt : sew_.Points) pc.Inner.push_back({pt.X - cx, pt.Y - cy, pt.Mark});
    // A notch vertex is stored as its base and its tip; a base (20) and the
    // point after it, its partner, as they are.
    bool partner = false;
    for (const NotchPoint& n : notch_) {
      const ImportPoint& pt = n.pt;
      if (pt.Mark % 10 != 0 && !partner) {
        const double r = n.angle * kDegToRad;
        pc.Inner.push_back({pt.X - cx, pt.Y - cy, 20});
        pc.Inner.push_back({static_cast<float>(pt.X + n.depth * std::cos(r) - cx),
                            static_cast<float>(pt.Y + n.depth * std::sin(r) - cy), pt.Mark});
      } else {
        pc.Inner.push_back({pt.X - cx, pt.Y - cy, pt.Mark});
      }
      partner = pt.Mark == 20;
    }
    for (int32_t i = 1; i <= internal_.Count(); ++i) {
      const ImportPoint& pt = internal_.At(i);
      pc.Inner.push_back({pt.X - cx, pt.Y - cy, pt.Mark});
      if (pt.Mark == 50 && i + 2 <= internal_.Count()) {
        pc.Inner.push_back(internal_.At(i + 1));
        pc.Inner.push_back(internal_.At(i + 2));
        i += 2;
      }
    }
    if (pc.Inner.size() > size_t{kImportPiecePoints})
      Fault("more than " + std::to_string(kImportPiecePoints) + " inner points in one piece");
    for (ImportedLabel* l : {&pc.Name, &pc.Category, &pc.Annotation})
      if (!l->Text.empty()) l->X -= cx, l->Y -= cy;
    g_.Pieces.push_back(std::move(pc));
    ClearBuffers();
    foldA_ = foldB_ = grainStart_ = grainEnd_ = {0, 0};
    foldToggle_ = grainToggle_ = false;
    inPiece_ = false;
    piece_ = ImportedPiece{};
  }

  dxf::DxfPairReader& r_;
  vorlix::Tools& tools_;
  float unitFactor_;
  float resolution_;
  ImportedGarment g_;
  int64_t line_ = 0, textLine_ = 0;
  std::string entity_, text_, blockName_;
  int16_t section_ = kNoSection;
  int32_t blocks_ = 0;
  float x_ = 0, y_ = 0, x2_ = 0, y2_ = 0, depth_ = 0, width_ = 0, height_ = 0, angle_ = 0;
  int16_t role_ = 0, flag_ = 0, notchMark_ = 0;
  std::string pendingPieceName_, pendingSize_, pendingStyle_;
  int16_t pendingQuantity_ = 0;
  std::array<float, 2> foldA_{}, foldB_{}, grainStart_{}, grainEnd_{};
  bool foldToggle_ = false, grainToggle_ = false;
  ImportBuffer outline_{kImportOutlineCapacity}, sew_{kImportLineCapacity}, internal_{kImportLineCapacity};
  std::vector<NotchPoint> notch_;
  ImportedPiece piece_;
  bool inPiece_ = false;
};

}  // namespace

ImportedGarment ReadTiipMarker(dxf::DxfPairReader& reader, vorlix::Tools& tools, float unitFactor,
                               const AamaReadOptions& options) {
  ImportedGarment g = TiipReader(reader, tools, unitFactor, options).Run();
  CountImportedGarments(g);
  return g;
}

}  // namespace marker::exchange
