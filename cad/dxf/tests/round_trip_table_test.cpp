// The exchange files' round trip over drawings made by the program's own
// commands: a graded front (a curved top, an opened dart, a seam of three
// widths with a hem corner, a plain and a V notch on corners and a notch on
// a side, grain, name) with a mirrored one beside it; a graded skirt whose
// curved side changes its shape with the size; a bodice whose top seam is
// narrower than the others and whose top corners turn with the size, with
// notches on both top corners and the top side; a sleeve with a notch on
// its underarm corner and one on its cap's curve. Each is exported as AAMA
// (every size, with its rule file, with a rule file whose notch rules lie
// a rounding off their corners', the base size), TIIP and R12; each file
// is read by ezdxf and imported back, into a fresh program and into one
// that has just imported another file, and every size after a grade must
// be the drawing's: pieces, names, lines, every point of every notch, the
// sizes. What comes back is exported again as AAMA and as TIIP, and ezdxf
// finds each notch of each size once. An AutoCAD file carries lines alone,
// which come back as patterns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "cad/darts/dart_form.h"
#include "cad/darts/darts.h"
#include "cad/drafting/easy_palette.h"
#include "cad/drafting/palettes.h"
#include "cad/drafting/segment_palette.h"
#include "cad/dxf/tests/dxf_export_fixture.h"
#include "cad/dxf/tests/dxf_geometry.h"
#include "cad/geomutil/geomutil_state.h"
#include "cad/geomutil/text_store.h"
#include "cad/grading/grading.h"
#include "cad/pieces/modify_form.h"
#include "cad/pieces/piece_commands.h"
#include "cad/pieces/piece_modify.h"
#include "cad/pieces/piece_notches.h"
#include "cad/pieces/pieces.h"
#include "cad/seams/notch_form.h"
#include "cad/seams/seam_form.h"
#include "cad/seams/seams.h"
#include "cad/store/element_store.h"
#include "cad/store/element_texts.h"
#include "cad/store/layers.h"
#include "cad/store/size_cache.h"
#include "cad/translate/context_form.h"
#include "cad/translate/grain_form.h"
#include "cad/words/messages.h"
#include "common/vb_number.h"

namespace tamsu::dxf {
namespace {

using testing::DxfBlock;
using testing::Point2;
namespace cmd = tamsu::command;
namespace ui = platform::ui;

// What a piece is, as a pattern maker checks it: its name, grain ends, the
// piece line and the line round it (every vertex, curve points included),
// and its notches: where each stands and its kind (the points of its
// stroke).
struct Notch {
  Point2 at;
  std::vector<Point2> stroke;
};
struct PieceShape {
  std::string name;
  std::vector<Point2> grain, sew, cut;
  std::vector<Notch> notches;
};
using SizeShapes = std::vector<PieceShape>;  // the layer's pieces in order

// The pieces of layer `l` as the store holds them now.
SizeShapes ShapesOf(Program& p, int16_t l) {
  SizeShapes all;
  const store::ElementStore& s = p.store;
  for (int16_t h = p.layers.LayerObjectFirst[l]; h != 0;) {
    if (s.ElemType[h] != store::KindPiece && s.ElemType[h] != store::KindDigitizedPiece) {  // the pattern drafted
      h = h == p.layers.LayerObjectLast[l] ? int16_t{0} : store::NextObjectHeader(s, h);
      continue;
    }
    PieceShape piece;
    const int16_t labels = store::ServiceElement(s, h, 4);
    if (geomutil::TextRecordNumber(s.ElemX[labels]) != 0) piece.name = store::SplitTextRecord(p, s.ElemX[labels]).text;
    for (const int k : {3, 2}) {
      const int16_t g = store::ServiceElement(s, h, k);
      piece.grain.emplace_back(s.ElemX[g], s.ElemY[g]);
    }
    std::vector<std::vector<Point2>> strokes;
    std::vector<Point2> inner;
    const int16_t endA = store::SectionEnd(s, h, 1), endB = store::SectionEnd(s, h, 2);
    int section = 1;
    for (int16_t e = s.ElemNext[labels];; e = s.ElemNext[e]) {
      const Point2 q{s.ElemX[e], s.ElemY[e]};
      if (s.ElemType[e] == store::ElemOutlineVertex || s.ElemType[e] == store::ElemSeamVertex)
        (section == 1 ? piece.sew : piece.cut).push_back(q);
      // A sew line read without "Sew into Piece" comes back as the piece's
      // inner line, round which the cut line runs.
      if (s.ElemType[e] == store::ElemSymbolVertex) inner.push_back(q);
      if (s.ElemType[e] == store::ElemNotchVertex) {
        if (PenCode(s.ElemValue[e]) == 0 || strokes.empty()) strokes.emplace_back();
        strokes.back().push_back(q);
      }
      if (e == endA) section = 2;
      if (e == endB) section = 3;
      if (e == store::ObjectEnd(s, h)) break;
    }
    // A piece without a seam has its piece line alone.
    if (piece.cut.empty()) std::swap(piece.cut, piece.sew);
    if (piece.sew.empty()) piece.sew = inner;
    for (const auto& k : strokes)
      piece.notches.push_back(
          {k.size() == 3 ? Point2{(k[0].first + k[2].first) / 2, (k[0].second + k[2].second) / 2} : k[0], k});
    std::sort(piece.notches.begin(), piece.notches.end(), [](const Notch& a, const Notch& b) {
      const auto key = [](const Point2& q) { return std::pair{std::round(q.first * 100), std::round(q.second * 100)}; };
      return key(a.at) < key(b.at);
    });
    all.push_back(piece);
    h = h == p.layers.LayerObjectLast[l] ? int16_t{0} : store::NextObjectHeader(s, h);
  }
  return all;
}

std::string Print(const std::vector<Point2>& v) {
  std::string out;
  for (const Point2& q : v) out += "(" + std::to_string(q.first) + ", " + std::to_string(q.second) + ") ";
  return out;
}

// A closed line read back against the drawn one: every drawn vertex (curve
// points included) has a vertex read back within 0.01, and, unless the
// reader draws the curve again through them (`curved`), every vertex read
// back lies on the drawn line within 0.01. TIIP's reader takes each point
// of a curve as a control point and lays the curve's own points between.
void ExpectSameLine(const std::vector<Point2>& want, const std::vector<Point2>& got, const std::string& what,
                    bool curved) {
  if (want.empty()) {
    EXPECT_TRUE(got.empty()) << what << "\ngot  " << Print(got);
    return;
  }
  ASSERT_GE(got.size(), 3u) << what << "\nwant " << Print(want) << "\ngot  " << Print(got);
  double worst = 0;
  std::string where;
  for (const Point2& d : want) {
    double best = 1e30;
    for (const Point2& r : got) best = std::min(best, std::hypot(d.first - r.first, d.second - r.second));
    if (best > worst) worst = best, where = "the drawn vertex " + Print({d}) + "is missing";
  }
  for (const Point2& r : got) {
    if (curved) break;
    double best = 1e30;
    for (size_t i = 0; i + 1 < want.size() || (i + 1 == want.size() && i > 0); ++i) {
      const Point2 a = want[i], b = want[(i + 1) % want.size()];
      const double dx = b.first - a.first, dy = b.second - a.second, len2 = dx * dx + dy * dy;
      const double t = len2 == 0 ? 0 : std::clamp(((r.first - a.first) * dx + (r.second - a.second) * dy) / len2, 0.0, 1.0);
      best = std::min(best, std::hypot(r.first - a.first - t * dx, r.second - a.second - t * dy));
    }
    if (best > worst) worst = best, where = "the vertex read " + Print({r}) + "is off the line";
  }
  EXPECT_LT(worst, 0.01) << what << ": " << where << " by " << worst << "\nwant " << Print(want) << "\ngot  "
                         << Print(got);
}

void ExpectSamePieces(const SizeShapes& want, const SizeShapes& got, const std::string& what, bool curved) {
  ASSERT_EQ(got.size(), want.size()) << what << ": the pieces";
  for (size_t k = 0; k < want.size(); ++k) {
    const std::string piece = what + " piece " + std::to_string(k + 1) + " " + want[k].name;
    EXPECT_EQ(got[k].name, want[k].name) << piece;
    ExpectSameLine(want[k].cut, got[k].cut, piece + " cut line", curved);
    ExpectSameLine(want[k].sew, got[k].sew, piece + " sew line", curved);
    for (size_t g = 0; g < 2 && got[k].grain.size() == 2; ++g)
      EXPECT_LT(std::hypot(got[k].grain[g].first - want[k].grain[g].first,
                           got[k].grain[g].second - want[k].grain[g].second),
                0.01)
          << piece << " grain end " << g;
    const auto places = [](const std::vector<Notch>& v) {
      std::string out;
      for (const Notch& n : v) out += "[" + Print(n.stroke) + "] ";
      return out;
    };
    ASSERT_EQ(got[k].notches.size(), want[k].notches.size())
        << piece << " notches\nwant " << places(want[k].notches) << "\ngot  " << places(got[k].notches);
    for (size_t n = 0; n < want[k].notches.size(); ++n) {
      // Every point of the stroke: where it stands, which way it points
      // and how long it is, as well as its kind.
      const Notch &a = want[k].notches[n], &b = got[k].notches[n];
      ASSERT_EQ(b.stroke.size(), a.stroke.size()) << piece << " notch " << n << " kind";
      for (size_t i = 0; i < a.stroke.size(); ++i)
        EXPECT_LT(std::hypot(a.stroke[i].first - b.stroke[i].first, a.stroke[i].second - b.stroke[i].second), 0.01)
            << piece << " notch " << n << " point " << i << "\nwant " << Print(a.stroke) << "\ngot  "
            << Print(b.stroke);
    }
  }
}

// One export as the user makes it and the import that reads it back.
enum class Reader { Aama, Tiip, Acad };  // the import that reads a trip's file
struct Trip {
  const char* name;
  const char* button;
  int16_t addRule, shown;  // "Add Rule" ticked; every size shown
  Reader reader;
  bool everySize;            // the file holds every size
  int16_t sewIntoPiece = 0;  // "Sew into Piece" ticked for the import
  bool notchRulesOff = false;  // the notches' rules a little off their corners'
  bool tiip() const { return reader == Reader::Tiip; }
};

constexpr Trip kTrips[] = {
    {"AAMA every size", "SaveAAMADXF", 0, 1, Reader::Aama, true},
    {"AAMA every size, sewn into the piece", "SaveAAMADXF", 0, 1, Reader::Aama, true, 1},
    {"AAMA rule", "SaveAAMADXF", 1, 0, Reader::Aama, false},
    {"AAMA rule, the notches' rules off by the rounding", "SaveAAMADXF", 1, 0, Reader::Aama, false, 0, true},
    {"AAMA base size", "SaveAAMADXF", 0, 0, Reader::Aama, false},
    {"TIIP", "SaveTIIPDXF", 0, 1, Reader::Tiip, true},
    {"R12", "SaveACADDXF", 0, 1, Reader::Acad, true},
};

// The rule file as another program's rounding leaves it: in the last size
// every notch's rule (a "#" label of layer 4) lies (0.0012, 0.0044) off
// the rule of the corner it stands on.
std::string NotchRulesOff(const std::string& dxf, std::string rul) {
  const std::string label = "TEXT\r\n  8\r\n4\r\n";
  for (size_t at = dxf.find(label); at != std::string::npos; at = dxf.find(label, at + 1)) {
    const size_t hash = dxf.find("\r\n  1\r\n#", at);
    if (hash == std::string::npos) break;
    const std::string rule = dxf.substr(hash + 8, dxf.find("\r\n", hash + 8) - hash - 8);
    const std::string head = "RULE: DELTA " + rule + "\r\n";
    const size_t line = rul.find(head);
    if (line == std::string::npos) continue;
    const size_t start = line + head.size(), end = rul.find("\r\n", start);
    std::string values = rul.substr(start, end - start);
    const size_t comma = values.rfind(',');
    const size_t x = values.rfind(' ', comma) + 1;
    char last[64];
    std::snprintf(last, sizeof last, "%.4f, %.4f", std::stod(values.substr(x, comma - x)) + 0.0012,
                  std::stod(values.substr(comma + 1)) + 0.0044);
    rul.replace(start + x, end - start - x, last);
  }
  return rul;
}

constexpr int16_t kSnapVertex = 6;  // a click takes the nearest vertex

struct RoundTripTableTest : testing::RoundTripTest {
  void SetUp() override {
    RoundTripTest::SetUp();
    pieces::RegisterPieceCommands(p);
    pieces::RegisterEngineCalls(p);
    pieces::RegisterModifyStepOps(p);
    pieces::RegisterModifyCommands(p);
    pieces::RegisterNotchRecords(p);
    seams::RegisterSeamCommands(p);
    darts::RegisterDartCommands(p);
    p.layers.LayerInUse[8] = 1;
    grading::SizeTable& t = p.sizeTable;
    t.CodeCount = 1;
    t.CodeNames = {"A"};
    for (int16_t s = 1; s <= 3; ++s) t.Value(1, s) = static_cast<float>(2 * (s - 1));  // A: 0, 2, 4
    t.CurrentSize = t.BaseSize = 2;
    p.settings.CurveSectionCount = 4;
    p.seams.NotchLength = 0.5f;
    p.seams.ConcaveWidth = 0.5f;
  }
  // A palette's button started as the user starts it.
  void Start(std::span<const drafting::PaletteButton> palette, std::string_view control) {
    const drafting::PaletteButton* b = drafting::FindButton(palette, control);
    ASSERT_NE(b, nullptr) << control;
    std::vector<protamsu::testing::CommandDriver::Step> steps;
    for (int16_t k = 0; k < drafting::StepCountOf(*b); ++k) {
      const drafting::PaletteStep& s = b->steps[static_cast<size_t>(k)];
      steps.emplace_back(s.kind, std::string(s.pickMode), std::string(s.check), s.op);
    }
    run.Define(b->command, steps, b->repeat);
  }
  void Answer(const std::vector<std::string>& input) {
    for (const std::string& in : input) {
      if (in[0] == '@') {
        const size_t comma = in.find(',');
        run.Click(std::stof(in.substr(1, comma - 1)), std::stof(in.substr(comma + 1)));
      } else {
        run.Type(in);
      }
    }
  }
  void Use(std::span<const drafting::PaletteButton> palette, std::string_view control,
           const std::vector<std::string>& input) {
    Start(palette, control);
    Answer(input);
    cmd::ClearCommand(p);
  }
  // Control points typed; shift 1 makes a corner, 0 a curve point.
  void Build(const std::vector<std::pair<std::string, int16_t>>& points) {
    for (const auto& [xy, shift] : points) {
      run.Define("Pcs_CtrlPt", {{cmd::kStepPoint}});
      p.shell.PickShift = shift;
      run.Type(xy);
    }
    cmd::ClearCommand(p);
    p.command.record.CommandName = "Pcs_FinishPcs";
    p.command.record.StepCount = 0;
    cmd::BeginCommand(p);
    cmd::ExecuteCommand(p);
  }
  void Select(float x, float y) {
    run.Define("Pcs_SelPcs", {{cmd::kStepElementPair, "06 Sm Sgm"}});
    run.Click(x, y);
  }

  // A front 40 wide and 30 high, its top a curve through (20, 33); a dart
  // opened at (25, 0) as wide as A + 2; a seam of 1 + A / 4, 1.5 on the
  // right side and 2 on the top, a hem at the first corner; a plain notch
  // at the corner (40, 0), a V notch at (0, 30), a plain notch on the left
  // side; grain and a name. With `mirrored` the same drawn from x 100
  // leftwards: its outline runs the other way round.
  void DraftFront(const std::string& name, bool mirrored) {
    const auto at = [&](float x, float y) {
      const float mx = mirrored ? 100 - x : x;
      return vb::CStr(mx) + "," + vb::CStr(y);
    };
    const auto pick = [&](float x, float y) { return "@" + at(x, y); };
    cmd::SelectLayer(p, 8, 0);
    Build({{at(0, 0), 1}, {at(40, 0), 1}, {at(40, 30), 1}, {at(20, 33), 0}, {at(0, 30), 1}});
    const std::string side = at(10, 0);
    const float sx = std::stof(side), sy = 0;
    Select(sx, sy);
    Use(darts::DartPalette(), "OpenDart", {at(25, 0), at(25, 12), "8", "A+2", "Y"});
    Select(sx, sy);
    Use(seams::SeamPalette(), "SeamVal", {"1+A/4"});
    Use(seams::SeamPalette(), "ChnVal", {pick(40, 0), pick(40, 30), "1.5"});
    Use(seams::SeamPalette(), "ChnVal", {pick(40, 30), pick(0, 30), "2"});
    Use(seams::SeamPalette(), "CnrHem", {pick(0, 0), "0", "1"});
    Use(seams::SeamPalette(), "FinishSeam", {"Y"});
    Select(sx, sy);
    p.seams.NotchType = 2;
    Use(seams::NotchPalette(), "SelCtrlPt", {pick(40, 0)});
    p.seams.NotchType = 3;
    Use(seams::NotchPalette(), "SelCtrlPt", {pick(0, 30)});
    p.seams.NotchType = 2;
    Use(seams::NotchPalette(), "SnapPos", {at(0, 15)});
    Use(translate::GrainPalette(), "Grain2Pos", {at(10, 5), at(10, 25), "0"});
    Use(translate::ContextPalette(), "PcsName", {name});
  }
  // A skirt drafted as a pattern of typed points whose width grows with
  // A: waist (20 + A, 0), hip (22 + 1.5 A, 20), hem (24 + A, 60); the
  // piece on the pattern's corners with the hip a curve point, so the side
  // is a curve that changes its shape with the size; a seam of 1, a notch
  // at the hip and one at the waist corner, grain and the name "Skirt".
  void DraftSkirt() {
    cmd::SelectLayer(p, 8, 0);
    drafting::PressSegmentButton(p, "MvSgm");
    run.Type("0,0");
    cmd::ClearCommand(p);
    drafting::PressSegmentButton(p, "DwSgm");
    for (const char* at : {"20+A,0", "22+1.5*A,20", "24+A,60", "0,60", "0,0"}) run.Type(at);
    cmd::ClearCommand(p);
    const float a = p.sizeTable.Value(1, p.sizeTable.CurrentSize);
    const std::string waist = vb::CStr(20 + a), hip = vb::CStr(22 + 1.5f * a), hem = vb::CStr(24 + a);
    p.viewScale.SnapMode = kSnapVertex;
    drafting::PressEasyPieceButton(p, "SelCtrlPt");
    Answer({"@0,0", "@" + waist + ",0", "@" + hip + ",20", "@" + hem + ",60", "@0,60"});
    drafting::PressEasyPieceButton(p, "VtxPt");
    Answer({"@" + hip + ",20"});
    p.viewScale.SnapMode = geomutil::kSnapTypedCoordinates;
    drafting::PressEasyPieceButton(p, "FinishPcs");
    cmd::ClearCommand(p);
    Select(5, 0);
    Use(seams::SeamPalette(), "SeamVal", {"1"});
    Use(seams::SeamPalette(), "FinishSeam", {"Y"});
    Select(5, 0);
    p.seams.NotchType = 2;
    Use(seams::NotchPalette(), "SelCtrlPt", {"@" + hip + ",20"});
    Use(seams::NotchPalette(), "SelCtrlPt", {"@" + waist + ",0"});
    Use(translate::GrainPalette(), "Grain2Pos", {"8,10", "8,50", "0"});
    Use(translate::ContextPalette(), "PcsName", {"Skirt"});
  }
  // A bodice drafted as a pattern of typed points: bottom 30 + A wide, its
  // top rising from 20 at the left to 20 + A at the right, so that both top
  // corners change their angle with the size; a seam of 1 with 0.5 on the
  // top side, a plain notch at the top-left corner, a V at the top-right
  // one and a plain notch on the top side between them.
  void DraftBodice() {
    cmd::SelectLayer(p, 8, 0);
    drafting::PressSegmentButton(p, "MvSgm");
    run.Type("0,0");
    cmd::ClearCommand(p);
    drafting::PressSegmentButton(p, "DwSgm");
    for (const char* at : {"30+A,0", "30+A,20+A", "0,20", "0,0"}) run.Type(at);
    cmd::ClearCommand(p);
    const float a = p.sizeTable.Value(1, p.sizeTable.CurrentSize);
    const std::string right = vb::CStr(30 + a), top = vb::CStr(20 + a);
    p.viewScale.SnapMode = kSnapVertex;
    drafting::PressEasyPieceButton(p, "SelCtrlPt");
    Answer({"@0,0", "@" + right + ",0", "@" + right + "," + top, "@0,20"});
    p.viewScale.SnapMode = geomutil::kSnapTypedCoordinates;
    drafting::PressEasyPieceButton(p, "FinishPcs");
    cmd::ClearCommand(p);
    Select(5, 0);
    Use(seams::SeamPalette(), "SeamVal", {"1"});
    Use(seams::SeamPalette(), "ChnVal", {"@" + right + "," + top, "@0,20", "0.5"});
    Use(seams::SeamPalette(), "FinishSeam", {"Y"});
    Select(5, 0);
    p.seams.NotchType = 2;
    Use(seams::NotchPalette(), "SelCtrlPt", {"@0,20"});
    p.seams.NotchType = 3;
    Use(seams::NotchPalette(), "SelCtrlPt", {"@" + right + "," + top});
    p.seams.NotchType = 2;
    Use(seams::NotchPalette(), "SnapPos", {vb::CStr((30 + a) / 2) + "," + vb::CStr(20 + a / 2)});
    Use(translate::GrainPalette(), "Grain2Pos", {"8,5", "8,15", "0"});
    Use(translate::ContextPalette(), "PcsName", {"Bodice"});
  }
  // A sleeve drafted as a pattern of typed points: its cap a curve from the
  // underarm (0, 0) over (10 + A / 2, 12) to (20 + A, 0), the hem at -40; a
  // seam of 1, a notch on the underarm corner (20 + A, 0) and one on the
  // cap's curve ("Notch at the nearest outline point").
  void DraftSleeve() {
    // A cap of many points, as a sleeve is drawn: a notch on it stands
    // square to the curve, whichever of its points it stands nearest.
    p.settings.CurveSectionCount = 16;
    cmd::SelectLayer(p, 8, 0);
    drafting::PressSegmentButton(p, "MvSgm");
    run.Type("0,0");
    cmd::ClearCommand(p);
    drafting::PressSegmentButton(p, "DwSgm");
    for (const char* at : {"10+A/2,12", "20+A,0", "18+A,-40", "2,-40", "0,0"}) run.Type(at);
    cmd::ClearCommand(p);
    const float a = p.sizeTable.Value(1, p.sizeTable.CurrentSize);
    const std::string crown = vb::CStr(10 + a / 2), under = vb::CStr(20 + a), hem = vb::CStr(18 + a);
    p.viewScale.SnapMode = kSnapVertex;
    drafting::PressEasyPieceButton(p, "SelCtrlPt");
    Answer({"@0,0", "@" + crown + ",12", "@" + under + ",0", "@" + hem + ",-40", "@2,-40"});
    drafting::PressEasyPieceButton(p, "VtxPt");
    Answer({"@" + crown + ",12"});
    p.viewScale.SnapMode = geomutil::kSnapTypedCoordinates;
    drafting::PressEasyPieceButton(p, "FinishPcs");
    cmd::ClearCommand(p);
    Select(10, -40);
    Use(seams::SeamPalette(), "SeamVal", {"1"});
    Use(seams::SeamPalette(), "FinishSeam", {"Y"});
    Select(10, -40);
    p.seams.NotchType = 2;
    Use(seams::NotchPalette(), "SelCtrlPt", {"@" + under + ",0"});
    Use(seams::NotchPalette(), "SnapPos", {"2,5"});
    Use(translate::GrainPalette(), "Grain2Pos", {"10,-30", "10,-5", "0"});
    Use(translate::ContextPalette(), "PcsName", {"Sleeve"});
  }
  void DraftFronts() {
    DraftFront("Front", false);
    DraftFront("Left", true);
  }
  // A plain triangle of no notch and no seam, 20 + A wide and 25 high from
  // (x, 0); `mirrored` draws it copied and turned over, its outline the
  // other way round.
  void DraftTriangle(const std::string& name, float x, bool mirrored) {
    cmd::SelectLayer(p, 8, 0);
    const std::string left = vb::CStr(x), right = vb::CStr(x + 20) + "+A";
    if (mirrored)
      Build({{right + ",0", 1}, {left + ",0", 1}, {left + ",25", 1}});
    else
      Build({{left + ",0", 1}, {right + ",0", 1}, {left + ",25", 1}});
    Select(x, 10);
    Use(translate::GrainPalette(), "Grain2Pos", {vb::CStr(x + 5) + ",5", vb::CStr(x + 5) + ",20", "0"});
    Use(translate::ContextPalette(), "PcsName", {name});
  }
  // The notched front among two plain pieces: first, in the middle or last.
  void DraftThree(int notchedAt) {
    int plain = 0;
    for (int k = 0; k < 3; ++k) {
      if (k == notchedAt) {
        DraftFront("Front", false);
        continue;
      }
      DraftTriangle(plain == 0 ? "Tri" : "Flip", 200.0f + 60.0f * static_cast<float>(k), plain == 1);
      ++plain;
    }
  }
  // A new program in place of the one drawn with, set up as SetUp does.
  void Fresh() {
    *prog = Program{};
    messages.clear();
    messageTexts.clear();
    answers.clear();
    SetUp();
  }
  int16_t virtualData = 0;  // the grade window's "Virtual Data": the sizes kept in the pool
  enum class Drawing { Fronts, Skirt, Bodice, Sleeve, NotchedFirst, NotchedMiddle, NotchedLast };
  void ExpectTrips(Drawing drawing, std::span<const Trip> trips);
  // ezdxf finds each size the file holds: a block named after the piece
  // and the size, its cut line a closed POLYLINE on layer 1 through every
  // drawn cut-line vertex, each notch as an entity of its own (AAMA a
  // layer-4 POINT, TIIP a cut-line vertex with a direction, R12 a layer-4
  // LINE or a V's POLYLINE of layer 8), the name's text and the grain LINE
  // (layer 7, TIIP's layer 1).
  void ExpectEzdxfFinds(const std::vector<SizeShapes>& drawn, const Trip& c, const std::string& file = "Trip.dxf") {
    const std::vector<DxfBlock> blocks = testing::EzdxfBlocks(dxfFolder / file);
    if (blocks.empty()) return;  // ezdxf is not installed
    for (size_t s = 0; s < drawn.size(); ++s) {
      if (!c.everySize && static_cast<int16_t>(s + 1) != p.sizeTable.BaseSize) continue;
      for (const PieceShape& piece : drawn[s]) {
        const std::string prefix = piece.name + "-" + p.sizeTable.SizeNames[s] + "-";
        SCOPED_TRACE(prefix);
        const DxfBlock* b = nullptr;
        for (const DxfBlock& x : blocks)
          if (x.name.rfind(prefix, 0) == 0) b = &x;
        ASSERT_NE(b, nullptr);
        const auto cut = b->Of("polyline", "1");
        ASSERT_GE(cut.size(), 1u);
        EXPECT_TRUE(cut[0]->closed);
        if (b->inserted) {
          std::vector<Point2> read;
          for (const Point2& q : cut[0]->points) read.push_back(testing::Absolute(*b, q));
          ExpectSameLine(piece.cut, read, "ezdxf's cut line", true);
        }
        size_t notches = (c.tiip() ? b->Of("notch", "1") : b->Of("point", "4")).size();
        if (c.reader == Reader::Acad) {
          notches = b->Of("line", "4").size();
          for (const auto* v : b->Of("polyline", "8")) notches += v->points.size() == 3 ? 1 : 0;
        }
        EXPECT_EQ(notches, piece.notches.size());
        EXPECT_EQ(b->Of("line", c.tiip() ? "1" : "7").size(), 1u) << "the grain";
        const auto texts = b->Of("text");
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                                [&](const auto* t) { return t->text == "Piece Name:" + piece.name; }));
      }
    }
  }
  // An AutoCAD drawing holds lines alone: its import gives a pattern of
  // layer 7 for each block, and each size's cut and sew lines of each piece
  // are the lines of one of them, vertex for vertex.
  void ExpectEverySizesLinesAmongThePatterns(const std::vector<SizeShapes>& drawn) {
    std::vector<std::vector<Point2>> patterns;
    const store::ElementStore& s = p.store;
    for (int16_t h = p.layers.LayerObjectFirst[7]; h != 0;) {
      std::vector<Point2> v;
      for (int16_t e = s.ElemNext[store::ServiceElement(s, h, 4)];; e = s.ElemNext[e]) {
        v.emplace_back(s.ElemX[e], s.ElemY[e]);
        if (e == store::ObjectEnd(s, h)) break;
      }
      patterns.push_back(v);
      h = h == p.layers.LayerObjectLast[7] ? int16_t{0} : store::NextObjectHeader(s, h);
    }
    for (size_t size = 0; size < drawn.size(); ++size)
      for (const PieceShape& piece : drawn[size]) {
        const auto holds = [&](const std::vector<Point2>& pattern) {
          for (const std::vector<Point2>* line : {&piece.cut, &piece.sew})
            for (const Point2& q : *line)
              if (std::none_of(pattern.begin(), pattern.end(), [&](const Point2& r) {
                    return std::hypot(r.first - q.first, r.second - q.second) < 0.01;
                  }))
                return false;
          return true;
        };
        EXPECT_TRUE(std::any_of(patterns.begin(), patterns.end(), holds))
            << piece.name << " in size " << size + 1 << ": no pattern holds its lines (" << patterns.size()
            << " patterns)";
      }
  }
  void Grade() {
    p.command.BusyMode = cmd::kBusyReplay;
    grading::RegradeAllSizes(p);
    p.command.BusyMode = cmd::kBusyNone;
  }
  // Every size of layer l from the size cache after a grade.
  std::vector<SizeShapes> EverySizeOf(int16_t l) {
    const int16_t current = p.sizeTable.CurrentSize;
    std::vector<SizeShapes> v;
    for (int16_t s = 1; s <= p.sizeTable.SizeCount; ++s) {
      p.sizeTable.CurrentSize = s;
      store::SwapSizeGeometry(p, 0);
      v.push_back(ShapesOf(p, l));
    }
    p.sizeTable.CurrentSize = current;
    store::SwapSizeGeometry(p, 0);
    return v;
  }
};

void RoundTripTableTest::ExpectTrips(Drawing drawing, std::span<const Trip> trips) {
  const char* const kNames[] = {"fronts, ",          "skirt, ",           "bodice, ",        "sleeve, ",
                                "notched first, ", "notched middle, ", "notched last, "};
  for (const Trip& c : trips) {
    for (const bool afterAnother : {false, true}) {
      SCOPED_TRACE(std::string(kNames[static_cast<int>(drawing)]) + c.name +
                   (afterAnother ? ", after another import" : ", fresh"));
      Fresh();
      switch (drawing) {
        case Drawing::Fronts: DraftFronts(); break;
        case Drawing::Skirt: DraftSkirt(); break;
        case Drawing::Bodice: DraftBodice(); break;
        case Drawing::Sleeve: DraftSleeve(); break;
        case Drawing::NotchedFirst: DraftThree(0); break;
        case Drawing::NotchedMiddle: DraftThree(1); break;
        case Drawing::NotchedLast: DraftThree(2); break;
      }
      p.sizeCache.VirtualData = virtualData;
      Grade();
      const std::vector<SizeShapes> drawn = EverySizeOf(8);
      p.dxf.AddRuleOption = c.addRule;
      p.shell.layout.switches.ShowGrading = c.shown;
      messages.clear();
      Export("Trip.dxf", c.button);
      ASSERT_TRUE(messages.empty()) << ::testing::PrintToString(messages);
      if (!afterAnother) ExpectEzdxfFinds(drawn, c);  // the same file both times
      const std::string dxf = DxfBytes("Trip.dxf");
      std::string rul = c.addRule ? DxfBytes("Trip.rul") : "";
      if (c.notchRulesOff) {
        const std::string off = NotchRulesOff(dxf, rul);
        ASSERT_NE(off, rul) << "the notches have rules of their own";
        rul = off;
      }
      Fresh();
      p.sizeCache.VirtualData = virtualData;
      PutDxf("Trip.dxf", dxf);
      if (c.addRule) PutDxf("Trip.rul", rul);
      answers[words::kMsgOpenOverUnsaved] = ui::kAnswerYes;
      if (afterAnother) {
        PutDxf("Skirt.dxf", testing::FixtureBytes("skirt_sizes.dxf"));
        p.dxf.SameSampleOption = 1;
        Import("Skirt.dxf");
        ASSERT_EQ(p.sizeTable.SizeCount, 3);
      }
      p.dxf.SameSampleOption = c.everySize ? 1 : 0;
      p.dxf.SewIntoPieceOption = c.sewIntoPiece;
      messages.clear();
      if (c.reader == Reader::Acad) {
        t.windows.ExpectFile(DxfPath("Trip.dxf"));
        p.command.DxfImportKind = 0;
        ImportAcadDxf(p);
        EXPECT_TRUE(messages.empty()) << ::testing::PrintToString(messages);
        ExpectEverySizesLinesAmongThePatterns(drawn);
        continue;
      }
      if (c.tiip()) {
        t.windows.ExpectFile(DxfPath("Trip.dxf"));
        ImportTiipDxf(p);
      } else {
        Import("Trip.dxf");
      }
      // Asked only whether the drawing takes the file's name (No).
      EXPECT_EQ(messages, std::vector<int16_t>{7});
      const std::vector<std::string> sizes = c.everySize || c.addRule ? std::vector<std::string>{"S", "M", "L"}
                                                                       : std::vector<std::string>{"M"};
      EXPECT_EQ(p.sizeTable.SizeNames, sizes);
      Grade();
      const std::vector<SizeShapes> back = EverySizeOf(7);
      ASSERT_EQ(back.size(), sizes.size());
      for (size_t s = 0; s < back.size(); ++s)
        ExpectSamePieces(drawn[sizes.size() == 1 ? 1 : s], back[s], "size " + sizes[s], c.tiip());
      // What came back exported again, every size, as AAMA and as TIIP:
      // each notch of each size is written, once.
      if (afterAnother || sizes.size() == 1) continue;
      SCOPED_TRACE("exported again");
      Trip again = c;
      again.everySize = true;
      p.dxf.AddRuleOption = 0;
      p.shell.layout.switches.ShowGrading = 1;
      for (const Reader road : {Reader::Aama, Reader::Tiip}) {
        again.reader = road;
        messages.clear();
        Export("Again.dxf", road == Reader::Tiip ? "SaveTIIPDXF" : "SaveAAMADXF");
        ASSERT_TRUE(messages.empty()) << ::testing::PrintToString(messages);
        ExpectEzdxfFinds(drawn, again, "Again.dxf");
      }
    }
  }
}
// The drafted fronts, the skirt, the bodice and the sleeve through every
// trip.
TEST_F(RoundTripTableTest, EveryDrawingComesBackAsDrawnInEverySize) {
  for (const Drawing d : {Drawing::Fronts, Drawing::Skirt, Drawing::Bodice, Drawing::Sleeve}) ExpectTrips(d, kTrips);
}

// A notched piece among plain ones, first, in the middle and last: every
// piece's block is written by every road, whatever piece had its notches'
// places compared across the sizes before it.
// With "Virtual Data" a visit of the sizes rebuilds the layer under new
// element ids.
TEST_F(RoundTripTableTest, EveryPieceAfterANotchedOneComesBackByEveryRoad) {
  for (const int16_t pool : {0, 1}) {
    SCOPED_TRACE(pool ? "Virtual Data" : "sizes in the store");
    virtualData = pool;
    for (const Drawing d : {Drawing::NotchedFirst, Drawing::NotchedMiddle, Drawing::NotchedLast}) ExpectTrips(d, kTrips);
  }
}

// With "Add Rule" an unnumbered vertex is a grade point of its own, found
// in each size by its place: so only where every size holds the piece's
// vertices in the same places. "Back" has a curve point in the middle of
// its top in each size; "Yoke" one more in size L: its unnumbered points
// get no rule, which would move another point in L.
TEST_F(RoundTripTableTest, AnUnnumberedVertexIsAGradePointWhereEverySizeHoldsItInItsPlace) {
  command::SelectLayer(p, 7, 0);
  store::LayerTable& lt = p.layers;
  const float widths[3] = {9.5f, 10, 10.6f}, names[2] = {Text("Back"), Text("Yoke")};
  std::vector<Point2> top;  // Back's curve point in each size
  for (int16_t size = 1; size <= 3; ++size) {
    p.sizeTable.CurrentSize = size;
    lt.LayerObjectFirst[7] = lt.LayerObjectLast[7] = lt.LayerObjectCounter[7] = 0;
    for (int k = 0; k < 2; ++k) {
      const float x = 20.0f * static_cast<float>(k), w = widths[size - 1];
      const int16_t h = Piece(x, x + w, 0, 5, {x + 1, 2, x + w - 1, 2, 0, 0}, names[k]);
      Vertex(store::ElemOutlineVertex, x, 0, 0, 1);
      Vertex(store::ElemOutlineVertex, x + w, 0, 2, 2);
      Vertex(store::ElemOutlineVertex, x + w, 4, 2, 3);
      // The top bulges more as the piece widens.
      const float bulge = 0.5f + 0.4f * static_cast<float>(size - 1);
      Vertex(store::ElemOutlineVertex, x + w / 2 + 1, 4 + bulge, 1, 0);
      if (k == 1 && size == 3) Vertex(store::ElemOutlineVertex, x + w / 2, 4 + bulge, 1, 0);
      Vertex(store::ElemOutlineVertex, x, 4, 2, 4);
      if (k == 0) top.emplace_back(x + w / 2 + 1, 4 + bulge);
      EndPiece(h, x, x + w, 0, 5);
    }
    store::SwapSizeGeometry(p, 1);
  }
  p.sizeTable.CurrentSize = 2;
  store::SwapSizeGeometry(p, 0);
  p.dxf.AddRuleOption = 1;
  Export("Rule.dxf");
  ASSERT_TRUE(messages.empty()) << ::testing::PrintToString(messages);
  const std::vector<DxfBlock> blocks = testing::EzdxfBlocks(dxfFolder / "Rule.dxf");
  if (blocks.empty()) GTEST_SKIP() << "ezdxf (python3-ezdxf) is not installed";
  const auto deltas = testing::RuleDeltas(DxfBytes("Rule.rul"));
  std::map<std::string, std::vector<std::pair<Point2, int>>> labels;  // block -> each "#" text's place and rule
  for (const DxfBlock& b : blocks)
    for (const auto* t : b.Of("text"))
      if (t->text.starts_with("#")) labels[b.name.substr(0, 4)].emplace_back(testing::Absolute(b, t->points[0]), std::stoi(t->text.substr(1)));
  EXPECT_EQ(labels["Back"].size(), 7u) << "the grain ends, four corners and the curve point";
  EXPECT_EQ(labels["Yoke"].size(), 6u) << "the grain ends and four corners alone";
  bool found = false;
  for (const auto& [at, rule] : labels["Back"]) {
    if (std::hypot(at.first - top[1].first, at.second - top[1].second) > 1e-3) continue;
    found = true;
    ASSERT_TRUE(deltas.contains(rule));
    for (size_t size = 0; size < 3; ++size) {
      EXPECT_NEAR(at.first + deltas.at(rule)[size].first, top[size].first, 1e-3) << size;
      EXPECT_NEAR(at.second + deltas.at(rule)[size].second, top[size].second, 1e-3) << size;
    }
  }
  EXPECT_TRUE(found) << "the curve point is labelled";
  // "Diff. Point" leaves the unnumbered points out of the file: none of
  // them is a grade point either.
  p.dxf.DiffPointOption = 1;
  Export("Diff.dxf");
  ASSERT_TRUE(messages.empty()) << ::testing::PrintToString(messages);
  std::map<std::string, size_t> diffLabels;
  for (const DxfBlock& b : testing::EzdxfBlocks(dxfFolder / "Diff.dxf"))
    for (const auto* t : b.Of("text")) diffLabels[b.name.substr(0, 4)] += t->text.starts_with("#") ? 1 : 0;
  EXPECT_EQ(diffLabels["Back"], 6u) << "the grain ends and four corners alone";
  EXPECT_EQ(diffLabels["Yoke"], 6u);
}

// A file of every size that also names a rule table (beside it) read with
// "Same Sample": each piece once, graded from its sizes, as the same file
// naming no table gives.
TEST_F(RoundTripTableTest, EverySizeNamingARuleTableGivesEachPieceOnce) {
  const float widths[3] = {9.5f, 10, 10.6f};
  DrawBackAndYoke(widths, 1, true);
  const std::vector<Outline> drawn = EverySize(true);
  p.dxf.AddRuleOption = 1;
  Export("Rule.dxf");
  p.dxf.AddRuleOption = 0;
  p.shell.layout.switches.ShowGrading = 1;
  Export("Sizes.dxf");
  ASSERT_TRUE(messages.empty()) << ::testing::PrintToString(messages);
  std::string sizes = DxfBytes("Sizes.dxf");
  const std::string unnamed = "Grade Rule Table:\r\n";
  const size_t at = sizes.find(unnamed);
  ASSERT_NE(at, std::string::npos);
  for (const bool named : {false, true}) {
    SCOPED_TRACE(named ? "naming Rule" : "naming none");
    PutDxf("Sizes.dxf", named ? sizes.substr(0, at) + "Grade Rule Table:Rule\r\n" + sizes.substr(at + unnamed.size())
                              : sizes);
    answers[words::kMsgOpenOverUnsaved] = ui::kAnswerYes;
    p.dxf.SameSampleOption = 1;
    Import("Sizes.dxf");
    p.dxf.SameSampleOption = 0;
    ASSERT_EQ(p.sizeTable.SizeCount, 3) << ::testing::PrintToString(messages);
    EXPECT_EQ(p.layers.LayerObjectCounter[7], 2) << "Back and Yoke, each once";
    ExpectRegradesTo(drawn, true);
  }
}

}  // namespace
}  // namespace tamsu::dxf
namespace tamsu::dxf {
namespace {

// A sleeve of five sizes, XS to XL, with a notch on its cap's curve where a
// line across the cap meets it, between two of the curve's points: the
// TIIP round trip gives it back in every size on the curve at its place,
// once, the sizes nested as drawn, and the file written again from what
// came back holds it once in each size.
TEST_F(RoundTripTableTest, ANotchBetweenCurvePointsComesBackFromTiipInFiveSizes) {
  const auto fiveSizes = [&] {
    grading::SizeTable& st = p.sizeTable;
    st.SizeNames = {"XS", "S", "M", "L", "XL"};
    st.SizeCount = 5;
    for (int16_t size = 1; size <= 5; ++size) st.Value(1, size) = static_cast<float>(2 * (size - 1));
    st.CurrentSize = st.BaseSize = 3;
  };
  fiveSizes();
  DraftSleeve();
  Select(10, -40);
  p.seams.NotchType = 2;
  Use(seams::NotchPalette(), "Dir2pt", {"5,3", "5,30"});
  Grade();
  const std::vector<SizeShapes> drawn = EverySizeOf(8);
  ASSERT_EQ(drawn.size(), 5u);
  for (const SizeShapes& size : drawn) {
    ASSERT_EQ(size[0].notches.size(), 3u);
    const Point2 at = size[0].notches[1].at;
    EXPECT_FLOAT_EQ(at.first, 5);
    EXPECT_TRUE(std::none_of(size[0].cut.begin(), size[0].cut.end(), [&](const Point2& q) {
      return std::hypot(q.first - at.first, q.second - at.second) < 0.01;
    })) << "the notch stands between two of the cut line's points";
  }
  p.shell.layout.switches.ShowGrading = 1;
  Export("Trip.dxf", "SaveTIIPDXF");
  ASSERT_TRUE(messages.empty()) << ::testing::PrintToString(messages);
  const std::string dxf = DxfBytes("Trip.dxf");
  Fresh();
  PutDxf("Trip.dxf", dxf);
  answers[words::kMsgOpenOverUnsaved] = ui::kAnswerYes;
  p.dxf.SameSampleOption = 1;
  t.windows.ExpectFile(DxfPath("Trip.dxf"));
  ImportTiipDxf(p);
  EXPECT_EQ(p.sizeTable.SizeNames, (std::vector<std::string>{"XS", "S", "M", "L", "XL"}));
  Grade();
  const std::vector<SizeShapes> back = EverySizeOf(7);
  ASSERT_EQ(back.size(), 5u);
  for (size_t size = 0; size < 5; ++size) ExpectSamePieces(drawn[size], back[size], "size " + p.sizeTable.SizeNames[size], true);
  p.shell.layout.switches.ShowGrading = 1;
  messages.clear();
  Export("Again.dxf", "SaveTIIPDXF");
  ASSERT_TRUE(messages.empty()) << ::testing::PrintToString(messages);
  Trip again = kTrips[5];
  ASSERT_TRUE(again.tiip());
  ExpectEzdxfFinds(drawn, again, "Again.dxf");
}

}  // namespace
}  // namespace tamsu::dxf
namespace tamsu::dxf {
namespace {

// A trouser front of five sizes, XS to XL, its crotch a curve of two curve
// points between the crotch point and the front's fork, a notch on that
// curve placed at the nearest outline point between the two, one on the
// curve's first span, four notches
// on corners, a seam of 1: through TIIP, a grade and TIIP again, whatever
// size is the base and whether the import takes the sizes as one sample,
// every size comes back as drawn, where it was drawn, the crotch notch on
// the curve at its place, once.
struct TrouserCase {
  int16_t base;
  float firstA;         // the code A of XS; each size after adds 2
  int16_t sameSample;   // the import's "Same Sample"
  int16_t sections;     // the curves' "Section"
};

TEST_F(RoundTripTableTest, ATrouserFrontsCrotchNotchComesBackFromTiipInFiveSizes) {
  for (const TrouserCase c : {TrouserCase{3, 0, 1, 3}, TrouserCase{1, 0, 1, 3}, TrouserCase{2, -2, 1, 3},
                              TrouserCase{3, -4, 0, 3}, TrouserCase{1, 0, 0, 3}, TrouserCase{3, 0, 1, 16}}) {
    SCOPED_TRACE("sections " + std::to_string(c.sections) + ", " + "base " + std::to_string(c.base) + ", XS's A " + std::to_string(c.firstA) + ", same sample " +
                 std::to_string(c.sameSample));
    Fresh();
    grading::SizeTable& st = p.sizeTable;
    st.SizeNames = {"XS", "S", "M", "L", "XL"};
    st.SizeCount = 5;
    for (int16_t size = 1; size <= 5; ++size) st.Value(1, size) = c.firstA + static_cast<float>(2 * (size - 1));
    st.CurrentSize = st.BaseSize = c.base;
    p.settings.CurveSectionCount = c.sections;
    cmd::SelectLayer(p, 8, 0);
    drafting::PressSegmentButton(p, "MvSgm");
    run.Type("0-A/4,-28");
    cmd::ClearCommand(p);
    drafting::PressSegmentButton(p, "DwSgm");
    for (const char* at : {"3-A/8,-26.5", "5.5,-23", "7,-16", "8,0", "30+A/2,0", "32+A/2,-18", "28+A/4,-100",
                           "10-A/4,-100", "0-A/4,-28"})
      run.Type(at);
    cmd::ClearCommand(p);
    const float a = p.sizeTable.Value(1, p.sizeTable.CurrentSize);
    const auto at = [](float x, float y) { return "@" + vb::CStr(x) + "," + vb::CStr(y); };
    p.viewScale.SnapMode = kSnapVertex;
    drafting::PressEasyPieceButton(p, "SelCtrlPt");
    Answer({at(-a / 4, -28), at(3 - a / 8, -26.5f), at(5.5f, -23), at(7, -16), at(8, 0), at(30 + a / 2, 0),
            at(32 + a / 2, -18), at(28 + a / 4, -100), at(10 - a / 4, -100)});
    drafting::PressEasyPieceButton(p, "VtxPt");
    Answer({at(3 - a / 8, -26.5f), at(5.5f, -23), at(32 + a / 2, -18)});
    p.viewScale.SnapMode = geomutil::kSnapTypedCoordinates;
    drafting::PressEasyPieceButton(p, "FinishPcs");
    cmd::ClearCommand(p);
    Select(20, -100);
    Use(seams::SeamPalette(), "SeamVal", {"1"});
    Use(seams::SeamPalette(), "FinishSeam", {"Y"});
    Select(20, -100);
    p.seams.NotchType = 2;
    for (const auto& corner : {at(8, 0), at(30 + a / 2, 0), at(28 + a / 4, -100), at(10 - a / 4, -100)})
      Use(seams::NotchPalette(), "SelCtrlPt", {corner});
    Use(seams::NotchPalette(), "SnapPos", {vb::CStr(4.7f - a / 16) + ",-24.6"});
    // And one on the curve's first span, from the crotch point's corner.
    Use(seams::NotchPalette(), "SnapPos", {vb::CStr(1.5f - 3 * a / 16) + ",-27.1"});
    Use(translate::GrainPalette(), "Grain2Pos", {"18,-80", "18,-20", "0"});
    Use(translate::ContextPalette(), "PcsName", {"Front"});
    Grade();
    const std::vector<SizeShapes> drawn = EverySizeOf(8);
    ASSERT_EQ(drawn.size(), 5u);
    for (const SizeShapes& size : drawn) {
      ASSERT_EQ(size.size(), 1u);
      ASSERT_EQ(size[0].notches.size(), 6u);
      const auto& cut = size[0].cut;
      const Point2 n = size[0].notches[0].at;  // the leftmost: the crotch's
      EXPECT_TRUE(std::none_of(cut.begin(), cut.end(), [&](const Point2& q) {
        return std::hypot(q.first - n.first, q.second - n.second) < 0.01;
      })) << "the notch stands between two of the cut line's points";
    }
    p.shell.layout.switches.ShowGrading = 1;
    messages.clear();
    Export("Trip.dxf", "SaveTIIPDXF");
    ASSERT_TRUE(messages.empty()) << ::testing::PrintToString(messages);
    const std::string dxf = DxfBytes("Trip.dxf");
    Fresh();
    PutDxf("Trip.dxf", dxf);
    answers[words::kMsgOpenOverUnsaved] = ui::kAnswerYes;
    p.dxf.SameSampleOption = c.sameSample;
    t.windows.ExpectFile(DxfPath("Trip.dxf"));
    ImportTiipDxf(p);
    EXPECT_EQ(p.sizeTable.SizeNames, (std::vector<std::string>{"XS", "S", "M", "L", "XL"}));
    Grade();
    const std::vector<SizeShapes> back = EverySizeOf(7);
    ASSERT_EQ(back.size(), 5u);
    for (size_t size = 0; size < 5; ++size)
      ExpectSamePieces(drawn[size], back[size], "size " + p.sizeTable.SizeNames[size], true);
    p.shell.layout.switches.ShowGrading = 1;
    messages.clear();
    Export("Again.dxf", "SaveTIIPDXF");
    ASSERT_TRUE(messages.empty()) << ::testing::PrintToString(messages);
    Trip again = kTrips[5];
    ASSERT_TRUE(again.tiip());
    ExpectEzdxfFinds(drawn, again, "Again.dxf");
  }
}

}  // namespace
}  // namespace tamsu::dxf
