// Curve runs: the ends of the run holding a vertex and the order of two
// vertices along one run.
#include "cad/workspace/curve_runs.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "cad/program.h"
#include "cad/store/element_store.h"
#include "testing/program_fixture.h"

namespace {

using tamsu::store::ElemArcVertex;
using tamsu::store::ElemCurveVertex;
using tamsu::store::ElemOutlineVertex;
using tamsu::store::ElemSeamVertex;
using tamsu::workspace::FindCurveRunEnds;
using tamsu::workspace::MatchCurveRunEnds;

struct CurveRunsTest : protamsu::testing::ProgramFixture {
  std::map<std::string, int16_t> v;  // the vertices by name

  void SetUp() override {
    ProgramFixture::SetUp();
    UseOwnTools();
    tamsu::store::ResetElementStore(p, 0);
    p.layers.CurrentLayer = 1;
    // A piece: outline o1..o3 pen-down from its start after the service
    // elements, o4 pen up starting a second run o4..o5; seams s1..s3.
    tamsu::store::BeginObject(p, 6);
    Add("o1", ElemOutlineVertex, 1);
    Add("o2", ElemOutlineVertex, 1);
    Add("o3", ElemOutlineVertex, 1.5f);  // counts as 2
    Add("o4", ElemOutlineVertex, 0.4f);  // counts as 0: a new run
    Add("o5", ElemOutlineVertex, 1);
    Add("s1", ElemSeamVertex, 0);
    Add("s2", ElemSeamVertex, 1);
    Add("s3", ElemSeamVertex, 1);
    // A pattern: a curve c1 (pen up), c2, c3, an arc vertex, then d1, d2 and
    // a lone d3 whose pen code 0.5 counts as 0.
    tamsu::store::BeginObject(p, 2);
    Add("c1", ElemCurveVertex, 0);
    Add("c2", ElemCurveVertex, 1);
    Add("c3", ElemCurveVertex, 1);
    Add("arc", ElemArcVertex, 1);
    Add("d1", ElemCurveVertex, 1);
    Add("d2", ElemCurveVertex, 1);
    Add("d3", ElemCurveVertex, 0.5f);
  }
  void Add(const std::string& name, int16_t type, float code) {
    float value = code;
    const int16_t e = tamsu::store::AddObjectVertex(p, type, static_cast<float>(v.size()), 0, value, 0);
    ASSERT_NE(e, 0);
    p.store.ElemValue[e] = code;
    v[name] = e;
  }
  std::string Name(int16_t e) const {
    for (const auto& [name, id] : v)
      if (id == e) return name;
    return e == 0 ? "0" : "?";
  }
};

TEST_F(CurveRunsTest, RunEnds) {
  const struct {
    const char* vertex;
    const char* first;
    const char* last;  // "0": left as the caller set it
  } kCases[] = {
      {"o1", "o1", "o3"},  // the run after the service elements
      {"o3", "o1", "o3"},
      {"o4", "o4", "o5"},  // a pen-up start is its run's first
      {"o5", "o4", "o5"},
      {"s2", "s1", "s3"},  // a seam run
      {"c3", "c1", "c3"},
      {"d2", "d1", "d2"},  // after an arc vertex
      {"d3", "d3", "0"},   // no vertex after it in its run
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.vertex);
    int16_t first = -1, last = 0;
    FindCurveRunEnds(p, v[k.vertex], first, last);
    EXPECT_EQ(Name(first), k.first);
    EXPECT_EQ(Name(last), k.last);
  }
}

TEST_F(CurveRunsTest, MatchedEnds) {
  const struct {
    const char *a, *b, *first, *last;
  } kCases[] = {
      {"o1", "o3", "o1", "o3"},
      {"o3", "o1", "o1", "o3"},  // b before a
      {"o2", "o3", "o2", "o3"},
      {"o2", "o5", "o2", "0"},   // two runs: refused
      {"o5", "o2", "o5", "0"},
      {"c3", "c1", "c1", "c3"},
      {"c2", "d1", "c2", "0"},   // the arc vertex parts them
      {"s2", "s3", "s3", "0"},   // seams are taken as curves: their run is not walked
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(testing::Message() << k.a << " " << k.b);
    int16_t first = -1, last = -1;
    MatchCurveRunEnds(p, v[k.a], v[k.b], first, last);
    EXPECT_EQ(Name(first), k.first);
    EXPECT_EQ(Name(last), k.last);
  }
}

TEST_F(CurveRunsTest, WalksStopAfterOneTurnOfARing) {
  // Three pen-down curve vertices linked into a ring of their own, as a
  // damaged store may hold them.
  const int16_t a = v["c1"], b = v["c2"], c = v["c3"];
  tamsu::store::ElementStore& s = p.store;
  s.ElemValue[a] = 1;
  s.ElemNext[a] = b, s.ElemNext[b] = c, s.ElemNext[c] = a;
  s.ElemPrev[a] = c, s.ElemPrev[b] = a, s.ElemPrev[c] = b;
  int16_t first = 0, last = 0;
  FindCurveRunEnds(p, b, first, last);
  EXPECT_EQ(Name(first), "c3");
  EXPECT_EQ(Name(last), "c2");
  MatchCurveRunEnds(p, b, a, first, last);
  EXPECT_EQ(Name(first), "c1");
  EXPECT_EQ(Name(last), "c2");
}

}  // namespace
