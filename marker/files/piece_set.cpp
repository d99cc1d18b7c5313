// marker/files: the clears and the dump of the piece set (piece_set.h).
#include "marker/files/piece_set.h"

#include <cstdio>
#include <string>

#include "marker/program.h"
#include "marker/words/words.h"

namespace marker::files {

namespace {

constexpr int16_t kMarkerFileForm = 3, kMarkerFileCaption = 10;  // the Marker File window's caption

void ClearLines(Program& p) {
  MarkerPieceSet& m = p.pieces;
  for (int16_t j = 1; j <= kMaxAssortLines; ++j) {
    AssortLine& line = m.Line(j);
    line.LineGarmentCount = 0;
    line.LineCodeName.clear();
    line.LineGarmentBase.clear();
    line.LineStyleName.clear();
    for (int16_t s = 1; s <= std::min(line.LinePieceCount, kMaxKinds); ++s) {
      m.SlotStock(s, j) = 0;
      m.SlotTextA(s, j).clear();
      m.SlotTextB(s, j).clear();
      m.SlotStockMark(s, j) = 0;
    }
    line.LinePieceCount = 0;
  }
  m.AssortLineCount = 0;
  m.CurrentStyleCode = 0;
  for (int16_t n = 1; n <= kMaxMarkerPieces; ++n) {
    MarkerPiece& piece = m.Piece(n);
    piece.PosX = piece.PosY = piece.PieceAngle = 0;
    piece.MirrorFlags = piece.LaidFlag = 0;
    piece.FixAssortAngle = 0;
    piece.FixAssortFlags = 0;
  }
  m.MarkerPieceCount = 0;
  m.GarmentPieceCount = 0;
  m.CurrentMarkerPiece = 0;
  p.texts.MkTextCount = 0;
  p.fabric.UsedLength = 0;
  p.fabric.ShrinkFactorX = p.fabric.ShrinkFactorY = 1;
}

void ClearCodes(Program& p) {
  MarkerPieceSet& m = p.pieces;
  for (int16_t c = 1; c <= kMaxMarkerCodes; ++c) {
    MarkerCode& code = m.Code(c);
    code.CodeLaidGarments = 0;
    code.CodeName.clear();
    code.CodeGarmentBase.clear();
    code.CodeStyleName.clear();
    for (int16_t k = 1; k <= std::min(code.CodeKindCount, kMaxKinds); ++k) {
      m.CodeKindTextA(k, c).clear();
      m.CodeKindTextB(k, c).clear();
    }
    code.CodeKindCount = 0;
  }
  m.GarmentCodeCount = 0;
  m.GarmentKindCount = 0;
}

std::string F(float v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.4f", static_cast<double>(v));
  std::string s = b;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

void Label(std::string& out, const char* name, const LabelRecord& l) {
  out += std::string("  ") + name + " \"" + l.Text + "\" h " + F(l.Height) + " a " + F(l.Angle) + " at " + F(l.X) +
         "," + F(l.Y) + " colour " + std::to_string(l.Colour) + " placed " + F(l.PlacedAngle) + " at " +
         F(l.PlacedX) + "," + F(l.PlacedY) + "\n";
}

}  // namespace

void ClearMarkerCodeTables(Program& p, int16_t strength) {
  if (strength == kClearAll) {
    ClearCodes(p);
    // A marker made anew (from a garment, an import, a drawing) has no file
    // until it is saved: neither the title nor the next save keeps the name
    // of the marker before.
    p.pieces.MarkerFileName.clear();
    words::LoadMarkerFileWords(p, kMarkerFileForm, kMarkerFileCaption);
  }
  ClearLines(p);
}

std::string DumpMarker(Program& p) {
  MarkerPieceSet& m = p.pieces;
  std::string out;
  out += "codes " + std::to_string(m.GarmentCodeCount) + " kinds " + std::to_string(m.GarmentKindCount) + "\n";
  for (int16_t c = 1; c <= std::min(m.GarmentCodeCount, kMaxMarkerCodes); ++c) {
    const MarkerCode& code = m.Code(c);
    out += "code " + std::to_string(c) + " \"" + code.CodeName + "\" base \"" + code.CodeGarmentBase + "\" kinds " +
           std::to_string(code.CodeKindCount) + " version " + std::to_string(code.CodeGarmentVersion) +
           " points " + std::to_string(code.CodePointsPerGarment) + " laid " + std::to_string(code.CodeLaidGarments) +
           " assort " + std::to_string(code.CodeAssortCount) + " style \"" + code.CodeStyleName + "\"\n";
    for (int16_t k = 1; k <= std::min(code.CodeKindCount, kMaxKinds); ++k)
      if (!m.CodeKindTextA(k, c).empty() || !m.CodeKindTextB(k, c).empty())
        out += "  kind " + std::to_string(k) + " \"" + m.CodeKindTextA(k, c) + "\" \"" + m.CodeKindTextB(k, c) + "\"\n";
  }
  out += "lines " + std::to_string(m.AssortLineCount) + "\n";
  for (int16_t j = 1; j <= std::min(m.AssortLineCount, kMaxAssortLines); ++j) {
    const AssortLine& line = m.Line(j);
    out += "line " + std::to_string(j) + " \"" + line.LineCodeName + "\" base \"" + line.LineGarmentBase +
           "\" pieces " + std::to_string(line.LinePieceCount) + " garments " + std::to_string(line.LineGarmentCount) +
           " style \"" + line.LineStyleName + "\"\n";
    int16_t kinds = 0;
    for (int16_t c = 1; c <= std::min(m.GarmentCodeCount, kMaxMarkerCodes); ++c)
      if (m.Code(c).CodeGarmentBase == line.LineGarmentBase && m.Code(c).CodeName == line.LineCodeName)
        kinds = m.Code(c).CodeKindCount;
    out += "  copies";
    for (int16_t k = 1; k <= std::min(kinds, kMaxKinds); ++k) out += " " + std::to_string(m.KindCopies(k, j));
    out += "\n";
    for (int16_t s = 1; s <= std::min(line.LinePieceCount, kMaxKinds); ++s)
      out += "  slot " + std::to_string(s) + " mirror " + std::to_string(m.SlotMirror(s, j)) + " stock " +
             std::to_string(m.SlotStock(s, j)) + " texts \"" + m.SlotTextA(s, j) + "\" \"" + m.SlotTextB(s, j) +
             "\"\n";
  }
  out += "pieces " + std::to_string(m.MarkerPieceCount) + " garment pieces " + std::to_string(m.GarmentPieceCount) +
         " texts " + std::to_string(p.texts.MkTextCount) + " dependent " + std::to_string(m.DependentDataFlag) + "\n";
  const PointStore& s = m.MarkerPointStore;
  for (int16_t n = 1; n <= std::min(m.MarkerPieceCount, kMaxMarkerPieces); ++n) {
    const MarkerPiece& piece = m.Piece(n);
    out += "piece " + std::to_string(n) + " first " + std::to_string(piece.FirstPoint) + " outline " +
           std::to_string(piece.OutlineCount) + " inner " + std::to_string(piece.InnerCount) + " box " +
           F(piece.XMin) + " " + F(piece.XMax) + " " + F(piece.YMin) + " " + F(piece.YMax) + " placed box " +
           F(piece.PlacedXMin) + " " + F(piece.PlacedXMax) + " " + F(piece.PlacedYMin) + " " + F(piece.PlacedYMax) +
           " area " + F(piece.PieceArea) + " perimeter " + F(piece.PiecePerimeter) + "\n";
    out += "  laid " + std::to_string(piece.LaidFlag) + " at " + F(piece.PosX) + "," + F(piece.PosY) + " angle " +
           F(piece.PieceAngle) + " mirror " + std::to_string(piece.MirrorFlags) + " note \"" + piece.PieceNote + "\"\n";
    out += "  grain " + F(piece.GrainAngle) + " from " + F(piece.GrainStart[0]) + "," + F(piece.GrainStart[1]) +
           " to " + F(piece.GrainEnd[0]) + "," + F(piece.GrainEnd[1]) + "\n";
    Label(out, "name", piece.NameLabel);
    Label(out, "category", piece.CategoryLabel);
    Label(out, "annotation", piece.AnnotationLabel);
    const int32_t last = piece.FirstPoint + piece.OutlineCount + piece.InnerCount;
    for (int32_t k = piece.FirstPoint; k < last; ++k) {
      const size_t at = PointStore::At(k);
      out += "  " + std::to_string(k) + " " + F(s.SourceX[at]) + "," + F(s.SourceY[at]) + " kind " +
             std::to_string(s.PointKind[at]) + " style " + std::to_string(s.PointStyle[at]) + " digit " +
             std::to_string(s.PointDigit[at]) + " placed " + F(s.PlacedX[at]) + "," + F(s.PlacedY[at]) + "\n";
    }
  }
  return out;
}

}  // namespace marker::files
