// cad/dxf: the TIIP DXF import (tiip_import.h) and its run in the program
// (ImportTiipDxf, dxf_import.h).
#include "cad/dxf/tiip_import.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "cad/dxf/dxf_import.h"
#include "cad/dxf/dxf_import_internal.h"
#include "cad/dxf/same_sample.h"
#include "cad/geomutil/text_util.h"
#include "cad/program.h"
#include "cad/words/form_words.h"
#include "cad/words/popups.h"
#include "cad/words/words.h"
#include "common/dxf_text.h"
#include "common/vb_string.h"
#include "common/vb_value.h"
#include "platform/services.h"
#include "platform/ui_dialogs.h"

namespace tamsu::dxf {

namespace {

std::string_view TrimView(std::string_view s) { return TrimBlanks(s); }

bool Has(std::string_view s, std::string_view find) { return s.find(find) != std::string_view::npos; }

std::string Quoted(std::string value) { return std::move(geomutil::ReplaceQuotes(value)); }

// A whole number of 16 bits; an empty text is 0.
bool Whole16(std::string_view text, int16_t& out) {
  text = TrimView(text);
  if (text.empty()) {
    out = 0;
    return true;
  }
  double v = 0;
  if (!::dxf::ParseDxfNumber(text, &v) || !(v > -32768.5 && v < 32767.5)) return false;
  out = vb::CInt(v);  // in range: checked above
  return true;
}

// Two full stops in a row lose one ("12..5" is 12.5, "..5" is .5).
std::string OneFullStop(std::string value) {
  const size_t at = value.find("..");
  if (at != std::string::npos) value.erase(at, 1);
  return value;
}

}  // namespace

bool ParseTiipComment(std::string_view text, bool altVertex, TiipComment& c) {
  c = TiipComment{};
  c.turn = altVertex ? 0 : 1;
  size_t field = 1, start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    const std::string_view f = text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    int16_t v = 0;
    if (field <= 4 && !Whole16(f, v)) return false;
    if (field == 1) c.kind = v;
    if (field == 2 && !TrimView(f).empty()) c.turn = v == 1 ? 1 : 0;
    if (field == 3) c.notch = v;
    if (field == 4) c.rule = v;
    if (comma == std::string_view::npos) break;
    start = comma + 1;
    ++field;
  }
  return true;
}

/* ---- The header pass ---------------------------------------------------- */

void ReadTiipHeader(const DxfSource& f, const TiipOptions& o, AamaHeader& h) {
  h = AamaHeader{};
  h.scale = o.resolution == 0 ? 1.0f : o.resolution;
  h.unitFactor = o.unitFactor;
  const DxfLines lines = SplitDxfLines(f.bytes);
  const auto number = [&](size_t k) {
    float v = 0;
    if (!::dxf::ParseDxfNumber(OneFullStop(std::string(TrimView(lines[k]))), &v) || !std::isfinite(v))
      throw ImportFailure(f.name, static_cast<int64_t>(k) + 1, "\"" + std::string(TrimView(lines[k])) + "\" is not a number");
    return v;
  };
  const auto scaled = [&](size_t k) {
    const float v = number(k) / h.scale;
    if (!std::isfinite(v)) throw ImportFailure(f.name, static_cast<int64_t>(k) + 1, "a coordinate is out of range");
    return v;
  };
  bool inInsert = false;
  for (size_t k = 0; k < lines.size(); ++k) {
    const std::string_view line = TrimView(lines[k]);
    if (Has(line, ":")) {
      const std::string key = vb::UCase(line);
      const std::string value(TrimView(line.substr(line.find(':') + 1)));
      if (Has(key, "STYLE")) h.style = Quoted(value);
      if (Has(key, "DATE")) h.date = value;
      if (Has(key, "TIME")) h.time = value;
      if (Has(key, "AUTHOR")) h.author = value;
      const size_t sizeAt = key.find("SIZE");
      if (sizeAt != std::string::npos && sizeAt <= 2 && !value.empty()) {
        const std::string name = CleanSizeName(value);
        const auto it = std::find(h.sizes.rbegin(), h.sizes.rend(), name);
        if (it != h.sizes.rend()) {
          int16_t& n = h.piecesPerSize[static_cast<size_t>(h.sizes.rend() - it - 1)];
          if (n < std::numeric_limits<int16_t>::max()) ++n;
        } else {
          if (h.sizes.size() >= static_cast<size_t>(kMaxSizes))
            throw ImportFailure(f.name, static_cast<int64_t>(k) + 1, "a drawing holds at most 225 sizes");
          h.sizes.push_back(name);
          h.piecesPerSize.push_back(1);
        }
      }
      if (Has(key, "SAMPLE SIZE") || Has(key, "MASTER SIZE")) {
        const std::string name = CleanSizeName(value);
        for (size_t s = 0; s < h.sizes.size(); ++s)
          if (h.sizes[s] == name) h.currentSize = static_cast<int16_t>(s + 1);
      }
      if (Has(key, "RULE")) h.rule = Quoted(value);
      if (Has(key, "UNIT")) {
        if (Has(key, "METRIC")) {
          h.unitRead = true;
          h.unitFactor = 10;
          h.unitName = "cm";
          h.inchEighthsOff = true;
        } else if (Has(key, "ENGLISH")) {
          h.unitRead = true;
          h.unitFactor = 25.4f;
          h.unitName = "in";
        }
      }
      continue;
    }
    if (h.inserts.size() < static_cast<size_t>(kMaxTiipInserts)) {
      if (line == "0") {
        inInsert = false;
      } else if (inInsert && (line == "2" || line == "10" || line == "20" || line == "50") && k + 1 < lines.size()) {
        DxfInsert& e = h.inserts.back();
        ++k;
        if (line == "2") e.block = std::string(TrimView(lines[k]));
        if (line == "10") e.x = scaled(k);
        if (line == "20") e.y = scaled(k);
        if (line == "50") e.angle = number(k);
        continue;
      }
      if (Has(vb::UCase(line), "INSERT")) {
        inInsert = true;
        h.inserts.emplace_back();
        continue;
      }
    }
    if (Has(vb::UCase(line), "EXTMIN")) {
      if (k + 2 < lines.size() && TrimView(lines[k + 1]) == "10") {
        h.extMinX = scaled(k + 2);
        k += 2;
      }
      if (k + 2 < lines.size() && TrimView(lines[k + 1]) == "20") {
        h.extMinY = scaled(k + 2);
        k += 2;
      }
    }
  }
}

bool SizesAreBlocks(const TiipOptions& o, const AamaHeader& h) {
  return o.sameSample && h.sizes.size() >= 2 && !h.piecesPerSize.empty() && h.piecesPerSize[0] >= 2 &&
         std::all_of(h.piecesPerSize.begin(), h.piecesPerSize.end(), [&](int16_t c) { return c == h.piecesPerSize[0]; });
}

void SettleTiipSizes(const TiipOptions& o, AamaHeader& h) {
  if (h.sizes.empty()) {
    h.sizes.push_back("~");
    h.piecesPerSize.push_back(0);
  }
  h.piecesPerSize.resize(h.sizes.size(), 0);
  if (h.currentSize < 1 || h.currentSize > static_cast<int16_t>(h.sizes.size()))
    h.currentSize = static_cast<int16_t>(h.sizes.size());
  h.baseSize = h.currentSize;
  h.sameSampleMode = SizesAreBlocks(o, h);
}

/* ---- The piece pass ----------------------------------------------------- */

namespace {

struct TPt {
  float x = 0, y = 0;
  int16_t kind = 0;
  int32_t rule = 0;
};

// A line buffer and the index (1-based) its current run's first point gets.
struct TLine {
  std::vector<TPt> pts;
  int32_t run = 0;
  int32_t Count() const { return static_cast<int32_t>(pts.size()); }
};

struct TPair {
  TPt p[2];
  int16_t count = 0;
};

class TiipPass {
 public:
  TiipPass(const DxfSource& f, const TiipOptions& o, const AamaHeader& h, AamaPieces& out, SameSampleGroups* groups)
      : f_(f), o_(o), h_(h), out_(out), groups_(groups) {}

  void Run();

 private:
  [[noreturn]] void Fail(const std::string& what) const { throw ImportFailure(f_.name, line_, what); }
  float Number(const std::string& value) const {
    float v = 0;
    if (!::dxf::ParseDxfNumber(value, &v) || !std::isfinite(v)) Fail("\"" + value + "\" is not a number");
    return v;
  }
  float Scaled(const std::string& value) const {
    const float v = Number(value) / h_.scale;
    if (!std::isfinite(v)) Fail("\"" + value + "\" is out of range");
    return v;
  }
  void Append(TLine& l, const TPt& p) {
    if (l.Count() >= kMaxLinePoints) Fail("a line of the piece passes 10,240 points");
    l.pts.push_back(p);
  }
  void AddMark(const ExchangeMark& m) {
    if (marks_.size() >= static_cast<size_t>(kMaxNotches)) Fail("a piece passes 5,120 notches and holes");
    marks_.push_back(m);
  }
  void NewRuns() {
    for (TLine* l : {&chain_, &aux_, &internal_}) l->run = l->Count() + 1;
  }

  void Pair(int16_t code, const std::string& value, bool numeric, float number);
  void Finish();
  // The entity just ended belongs to no piece: counted, the first noted.
  void PassOver();
  // The joining of a point to the end of its line: a run whose first point
  // repeats the line's last goes on from it. Returns the linked kind.
  int16_t Join(TLine& l, float x, float y);
  void Vertex();
  void Line();
  void Text();
  void WritePiece();
  void Place(float x, float y, float& ox, float& oy) const;

  const DxfSource& f_;
  const TiipOptions& o_;
  const AamaHeader& h_;
  AamaPieces& out_;
  SameSampleGroups* groups_;
  int64_t line_ = 0;
  int64_t entityLine_ = 0;  // where the entity being read began
  bool inBlock_ = false;

  int16_t section_ = kSectionNone;
  std::string entity_, blockName_, text_, pieceSize_;
  float x_ = 0, y_ = 0, x2_ = 0, y2_ = 0, z_ = 0, thickness_ = 0, height_ = 0, angle_ = 0;
  int16_t flags_ = 0;  // code 70 of a BLOCK or POLYLINE, and the swap flag of the last piece
  int16_t linetype_ = 0;
  TiipComment comment_;
  float baseX_ = 0, baseY_ = 0;

  TLine chain_, aux_, internal_;
  std::vector<ExchangeMark> marks_;  // side: 1 the cut line, 2 the sew line
  TPair grain_, mirror_;
  std::vector<ExchangeText> texts_;

  BlockPlacement placement_;
};

void TiipPass::Run() {
  const DxfLines lines = SplitDxfLines(f_.bytes);
  comment_.turn = o_.altVertex ? 0 : 1;
  for (size_t k = 0; k < lines.size(); ++k) {
    const std::string_view codeText = TrimView(lines[k]);
    if (codeText.empty() || !std::all_of(codeText.begin(), codeText.end(), [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    if (k + 1 >= lines.size()) break;
    line_ = static_cast<int64_t>(k) + 1;
    if (codeText.size() > 5 || std::stol(std::string(codeText)) > std::numeric_limits<int16_t>::max())
      Fail("group code " + std::string(codeText) + " is out of range");
    const int16_t code = static_cast<int16_t>(std::stol(std::string(codeText)));
    ++k;
    line_ = static_cast<int64_t>(k) + 1;
    std::string value = OneFullStop(std::string(TrimView(lines[k])));
    if (code == 999) {
      // A comment may stand on the lines after an empty one.
      while (value.empty() && k + 1 < lines.size()) value = std::string(TrimView(lines[++k]));
      line_ = static_cast<int64_t>(k) + 1;
    }
    const bool numeric = code >= 10 && code <= 79;
    Pair(code, value, numeric, numeric ? Number(value) : 0.0f);
  }
}

void TiipPass::PassOver() {
  if (out_.passedOver == 0) {
    out_.passedOverLine = entityLine_;
    out_.passedOverEntity = entity_;
  }
  if (out_.passedOver < std::numeric_limits<int32_t>::max()) ++out_.passedOver;
}

void TiipPass::Pair(int16_t code, const std::string& value, bool numeric, float number) {
  (void)numeric;
  const auto scaled = [&] {
    const float v = number / h_.scale;
    if (!std::isfinite(v)) Fail("\"" + value + "\" is out of range");
    return v;
  };
  if (code == 0) {
    Finish();
    entity_ = value;
    entityLine_ = line_;
  } else if (code == 1) {
    text_ = Quoted(value);
  } else if (code == 2) {
    if (entity_ == "SECTION") {
      if (value == "HEADER") section_ = kSectionHeader;
      if (value == "TABLES") section_ = kSectionTables;
      if (value == "BLOCKS") section_ = kSectionBlocks;
      if (value == "ENTITIES") section_ = kSectionEntities;
    } else if (entity_ == "BLOCK") {
      blockName_ = value;
    }
  } else if (code == 6) {
    // A linetype given by number; a name leaves the number as it was.
    int16_t n = 0;
    if (!value.empty() && value.size() <= 5 && Whole16(value, n)) linetype_ = n;
  } else if (code == 10) {
    x_ = scaled();
  } else if (code == 20) {
    y_ = scaled();
  } else if (code >= 11 && code <= 18) {
    x2_ = scaled();
  } else if (code >= 21 && code <= 28) {
    y2_ = scaled();
  } else if (code >= 30 && code <= 38) {
    z_ = scaled();
  } else if (code == 39) {
    thickness_ = scaled();
  } else if (code >= 40 && code <= 48) {
    if (entity_ == "TEXT") height_ = scaled();
  } else if (code == 50) {
    if (entity_ == "TEXT" || entity_ == "VERTEX" || entity_ == "INSERT") angle_ = number;
    if (entity_ == "POINT") angle_ = number == 0 ? 360.0f : number;
  } else if (code == 70) {
    if (entity_ == "BLOCK" || entity_ == "POLYLINE") {
      if (!(number > -32768.5f && number < 32767.5f)) Fail("\"" + value + "\" is out of range");
      flags_ = vb::CInt(number);
    }
  } else if (code == 999) {
    if (!ParseTiipComment(value, o_.altVertex, comment_)) Fail("the comment \"" + value + "\" holds a field that is no whole number");
  }
}

void TiipPass::Finish() {
  if (section_ < kSectionBlocks) return;
  // Lines drawn outside every block (a frame round the pieces) belong to no
  // piece; a LINE is an edge, the grain or fold line, or an internal line,
  // and of any other kind no piece line. Neither joins a run of the piece.
  if (!inBlock_ && (entity_ == "LINE" || entity_ == "POLYLINE" || entity_ == "VERTEX" || entity_ == "SEQEND")) {
    if (entity_ != "VERTEX" && entity_ != "SEQEND") PassOver();
    linetype_ = 0;
    return;
  }
  if (entity_ == "LINE" && !((comment_.kind >= 1 && comment_.kind <= 5) || comment_.kind == 10)) {
    PassOver();
    linetype_ = 0;
    return;
  }
  if (entity_ == "BLOCK") inBlock_ = true;
  if (entity_ == "ENDBLK") inBlock_ = false;
  if (entity_ == "BLOCK") {
    chain_.pts.clear();
    aux_.pts.clear();
    internal_.pts.clear();
    marks_.clear();
    texts_.clear();
    baseX_ = x_;
    baseY_ = y_;
  } else if (entity_ == "POLYLINE") {
    NewRuns();
  } else if (entity_ == "VERTEX") {
    Vertex();
    z_ = thickness_ = angle_ = 0;
  } else if (entity_ == "SEQEND") {
    linetype_ = 0;
  } else if (entity_ == "LINE") {
    NewRuns();
    Line();
    linetype_ = 0;
  } else if (entity_ == "POINT") {
    if (comment_.kind == 9) AddMark({x_, y_, 3, 0, 0, comment_.rule, 0, 0, 0});
  } else if (entity_ == "TEXT") {
    Text();
  } else if (entity_ == "ENDBLK") {
    WritePiece();
  }
}

int16_t TiipPass::Join(TLine& l, float x, float y) {
  int16_t linked = 0;
  if (l.pts.empty() || l.pts.back().x != x || l.pts.back().y != y) return linked;
  const TPt& last = l.pts.back();
  if (last.kind % 10 == 2 && comment_.turn == 0) comment_.turn = 1;
  if (last.rule != 0 && comment_.rule == 0) comment_.rule = static_cast<int16_t>(last.rule);
  if (l.run == l.Count() + 1) {
    l.run = l.Count();
    linked = 2;
  }
  l.pts.pop_back();
  return linked;
}

void TiipPass::Vertex() {
  const int16_t kind = comment_.kind;
  if (kind == 1 || kind == 2) {
    TLine& l = kind == 1 ? chain_ : aux_;
    const int16_t linked = Join(l, x_, y_);
    TPt p{x_, y_, static_cast<int16_t>(comment_.turn == 1 ? 2 : 1), comment_.rule};
    if (l.Count() + 1 == l.run) p.kind = linked;
    if (comment_.notch != 0) {
      if (z_ == 0) {
        p.kind = static_cast<int16_t>(p.kind + 10);
      } else {
        p.kind = static_cast<int16_t>(p.kind + 20);
        AddMark({x_, y_, 2, static_cast<int16_t>(std::min<int32_t>(l.Count() + 1, std::numeric_limits<int16_t>::max())),
                 kind, comment_.rule, z_, thickness_, angle_});
      }
    }
    Append(l, p);
  } else if (kind == 3 || kind == 4) {
    TPair& t = kind == 3 ? grain_ : mirror_;
    if (t.count != 0) {
      t.p[0] = {x_, y_, 0, comment_.rule};
      t.count = 2;
    } else {
      t.p[1] = {x_, y_, 0, comment_.rule};
      t.count = 1;
    }
  } else if (kind == 5 || kind == 10) {
    TPt p{x_, y_, static_cast<int16_t>(comment_.turn == 1 ? (kind == 5 ? 2 : 4) : (kind == 5 ? 1 : 3)), comment_.rule};
    if (internal_.Count() + 1 == internal_.run) p.kind = 0;
    p.kind = static_cast<int16_t>(std::clamp<int32_t>(p.kind + linetype_ * 10, -32768, 32767));
    Append(internal_, p);
  }
}

void TiipPass::Line() {
  const int16_t kind = comment_.kind;
  if (kind == 1 || kind == 2) {
    TLine& l = kind == 1 ? chain_ : aux_;
    const int16_t linked = Join(l, x_, y_);
    Append(l, {x_, y_, linked, comment_.rule});
    Append(l, {x2_, y2_, 2, comment_.rule});
  } else if (kind == 3) {
    grain_.p[0] = {x_, y_, 0, comment_.rule};
    grain_.p[1] = {x2_, y2_, 0, comment_.rule};
    grain_.count = 2;
  } else if (kind == 4) {
    mirror_.p[0] = {x_, y_, 0, comment_.rule};
    mirror_.p[1] = {x2_, y2_, 0, comment_.rule};
  } else if (kind == 5 || kind == 10) {
    const int32_t base = linetype_ * 10;
    Append(internal_, {x_, y_, static_cast<int16_t>(std::clamp<int32_t>(base, -32768, 32767)), comment_.rule});
    Append(internal_, {x2_, y2_, static_cast<int16_t>(std::clamp<int32_t>(base + (kind == 5 ? 2 : 4), -32768, 32767)),
                       comment_.rule});
  }
}

void TiipPass::Text() {
  if (height_ > 0 && texts_.size() < static_cast<size_t>(kMaxPieceTexts)) texts_.push_back({height_, angle_, x_, y_, text_, 0});
  height_ = angle_ = 0;
  const size_t colon = text_.find(':');
  const size_t size = vb::UCase(text_).find("SIZE");
  if (colon != std::string::npos && size != std::string::npos && size <= 2)
    pieceSize_ = std::string(TrimView(std::string_view(text_).substr(colon + 1)));
}

void TiipPass::Place(float x, float y, float& ox, float& oy) const {
  if (!placement_.Place(x, y, ox, oy)) Fail("a point of the piece placed by its INSERT is out of range");
}

// A TIIP file holds a notch as a flagged vertex of its line: a notch on a
// side, away from the side's corners, becomes such a vertex of its own (the
// export writes it after the side's first point). Read back, that vertex
// would add a point the piece never had: a notch vertex lying on the
// straight side between its neighbours leaves the line, and its notch
// stands at its own place (index 0), pointing along its angle.
void DropSideNotchVertices(TLine& l, int16_t side, std::vector<ExchangeMark>& marks) {
  const auto onSide = [](const TPt& a, const TPt& p, const TPt& b) {
    const double ax = std::fabs(a.x - p.x), bx = std::fabs(b.x - p.x), ay = std::fabs(a.y - p.y), by = std::fabs(b.y - p.y);
    const double within = 1e-3;
    return ax + bx - std::fabs(a.x - b.x) < within && ay + by - std::fabs(a.y - b.y) < within &&
           std::fabs((p.x - a.x) * (b.y - a.y) - (p.y - a.y) * (b.x - a.x)) <
               within * std::max(1.0, static_cast<double>(std::hypot(b.x - a.x, b.y - a.y))) &&
           (ax + ay) > within && (bx + by) > within;
  };
  // One pass, the points kept in order: a line of many notches costs no
  // more than one of few.
  const int32_t n = l.Count();
  std::vector<int32_t> notchAt(static_cast<size_t>(n) + 1, -1), to(static_cast<size_t>(n) + 1, 0);
  for (size_t k = marks.size(); k-- > 0;) {
    const ExchangeMark& m = marks[k];
    if (m.type == 2 && m.side == side && m.index >= 1 && m.index <= n) notchAt[static_cast<size_t>(m.index)] = static_cast<int32_t>(k);
  }
  std::vector<TPt> kept;
  kept.reserve(l.pts.size());
  for (int32_t i = 1; i <= n; ++i) {
    TPt p = l.pts[static_cast<size_t>(i - 1)];
    const bool notch = i > 1 && i < n && p.kind / 10 == 2 && notchAt[static_cast<size_t>(i)] >= 0;
    // A span with a curve point at either end is drawn again as a curve
    // through the points read, which leaves the straight chord the notch
    // was written on: the notch's vertex stays, a point of the curve, so
    // that the curve passes through it and the notch stands on it.
    const bool onCurve = notch && (kept.back().kind % 10 == 1 || l.pts[static_cast<size_t>(i)].kind % 10 == 1);
    const bool drop = notch && !onCurve && onSide(kept.back(), p, l.pts[static_cast<size_t>(i)]);
    if (onCurve) p.kind = 21;
    if (!drop) kept.push_back(p);
    to[static_cast<size_t>(i)] = drop ? 0 : static_cast<int32_t>(kept.size());
  }
  if (static_cast<int32_t>(kept.size()) == n) return;
  l.pts = std::move(kept);
  for (ExchangeMark& m : marks)
    if (m.type == 2 && m.side == side && m.index >= 1 && m.index <= n)
      m.index = static_cast<int16_t>(to[static_cast<size_t>(m.index)]);
}

void TiipPass::WritePiece() {
  // The swap flag: the sew line becomes the piece line when it is taken as
  // the piece or, ending where it starts, holds as many points as the cut
  // line in one run; else the flags of code 70 hold.
  if (aux_.pts.empty()) {
    flags_ = 0;
  } else if (aux_.pts.front().x == aux_.pts.back().x || aux_.pts.front().y == aux_.pts.back().y) {
    if (o_.sewIntoPiece) {
      flags_ = 1;
    } else if (aux_.Count() >= chain_.Count()) {
      flags_ = 1;
      for (size_t k = 1; k < aux_.pts.size(); ++k)
        if (aux_.pts[k].kind % 10 == 0) flags_ = 0;
    }
  }
  const bool swap = flags_ == 1;
  DropSideNotchVertices(chain_, 1, marks_);
  DropSideNotchVertices(aux_, 2, marks_);
  if (!chain_.pts.empty()) {
    const TPt first = chain_.pts.front();
    if (chain_.pts.back().x != first.x || chain_.pts.back().y != first.y) Append(chain_, {first.x, first.y, 2, first.rule});
  }
  placement_ = BlockPlacement::Of(h_, blockName_, baseX_, baseY_, o_.fixPosition);
  PieceRecords r;
  r.tag = "TIIP:";
  if (!pieceSize_.empty() && std::find(h_.sizes.begin(), h_.sizes.end(), pieceSize_) != h_.sizes.end()) r.tag += pieceSize_;
  pieceSize_.clear();
  if (out_.commandCount == std::numeric_limits<int16_t>::max() || out_.pieceNumber == std::numeric_limits<int16_t>::max())
    Fail("the layer holds 32,767 commands");
  r.command = ++out_.commandCount;
  r.pieceNumber = ++out_.pieceNumber;
  ++out_.pieces;
  r.options = vb::WriteRecord(int16_t{1}, int16_t{1}, int16_t{0}, flags_, int16_t{5});
  for (const TPair* t : {&grain_, &mirror_}) {
    std::string& line = t == &grain_ ? r.grain : r.mirror;
    if (t->p[0].x == t->p[1].x && t->p[0].y == t->p[1].y) {
      line = "0,0,0,0,0,0";
      continue;
    }
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    Place(t->p[0].x, t->p[0].y, x1, y1);
    Place(t->p[1].x, t->p[1].y, x2, y2);
    line = vb::WriteRecord(x1, y1, t->p[0].rule, x2, y2, t->p[1].rule);
  }
  const auto write = [&](const TLine& l, int16_t code) {
    for (const TPt& p : l.pts) {
      float x = 0, y = 0;
      Place(p.x, p.y, x, y);
      r.points.push_back({x, y, p.kind, code, p.rule});
    }
  };
  write(swap ? aux_ : chain_, 2);
  write(swap ? chain_ : aux_, 1);
  write(internal_, 5);
  for (const ExchangeMark& m : marks_) {
    ExchangeMark placed = m;
    Place(m.x, m.y, placed.x, placed.y);
    if (m.type == 2 && !swap) placed.side = m.side == 1 ? int16_t{2} : int16_t{1};
    r.marks.push_back(placed);
  }
  for (const ExchangeText& t : texts_) {
    ExchangeText placed = t;
    Place(t.x, t.y, placed.x, placed.y);
    placed.angle = t.angle + placement_.angle;
    if (!std::isfinite(placed.angle)) Fail("a text angle is out of range");
    r.texts.push_back(placed);
  }
  if (groups_) {
    try {
      groups_->Add(std::move(r), out_.lines);
    } catch (const std::runtime_error& e) {
      Fail(e.what());
    }
  } else {
    AppendPieceLines(r, Dialect::Tiip, out_.lines);
  }
  chain_ = {};
  aux_ = {};
  internal_ = {};
  marks_.clear();
  texts_.clear();
  grain_ = {};
  mirror_ = {};
}

}  // namespace

AamaPieces ReadTiipPieces(const DxfSource& f, const TiipOptions& o, const AamaHeader& h, int16_t commandCount,
                          int16_t pieceNumber) {
  AamaPieces out;
  out.commandCount = commandCount;
  out.pieceNumber = pieceNumber;
  std::optional<SameSampleGroups> groups = SameSampleRun(h.sameSampleMode, Dialect::Tiip, h.sizes, h.baseSize, o.tools);
  TiipPass pass(f, o, h, out, groups ? &*groups : nullptr);
  pass.Run();
  if (groups) {
    try {
      groups->Finish(out.lines);
    } catch (const std::runtime_error& e) {
      throw ImportFailure(f.name, 0, e.what());
    }
    out.unmergedGroups = groups->Unmerged();
  }
  return out;
}

/* ---- The run in the program -------------------------------------------- */

namespace {

namespace ui = platform::ui;

constexpr int16_t kWordTiipOpenTitle = 560;  // File words; the scale follows it

// The path up to the last "." of its file name (all of it without one).
std::string UpToLastDot(const std::string& path) {
  const std::string folder = geomutil::FolderOfPath(path);
  const std::string name = geomutil::FileNameOfPath(path);
  const size_t dot = name.rfind('.');
  return folder + (dot == std::string::npos ? name : name.substr(0, dot));
}

}  // namespace

void ImportTiipDxf(Program& p) {
  if (p.command.BusyMode != 0 || !p.os) return;
  DxfState& d = p.dxf;
  const float scale = p.settings.DxfResolutionFactor == 0 ? 1.0f : p.settings.DxfResolutionFactor;

  const std::string title = words::ReadOneCaption(p, words::kDomainFile, kWordTiipOpenTitle) + vb::CStr(scale);
  if (!ChooseDxfFile(p, title, kTiipFileFilter)) return;

  const std::string folder = geomutil::FolderOfPath(d.ExchangeFilePath);
  const std::string base = UpToLastDot(d.ExchangeFilePath);
  const words::ReadingFileStatus waiting(p);
  if (p.os) ui::DoEvents(p.os->windows);

  // Everything is read before anything changes, and before the drawing's
  // name is asked: a damaged file is told without a question first.
  TiipOptions o;
  o.resolution = p.settings.DxfResolutionFactor;
  o.unitFactor = p.settings.UnitFactor;
  o.sameSample = d.SameSampleOption != 0;
  o.altVertex = d.AltVertexOption != 0;
  o.sewIntoPiece = d.SewIntoPieceOption != 0;
  o.fixPosition = d.FixPositionOption != 0;
  o.tools = p.tools;
  ImportedRun run;
  run.sizeListTag = "TIIP SIZE:";
  std::string why;
  std::optional<std::string> bytes = ReadImportSource(p, d.ExchangeFilePath, "New.Dxf", &why);
  if (!bytes) return TellUnreadable(p, d.ExchangeFilePath, 0, why);
  if (Failure f; !CheckDxfSource(d.ExchangeFilePath, *bytes, ::dxf::DxfNeeds::BlocksOrEntities, f))
    return TellUnreadable(p, f.file, f.line, f.what);
  const DxfSource source{d.ExchangeFilePath, std::move(*bytes)};
  try {
    AamaHeader& h = run.header;
    ReadTiipHeader(source, o, h);
    // Sizes merged from their own blocks grade by comparing the blocks point
    // for point: a rule table named beside them would build every block in
    // every size, each size of a piece a piece of its own, so the drawing
    // would hold every piece once per size.
    if (SizesAreBlocks(o, h)) h.rule.clear();
    if (!TakeRuleTable(p, h, true)) return;
    SettleTiipSizes(o, h);
    AamaPieces pieces = ReadTiipPieces(source, o, h);
    run.pieceLines = std::move(pieces.lines);
    run.unmergedGroups = pieces.unmergedGroups;
    if (pieces.passedOver > 0)
      run.passedOver = {d.ExchangeFilePath, std::to_string(pieces.passedOverLine), pieces.passedOverEntity,
                        std::to_string(pieces.passedOver)};
  } catch (const ImportFailure& e) {
    return TellUnreadable(p, e.file, e.line, e.what());
  }
  const std::string proposed = base + ".Gph";
  bool named = false;
  if (!ChooseImportGraph(p, proposed, named)) return;
  std::string sizeFilePath;
  if (named) sizeFilePath = run.header.rule.empty() ? base + ".siz" : folder + run.header.rule + ".siz";
  PutImportInPlace(p, run, named ? proposed : std::string(), sizeFilePath);
}

}  // namespace tamsu::dxf
