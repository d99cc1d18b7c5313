// A piece graded by its own journal (a dart whose width grows with the size
// code, a seam with a hem corner) exported as the program keeps it: every
// size's cut and sew line read back by ezdxf, and every grade point of the
// rule file rebuilt from the base block lands where the size's own block
// has it, for AAMA and Lectra, in both geometry modes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cad/darts/dart_form.h"
#include "cad/darts/darts.h"
#include "cad/dxf/aama_export.h"
#include "cad/dxf/r12_export.h"
#include "cad/dxf/tests/dxf_geometry.h"
#include "cad/grading/grading.h"
#include "cad/pieces/modify_form.h"
#include "cad/pieces/tests/journaled_piece_test.h"
#include "cad/seams/seams.h"
#include "cad/store/element_store.h"
#include "cad/store/size_cache.h"
#include "cad/store/store_debug.h"
#include "testing/seam_sides.h"

namespace {

using namespace tamsu;
namespace cmd = tamsu::command;
namespace fs = std::filesystem;
using tamsu::dxf::testing::Absolute;
using tamsu::dxf::testing::DxfBlock;
using tamsu::dxf::testing::Point2;

constexpr int16_t kSnapVertex = 6;

struct GradedPieceTest : piecetest::JournaledPieceTest {
  void Fresh(int16_t pooled) {
    auto fresh = std::make_unique<tamsu::Program>();
    *prog = std::move(*fresh);
    SetUp();
    p.sizeCache.VirtualData = pooled;
    store::ResetSizeGeometryCache(p);
  }
  void SetUp() override {
    JournaledPieceTest::SetUp();
    darts::RegisterDartCommands(p);
    seams::RegisterSeamCommands(p);
    pieces::RegisterModifyStepOps(p);
    auto& t = p.sizeTable;
    t.SizeCount = 3;
    t.CodeCount = 1;
    t.SizeNames = {"S", "M", "L"};
    t.CodeNames = {"A"};
    for (int16_t s = 1; s <= 3; ++s) t.Value(1, s) = static_cast<float>(2 * (s - 1));  // A: 0, 2, 4
    t.CurrentSize = t.BaseSize = 1;
    p.settings.CurveSectionCount = 1;
    fs::create_directories(drive / "ProTamsu" / "Dxf");
  }
  void DartButton(const char* control, const std::vector<std::string>& inputs) {
    darts::PressDartButton(p, control);
    for (const std::string& in : inputs) run.Type(in);
  }
  // A 40 x 30 piece, a dart opened at (25, 0) whose width grows with A, a
  // seam of 1 with a hem corner at (0, 0), regraded into every size.
  void DrawAndGrade() {
    Build({{"0,0", 1}, {"20,0", 1}, {"40,0", 1}, {"40,30", 1}, {"0,30", 1}});
    Select();
    DartButton("OpenDart", {"25,0", "25,20", "15", "A+2", "Y"});
    Select();
    run.Define("Sem_SeamVal", {{cmd::kStepValue}});
    run.Type("1");
    run.Define("Sem_CnrHem", {{cmd::kStepControlPoint}, {cmd::kStepValue}, {cmd::kStepValue}}, 1);
    run.Click(0, 0);
    run.Type("0");
    run.Type("1");
    run.Define("Sem_FinishSeam", {{cmd::kStepString, "", "", -51}});
    run.Type("Y");
    p.command.BusyMode = cmd::kBusyReplay;
    grading::RegradeAllSizes(p);
    p.command.BusyMode = cmd::kBusyNone;
  }
  fs::path Export(const std::string& name, bool lectra, int16_t addRule) {
    p.dxf.AddRuleOption = addRule;
    p.shell.layout.switches.ShowGrading = addRule ? 0 : 1;
    const std::string path = "C:\\ProTamsu\\Dxf\\" + name;
    if (lectra)
      tamsu::dxf::WriteR12Export(p, path, tamsu::dxf::kR12Lectra, 1, "Metric");
    else
      tamsu::dxf::WriteAamaExport(p, path, 1, "Metric");
    return drive / "ProTamsu" / "Dxf" / name;
  }
  // The vertices of section k (1 sew line, 2 cut line) of the layer's
  // piece in `size`, from the size cache.
  std::vector<Point2> Section(int16_t size, int k) {
    const int16_t current = p.sizeTable.CurrentSize;
    p.sizeTable.CurrentSize = size;
    store::SwapSizeGeometry(p, 0);
    std::vector<Point2> out;
    const store::ElementStore& s = p.store;
    const int16_t h = p.layers.LayerObjectFirst[8];
    int16_t e = k == 1 ? store::ServiceElement(s, h, 4) : store::SectionEnd(s, h, 1);
    const int16_t last = store::SectionEnd(s, h, k);
    do {
      e = s.ElemNext[e];
      out.emplace_back(s.ElemX[e], s.ElemY[e]);
    } while (e != last && out.size() < 1000);
    p.sizeTable.CurrentSize = current;
    store::SwapSizeGeometry(p, 0);
    return out;
  }
};

double Distance(const Point2& a, const Point2& b) { return std::hypot(a.first - b.first, a.second - b.second); }

TEST_F(GradedPieceTest, EveryGradePointRebuildsFromTheBaseBlockAndTheRuleFile) {
  for (const int16_t pooled : {int16_t{0}, int16_t{1}}) {
    for (const bool lectra : {false, true}) {
      SCOPED_TRACE(std::to_string(pooled) + (lectra ? " Lectra" : " AAMA"));
      Fresh(pooled);
      DrawAndGrade();
      const std::vector<DxfBlock> rule = tamsu::dxf::testing::EzdxfBlocks(Export("Rule.dxf", lectra, 1));
      const std::vector<DxfBlock> sizes = tamsu::dxf::testing::EzdxfBlocks(Export("Sizes.dxf", lectra, 0));
      if (rule.empty()) GTEST_SKIP() << "ezdxf (python3-ezdxf) is not installed";
      const auto deltas = tamsu::dxf::testing::RuleDeltas(ReadHost(drive / "ProTamsu" / "Dxf" / "Rule.rul"));
      ASSERT_EQ(rule.size(), 1u) << "the base size alone";
      ASSERT_EQ(sizes.size(), 3u) << "a block per size";
      // A label follows the POINT it labels; the size blocks hold the same
      // POINTs in the same order.
      int k = -1, labels = 0;
      for (const tamsu::dxf::testing::DxfEntity& e : rule[0].entities) {
        if (e.kind == "point") ++k;
        if (e.kind != "text" || e.text.empty() || e.text[0] != '#') continue;
        ++labels;
        const int n = std::stoi(e.text.substr(1));
        ASSERT_TRUE(deltas.contains(n)) << e.text;
        ASSERT_GE(k, 0);
        const Point2 base = Absolute(rule[0], rule[0].Of("point")[static_cast<size_t>(k)]->points[0]);
        EXPECT_LT(Distance(base, Absolute(rule[0], e.points[0])), 1e-4) << e.text << " stands on its point";
        for (size_t s = 0; s < 3; ++s) {
          const auto points = sizes[s].Of("point");
          ASSERT_LT(static_cast<size_t>(k), points.size());
          const Point2 want = Absolute(sizes[s], points[static_cast<size_t>(k)]->points[0]);
          const Point2 rebuilt{base.first + deltas.at(n)[s].first, base.second + deltas.at(n)[s].second};
          EXPECT_LT(Distance(rebuilt, want), 0.01) << e.text << " on layer " << e.layer << " in size " << s + 1;
        }
      }
      EXPECT_GE(labels, 20) << "grain ends, cut line and sew line";
    }
  }
}

TEST_F(GradedPieceTest, EverySizesCutAndSewLineReadBackWhole) {
  for (const int16_t pooled : {int16_t{0}, int16_t{1}}) {
    SCOPED_TRACE(pooled);
    Fresh(pooled);
    DrawAndGrade();
    const std::string before = store::DumpStore(p);
    const std::vector<DxfBlock> sizes = tamsu::dxf::testing::EzdxfBlocks(Export("Sizes.dxf", false, 0));
    if (sizes.empty()) GTEST_SKIP() << "ezdxf (python3-ezdxf) is not installed";
    EXPECT_EQ(store::DumpStore(p), before);
    ASSERT_EQ(sizes.size(), 3u);
    for (int16_t s = 1; s <= 3; ++s) {
      SCOPED_TRACE(s);
      const DxfBlock& b = sizes[static_cast<size_t>(s - 1)];
      EXPECT_TRUE(b.inserted) << b.name;
      for (const auto& [layer, section] : {std::pair{"1", 2}, std::pair{"14", 1}}) {
        const auto lines = b.Of("polyline", layer);
        ASSERT_EQ(lines.size(), 1u) << layer;
        EXPECT_TRUE(lines[0]->closed) << layer;
        const std::vector<Point2> want = Section(s, section);
        ASSERT_EQ(lines[0]->points.size(), want.size()) << layer;
        for (size_t i = 0; i < want.size(); ++i)
          EXPECT_LT(Distance(Absolute(b, lines[0]->points[i]), want[i]), 0.01) << layer << " vertex " << i;
      }
    }
    EXPECT_GT(Distance(Section(1, 1)[4], Section(3, 1)[4]), 1) << "the dart's leg end moves with the size";
  }
}

// A seam 3 or 5 wide round a dart 2 wide in the base size (A + 2, growing
// with the size), upright or slanted: ezdxf reads every size's cut line as
// the program holds it, one ring that never crosses itself, nowhere nearer
// the size's sew line than the seam's width nor, across the dart's mouth,
// farther than a square corner's mitre.
TEST_F(GradedPieceTest, ACutLineWiderThanItsDartsMouthReadsBackSimpleInEverySize) {
  for (const char* pivot : {"25,20", "31,10", "19,10"})
    for (const char* width : {"3", "5"}) {
      SCOPED_TRACE(std::string("pivot ") + pivot + ", seam " + width);
      Fresh(0);
      Build({{"0,0", 1}, {"20,0", 1}, {"40,0", 1}, {"40,30", 1}, {"0,30", 1}});
      Select();
      DartButton("OpenDart", {"25,0", pivot, "2", "A+2", "Y"});
      Select();
      run.Define("Sem_SeamVal", {{cmd::kStepValue}});
      run.Type(width);
      run.Define("Sem_FinishSeam", {{cmd::kStepString, "", "", -51}});
      run.Type("Y");
      p.command.BusyMode = cmd::kBusyReplay;
      grading::RegradeAllSizes(p);
      p.command.BusyMode = cmd::kBusyNone;
      const std::vector<DxfBlock> sizes = tamsu::dxf::testing::EzdxfBlocks(Export("Sizes.dxf", false, 0));
      if (sizes.empty()) GTEST_SKIP() << "ezdxf (python3-ezdxf) is not installed";
      ASSERT_EQ(sizes.size(), 3u) << "a block per size";
      const double w = std::stod(width);
      for (int16_t s = 1; s <= 3; ++s) {
        SCOPED_TRACE(s);
        const DxfBlock& b = sizes[static_cast<size_t>(s - 1)];
        const auto lines = b.Of("polyline", "1"), sews = b.Of("polyline", "14");
        ASSERT_EQ(lines.size(), 1u);
        ASSERT_EQ(sews.size(), 1u);
        const std::vector<Point2> want = Section(s, 2);
        ASSERT_EQ(lines[0]->points.size(), want.size());
        std::vector<protamsu::testing::RingXY> ring;
        for (size_t i = 0; i < want.size(); ++i) {
          const Point2 q = Absolute(b, lines[0]->points[i]);
          EXPECT_LT(Distance(q, want[i]), 0.01) << "vertex " << i;
          ring.push_back({q.first, q.second});
        }
        EXPECT_EQ(protamsu::testing::RingCrossings(ring), "");
        std::vector<Point2> sew;
        for (const Point2& q : sews[0]->points) sew.push_back(Absolute(b, q));
        for (const Point2& q : lines[0]->points) {
          const Point2 c = Absolute(b, q);
          double d = 1e30;
          for (size_t i = 0; i + 1 < sew.size(); ++i) {
            const double dx = sew[i + 1].first - sew[i].first, dy = sew[i + 1].second - sew[i].second;
            const double l2 = dx * dx + dy * dy;
            const double t = l2 > 0 ? std::clamp(((c.first - sew[i].first) * dx + (c.second - sew[i].second) * dy) / l2,
                                                 0.0, 1.0)
                                    : 0.0;
            d = std::min(d, std::hypot(c.first - sew[i].first - t * dx, c.second - sew[i].second - t * dy));
          }
          EXPECT_GE(d, w - 0.01) << "a cut point in the allowance at " << c.first << "," << c.second;
          if (std::fabs(c.first - 26) < w + 4 && c.second < 1) {
            EXPECT_LE(d, w * std::sqrt(2.0) + 0.01) << "a spike at the mouth, " << c.first << "," << c.second;
          }
        }
      }
    }
}

}  // namespace
