// marker/exchange: the HP-GL piece reader (hpgl_pieces.h).
#include "marker/exchange/hpgl_pieces.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "common/hpgl_scan.h"
#include "marker/exchange/hpgl_rules.h"
#include "marker/placement/placement.h"

namespace marker::exchange {

namespace {

constexpr int16_t kLabelKind = 51, kRemoved = -1, kInnerMove = 40;
constexpr double kRadiansPerDegree = 0.017453292519943278;

struct Entry {
  float X = 0, Y = 0;
  int16_t Kind = 0;  // 0 run start, 1 run point, 51 label, -1 to be removed
  int32_t Label = 0;
};

struct Label {
  float HalfWidth = 1, HalfHeight = 1, Degrees = 0;
  int16_t Origin = 0;
  std::string Text;
};

class Reader : public hpgl::HpglSink {
 public:
  Reader(const HpglReadSettings& s, HpglPieceSet& out) : s_(s), out_(out), rules_(s.PlotterUnitsPerUnit) {}

  const HpglRules& Rules() const { return rules_; }
  bool Drew() const { return drew_; }

  bool Mnemonic(std::string_view m) override {
    rules_.Mnemonic(m);
    if (m == "PD" || m == "PA") return ClosureTest();
    return true;
  }

  bool Number(std::string_view m, int32_t index, float v) override {
    switch (rules_.Number(m, index, v)) {
      case HpglRules::Took::OutOfRange:
        return Fail(HpglReadFault::OutOfRange);
      case HpglRules::Took::Point:
        if (!Store(rules_.X, rules_.Y)) return false;
        [[fallthrough]];
      case HpglRules::Took::HalfPoint:
        if (m == "PD" || m == "PA") return ClosureTest();
        break;
      case HpglRules::Took::Other:
        break;
    }
    return true;
  }

  bool Text(std::string_view m, std::string_view text) override {
    if (m == "LB") return MakeLabel(text);
    return true;
  }

  void ItemsRead(int64_t) override {
    if (s_.Events) s_.Events(s_.StrokeContext);
  }

  // The end of the file: the last piece is compared with what is still
  // being collected, then takes what is pending.
  bool Finish() {
    if (!out_.Pieces.empty()) {
      if (!Compare()) return false;
      if (!AttachAfterPiece(outline_)) return false;
    }
    outline_.clear();
    pending_.clear();
    return true;
  }

  bool Fail(HpglReadFault f) {
    out_.Fault = f;
    return false;
  }

 private:
  bool Store(float x, float y) {
    drew_ = true;
    if (static_cast<int32_t>(outline_.size()) >= kHpglOutlinePoints) return true;
    if (!rules_.PenDown) {
      if (!outline_.empty() && outline_.back().X == x && outline_.back().Y == y) return true;
      if (!MoveToPending(outline_)) return false;
      outline_.push_back({x, y, 0, 0});
    } else {
      outline_.push_back({x, y, 1, 0});
      if (s_.Stroke) s_.Stroke(s_.StrokeContext, cx_, cy_, x, y);
    }
    cx_ = x, cy_ = y;
    return true;
  }

  bool MoveToPending(std::vector<Entry>& points) {
    if (pending_.size() + points.size() > size_t{kHpglPendingEntries}) return Fail(HpglReadFault::Pending);
    pending_.insert(pending_.end(), points.begin(), points.end());
    points.clear();
    return true;
  }

  bool ClosureTest() {
    if (outline_.size() > 1 && outline_.back().X == outline_.front().X && outline_.back().Y == outline_.front().Y)
      return Closed();
    return true;
  }

  static void Extents(const std::vector<Entry>& pts, float& x0, float& x1, float& y0, float& y1) {
    x0 = x1 = pts[0].X, y0 = y1 = pts[0].Y;
    for (const Entry& e : pts) {
      x0 = std::min(x0, e.X), x1 = std::max(x1, e.X);
      y0 = std::min(y0, e.Y), y1 = std::max(y1, e.Y);
    }
  }

  bool Closed() {
    if (outline_.size() < 3) return true;
    if (!out_.Pieces.empty()) {
      if (!Compare()) return false;
      if (outline_.size() < 3) return true;
    }
    float x0, x1, y0, y1;
    Extents(outline_, x0, x1, y0, y1);
    const float least = 20 / s_.MarkerUnitFactor;
    if (x1 - x0 < least && y1 - y0 < least) return MoveToPending(outline_);
    return MakePiece(x0, x1, y0, y1);
  }

  bool MakePiece(float x0, float x1, float y0, float y1) {
    if (out_.Pieces.size() >= size_t{kHpglMostPieces}) return Fail(HpglReadFault::Pieces);
    if (points_ + static_cast<int64_t>(outline_.size()) > kHpglMostPoints) return Fail(HpglReadFault::Points);
    HpglPiece pc;
    pc.OutlineCount = static_cast<int16_t>(outline_.size());
    for (const Entry& e : outline_) pc.Points.push_back({e.X, e.Y, e.Kind});
    pc.XMin = x0, pc.XMax = x1, pc.YMin = y0, pc.YMax = y1;
    pc.PosX = (x0 + x1) / 2, pc.PosY = (y0 + y1) / 2;
    points_ += pc.OutlineCount;
    if (out_.Pieces.empty()) {
      all_x0_ = x0, all_x1_ = x1, all_y0_ = y0, all_y1_ = y1;
    } else {
      all_x0_ = std::min(all_x0_, x0), all_x1_ = std::max(all_x1_, x1);
      all_y0_ = std::min(all_y0_, y0), all_y1_ = std::max(all_y1_, y1);
    }
    out_.Pieces.push_back(std::move(pc));
    std::vector<Entry> own;
    own.swap(outline_);
    if (!pending_.empty() && !AttachAfterPiece(own)) return false;
    pending_.clear();
    labels_.clear();
    return true;
  }

  HpglPiece& Last() { return out_.Pieces.back(); }

  // How many of the points lie inside `outline` and the last piece's box.
  int16_t Inside(const std::vector<Entry>& outline, const Entry* pts, size_t k) {
    ox_.clear(), oy_.clear(), px_.clear(), py_.clear();
    for (const Entry& e : outline) ox_.push_back(e.X), oy_.push_back(e.Y);
    for (size_t i = 0; i < k; ++i) px_.push_back(pts[i].X), py_.push_back(pts[i].Y);
    const HpglPiece& pc = Last();
    return placement::CountPointsInsideOutline(ox_.data(), oy_.data(), static_cast<int32_t>(ox_.size()),
                                               {pc.XMin, pc.XMax, pc.YMin, pc.YMax}, px_.data(), py_.data(),
                                               static_cast<int32_t>(k));
  }

  static bool Joins(int16_t inside, size_t k) { return inside >= static_cast<int16_t>((k + 1) / 2) || inside > 2; }

  // The pending runs and labels that lie inside `outline` join the last piece.
  bool AttachInside(const std::vector<Entry>& outline) {
    if (outline.size() < 3) return true;
    for (size_t i = 0; i < pending_.size();) {
      Entry& e = pending_[i];
      if (e.Kind == kLabelKind) {
        if (Inside(outline, &e, 1) >= 1) {
          if (!Attach(&e, 1)) return false;
          e.Kind = kRemoved;
        }
        ++i;
        continue;
      }
      if (e.Kind != 0) {
        ++i;
        continue;
      }
      size_t j = i + 1;
      while (j < pending_.size() && pending_[j].Kind >= 1 && pending_[j].Kind <= 49) ++j;
      const size_t k = j - i;
      if (k >= 2 && Joins(Inside(outline, &pending_[i], k), k)) {
        if (!Attach(&pending_[i], k)) return false;
        for (size_t r = i; r < j; ++r) pending_[r].Kind = kRemoved;
      }
      i = j;
    }
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(), [](const Entry& e) { return e.Kind == kRemoved; }),
                   pending_.end());
    return true;
  }

  bool AttachAfterPiece(const std::vector<Entry>& outline) {
    if (s_.Mode == 1) {
      if (!Attach(pending_.data(), pending_.size())) return false;
      pending_.clear();
    } else if (!AttachInside(outline)) {
      return false;
    }
    Recompute();
    return true;
  }

  // Appends the entries to the last piece: lines as kinds 40/41, labels as
  // their four-point records with a new text record.
  bool Attach(const Entry* entries, size_t k) {
    HpglPiece& pc = Last();
    int64_t added = 0;
    for (size_t i = 0; i < k; ++i) added += entries[i].Kind == kLabelKind ? 4 : 1;
    const int64_t inner = static_cast<int64_t>(pc.Points.size()) - pc.OutlineCount;
    if (inner + added > kHpglPiecePoints || points_ + added > kHpglMostPoints) return Fail(HpglReadFault::Points);
    // The text records of the marker are numbered in 16 bits.
    if (static_cast<int64_t>(out_.Texts.size()) + added / 4 > kHpglMostTexts) return Fail(HpglReadFault::Labels);
    for (size_t i = 0; i < k; ++i) {
      const Entry& e = entries[i];
      if (e.Kind == kLabelKind) {
        const Label& l = labels_[static_cast<size_t>(e.Label - 1)];
        out_.Texts.push_back(l.Text);
        pc.Points.push_back({e.X, e.Y, kLabelKind});
        pc.Points.push_back({l.HalfWidth, l.HalfHeight, kLabelKind});
        pc.Points.push_back({static_cast<float>(l.Origin), l.Degrees, kLabelKind});
        pc.Points.push_back({static_cast<float>(out_.Texts.size()), 0, kLabelKind});
      } else {
        pc.Points.push_back({e.X, e.Y, static_cast<int16_t>((e.Kind == 0 ? 0 : 1) + kInnerMove)});
      }
    }
    points_ += added;
    return true;
  }

  // The inner points widen the last piece's box; its position stays.
  void Recompute() {
    HpglPiece& pc = Last();
    for (size_t i = static_cast<size_t>(pc.OutlineCount); i < pc.Points.size(); ++i) {
      const HpglPoint& q = pc.Points[i];
      pc.XMin = std::min(pc.XMin, q.X), pc.XMax = std::max(pc.XMax, q.X);
      pc.YMin = std::min(pc.YMin, q.Y), pc.YMax = std::max(pc.YMax, q.Y);
      if (q.Kind == kLabelKind) i += 3;
    }
  }

  // Before a new piece (and at the end of the file): what is pending inside
  // the last piece joins it; in mode 0 a new outline inside it (unless the
  // last piece is a frame around the plot) becomes its inner lines.
  bool Compare() {
    std::vector<Entry> last;
    const HpglPiece& pc = Last();
    for (int16_t i = 0; i < pc.OutlineCount; ++i) {
      const HpglPoint& q = pc.Points[static_cast<size_t>(i)];
      last.push_back({q.X, q.Y, q.Kind, 0});
    }
    if (!AttachInside(last)) return false;
    if (s_.Mode == 0) {
      const HpglPiece& lp = Last();
      const bool frame = lp.OutlineCount == 5 &&
                         (lp.XMax - lp.XMin >= all_x1_ - all_x0_ || lp.YMax - lp.YMin >= all_y1_ - all_y0_);
      const size_t k = outline_.size();
      if (!frame && k >= 2 && Joins(Inside(last, outline_.data(), k), k)) {
        if (!Attach(outline_.data(), k)) return false;
        outline_.clear();
      }
    }
    Recompute();
    return true;
  }

  bool MakeLabel(std::string_view text) {
    if (!outline_.empty() && outline_.back().Kind == 0) outline_.pop_back();
    if (labels_.size() >= size_t{kHpglLabels}) return Fail(HpglReadFault::Labels);
    if (pending_.size() >= size_t{kHpglPendingEntries}) return Fail(HpglReadFault::Pending);
    const float w = rules_.HalfWidth == 0 ? 1 : rules_.HalfWidth, h = rules_.HalfHeight == 0 ? 1 : rules_.HalfHeight;
    labels_.push_back({w, h, static_cast<float>(rules_.Direction / kRadiansPerDegree), rules_.Origin, std::string(text)});
    pending_.push_back({cx_, cy_, kLabelKind, static_cast<int32_t>(labels_.size())});
    return true;
  }

  const HpglReadSettings& s_;
  HpglPieceSet& out_;
  HpglRules rules_;
  bool drew_ = false;
  float cx_ = 0, cy_ = 0;
  std::vector<Entry> outline_, pending_;
  std::vector<Label> labels_;
  int64_t points_ = 0;
  float all_x0_ = 0, all_x1_ = 0, all_y0_ = 0, all_y1_ = 0;
  std::vector<float> ox_, oy_, px_, py_;
};

}  // namespace

HpglPieceSet ReadHpglPieces(std::string_view text, const HpglReadSettings& settings) {
  HpglPieceSet out;
  Reader reader{settings, out};
  hpgl::HpglScanner scanner{reader};
  if (!scanner.Scan(text)) {
    const hpgl::HpglScanFault& f = scanner.Fault();
    if (f.bad_number) {
      out.Fault = HpglReadFault::BadNumber;
      out.FaultNumber = f.number;
      out.FaultMnemonic = f.mnemonic;
    }
    out.FaultLine = f.line;
    return out;
  }
  reader.Finish();
  if (!reader.Drew()) out.Fault = HpglReadFault::Nothing;
  else if (out.Pieces.empty()) out.Fault = HpglReadFault::NoPiece;
  out.Cut = reader.Rules().HalfPointPending() || scanner.InsideText() || scanner.EndsInsideInstruction();
  out.LastLine = 1 + std::count(text.begin(), text.end(), '\n');
  return out;
}

}  // namespace marker::exchange
