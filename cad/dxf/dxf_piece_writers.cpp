// cad/dxf: the piece blocks and their INSERTs (dxf_piece_writers.h).
#include "cad/dxf/dxf_piece_writers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "cad/dxf/grade_rule_file.h"
#include "cad/dxf/size_visit.h"
#include "cad/dxf/tiip_export.h"
#include "cad/geomutil/lookups.h"
#include "cad/geomutil/numeric.h"
#include "cad/geomutil/text_store.h"
#include "cad/program.h"
#include "cad/store/element_texts.h"
#include "common/vb_error.h"
#include "common/vb_number.h"
#include "geometry/tools.h"

namespace tamsu::dxf {

namespace {

constexpr int16_t kFirstMacroLayer = 7;
constexpr int32_t kMaxWalkSteps = 65536;  // a ring walk never visits more elements than the store holds
constexpr float kDegree = 0.017453292519943278f;

std::string Whole(int64_t n) { return std::to_string(n); }

bool R12(const DxfExportRun& r) { return r.dialect == DxfDialect::LectraR12 || r.dialect == DxfDialect::AcadR12; }
bool Tiip(const DxfExportRun& r) { return r.dialect == DxfDialect::Tiip; }
// AutoCAD's R12 file has no POINT entity; TIIP's has them as drill holes alone.
bool WritesPoints(const DxfExportRun& r) {
  return r.dialect == DxfDialect::Aama || r.dialect == DxfDialect::LectraR12;
}

bool AtBaseWithRules(const Program& p, const DxfExportRun& r) {
  return r.addRule && p.sizeTable.CurrentSize == p.sizeTable.BaseSize;
}

float Angle(Program& p, float x1, float y1, float x2, float y2) {
  float q = 0;
  p.tools->Angles(x1, y1, x2, y2, q);
  return q;
}

// A label record split into its text and placement (all 0 without one).
using Label = store::ElementTextParts;
Label ReadLabel(Program& p, float record) { return store::SplitTextRecord(p, record); }

// Cells a label takes: a character beyond the 7-bit codes counts two; a
// double-byte character (lead byte and trail) counts two as well.
int32_t Cells(const std::string& t) {
  int32_t n = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    const auto c = static_cast<unsigned char>(t[i]);
    if (c < 0x80) {
      ++n;
      continue;
    }
    n += 2;
    if (c >= 0x81 && c <= 0xFE && i + 1 < t.size()) {
      const auto d = static_cast<unsigned char>(t[i + 1]);
      if ((d >= 0x40 && d <= 0x7E) || (d >= 0xA1 && d <= 0xFE)) ++i;
    }
  }
  return n;
}

void Point(DxfExportRun& r, const char* layer, float x, float y) {
  r.out->Pair(0, "POINT");
  r.out->Pair(8, layer);
  r.out->Number(10, x * r.S);
  r.out->Number(20, y * r.S);
}

StrokePoint& At(DxfExportRun& r, int32_t i) { return r.strokes[static_cast<size_t>(i)]; }

// The elements after `start` up to and including `end`, in ring order; a
// run end that is not in the piece stops the walk at the piece's last
// element.
template <class Visit>
void ForRunOf(const Program& p, int16_t header, int16_t start, int16_t end, Visit visit) {
  const store::ElementStore& s = p.store;
  const int16_t last = store::ObjectEnd(s, header);
  int16_t e = start;
  for (int32_t guard = 0; e != end && e != last && guard < kMaxWalkSteps; ++guard) {
    e = s.ElemNext[e];
    visit(e);
  }
}
template <class Visit>
void ForRun(const Program& p, const DxfExportRun& r, int16_t start, int16_t end, Visit visit) {
  ForRunOf(p, r.piece, start, end, visit);
}

// The TIIP writers leave out a piece without an outline run.
bool Exported(const Program& p, const DxfExportRun& r, int16_t h) {
  return !Tiip(r) || store::SectionEnd(p.store, h, 1) != 0;
}

// A layer's object as a walk finds it again: a size visit of the pool
// rebuilds the layer under new element ids, keeping its objects' numbers
// and order. The key is the object's number and how many objects of that
// number stand before it in the layer.
struct ObjectKey {
  int16_t number = 0;
  int32_t before = 0;
};

std::vector<ObjectKey> LayerObjectKeys(const Program& p, int16_t l) {
  const store::ElementStore& s = p.store;
  std::vector<ObjectKey> keys;
  if (p.layers.LayerObjectFirst[l] == 0) return keys;
  const int16_t last = p.layers.LayerObjectLast[l];
  int16_t h = p.layers.LayerObjectFirst[l];
  for (int32_t guard = 0; guard < kMaxWalkSteps; ++guard) {
    const auto same = std::count_if(keys.begin(), keys.end(), [&](const ObjectKey& k) { return k.number == s.ElemNumber[h]; });
    keys.push_back({s.ElemNumber[h], static_cast<int32_t>(same)});
    if (h == last) break;
    h = s.ElemNext[store::ObjectEnd(s, h)];
  }
  return keys;
}

// The header of the object of `key` on layer l as the store holds it now; 0
// when the layer has none.
int16_t FindObjectByKey(const Program& p, int16_t l, const ObjectKey& key) {
  const store::ElementStore& s = p.store;
  if (p.layers.LayerObjectFirst[l] == 0) return 0;
  const int16_t last = p.layers.LayerObjectLast[l];
  int16_t h = p.layers.LayerObjectFirst[l];
  int32_t before = 0;
  for (int32_t guard = 0; guard < kMaxWalkSteps; ++guard) {
    if (s.ElemNumber[h] == key.number && before++ == key.before) return h;
    if (h == last) break;
    h = s.ElemNext[store::ObjectEnd(s, h)];
  }
  return 0;
}

// With the rule file at the base size, whether every size holds the
// piece's elements in the same places, asked only of a piece with an
// unnumbered element in its outline, sew line or marks. The question visits
// every size: the store then holds the piece under new ids.
bool PiecePlacesAgree(Program& p, const DxfExportRun& r, int16_t header) {
  if (!AtBaseWithRules(p, r) || r.diffPoint || !r.rules) return false;
  const store::ElementStore& s = p.store;
  bool unnumbered = false;
  ForRunOf(p, header, store::ServiceElement(s, header, 4), RunStart(p, header, 4),
           [&](int16_t e) { unnumbered = unnumbered || s.ElemNumber[e] == 0; });
  return unnumbered && VertexPlacesAgree(p, *r.rules, s.ElemNumber[header]);
}

// The plain walk of one layer, in the size current. A block may visit the
// sizes first (PiecePlacesAgree): no element id is kept across it, each
// object is found again by its key.
void PlainWalk(Program& p, DxfExportRun& r, PieceWalkWrites writes) {
  const store::ElementStore& s = p.store;
  const int16_t l = p.layers.CurrentLayer;
  for (const ObjectKey& key : LayerObjectKeys(p, l)) {
    int16_t h = FindObjectByKey(p, l, key);
    if (h == 0) continue;
    const int16_t kind = s.ElemType[h];
    const bool piece = (kind == store::KindPiece || kind == store::KindDigitizedPiece) &&
                       p.shell.layout.switches.ShowPatterns != 0;
    if (piece && !Exported(p, r, h)) {
      if (writes == PieceWalkWrites::Blocks) ++r.piecesWithoutRunA;
    } else if (piece) {
      if (writes == PieceWalkWrites::Blocks) {
        r.placesAgree = PiecePlacesAgree(p, r, h);
        h = FindObjectByKey(p, l, key);
        if (h != 0) WritePieceBlock(p, r, h);
        r.placesAgree = false;
      } else {
        const float half = (s.ElemY[h] - s.ElemX[h]) / 2;
        const float gap = p.settings.UnitFactor == 10 ? 10.0f : 4.0f;
        if (r.lineArrange) r.RowPosition += half + gap;
        WritePieceInsert(p, r, h);
        if (r.lineArrange) r.RowPosition += half;
      }
    }
  }
}

void GradedWalk(Program& p, DxfExportRun& r, SizeVisit& visit, PieceWalkWrites writes) {
  const store::ElementStore& s = p.store;
  const grading::SizeTable& t = p.sizeTable;
  const int16_t l = p.layers.CurrentLayer;
  std::vector<int16_t> numbers;
  if (p.shell.layout.switches.ShowPatterns != 0 && p.layers.LayerObjectFirst[l] != 0) {
    const int16_t last = p.layers.LayerObjectLast[l];
    int16_t h = p.layers.LayerObjectFirst[l];
    for (int32_t guard = 0; guard < kMaxWalkSteps; ++guard) {
      const int16_t kind = s.ElemType[h];
      if (kind == store::KindPiece || kind == store::KindDigitizedPiece) {
        if (static_cast<int32_t>(numbers.size()) >= kGradedWalkPieces) vb::Raise(vb::kErrSubscript);
        numbers.push_back(s.ElemNumber[h]);
      }
      if (h == last) break;
      h = s.ElemNext[store::ObjectEnd(s, h)];
    }
  }
  bool leftOut = false;  // the piece lacks its outline run in some size
  const auto found = [&](int16_t size, int16_t number) -> int16_t {
    if (!visit.Show(l, size)) return int16_t{0};
    const int16_t h = p.layers.LayerObjectFirst[l] != 0 ? geomutil::FindObjectByNumber(p, number) : int16_t{0};
    if (h == 0 || Exported(p, r, h)) return h;
    leftOut = true;
    return int16_t{0};
  };
  const float gap = p.settings.UnitFactor == 10 ? 10.0f : 4.0f;
  for (const int16_t number : numbers) {
    leftOut = false;
    float half = 0;
    if (writes == PieceWalkWrites::Inserts && r.lineArrange) {
      bool any = false;
      float least = 0, greatest = 0;
      for (int16_t size = 1; size <= t.SizeCount; ++size) {
        const int16_t h = found(size, number);
        if (h == 0) continue;
        least = any ? std::min(least, s.ElemX[h]) : s.ElemX[h];
        greatest = any ? std::max(greatest, s.ElemY[h]) : s.ElemY[h];
        any = true;
      }
      half = (greatest - least) / 2;
      r.RowPosition += half + gap;
    }
    for (int16_t size = 1; size <= t.SizeCount; ++size) {
      const int16_t h = found(size, number);
      if (h == 0) continue;
      if (writes == PieceWalkWrites::Blocks)
        WritePieceBlock(p, r, h);
      else
        WritePieceInsert(p, r, h);
    }
    if (writes == PieceWalkWrites::Inserts && r.lineArrange) r.RowPosition += half;
    if (writes == PieceWalkWrites::Blocks && leftOut) ++r.piecesWithoutRunA;
  }
}

// Puts the walk's layer and, for a graded walk, the start size back on
// every exit, an error's too.
struct WalkRestore {
  Program& p;
  SizeVisit* visit;
  int16_t layer;
  ~WalkRestore() {
    if (visit) {
      try {
        visit->Return();
      } catch (...) {
        // A failing work-header write while the sizes come back: the visit
        // ends the export in its start size all the same.
      }
    }
    p.layers.CurrentLayer = layer;
  }
};

std::string QuantityText(float quantity) {
  const int64_t q = NearestCode(quantity);
  return q < 0 && q % 2 == 0 ? "Quantity:" + Whole(-q / 2) + "," + Whole(-q / 2) : "Quantity:" + Whole(q);
}

// The R12 polyline after its head: the run's last element closes the ring
// on the first and is not listed; the points and labels follow, and the
// first point comes once more at the end with the label it was given.
void WriteR12OutlineRest(Program& p, DxfExportRun& r, int16_t start, int16_t end, const char* layer) {
  const store::ElementStore& s = p.store;
  ::dxf::DxfLineWriter& o = *r.out;
  ForRun(p, r, start, end, [&](int16_t e) {
    if (e == end || (r.diffPoint && s.ElemNumber[e] == 0)) return;
    o.Pair(0, "VERTEX");
    o.Pair(8, layer);
    o.Number(10, (s.ElemX[e] - r.cx) * r.S);
    o.Number(20, (s.ElemY[e] - r.cy) * r.S);
  });
  o.Pair(0, "SEQEND");
  const auto labelLayer = static_cast<int16_t>(std::atoi(layer));
  const int16_t firstElement = start != end ? s.ElemNext[start] : end;
  int32_t firstLabel = 0;
  ForRun(p, r, start, end, [&](int16_t e) {
    if (e == end || s.ElemNumber[e] == 0) return;
    const float x = s.ElemX[e] - r.cx, y = s.ElemY[e] - r.cy;
    if (WritesPoints(r)) Point(r, NearestCode(s.ElemValue[e]) % 2 != 0 ? "3" : "2", x, y);
    if (!AtBaseWithRules(p, r)) return;
    WriteRulePointLabel(p, r, labelLayer, x, y, s.ElemNumber[e]);
    if (e == firstElement) firstLabel = r.RulePointCount;
  });
  if (firstElement == end || s.ElemNumber[firstElement] == 0) return;
  const float x = s.ElemX[firstElement] - r.cx, y = s.ElemY[firstElement] - r.cy;
  if (WritesPoints(r)) Point(r, NearestCode(s.ElemValue[firstElement]) % 2 != 0 ? "3" : "2", x, y);
  if (firstLabel == 0) return;
  o.Pair(0, "TEXT");
  o.Pair(8, layer);
  o.Number(10, x * r.S);
  o.Number(20, y * r.S);
  o.Pair(40, "0.4000");
  o.Pair(1, "#" + Whole(firstLabel));
}

// The R12 and TIIP labels stand at X 0 on fixed lines; a label takes the
// height and angle of the label record read last, or of the fixed name
// label (TIIP: the name's own). R12 gives the other sizes their name and
// size alone; TIIP every size all labels, the quantity as a plain number.
void WriteColumnLabels(Program& p, DxfExportRun& r) {
  const store::ElementStore& s = p.store;
  const int16_t s3 = store::ServiceElement(s, r.piece, 3), s4 = store::ServiceElement(s, r.piece, 4);
  const int16_t size = p.sizeTable.CurrentSize;
  const bool base = size == p.sizeTable.BaseSize || Tiip(r);
  float height = 0.4f, angle = 0;
  std::string name = Tiip(r) ? SizeName(p, size) + "-" + Whole(r.pieceNumber) : r.blockName;
  if (geomutil::TextRecordNumber(s.ElemX[s4]) != 0) {
    const Label l = ReadLabel(p, s.ElemX[s4]);
    name = l.text;
    // A name stored without height keeps the labels' first height: a TEXT
    // of height 0 is read back as no label, and no outside reader shows it.
    if (Tiip(r) && l.size > 0) height = l.size, angle = l.angle;
  }
  WriteTextEntity(r, "Piece Name:" + name, 0, 0.5f, height, angle);
  const auto recorded = [&](float record, const char* caption, float y) {
    if (!base || geomutil::TextRecordNumber(record) == 0) return;
    const Label l = ReadLabel(p, record);
    height = l.size;
    angle = l.angle;
    WriteTextEntity(r, caption + l.text, 0, y, height, angle);
  };
  recorded(s.ElemValue[s4], "Annotation:", 0);
  if (base && s.ElemValue[s3] != 0) {
    const std::string quantity =
        Tiip(r) ? "Quantity:" + vb::CStr(s.ElemValue[s3]) : QuantityText(s.ElemValue[s3]);
    WriteTextEntity(r, quantity, 0, -0.5f, height, angle);
  }
  recorded(s.ElemY[s4], "Category:", -1.0f);
  WriteTextEntity(r, "Size:" + SizeName(p, size), 0, -1.5f, height, angle);
}

}  // namespace

int64_t NearestCode(float v) {
  const double r = std::nearbyint(static_cast<double>(v));
  return std::fabs(r) < 1e15 ? static_cast<int64_t>(r) : 0;
}
int32_t PenCode(float v) { return static_cast<int32_t>(NearestCode(v) % 10); }

const std::string& SizeName(const Program& p, int16_t s) {
  static const std::string kNone;
  const auto& names = p.sizeTable.SizeNames;
  return s >= 1 && static_cast<size_t>(s) <= names.size() ? names[static_cast<size_t>(s - 1)] : kNone;
}

void ClearStrokes(DxfExportRun& r) { r.strokes.assign(1, StrokePoint{}); }

void PushStroke(DxfExportRun& r, const StrokePoint& s) {
  const int32_t limit = R12(r) || Tiip(r) ? kR12StrokePoints : kStrokeBufferPoints;
  if (static_cast<int32_t>(r.strokes.size()) > limit) vb::Raise(vb::kErrSubscript);
  r.strokes.push_back(s);
}

std::vector<int16_t> RunElements(const Program& p, const DxfExportRun& r, int16_t start, int16_t end) {
  std::vector<int16_t> run;
  ForRun(p, r, start, end, [&](int16_t e) { run.push_back(e); });
  return run;
}

int16_t RunStart(const Program& p, int16_t header, int k) {
  const store::ElementStore& s = p.store;
  for (int j = k - 1; j >= 1; --j)
    if (const int16_t e = store::SectionEnd(s, header, j); e != 0) return e;
  return store::ServiceElement(s, header, 4);
}

bool GradedExport(const Program& p, const DxfExportRun& r) {
  const shell::DisplaySwitches& d = p.shell.layout.switches;
  return (d.ShowGrading != 0 || p.shell.ShownGradedSize != 0) && !r.addRule;
}

void WalkExportPieces(Program& p, DxfExportRun& r, PieceWalkWrites writes) {
  // Every TIIP block is written, whatever sizes are shown.
  const bool graded = GradedExport(p, r) || (Tiip(r) && writes == PieceWalkWrites::Blocks);
  const int16_t remembered = p.layers.CurrentLayer;
  const bool allLayers = p.shell.layout.switches.ShowAllLayers != 0;
  std::optional<SizeVisit> own;
  SizeVisit* visit = !graded ? nullptr : r.visit ? r.visit : &own.emplace(p);
  WalkRestore restore{p, visit, remembered};
  const auto walk = [&](int16_t l, bool gradedLayer) {
    p.layers.CurrentLayer = l;
    if (gradedLayer)
      GradedWalk(p, r, *visit, writes);
    else
      PlainWalk(p, r, writes);
  };
  if (graded && allLayers) {
    for (int16_t l = 1; l <= 12; ++l) walk(l, l >= kFirstMacroLayer);
  } else if (graded) {
    walk(remembered, remembered >= kFirstMacroLayer);
  } else if (allLayers) {
    for (int16_t l = 1; l <= 12; ++l) walk(l, false);
  } else {
    walk(remembered, false);
  }
}

std::string PieceBlockName(Program& p, DxfExportRun& r, int16_t header) {
  const store::ElementStore& s = p.store;
  const int16_t labels = store::ServiceElement(s, header, 4);
  const bool fixedSize = Tiip(r) && r.namingSize != 0 && p.layers.CurrentLayer < kFirstMacroLayer;
  const std::string& size = SizeName(p, fixedSize ? r.namingSize : p.sizeTable.CurrentSize);
  if (geomutil::TextRecordNumber(s.ElemX[labels]) != 0)
    return ReadLabel(p, s.ElemX[labels]).text + "-" + size + "-" + Whole(s.ElemNumber[header]);
  if (Tiip(r)) return size + "-" + Whole(s.ElemNumber[header]);
  ++r.UnnamedPieceCounter;
  return size + "-" + Whole(r.UnnamedPieceCounter);
}

void WritePieceBlock(Program& p, DxfExportRun& r, int16_t header) {
  const store::ElementStore& s = p.store;
  const int16_t s1 = store::ServiceElement(s, header, 1);
  const bool r12 = R12(r);
  r.piece = header;
  r.pieceNumber = s.ElemNumber[header];
  r.cx = (s.ElemX[header] + s.ElemY[header]) / 2;
  r.cy = (s.ElemX[s1] + s.ElemY[s1]) / 2;
  if (r12 && !r.lineArrange) r.cx = r.cy = 0;  // the R12 block holds the piece where it lies
  ::dxf::DxfLineWriter& o = *r.out;
  o.Pair(0, "BLOCK");
  const int16_t endA = store::SectionEnd(s, header, 1), endB = store::SectionEnd(s, header, 2);
  const int16_t s4 = store::ServiceElement(s, header, 4);
  if (Tiip(r)) {
    o.Pair(8, "1");
    o.Pair(2, PieceBlockName(p, r, header));
    WriteDxfLines(o, {" 70", "64", " 10", "0.0000", " 20", "0.0000"});
    WriteTiipGrainLine(p, r);
    // The notch candidates of the mark run go on the cut line's edges.
    const int16_t endC = store::SectionEnd(s, header, 3);
    if (endC != 0)
      LoadTiipMarkRun(p, r, RunStart(p, header, 3), endC);
    else
      ClearStrokes(r);
    WriteTiipBoundary(p, r, endB != 0 ? endA : s4, endB != 0 ? endB : endA);
    if (endB != 0) WriteTiipSewLine(p, r, s4, endA);
  } else if (r12) {
    o.Pair(2, r.blockName = PieceBlockName(p, r, header));
    o.Pair(8, "1");
    o.Pair(10, "0.0000");
    o.Pair(20, "0.0000");
    o.Pair(70, "64");
  } else {
    o.Pair(8, "0");
    o.Pair(2, r.blockName = PieceBlockName(p, r, header));
    o.Pair(70, "64");
    o.Pair(10, "0.0000");
    o.Pair(20, "0.0000");
    WriteGrainLine(p, r);
  }
  if (!Tiip(r) && endB != 0) {
    // R12 lists the sew line before the outline, AAMA after it.
    if (r12 && endA != 0) WriteOutlinePolyline(p, r, s4, endA, "14");
    WriteOutlinePolyline(p, r, endA != 0 ? endA : s4, endB, "1");
    if (!r12 && endA != 0) WriteOutlinePolyline(p, r, s4, endA, "14");
  } else if (!Tiip(r) && endA != 0) {
    WriteOutlinePolyline(p, r, s4, endA, "1");
  }
  if (const int16_t endC = store::SectionEnd(s, header, 3); endC != 0)
    WriteMarkRun(p, r, RunStart(p, header, 3), endC);
  if (const int16_t endD = store::SectionEnd(s, header, 4); endD != 0)
    WriteInnerRun(p, r, RunStart(p, header, 4), endD);
  if (r12) WriteGrainLine(p, r);
  WritePieceLabels(p, r);
  o.Pair(0, "ENDBLK");
}

void WritePieceInsert(Program& p, DxfExportRun& r, int16_t header) {
  const store::ElementStore& s = p.store;
  const int16_t s1 = store::ServiceElement(s, header, 1);
  float x = (s.ElemX[header] + s.ElemY[header]) / 2, y = (s.ElemX[s1] + s.ElemY[s1]) / 2;
  if (R12(r)) x = y = 0;
  if (r.lineArrange) x = r.RowPosition, y = 0;
  ::dxf::DxfLineWriter& o = *r.out;
  o.Pair(0, "INSERT");
  o.Pair(8, "1");
  o.Pair(2, PieceBlockName(p, r, header));
  if (Tiip(r)) {
    o.Number(10, x * r.S);
    o.Number(20, y * r.S);
    return;
  }
  if (!R12(r)) o.Pair(50, "0.0");
  o.Number(10, x * r.S);
  o.Number(20, y * r.S);
  if (R12(r)) o.Pair(50, "0.0");
}

void WriteGrainLine(Program& p, DxfExportRun& r) {
  const store::ElementStore& s = p.store;
  const int16_t s2 = store::ServiceElement(s, r.piece, 2), s3 = store::ServiceElement(s, r.piece, 3);
  const float x1 = s.ElemX[s3] - r.cx, y1 = s.ElemY[s3] - r.cy;
  const float x2 = s.ElemX[s2] - r.cx, y2 = s.ElemY[s2] - r.cy;
  ::dxf::DxfLineWriter& o = *r.out;
  o.Pair(0, "LINE");
  o.Pair(8, "7");
  o.Number(10, x1 * r.S);
  o.Number(20, y1 * r.S);
  o.Number(11, x2 * r.S);
  o.Number(21, y2 * r.S);
  if (!WritesPoints(r)) return;
  Point(r, "2", x1, y1);
  if (AtBaseWithRules(p, r)) WriteRulePointLabel(p, r, 2, x1, y1, -1);
  Point(r, "2", x2, y2);
  if (AtBaseWithRules(p, r)) WriteRulePointLabel(p, r, 2, x2, y2, -2);
}

void WriteOutlinePolyline(Program& p, DxfExportRun& r, int16_t start, int16_t end, const char* layer) {
  const store::ElementStore& s = p.store;
  ::dxf::DxfLineWriter& o = *r.out;
  o.Pair(0, "POLYLINE");
  o.Pair(8, layer);
  if (R12(r)) {
    o.Pair(10, "0");
    o.Pair(20, "0");
  }
  o.Pair(66, "1");
  o.Pair(70, "1");
  if (R12(r)) {
    WriteR12OutlineRest(p, r, start, end, layer);
    return;
  }
  ForRun(p, r, start, end, [&](int16_t e) {
    if (r.diffPoint && s.ElemNumber[e] == 0) return;
    o.Pair(0, "VERTEX");
    o.Pair(8, layer);
    o.Number(10, (s.ElemX[e] - r.cx) * r.S);
    o.Number(20, (s.ElemY[e] - r.cy) * r.S);
  });
  o.Pair(0, "SEQEND");
  // With the rule file, an unnumbered vertex (a curve's points between its
  // control points, a seam's own corners) is a grade point of its own,
  // found in each size by its place: the rules then give its every size as
  // drawn, where the grade points alone would only carry it along. So only
  // where every size holds the piece's vertices in the same places.
  const bool everyVertex = r.placesAgree;
  int32_t place = 0;
  for (int16_t e = store::ServiceElement(s, r.piece, 4); everyVertex && e != start && place < kMaxWalkSteps; ++place)
    e = s.ElemNext[e];
  // A vertex on the one before it or on the first (the closing one) is
  // labelled there already.
  float firstX = 0, firstY = 0, lastX = 0, lastY = 0;
  bool any = false;
  ForRun(p, r, start, end, [&](int16_t e) {
    ++place;
    const float ex = s.ElemX[e], ey = s.ElemY[e];
    const bool same = any && ((ex == lastX && ey == lastY) || (ex == firstX && ey == firstY));
    if (!any) firstX = ex, firstY = ey;
    lastX = ex, lastY = ey, any = true;
    const int16_t reference = s.ElemNumber[e] != 0        ? s.ElemNumber[e]
                              : everyVertex && !same ? PlaceReference(place)
                                                     : int16_t{0};
    if (reference == 0) return;
    const bool odd = NearestCode(s.ElemValue[e]) % 2 != 0;
    const float x = s.ElemX[e] - r.cx, y = s.ElemY[e] - r.cy;
    Point(r, odd ? "3" : "2", x, y);
    if (AtBaseWithRules(p, r)) WriteRulePointLabel(p, r, odd ? 3 : 2, x, y, reference);
  });
}

void WriteMarkRun(Program& p, DxfExportRun& r, int16_t start, int16_t end) {
  const store::ElementStore& s = p.store;
  ClearStrokes(r);
  // A notch's label stands at its start, and its rule moves that point: an
  // unnumbered start is found in each size by its place (as an unnumbered
  // vertex is), where the sizes hold the piece's elements in the same
  // places; a rule taken from the notch's tip would move its start as the
  // tip moves, off the cut line wherever the line turns.
  const bool byPlace = r.placesAgree;
  int32_t place = 0;
  for (int16_t e = store::ServiceElement(s, r.piece, 4); byPlace && e != start && place < kMaxWalkSteps; ++place)
    e = s.ElemNext[e];
  ForRun(p, r, start, end, [&](int16_t e) {
    ++place;
    const int16_t reference = byPlace && s.ElemNumber[e] == 0 ? PlaceReference(place) : int16_t{0};
    PushStroke(r, {s.ElemX[e] - r.cx, s.ElemY[e] - r.cy, PenCode(s.ElemValue[e]), s.ElemNumber[e], reference});
  });
  const auto count = static_cast<int32_t>(r.strokes.size()) - 1;
  r.strokes.push_back({});  // pen 0 behind the last point ends its stroke
  int32_t first = 1;
  for (int32_t i = 1; i <= count; ++i) {
    if (At(r, i).pen == 0) first = i;
    if (At(r, i).pen == 6 && At(r, i + 1).pen == 0) WriteStroke(p, r, first, i);
  }
  first = 1;
  for (int32_t i = 1; i <= count; ++i) {
    if (At(r, i).pen == 0) first = i;
    if (At(r, i).pen != 0 && At(r, i + 1).pen == 0) WriteNotchStroke(p, r, first, i);
  }
  ClearStrokes(r);
}

void WriteInnerRun(Program& p, DxfExportRun& r, int16_t start, int16_t end) {
  const store::ElementStore& s = p.store;
  ::dxf::DxfLineWriter& o = *r.out;
  ClearStrokes(r);
  ForRun(p, r, start, end, [&](int16_t e) {
    if (s.ElemType[e] == store::ElemPieceTextVertex) {
      if (s.ElemValue[e] <= 0 || p.shell.layout.switches.ShowLabels == 0) return;
      const Label l = ReadLabel(p, s.ElemValue[e]);
      const float x = l.x - r.cx, y = l.y - r.cy;
      if (Tiip(r)) {
        WriteTextEntity(r, "COMMENT:" + l.text, x, y, l.size, l.angle);
        return;
      }
      o.Pair(0, "TEXT");
      o.Pair(8, "8");
      o.Number(10, x * r.S);
      o.Number(20, y * r.S);
      o.Number(40, l.size);
      if (l.angle != 0) o.Number(50, l.angle);
      o.Pair(1, l.text);
      if (!WritesPoints(r)) return;
      Point(r, "2", x, y);
      if (AtBaseWithRules(p, r) && s.ElemNumber[e] != 0)
        WriteRulePointLabel(p, r, R12(r) ? 8 : 2, x, y, s.ElemNumber[e]);
      return;
    }
    if (s.ElemNumber[e] == 0 && r.diffPoint) return;
    int32_t pen = PenCode(s.ElemValue[e]);
    if (pen == 9) pen = 0;
    if (pen >= 2 && pen <= 4) return;
    PushStroke(r, {s.ElemX[e] - r.cx, s.ElemY[e] - r.cy, pen, s.ElemNumber[e]});
  });
  const auto count = static_cast<int32_t>(r.strokes.size()) - 1;
  r.strokes.push_back({});
  int32_t first = 1;
  for (int32_t i = 1; i <= count; ++i) {
    if (At(r, i).pen == 0) first = i;
    if (At(r, i).pen != 0 && At(r, i + 1).pen == 0) WriteStroke(p, r, first, i);
  }
  ClearStrokes(r);
}

void WriteStroke(Program& p, DxfExportRun& r, int32_t first, int32_t last) {
  ::dxf::DxfLineWriter& o = *r.out;
  // TIIP: on layer 1, each with its comment (the turn 2 at pen code 5 with
  // "Diff. Point").
  const bool tiip = Tiip(r);
  const char* layer = tiip ? "1" : "8";
  if (last == first + 1) {
    o.Pair(0, "LINE");
    if (tiip) o.Pair(999, TiipCommentText(r, 5, 1, false, At(r, first).number != 0));
    o.Pair(8, layer);
    o.Number(10, At(r, first).x * r.S);
    o.Number(20, At(r, first).y * r.S);
    o.Number(11, At(r, last).x * r.S);
    o.Number(21, At(r, last).y * r.S);
  } else if (last > first + 1) {
    o.Pair(0, "POLYLINE");
    if (tiip) o.Pair(999, "5");
    o.Pair(8, layer);
    o.Pair(66, "1");
    o.Pair(70, "2");
    for (int32_t i = first; i <= last; ++i) {
      const StrokePoint& q = At(r, i);
      o.Pair(0, "VERTEX");
      if (tiip) o.Pair(999, TiipCommentText(r, 5, q.pen == 5 && r.diffPoint ? 2 : 1, false, q.number != 0));
      o.Pair(8, layer);
      o.Number(10, At(r, i).x * r.S);
      o.Number(20, At(r, i).y * r.S);
    }
    o.Pair(0, "SEQEND");
  }
  // A stroke of one point is no line; its point is still written below.
  for (int32_t i = first; i <= last && WritesPoints(r); ++i) {
    const StrokePoint& q = At(r, i);
    if (q.number == 0 || (q.pen != 0 && q.pen != 5 && q.pen != 6)) continue;
    const bool odd = q.pen % 2 != 0;
    Point(r, odd ? "3" : "2", q.x, q.y);
    if (AtBaseWithRules(p, r)) WriteRulePointLabel(p, r, R12(r) ? 8 : odd ? 3 : 2, q.x, q.y, q.number);
  }
  for (int32_t i = first; i <= last; ++i) At(r, i).pen = 0;
}

bool IsVNotchStroke(const DxfExportRun& r, int32_t first, int32_t last) {
  if (last - first != 2 || r.strokes[static_cast<size_t>(last)].pen != 1) return false;
  const StrokePoint& a = r.strokes[static_cast<size_t>(first)];
  const StrokePoint& m = r.strokes[static_cast<size_t>(first + 1)];
  const StrokePoint& b = r.strokes[static_cast<size_t>(last)];
  const float leg1 = geomutil::VectorLength(m.x - a.x, m.y - a.y);
  const float leg2 = geomutil::VectorLength(b.x - m.x, b.y - m.y);
  return geomutil::FixThousandths(leg1 - leg2) == 0;
}

void WriteNotchStroke(Program& p, DxfExportRun& r, int32_t first, int32_t last) {
  ::dxf::DxfLineWriter& o = *r.out;
  const int32_t n = last - first;
  const StrokePoint a = At(r, first), b = At(r, last);
  if (Tiip(r)) {
    // A notch is on the cut line already; a drill hole is a POINT at its
    // start, a longer stroke an inner line.
    if (n == 1 && (b.pen == 8 || b.pen == 9)) {
      o.Pair(0, "POINT");
      o.Pair(999, TiipCommentText(r, 9, 1, false, a.number != 0 || b.number != 0));
      o.Pair(8, "1");
      o.Number(10, a.x * r.S);
      o.Number(20, a.y * r.S);
    } else if (n > 1) {
      // A V notch the cut line carries is written there.
      const auto onCutLine = [&](const std::pair<float, float>& v) { return v.first == a.x && v.second == a.y; };
      if (IsVNotchStroke(r, first, last) && std::any_of(r.tiipVNotches.begin(), r.tiipVNotches.end(), onCutLine))
        return;
      for (int32_t i = first + 1; i <= last; ++i) At(r, i).pen = 6;
      WriteStroke(p, r, first, last);
    }
    return;
  }
  if (n == 1 && r.dialect == DxfDialect::AcadR12) {
    // AutoCAD takes a notch or drill hole as the short line it is.
    o.Pair(0, "LINE");
    o.Pair(8, "4");
    o.Number(10, a.x * r.S);
    o.Number(20, a.y * r.S);
    o.Number(11, b.x * r.S);
    o.Number(21, b.y * r.S);
    return;
  }
  if (n == 1) {
    const int16_t reference = a.number != 0 ? a.number : a.place != 0 ? a.place : b.number;
    int16_t layer = 0;
    if (b.pen == 1 || b.pen == 3 || b.pen == 4) {
      layer = 4;
      Point(r, "4", a.x, a.y);
      o.Number(38, geomutil::VectorLength(b.x - a.x, b.y - a.y) * r.S);
      o.Pair(39, "0.0000");
      o.Number(50, Angle(p, a.x, a.y, b.x, b.y));
    } else if (b.pen == 8 || b.pen == 9) {
      layer = 13;
      Point(r, "13", a.x, a.y);
    }
    if (layer != 0 && AtBaseWithRules(p, r) && reference != 0) WriteRulePointLabel(p, r, layer, a.x, a.y, reference);
    return;
  }
  if (n == 2 && b.pen == 1) {
    const StrokePoint m = At(r, first + 1);
    if (!IsVNotchStroke(r, first, last)) return;
    if (r.dialect == DxfDialect::AcadR12) {
      WriteStroke(p, r, first, last);
      return;
    }
    const float mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
    Point(r, "4", mx, my);
    o.Number(38, geomutil::VectorLength(m.x - mx, m.y - my) * r.S);
    o.Number(39, geomutil::VectorLength(b.x - a.x, b.y - a.y) * r.S);
    o.Number(50, Angle(p, mx, my, m.x, m.y));
    const int16_t reference = m.number != 0 ? m.number : a.number != 0 ? a.number : b.number;
    if (AtBaseWithRules(p, r) && reference != 0) WriteRulePointLabel(p, r, 4, mx, my, reference);
    return;
  }
  if (n == 2 && b.pen == 3) {
    At(r, first + 1).pen = 6;
    At(r, last).pen = 6;
    WriteStroke(p, r, first, last);
    return;
  }
  if (n > 2) {
    for (int32_t i = first + 1; i <= last; ++i) At(r, i).pen = 6;
    WriteStroke(p, r, first, last);
  }
}

void WriteTextEntity(DxfExportRun& r, const std::string& text, float x, float y, float height, float angle) {
  ::dxf::DxfLineWriter& o = *r.out;
  o.Pair(0, "TEXT");
  o.Pair(8, "1");
  o.Number(10, x * r.S);
  o.Number(20, y * r.S);
  o.Number(40, height);
  if (angle != 0) o.Number(50, angle);
  o.Pair(1, text);
}

void WriteRulePointLabel(Program& p, DxfExportRun& r, int16_t layer, float dx, float dy, int16_t reference) {
  if (R12(r) && r.RulePointCount == 1 && r.rules) AddZeroGradeRule(p, *r.rules, 1);
  ++r.RulePointCount;
  ::dxf::DxfLineWriter& o = *r.out;
  o.Pair(0, "TEXT");
  o.Pair(8, Whole(layer));
  o.Number(10, dx * r.S);
  o.Number(20, dy * r.S);
  o.Pair(40, "0.4000");
  o.Pair(1, "#" + Whole(r.RulePointCount));
  if (r.rules) AddGradeRulePoint(p, *r.rules, r.RulePointCount, r.pieceNumber, reference, dx + r.cx, dy + r.cy);
}

void WritePieceLabels(Program& p, DxfExportRun& r) {
  if (R12(r) || Tiip(r)) {
    WriteColumnLabels(p, r);
    return;
  }
  const store::ElementStore& s = p.store;
  const int16_t h = r.piece;
  const int16_t s2 = store::ServiceElement(s, h, 2), s3 = store::ServiceElement(s, h, 3);
  const int16_t s4 = store::ServiceElement(s, h, 4);
  // A missing label has no height and no width.
  const auto read = [&](float record) {
    return geomutil::TextRecordNumber(record) != 0 ? ReadLabel(p, record) : Label{};
  };
  const bool hasAnnotation = geomutil::TextRecordNumber(s.ElemValue[s4]) != 0;
  const bool hasCategory = geomutil::TextRecordNumber(s.ElemY[s4]) != 0;
  const bool hasName = geomutil::TextRecordNumber(s.ElemX[s4]) != 0;
  const Label annotation = read(s.ElemValue[s4]);
  const Label category = read(s.ElemY[s4]);
  Label name = read(s.ElemX[s4]);
  const int16_t size = p.sizeTable.CurrentSize;

  float grain = s.ElemValue[s2];
  geomutil::NormaliseAngle(grain);
  float h0 = 0, c = 1, sn = 0;
  const bool automatic = !(name.size > 0 && category.size > 0 && annotation.size > 0);
  if (automatic) {
    const int32_t maxCells = std::max({Cells(name.text), Cells(category.text), Cells(annotation.text)});
    h0 = p.settings.PieceNameHeight > 0 ? p.settings.PieceNameHeight : 10 / p.settings.UnitFactor;
    const float room = 0.66f * (s.ElemY[h] - s.ElemX[h]);
    if (room < static_cast<float>(maxCells) / 2 * h0) h0 = room / static_cast<float>(maxCells) * 2;
    float turn = grain;
    if (turn > 90 && turn <= 270) turn += 180;
    c = std::cos(turn * kDegree);
    sn = std::sin(turn * kDegree);
  }
  const int32_t nameCells = Cells(name.text);
  if (!hasName) name.text = r.blockName;  // the piece's name is its block's
  float lastHeight = 0, lastAngle = 0;
  // A label laid out on the turned base line, or at its own placement.
  const auto put = [&](const Label& l, int32_t cells, const std::string& text, float v) {
    float x, y, height, angle;
    if (h0 != 0) {
      const float u = -static_cast<float>(cells) / 8 * h0;
      x = u * c - v * sn;
      y = u * sn + v * c;
      height = h0 / 2;
      angle = grain;
    } else {
      x = l.x - r.cx;
      y = l.y - r.cy;
      height = l.size;
      angle = l.angle;
    }
    WriteTextEntity(r, text, x, y, height, angle);
    lastHeight = height;
    lastAngle = angle;
  };
  put(name, nameCells, "Piece Name:" + name.text, 0);
  if (hasAnnotation) put(annotation, Cells(annotation.text), "Annotation:" + annotation.text, -h0);
  if (s.ElemValue[s3] != 0) WriteTextEntity(r, QuantityText(s.ElemValue[s3]), 0, -0.5f, lastHeight, lastAngle);
  if (hasCategory) put(category, Cells(category.text), "Category:" + category.text, -h0 / 2);
  WriteTextEntity(r, "Size:" + SizeName(p, size), 0, -1.5f, lastHeight, lastAngle);
}

void WriteDxfLines(::dxf::DxfLineWriter& o, std::initializer_list<std::string_view> lines) {
  for (std::string_view l : lines) o.Line(l);
}

void WriteDocumentTexts(Program& p, DxfExportRun& r, const std::string& unitWord) {
  const grading::SizeTable& t = p.sizeTable;
  const ::dxf::DxfClockTime now = ::dxf::DxfNow();
  const std::string base =
      t.BaseSize >= 1 && static_cast<size_t>(t.BaseSize) <= t.SizeNames.size() ? t.SizeNames[t.BaseSize - 1] : "";
  const struct {
    float y;
    std::string text;
  } kTexts[] = {
      {3.5f, "Style Name:" + p.files.StyleName},
      {3.0f, "Creation Date:" + ::dxf::DxfDateText(now)},
      {2.5f, "Creation Time:" + ::dxf::DxfTimeText(now)},
      {2.0f, std::string("Author: ") + ::dxf::kDxfAuthorText},
      {1.5f, "Sample Size:" + base},
      {1.0f, "Grade Rule Table:" + r.ruleTable},
      {0.5f, "Units:" + unitWord},
      {0.0f, "Tolerance: 0.01"},
  };
  for (const auto& k : kTexts) WriteTextEntity(r, k.text, 0, k.y, 0.4f, 0);
}

}  // namespace tamsu::dxf
