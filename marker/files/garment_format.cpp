// marker/files: reading the garment files into plain records
// (garment_format.h).
#include "marker/files/garment_format.h"

#include <algorithm>
#include <cmath>

#include "common/vb_error.h"
#include "marker/files/number_record.h"

namespace marker::files {

namespace {

constexpr std::string_view kOldTextSeparator = "'`";
constexpr int16_t kMaxGarmentKinds = 400;
constexpr float kOldEnd[2] = {32767, -32768}, kOldInner[2] = {32000, -32000};
constexpr float kOldOffsetAbove = 16000, kOldOffset = 20000;

void SplitOldText(const std::string& text, GarmentRecord& rec) {
  const size_t at = text.find(kOldTextSeparator);
  rec.text1 = at == std::string::npos ? text : text.substr(0, at);
  rec.text2 = at == std::string::npos ? std::string() : text.substr(at + kOldTextSeparator.size());
}

void ReadLabel(vb::TextReader& r, GarmentLabel& l, float height, float angle, bool coloured) {
  l.present = true;
  l.height = height;
  l.angle = angle;
  r.Input(l.x, l.y, l.text);
  l.coloured = coloured;
  if (coloured) {
    int16_t c1 = 0, c2 = 0, c3 = 0;
    r.Input(c1, c2, c3);
    l.colour = int32_t{c1} + 256 * int32_t{c2} + 65536 * int32_t{c3};
  }
}

GarmentPiece ReadCurrentPiece(vb::TextReader& r) {
  GarmentPiece piece;
  float a = 0, b = 0;
  int16_t tag = 0;
  r.Input(a, b, tag);
  while (tag > 100) {
    piece.headerSeen = true;
    switch (tag) {
      case 101: {
        piece.grain = true;
        piece.grainAngle = a;
        piece.emptyBox = std::nearbyint(b) != 0;
        int16_t code = 0;
        r.Input(piece.grainStart[0], piece.grainStart[1], code);
        r.Input(piece.grainEnd[0], piece.grainEnd[1], code);
        break;
      }
      case 105: case 115: ReadLabel(r, piece.labels[0], a, b, tag == 115); break;
      case 106: case 116: ReadLabel(r, piece.labels[1], a, b, tag == 116); break;
      case 109: case 119: ReadLabel(r, piece.labels[2], a, b, tag == 119); break;
      case 110:
        piece.quantityGiven = true;
        piece.quantity = a;
        break;
      case 121: {
        float x = 0, y = 0;
        piece.noteGiven = true;
        r.Input(x, y, piece.note);
        break;
      }
      default: break;
    }
    r.Input(a, b, tag);
  }
  piece.xmin = a, piece.xmax = b;
  r.Input(piece.ymin, piece.ymax, tag);
  for (;;) {
    GarmentPoint pt;
    NumberRecord<3> record(r);  // x, y, code: Input # of each, plain decimals at once
    pt.x = record.Single(0);
    pt.y = record.Single(1);
    int16_t code = record.Integer(2);
    if (code == -1) break;
    if (code < 0) continue;
    if (code >= 1000) pt.style = static_cast<int16_t>(code / 1000), code %= 1000;
    if (code >= 100) pt.digit = static_cast<int16_t>(code / 100), code %= 100;
    pt.kind = code;
    if (code <= 9) {
      piece.outline.push_back(pt);
    } else if (code <= 49) {
      piece.inner.push_back(pt);
    } else if (code == kTextPointKind) {
      r.Input(pt.textHeight, pt.textAngle, pt.text);
      piece.inner.push_back(pt);
    } else if (code >= 60 && code <= 69) {
      pt.style = pt.digit = 0;
      piece.checkNotch = true;
      piece.inner.push_back(pt);
    }
  }
  return piece;
}

GarmentPiece ReadOldPiece(vb::TextReader& r, float unitFactor) {
  GarmentPiece piece;
  r.Input(piece.xmin, piece.xmax, piece.ymin, piece.ymax);
  bool innerNext = false;
  for (;;) {
    GarmentPoint pt;
    r.Input(pt.x, pt.y);
    if (pt.x == kOldEnd[0] && pt.y == kOldEnd[1]) break;
    if (pt.x == kOldInner[0] && pt.y == kOldInner[1]) {
      innerNext = true;
      continue;
    }
    if (!innerNext) {
      pt.kind = piece.outline.empty() ? 0 : 1;
      piece.outline.push_back(pt);
      continue;
    }
    innerNext = false;
    if (pt.x > kOldOffsetAbove || pt.y > kOldOffsetAbove) {
      if (pt.x > kOldOffsetAbove) pt.x -= kOldOffset;
      if (pt.y > kOldOffsetAbove) pt.y -= kOldOffset;
      pt.kind = 21;
    } else {
      pt.kind = 20;
      if (!piece.inner.empty() && piece.inner.back().kind == 20) {
        const GarmentPoint& before = piece.inner.back();
        if (before.x == pt.x && before.y == pt.y) {
          pt.kind = 29;
          if (unitFactor != 0) pt.x += 3 / unitFactor;
        } else {
          pt.kind = 23;
        }
      }
    }
    piece.inner.push_back(pt);
  }
  return piece;
}

// The line (from 1) at byte `pos` of what r reads.
int64_t LineAt(const vb::TextReader& r, size_t pos) {
  const std::string_view d = r.Bytes().substr(0, pos);
  int64_t line = 1;
  for (size_t i = 0; i < d.size(); ++i)
    if (d[i] == '\r' || (d[i] == '\n' && (i == 0 || d[i - 1] != '\r'))) ++line;
  return line;
}

// Tags a garment record may carry: the style name, the texts of a piece
// kind the garment has, and the records past the kinds' numbers (101 to
// 400: the settings file, the picture, the closing record the marker's
// import writes), which are read or passed over. A tag below, or a kind the
// garment does not have, is a damaged record; skipped, it would take a
// kind's texts with it.
bool KnownTag(int16_t tag, int16_t kinds) {
  constexpr int16_t kLastKindTag = 100;
  return tag == 0 || (tag >= 1 && tag <= kinds && tag <= kMaxGarmentKinds) ||
         (tag > std::max(kinds, kLastKindTag) && tag <= kMaxGarmentKinds);
}

}  // namespace

GarmentFileData ReadGarmentFile(vb::TextReader& r, int16_t codeLimit) {
  GarmentFileData g;
  r.Input(g.version);
  // Versions 1 to 5 are the old layouts, 0, 6 and 7 the current one, 8 the
  // imports' files; any other is no garment file this reader knows.
  if (g.version < 0 || g.version > kNewestGarmentVersion)
    vb::Raise(vb::kErrInvalidCall, "Unknown garment file version " + std::to_string(g.version));
  const bool old = IsOldGarmentLayout(g.version);
  r.Input(g.unitFactor);
  if (old) {
    g.inchEighths = g.unitFactor < 0 ? 1 : 0;
    g.unitFactor = std::fabs(g.unitFactor);
  } else {
    r.Input(g.inchEighths);
  }
  r.Input(g.codeCount, g.kindCount);
  if (g.codeCount < 0) vb::Raise(vb::kErrOverflow, "Overflow: code count");
  if (g.kindCount < 0 || g.kindCount > kMaxGarmentKinds) vb::Raise(vb::kErrSubscript, "Subscript out of range: kinds");
  if (g.codeCount > codeLimit) {
    g.overCodes = true;
    return g;
  }
  for (int16_t k = 0; k < g.codeCount; ++k) g.codeNames.push_back(r.InputString());
  while (!r.Eof()) {
    GarmentRecord rec;
    const size_t start = r.Position();
    try {
      rec.tag = r.InputInteger();
    } catch (const vb::Error& e) {
      if (e.number == vb::kErrInputPastEnd) break;  // the line end after the last record
      throw;
    }
    if (old) {
      SplitOldText(r.InputString(), rec);
    } else {
      rec.text1 = r.InputString();
      rec.text2 = r.InputString();
    }
    if (!KnownTag(rec.tag, g.kindCount)) {
      // The record's own line, past the line ends before it.
      size_t at = start;
      const std::string_view d = r.Bytes();
      while (at < d.size() && (d[at] == ' ' || d[at] == '\t' || d[at] == '\r' || d[at] == '\n')) ++at;
      vb::Raise(vb::kErrInvalidCall, "Damaged garment record: tag " + std::to_string(rec.tag) + " on line " +
                                         std::to_string(LineAt(r, at)) + " names no piece kind of the garment's " +
                                         std::to_string(g.kindCount) + ".");
    }
    g.records.push_back(std::move(rec));
  }
  return g;
}

std::vector<GarmentPiece> ReadGarmentSizeFile(vb::TextReader& r, int16_t version, int16_t kinds, float unitFactor) {
  std::vector<GarmentPiece> pieces;
  const bool old = IsOldGarmentLayout(version);
  for (int16_t k = 0; k < kinds; ++k) pieces.push_back(old ? ReadOldPiece(r, unitFactor) : ReadCurrentPiece(r));
  return pieces;
}

}  // namespace marker::files
