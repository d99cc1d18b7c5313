// cad/dxf: the grade-rule file of the DXF exports (grade_rule_file.h).
#include "cad/dxf/grade_rule_file.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include "cad/digitizer/digitizer.h"
#include "cad/dxf/size_visit.h"
#include "cad/geomutil/lookups.h"
#include "cad/geomutil/text_util.h"
#include "cad/program.h"
#include "cad/store/size_cache.h"
#include "common/vb_error.h"
#include "common/vb_record_file.h"
#include "platform/paths.h"

namespace tamsu::dxf {

namespace {

constexpr int16_t kFirstMacroLayer = 7, kLastMacroLayer = 12;
constexpr int32_t kMaxWalkSteps = 65536;

size_t Record(const GradeRuleCollection& g, int32_t n, int16_t size) {
  return static_cast<size_t>(n) * static_cast<size_t>(g.sizes) + static_cast<size_t>(size);
}

// The vertex numbered `number` exactly (the labels give each vertex's own
// number), 0 when the piece has none. The service elements keep section
// counters in ElemNumber and are no vertices; nor does a missing number
// fall back on another vertex, which would grade the point by another's
// steps.
int16_t VertexNumbered(const Program& p, int16_t header, int16_t number) {
  const store::ElementStore& s = p.store;
  const int16_t end = store::ObjectEnd(s, header);
  int16_t e = store::ServiceElement(s, header, 4);
  for (int32_t guard = 0; number != 0 && e != end && guard < kMaxWalkSteps; ++guard) {
    e = s.ElemNext[e];
    if (s.ElemNumber[e] == number) return e;
  }
  return 0;
}

// The element at `place` after the piece's service elements (1 the first).
int16_t VertexAtPlace(const Program& p, int16_t header, int32_t place) {
  const store::ElementStore& s = p.store;
  const int16_t end = store::ObjectEnd(s, header);
  int16_t e = store::ServiceElement(s, header, 4);
  for (int32_t k = 0; k < place; ++k) {
    if (e == end || k >= kMaxWalkSteps) return 0;
    e = s.ElemNext[e];
  }
  return e;
}

// The element of a grade point: the grain ends by -1 and -2, an unnumbered
// vertex by its place, else the vertex of that number.
int16_t PointElement(const Program& p, int16_t header, int16_t reference) {
  if (header == 0) return 0;
  if (reference == -1) return store::ServiceElement(p.store, header, 3);
  if (reference == -2) return store::ServiceElement(p.store, header, 2);
  if (reference <= kFirstPlaceReference) return VertexAtPlace(p, header, kFirstPlaceReference - reference + 1);
  return VertexNumbered(p, header, reference);
}

// Steps from size to size of one point's positions (found[s] false: step 0,
// and the next size steps from the last position found), turned into
// offsets about the base size and written as rule n.
void WriteRule(Program& p, GradeRuleCollection& g, int32_t n, const std::vector<float>& xs,
               const std::vector<float>& ys, const std::vector<bool>& found) {
  digitizer::DigitizerState& d = p.digitizer;
  const int16_t sizes = g.sizes;
  const int16_t kept = std::min<int16_t>(sizes, digitizer::kGradeEntrySizes);
  bool any = false;
  float px = 0, py = 0;
  for (int16_t s = 1; s <= kept; ++s) {
    const auto i = static_cast<size_t>(s);
    d.GradeDeltaX[i] = d.GradeDeltaY[i] = 0;
    if (!found[i]) continue;
    if (any) d.GradeDeltaX[i] = xs[i] - px, d.GradeDeltaY[i] = ys[i] - py;
    px = xs[i], py = ys[i];
    any = true;
  }
  // The offsets are taken about the base size; the size shown stays.
  int16_t& current = p.sizeTable.CurrentSize;
  const int16_t shown = current;
  current = p.sizeTable.BaseSize;
  for (auto* axis : {&d.GradeDeltaX, &d.GradeDeltaY}) {
    d.GradeWork = *axis;
    digitizer::GetRuleRowDeltas(p, 0, 1);
    *axis = d.GradeWork;
  }
  current = shown;
  std::string line;
  for (int16_t s = 1; s <= kept; ++s) {
    const auto i = static_cast<size_t>(s);
    line += "   ";
    line += ::dxf::FormatDxfNumber(d.GradeDeltaX[i] * g.S);
    line += ", ";
    line += ::dxf::FormatDxfNumber(d.GradeDeltaY[i] * g.S);
  }
  g.out->Line("RULE: DELTA " + std::to_string(n));
  g.out->Line(line);
}

// The objects of the CurrentLayer by number, and each one's vertices by
// number, laid out once for a pass over many points.
struct LayerIndex {
  std::unordered_map<int16_t, int16_t> pieces;
  std::unordered_map<int16_t, std::unordered_map<int32_t, int16_t>> vertices;

  explicit LayerIndex(const Program& p) {
    const store::ElementStore& s = p.store;
    const int16_t l = p.layers.CurrentLayer;
    if (p.layers.LayerObjectFirst[l] == 0) return;
    int16_t h = p.layers.LayerObjectFirst[l];
    for (int32_t guard = 0; guard < kMaxWalkSteps; ++guard) {
      pieces.emplace(s.ElemNumber[h], h);
      if (h == p.layers.LayerObjectLast[l]) break;
      h = s.ElemNext[store::ObjectEnd(s, h)];
    }
  }
  int16_t Element(const Program& p, int16_t piece, int16_t reference) {
    const auto it = pieces.find(piece);
    if (it == pieces.end()) return 0;
    const int16_t h = it->second;
    if (reference < 0) return PointElement(p, h, reference);
    auto [v, fresh] = vertices.try_emplace(h);
    if (fresh) {
      // The vertices alone, the first of each number (VertexNumbered).
      const store::ElementStore& s = p.store;
      const int16_t end = store::ObjectEnd(s, h);
      int16_t e = store::ServiceElement(s, h, 4);
      for (int32_t guard = 0; e != end && guard < kMaxWalkSteps; ++guard) {
        e = s.ElemNext[e];
        if (s.ElemNumber[e] != 0) v->second.emplace(s.ElemNumber[e], e);
      }
    }
    const auto f = v->second.find(reference);
    return f != v->second.end() ? f->second : int16_t{0};
  }
};

}  // namespace

void BeginGradeRuleFile(Program& p, GradeRuleCollection& g, const std::string& path, float scale,
                        const std::string& unitWord) {
  const grading::SizeTable& t = p.sizeTable;
  if (t.SizeCount < 1) vb::Raise(vb::kErrInvalidCall, "The grade-rule file needs at least one size");
  const std::string name = geomutil::FileNameOfPath(path);
  const size_t dot = name.find('.');
  g.name = dot == std::string::npos ? name : name.substr(0, dot);
  g.S = scale;
  g.sizes = t.SizeCount;
  g.pooled = p.sizeCache.VirtualData != 0;
  g.records.clear();
  g.out = std::make_unique<::dxf::DxfLineWriter>(geomutil::FolderOfPath(path) + g.name + ".rul");
  const ::dxf::DxfClockTime now = ::dxf::DxfNow();
  ::dxf::DxfLineWriter& o = *g.out;
  o.Line("ANSI/AAMA VERSION: 1.0.0");
  o.Line(std::string("Author: ") + ::dxf::kDxfAuthorText);
  o.Line("Creation Date:" + ::dxf::DxfDateText(now));
  o.Line("Creation Time:" + ::dxf::DxfTimeText(now));
  o.Line("Units:" + unitWord);
  o.Line("Grade Rule Table:" + g.name);
  o.Line("Sample Size:" + t.SizeNames[static_cast<size_t>(t.BaseSize - 1)]);
  o.Line("Number of Sizes: " + std::to_string(t.SizeCount) + " ");
  std::string list = "Size List:";
  for (int16_t s = 1; s <= t.SizeCount; ++s) list += "    " + t.SizeNames[static_cast<size_t>(s - 1)];
  o.Line(list);
  o.Line("Rules Displayed as: Incremental");
  if (g.pooled) {
    // Records of an earlier run are never read as this run's.
    std::error_code ec;
    std::filesystem::remove(platform::HostPath(kRuleDataPath), ec);
  }
}

void AddGradeRulePoint(Program& p, GradeRuleCollection& g, int32_t n, int16_t piece, int16_t reference, float x,
                       float y) {
  grading::SizeTable& t = p.sizeTable;
  const int16_t base = t.BaseSize;
  if (g.pooled) {
    const size_t at = Record(g, n, base);
    if (g.records.size() <= at) g.records.resize(Record(g, n + 1, 0) + 1);
    g.records[at] = {g.r12 ? int16_t{0} : p.layers.CurrentLayer, piece, reference, x, y};
    return;
  }
  const auto kept = static_cast<size_t>(std::min<int16_t>(g.sizes, digitizer::kGradeEntrySizes));
  std::vector<float> xs(kept + 1), ys(kept + 1);
  std::vector<bool> found(kept + 1);
  {
    std::optional<SizeVisit> own;
    SizeVisit& visit = g.visit ? *g.visit : own.emplace(p);
    const int16_t l = p.layers.CurrentLayer;
    for (int16_t s = 1; s <= static_cast<int16_t>(kept); ++s) {
      if (!visit.Show(l, s) || p.layers.LayerObjectFirst[l] == 0 || piece == 0) continue;
      const int16_t e = PointElement(p, geomutil::FindObjectByNumber(p, piece), reference);
      if (e == 0) continue;
      const auto i = static_cast<size_t>(s);
      xs[i] = p.store.ElemX[e], ys[i] = p.store.ElemY[e], found[i] = true;
    }
    // The block writer goes on in the size it was writing.
    visit.Show(l, visit.StartSize());
  }
  WriteRule(p, g, n, xs, ys, found);
}

bool VertexPlacesAgree(Program& p, GradeRuleCollection& g, int16_t piece) {
  const auto layout = [&p](int16_t header) {
    std::vector<std::pair<int16_t, int16_t>> v;  // type and number of each element
    const store::ElementStore& s = p.store;
    const int16_t end = store::ObjectEnd(s, header);
    int16_t e = store::ServiceElement(s, header, 4);
    for (int32_t guard = 0; e != end && guard < kMaxWalkSteps; ++guard) {
      e = s.ElemNext[e];
      v.emplace_back(s.ElemType[e], s.ElemNumber[e]);
    }
    return v;
  };
  const int16_t l = p.layers.CurrentLayer;
  const int16_t h = geomutil::FindObjectByNumber(p, piece);
  if (piece == 0 || h == 0) return false;
  const auto base = layout(h);
  const auto kept = std::min<int16_t>(g.sizes, digitizer::kGradeEntrySizes);
  std::optional<SizeVisit> own;
  SizeVisit& visit = g.visit ? *g.visit : own.emplace(p);
  bool agree = true;
  for (int16_t s = 1; s <= kept && agree; ++s) {
    if (!visit.Show(l, s) || p.layers.LayerObjectFirst[l] == 0) continue;
    const int16_t other = geomutil::FindObjectByNumber(p, piece);
    agree = other != 0 && layout(other) == base;
  }
  visit.Show(l, visit.StartSize());
  return agree;
}

int16_t PlaceReference(int32_t place) {
  const int32_t reference = kFirstPlaceReference - (place - 1);
  return place >= 1 && reference >= -32768 ? static_cast<int16_t>(reference) : int16_t{0};
}

void AddZeroGradeRule(Program& p, GradeRuleCollection& g, int32_t n) {
  const auto kept = static_cast<size_t>(std::min<int16_t>(g.sizes, digitizer::kGradeEntrySizes));
  WriteRule(p, g, n, std::vector<float>(kept + 1), std::vector<float>(kept + 1), std::vector<bool>(kept + 1));
}

void EndGradeRuleFile(Program& p, GradeRuleCollection& g, int32_t pointCount) {
  // R12's rule 1 was written with its first point; it is not written twice.
  const int32_t firstPoint = g.r12 ? 2 : 1;
  if (g.pooled && pointCount >= firstPoint) {
    const int16_t base = p.sizeTable.BaseSize;
    g.records.resize(Record(g, pointCount + 1, 0) + 1);
    {
      std::optional<SizeVisit> own;
      SizeVisit& visit = g.visit ? *g.visit : own.emplace(p);
      const int16_t start = p.layers.CurrentLayer;
      const int16_t firstLayer = g.r12 ? start : kFirstMacroLayer;
      const int16_t lastLayer = g.r12 ? start : kLastMacroLayer;
      for (int16_t l = firstLayer; l <= lastLayer; ++l) {
        for (int16_t s = 1; s <= g.sizes; ++s) {
          if (s == base || !visit.Show(l, s) || p.layers.LayerObjectFirst[l] == 0) continue;
          LayerIndex index(p);
          for (int32_t n = firstPoint; n <= pointCount; ++n) {
            const RuleDataRecord& b = g.records[Record(g, n, base)];
            if ((!g.r12 && b.layer != l) || b.piece == 0) continue;
            const int16_t e = index.Element(p, b.piece, b.reference);
            if (e == 0) continue;
            g.records[Record(g, n, s)] = {b.layer, b.piece, b.reference, p.store.ElemX[e], p.store.ElemY[e]};
          }
        }
      }
      visit.Return();
    }
    const auto kept = static_cast<size_t>(std::min<int16_t>(g.sizes, digitizer::kGradeEntrySizes));
    std::vector<float> xs(kept + 1), ys(kept + 1);
    std::vector<bool> found(kept + 1);
    for (int32_t n = firstPoint; n <= pointCount; ++n) {
      const RuleDataRecord& b = g.records[Record(g, n, base)];
      for (size_t s = 1; s <= kept; ++s) {
        const RuleDataRecord& q = g.records[Record(g, n, static_cast<int16_t>(s))];
        found[s] = q.piece == b.piece && q.reference == b.reference && q.piece != 0;
        xs[s] = q.x, ys[s] = q.y;
      }
      WriteRule(p, g, n, xs, ys, found);
    }
    // The work file, as the records stand.
    std::string bytes;
    bytes.reserve(g.records.size() * kRuleDataRecordLength);
    for (size_t i = 1; i < g.records.size(); ++i) {
      const RuleDataRecord& q = g.records[i];
      const auto put = [&bytes](const void* v, size_t n) { bytes.append(static_cast<const char*>(v), n); };
      put(&q.layer, 2), put(&q.piece, 2), put(&q.reference, 2), put(&q.x, 4), put(&q.y, 4);
    }
    vb::BinaryFile f(kRuleDataPath);
    f.Put(1, bytes);
    f.Close();
  }
  g.out->Line("END");
  g.out->Close();
  g.out.reset();
}

void ReplaceDxfAndRuleFile(Program& p, ::dxf::DxfLineWriter& dxf, GradeRuleCollection* rules, int32_t pointCount) {
  if (rules == nullptr) {
    dxf.Close();
    return;
  }
  dxf.Seal();
  EndGradeRuleFile(p, *rules, pointCount);
  if (BetweenPairRenames) BetweenPairRenames();
  dxf.Close();
}

}  // namespace tamsu::dxf
