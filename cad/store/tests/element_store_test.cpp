// The element store: the ring and its free list, points, objects with their
// sections and numbers, and the deletions. The ring check runs after every
// operation.
#include "cad/store/element_store.h"

#include <gmock/gmock.h>

#include <array>
#include <vector>

#include "cad/store/size_cache.h"
#include "store_fixture.h"

using namespace tamsu::store;
using storetest::StoreFixture;
using storetest::Walk;

namespace {

using Store = StoreFixture;

TEST_F(Store, ProgramStartsWithARingToBuild) {
  tamsu::Program fresh;
  EXPECT_TRUE(StoreResetNeeded(fresh));  // so the first drawing reset builds the ring
  // Before it is built there is nothing to give, and no full store to warn of.
  EXPECT_EQ(AllocElement(fresh, 7), 7);
  EXPECT_EQ(fresh.store.StoreFullWarned, 0);
  EXPECT_EQ(fresh.store.StoreRefusals, 0);
  BeginObject(fresh, KindPiece);
  EXPECT_EQ(fresh.store.CurrentObject, 0) << "no object begun";
  EXPECT_FALSE(StoreResetNeeded(p));
  EXPECT_EQ(p.store.FreeListHead, 1);
  EXPECT_EQ(p.store.FreeListTail, -1);
  EXPECT_EQ(Ring(), "");
}

TEST_F(Store, AllocationTakesTheHeadAndFreedIdsGoBehindTheTail) {
  int16_t a = -1;  // the free tail: new runs begin in front of the free head
  for (int16_t want : {1, 2, 3}) {
    const int16_t e = AllocElement(p, a);
    EXPECT_EQ(e, want);
    a = e;
  }
  EXPECT_EQ(p.store.FreeElementCount, 59997);
  EXPECT_EQ(p.store.DrawingChanged, 1);
  FreeElement(p, 2);
  EXPECT_EQ(p.store.FreeListTail, 2);
  EXPECT_EQ(p.store.ElemNext[1], 3);
  EXPECT_EQ(AllocElement(p, 3), 4);  // the head, not the id just freed
  EXPECT_EQ(Walk(p, -1, 5), (std::vector<int16_t>{-1, 2, 1, 3, 4}));
}

TEST_F(Store, RelinkBehindItsOwnPredecessorChangesNothing) {
  const auto before = p.store.ElemNext.v;
  RelinkElement(p, 5, 4);
  EXPECT_EQ(p.store.ElemNext.v, before);
  RelinkElement(p, 5, 9);
  EXPECT_EQ(Walk(p, 4, 4), (std::vector<int16_t>{4, 6, 7, 8}));
  EXPECT_EQ(Walk(p, 9, 3), (std::vector<int16_t>{9, 5, 10}));
}

TEST_F(Store, FullStoreRefusesWithOneMessageUntilAnAllocationSucceeds) {
  int16_t last = -1;
  for (int i = 0; i < 65532; ++i) last = AllocElement(p, last);
  EXPECT_EQ(p.store.FreeElementCount, -5532);
  EXPECT_TRUE(messages.empty());
  for (int i = 0; i < 5; ++i) EXPECT_EQ(AllocElement(p, last), last);  // refused: the anchor comes back
  EXPECT_EQ(messages, std::vector<int16_t>{kMsgStoreFull});
  FreeElement(p, last);
  const int16_t again = AllocElement(p, p.store.ElemPrev[last]);
  EXPECT_NE(again, 0);
  EXPECT_EQ(AllocElement(p, again), again);
  EXPECT_EQ(messages.size(), 2u);  // a new refusal after a success is told again
}

TEST_F(Store, PointListsAndTheirCounters) {
  UseLayer(7);
  p.shell.layout.GeometryColour = 0x00FF00;
  p.command.record.FamilyColour = 255;
  p.shell.layout.LineType = 2;
  const int16_t a = AddPoint(p, ElemPoint, 1, 2, 0, 0);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(p.layers.LayerPointFirst[7], 1);
  EXPECT_EQ(p.layers.LayerPointLast[7], 1);
  EXPECT_EQ(p.store.ElemAttr[a], 2552);
  const int16_t b = AddPoint(p, ElemCircle, 3, 4, 5, 0);
  p.store.NumberingLayer = 0;
  const int16_t c = AddPoint(p, ElemPoint, 6, 7, 0, 0);  // not numbered
  EXPECT_EQ(p.store.ElemNumber[a], 1);
  EXPECT_EQ(p.store.ElemNumber[b], 2);
  EXPECT_EQ(p.store.ElemNumber[c], 0);
  EXPECT_EQ(Ring(), "");
  EXPECT_THAT(Read("Temp.Mac"), testing::HasSubstr("1,0,0,0,0,0\r\n"));

  // Another layer's list begins in front of the free head; layer 7 grows inside its run.
  UseLayer(8);
  const int16_t d = AddPoint(p, ElemPoint, 0, 0, 0, 0);
  UseLayer(7);
  const int16_t e = AddPoint(p, ElemPoint, 9, 9, 0, 0);
  EXPECT_EQ(p.store.ElemNext[c], e);
  EXPECT_EQ(p.store.ElemNext[e], d);
  EXPECT_EQ(p.layers.LayerPointCounter[7], 3);
  EXPECT_EQ(Ring(), "");

  p.layers.LayerInUse[7] = 1;
  p.layers.LayerCommandCount[7] = 3;
  for (int16_t pt : {b, a, e, c}) {
    DeletePoint(p, pt);
    EXPECT_EQ(Ring(), "") << pt;
  }
  EXPECT_EQ(p.layers.LayerPointFirst[7], 0);
  EXPECT_EQ(p.layers.LayerPointCounter[7], 0);
  EXPECT_EQ(p.layers.LayerInUse[7], 0);
  EXPECT_EQ(p.layers.LayerCommandCount[7], 0);  // no objects either: its journal describes nothing
  EXPECT_THAT(Read("Temp.Mac"), testing::HasSubstr("0,1,0,0,0,0\r\n"));
}

TEST_F(Store, InsertionAnchorKeepsTheOrderOfConsecutivePoints) {
  UseLayer(1);
  const int16_t a = AddPoint(p, ElemPoint, 0, 0, 0, 0);
  const int16_t z = AddPoint(p, ElemPoint, 0, 0, 0, 0);
  p.store.InsertAnchors[0] = a;
  const int16_t b = AddPoint(p, ElemPoint, 0, 0, 0, 0);
  const int16_t c = AddPoint(p, ElemPoint, 0, 0, 0, 0);
  EXPECT_EQ(Walk(p, a, 4), (std::vector<int16_t>{a, b, c, z}));
  EXPECT_EQ(p.layers.LayerPointLast[1], z);
  EXPECT_EQ(Ring(), "");
}

// Behind the element before the first point, a point is put before it and
// begins the list.
TEST_F(Store, AnAnchorBeforeTheFirstPointPutsTheNewPointFirst) {
  UseLayer(1);
  const int16_t a = AddPoint(p, ElemPoint, 0, 0, 0, 0);
  const int16_t z = AddPoint(p, ElemPoint, 0, 0, 0, 0);
  p.store.InsertAnchors[0] = p.store.ElemPrev[a];
  const int16_t b = AddPoint(p, ElemPoint, 0, 0, 0, 0);
  p.store.InsertAnchors[0] = 0;
  EXPECT_EQ(p.layers.LayerPointFirst[1], b);
  EXPECT_EQ(Walk(p, b, 3), (std::vector<int16_t>{b, a, z}));
  EXPECT_EQ(Ring(), "");
}

// A point id kept past its deletion names a free element: deleting it again
// changes nothing; deleting a point of a list of one empties only that list.
TEST_F(Store, DeletingAFreedPointAgainChangesNothing) {
  UseLayer(1);
  const int16_t a = AddPoint(p, ElemPoint, 0, 0, 0, 0);
  const int16_t b = AddPoint(p, ElemPoint, 0, 0, 0, 0);
  DeletePoint(p, a);
  const int32_t count = p.store.FreeElementCount;
  DeletePoint(p, a);
  EXPECT_EQ(p.store.FreeElementCount, count);
  EXPECT_EQ(p.layers.LayerPointFirst[1], b);
  EXPECT_EQ(p.layers.LayerPointLast[1], b);
  EXPECT_EQ(Ring(), "");
}

TEST_F(Store, DeletePointsOfTypeErasesAndDeletesOnlyThatType) {
  UseLayer(2);
  for (int16_t t : {ElemPoint, ElemCircle, ElemPoint, ElemInfiniteLine, ElemPoint}) AddPoint(p, t, 0, 0, 0, 0);
  DeletePointsOfType(p, ElemPoint);
  EXPECT_EQ(Ring(), "");
  const int16_t f = p.layers.LayerPointFirst[2];
  EXPECT_EQ(p.store.ElemType[f], ElemCircle);
  EXPECT_EQ(p.store.ElemType[p.layers.LayerPointLast[2]], ElemInfiniteLine);
  EXPECT_EQ(p.store.ElemNext[f], p.layers.LayerPointLast[2]);
}

// Element numbers and places of the vertices of a piece, by the order in
// which its sections are filled.
TEST_F(Store, PieceVerticesGoIntoTheirSectionsWithTheirNumbers) {
  UseLayer(7);
  BeginObject(p, KindPiece);
  const int16_t h = p.store.CurrentObject;
  const struct {
    int16_t type;
    int16_t number;
  } kAdds[] = {
      {ElemOutlineVertex, 1}, {ElemOutlineVertex, 2}, {ElemSeamVertex, 10001}, {ElemNotchVertex, 20001},
      {ElemSymbolVertex, 25001}, {ElemOutlineVertex, 3}, {ElemSeamVertex, 10002}, {ElemPieceTextVertex, 25002},
      {ElemNotchVertex, 20002},
  };
  for (auto c : kAdds) {
    float v = 1;
    const int16_t e = AddObjectVertex(p, c.type, 0, 0, v, 0);
    EXPECT_EQ(p.store.ElemNumber[e], c.number) << c.type;
    EXPECT_EQ(Ring(), "");
  }
  // Ring order: header, service 1..4, then section after section.
  std::vector<int16_t> types;
  for (int16_t e : Walk(p, p.store.ElemNext[ServiceElement(p.store, h, 4)], 9)) types.push_back(p.store.ElemType[e]);
  EXPECT_EQ(types, (std::vector<int16_t>{31, 31, 31, 62, 62, 64, 64, 63, 65}));
  EXPECT_EQ(p.store.ElemNumber[ServiceElement(p.store, h, 2)], 10002);
  EXPECT_EQ(p.store.ElemType[ObjectEnd(p.store, h)], ElemPieceTextVertex);
  EXPECT_EQ(p.store.ElemValue[ServiceElement(p.store, h, 3)], 1);  // the quantity
  EXPECT_EQ(p.store.ElemNumber[h], 1);
}

TEST_F(Store, VertexWithoutCurrentObjectBeginsOneOfTheFamilysKind) {
  const struct {
    const char* family;
    int16_t kind;
  } kFamilies[] = {{"Pcs", 6}, {"Pdg", 7}, {"Dim", 3}, {"Tex", 4}, {"Hat", 5}, {"Geo", 2}, {"", 2}};
  UseLayer(3);
  for (auto c : kFamilies) {
    p.store.CurrentObject = 0;
    p.command.record.CommandFamily = c.family;
    float v = 1;
    AddObjectVertex(p, ElemHatchLine, 0, 0, v, 0);
    EXPECT_EQ(p.store.ElemType[p.store.CurrentObject], c.kind) << c.family;
  }
  EXPECT_EQ(Ring(), "");
}

TEST_F(Store, PatternChainStartsPenUpAndPenUpMovesJoin) {
  UseLayer(7);
  BeginObject(p, KindPattern);
  const int16_t h = p.store.CurrentObject;
  float v = 1;
  const int16_t a = AddObjectVertex(p, ElemOutlineVertex, 1, 1, v, 0);
  EXPECT_EQ(v, 0);  // a chain starts pen-up
  v = 0;
  const int16_t b = AddObjectVertex(p, ElemOutlineVertex, 2, 2, v, 0);
  EXPECT_EQ(a, b);  // the second move overwrote the first
  EXPECT_EQ(p.store.ElemX[a], 2);
  EXPECT_EQ(ObjectEnd(p.store, h), a);
  v = 1;
  const int16_t c = AddObjectVertex(p, ElemOutlineVertex, 3, 3, v, 0);
  EXPECT_NE(c, a);
  EXPECT_EQ(p.store.ElemNumber[c], 2);
  // A figure behind a lone pen-up move takes the move's place.
  v = 0;
  const int16_t move = AddObjectVertex(p, ElemOutlineVertex, 4, 4, v, 0);
  EXPECT_NE(move, c);
  v = 1;
  EXPECT_EQ(AddObjectVertex(p, ElemCircleVertex, 5, 5, v, 0), move);
  EXPECT_EQ(p.store.ElemType[move], ElemCircleVertex);
  EXPECT_EQ(ObjectEnd(p.store, h), move);
  EXPECT_EQ(Ring(), "");
}

TEST_F(Store, DegenerateLastObjectIsDeletedWhenTheNextBegins) {
  const struct {
    int16_t kind;
    int vertices;
    float value;  // of the vertices
    bool deleted;
  } kCases[] = {
      {KindPattern, 1, 0, true},   // a lone pen-up move
      {KindPattern, 2, 1, false},
      {KindPiece, 2, 1, true},     // zero width, two vertices
      {KindPiece, 3, 1, false},    // three vertices stay
      {KindDigitizedPiece, 1, 1, true},
  };
  for (auto c : kCases) {
    ResetElementStore(p, 0);
    UseLayer(7);
    BeginObject(p, c.kind);
    const int16_t h = p.store.CurrentObject;
    for (int i = 0; i < c.vertices; ++i) {
      float v = c.value;
      AddObjectVertex(p, ElemOutlineVertex, static_cast<float>(i), 0, v, 0);
    }
    BeginObject(p, KindPattern);
    EXPECT_EQ(p.store.ElemType[h] == 0, c.deleted) << c.kind << " " << c.vertices;
    EXPECT_EQ(p.layers.LayerObjectFirst[7] == p.store.CurrentObject, c.deleted);
    EXPECT_EQ(Ring(), "");
  }
}

TEST_F(Store, EmptyLastObjectIsReusedInPlace) {
  UseLayer(7);
  BeginObject(p, KindPattern);
  const int16_t h = p.store.CurrentObject;
  BeginObject(p, KindPiece);
  EXPECT_EQ(p.store.CurrentObject, h);
  EXPECT_EQ(p.store.ElemType[h], KindPiece);
  EXPECT_EQ(p.store.ElemNumber[h], 1);
  EXPECT_EQ(p.layers.LayerObjectCounter[7], 1);
  // A seam vertex on a reused object without outline goes behind service element 4.
  float v = 1;
  const int16_t s = AddObjectVertex(p, ElemSeamVertex, 0, 0, v, 0);
  EXPECT_EQ(p.store.ElemPrev[s], ServiceElement(p.store, h, 4));
  EXPECT_EQ(p.store.ElemNumber[s], 10001);
  EXPECT_EQ(Ring(), "");
}

// Vertices added to a reused object in any order still land section after
// section, and taking a section away again ends.
TEST_F(Store, ReusedObjectKeepsItsSectionsInOrder) {
  const struct {
    int16_t kind;
    std::vector<int16_t> added;  // vertex types in the order a command adds them
    std::vector<int16_t> stored;
  } kCases[] = {
      {KindPiece, {62, 31, 31}, {31, 31, 62}},
      {KindPiece, {64, 62, 31}, {31, 62, 64}},
      {KindPiece, {63, 31}, {31, 63}},
      {KindText, {31, 52}, {52, 31}},
  };
  for (const auto& c : kCases) {
    ResetElementStore(p, 0);
    UseLayer(7);
    BeginObject(p, KindPattern);
    const int16_t h = p.store.CurrentObject;
    BeginObject(p, c.kind);
    ASSERT_EQ(p.store.CurrentObject, h);
    for (int16_t t : c.added) {
      float v = 1;
      AddObjectVertex(p, t, 0, 0, v, 0);
    }
    EXPECT_EQ(Ring(), "") << c.kind << " " << c.added[0];
    std::vector<int16_t> types;
    for (int16_t e = p.store.ElemNext[ServiceElement(p.store, h, 4)];; e = p.store.ElemNext[e]) {
      types.push_back(p.store.ElemType[e]);
      if (e == ObjectEnd(p.store, h) || types.size() > c.stored.size()) break;
    }
    EXPECT_EQ(types, c.stored) << c.kind << " " << c.added[0];
    if (c.kind == KindPiece && c.added[0] != 63) {
      DeletePieceSection(p, h, kDeleteSeams);
      EXPECT_EQ(Ring(), "");
    }
  }
}

TEST_F(Store, ObjectBegunInAFullStoreGivesBackWhatItTook) {
  UseLayer(7);
  int16_t last = -1;
  for (int i = 0; i < 65529; ++i) last = AllocElement(p, last);  // three left before the floor
  p.layers.LayerPointFirst[1] = 1;  // keep them in a run the check knows
  p.layers.LayerPointLast[1] = last;
  const int32_t count = p.store.FreeElementCount;
  BeginObject(p, KindPiece);
  EXPECT_EQ(p.store.CurrentObject, 0);
  EXPECT_EQ(p.layers.LayerObjectFirst[7], 0);
  EXPECT_EQ(p.store.FreeElementCount, count);
  EXPECT_EQ(messages, std::vector<int16_t>{kMsgStoreFull});
  for (int i = 0; i < 3; ++i) {  // each vertex tries to begin the object again
    float v = 1;
    EXPECT_EQ(AddObjectVertex(p, ElemOutlineVertex, 0, 0, v, 1), 0);
  }
  EXPECT_EQ(messages, std::vector<int16_t>{kMsgStoreFull});  // still told once
  EXPECT_EQ(p.store.FreeElementCount, count);
  EXPECT_EQ(Ring(), "");
  // Three ids are left before the floor: points still get them.
  for (int i = 0; i < 3; ++i) EXPECT_NE(AddPoint(p, ElemPoint, 0, 0, 0, 0), 0);
  EXPECT_EQ(Ring(), "");
}

TEST_F(Store, ForcedNumbersWhileNumberingIsOff) {
  UseLayer(7);
  p.store.NumberingLayer = 0;
  BeginObject(p, KindPattern);
  float v = 1;
  const int16_t a = AddObjectVertexCarryingNumber(p, ElemCurveVertex, 0, 0, v, 7);
  EXPECT_EQ(p.store.ElemNumber[a], 7);
  EXPECT_EQ(p.store.ElemNumber[ServiceElement(p.store, p.store.CurrentObject, 1)], 7);
  v = 1;
  EXPECT_EQ(p.store.ElemNumber[AddObjectVertex(p, ElemCurveVertex, 0, 0, v, 1)], 0);
  // A negative number is refused whole; a flag past 1000 only means "not
  // drawn" and carries no number.
  const int16_t end = ObjectEnd(p.store, p.store.CurrentObject);
  v = 1;
  EXPECT_EQ(AddObjectVertexCarryingNumber(p, ElemCurveVertex, 0, 0, v, -3), 0);
  EXPECT_EQ(ObjectEnd(p.store, p.store.CurrentObject), end);
  v = 1;
  EXPECT_EQ(p.store.ElemNumber[AddObjectVertex(p, ElemCurveVertex, 0, 0, v, 5000)], 0);
  EXPECT_EQ(p.store.ElemNumber[ServiceElement(p.store, p.store.CurrentObject, 1)], 7);
  // Number 0 is a vertex copied unnumbered: it is added, and numbers nothing.
  v = 1;
  const int16_t unnumbered = AddObjectVertexCarryingNumber(p, ElemCurveVertex, 3, 0, v, 0);
  ASSERT_NE(unnumbered, 0);
  EXPECT_EQ(ObjectEnd(p.store, p.store.CurrentObject), unnumbered);
  EXPECT_EQ(p.store.ElemNumber[unnumbered], 0);
  EXPECT_EQ(p.store.ElemNumber[ServiceElement(p.store, p.store.CurrentObject, 1)], 7);
}

// An element carries the number of the command that makes it: on a
// journaled layer the one its record will get, a repetition the one its
// record already has, elsewhere the layer's count.
TEST_F(Store, NewElementsCarryTheirCommandsNumber) {
  const struct {
    int16_t layer, recordFromStep, want;
  } kCases[] = {{8, 0, 5}, {8, 2, 4}, {3, 0, 4}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.layer * 10 + c.recordFromStep);
    UseLayer(c.layer);
    p.layers.LayerCommandCount[c.layer] = 4;
    p.command.MacroLayer = c.layer;
    p.command.record.RecordFromStep = c.recordFromStep;
    const int16_t pt = AddPoint(p, ElemPoint, 0, 0, 0, 0);
    ASSERT_NE(pt, 0);
    EXPECT_EQ(p.store.ElemCommand[pt], c.want);
  }
}

TEST_F(Store, VertexCounterWrapsPast32767) {
  UseLayer(7);
  BeginObject(p, KindPattern);
  p.store.ElemNumber[ServiceElement(p.store, p.store.CurrentObject, 1)] = 32767;
  float v = 1;
  EXPECT_EQ(p.store.ElemNumber[AddObjectVertex(p, ElemCircleVertex, 0, 0, v, 0)], -32767);
}

// A piece with outline 1..3, seam 10001..10002, notch 20001, symbols 25001..25002.
struct PieceFixture : StoreFixture {
  int16_t h = 0;
  std::vector<int16_t> outline, seam, notch, symbol;
  void SetUp() override {
    StoreFixture::SetUp();
    outline.clear(), seam.clear(), notch.clear(), symbol.clear();
    UseLayer(7);
    BeginObject(p, KindPiece);
    h = p.store.CurrentObject;
    auto add = [&](int16_t t, float v) {
      return AddObjectVertex(p, t, static_cast<float>(outline.size() + seam.size()), 1, v, 0);
    };
    for (int i = 0; i < 3; ++i) outline.push_back(add(ElemOutlineVertex, i ? 1.0f : 0.0f));
    for (int i = 0; i < 2; ++i) seam.push_back(add(ElemSeamVertex, 1));
    notch.push_back(add(ElemNotchVertex, 1));
    symbol.push_back(add(ElemSymbolVertex, 0));
    symbol.push_back(add(ElemSymbolVertex, 8));
  }
  int16_t End(int k) { return SectionEnd(p.store, h, k); }
};

TEST_F(PieceFixture, DeletingVerticesRepairsTheSectionEnds) {
  DeleteObjectVertex(p, notch[0]);  // the only notch: section 3 becomes empty
  EXPECT_EQ(End(3), 0);
  EXPECT_EQ(Ring(), "");
  DeleteObjectVertex(p, seam[1]);
  EXPECT_EQ(End(2), seam[0]);
  DeleteObjectVertex(p, outline[2]);
  EXPECT_EQ(End(1), outline[1]);
  DeleteObjectVertex(p, symbol[1]);  // the end reference moves back
  EXPECT_EQ(ObjectEnd(p.store, h), symbol[0]);
  EXPECT_EQ(End(4), symbol[0]);
  EXPECT_EQ(Ring(), "");
  for (int16_t v : {symbol[0], seam[0], outline[1], outline[0]}) {
    DeleteObjectVertex(p, v);
    EXPECT_EQ(Ring(), "");
  }
  EXPECT_EQ(p.store.ElemType[h], 0);  // gone with its last vertex
  EXPECT_EQ(p.layers.LayerObjectFirst[7], 0);
  EXPECT_EQ(p.store.CurrentObject, 0);
  EXPECT_EQ(p.store.FreeElementCount, kFreeCountAfterReset);
}

// A vertex id kept past its deletion names a free element: deleting it
// again changes nothing, neither the free list nor its count.
TEST_F(PieceFixture, DeletingAFreedVertexAgainChangesNothing) {
  DeleteObjectVertex(p, outline[2]);
  const std::string before = Ring();
  const int32_t count = p.store.FreeElementCount;
  const int16_t head = p.store.FreeListHead, tail = p.store.FreeListTail;
  DeleteObjectVertex(p, outline[2]);
  EXPECT_EQ(Ring(), before);
  EXPECT_EQ(Ring(), "");
  EXPECT_EQ(p.store.FreeElementCount, count);
  EXPECT_EQ(p.store.FreeListHead, head);
  EXPECT_EQ(p.store.FreeListTail, tail);
}

// The mark a screen clear leaves (picks see what was drawn after it) moves
// back off a vertex deleted under it, and stays where it was when another
// vertex goes.
TEST_F(PieceFixture, TheClearMarkMovesBackOffADeletedVertexOnly) {
  p.store.ClearedObject = h;
  p.store.ClearedObjectEnd = seam[1];
  DeleteObjectVertex(p, outline[1]);
  EXPECT_EQ(p.store.ClearedObjectEnd, seam[1]);
  DeleteObjectVertex(p, seam[1]);
  EXPECT_EQ(p.store.ClearedObjectEnd, seam[0]);
  p.store.ClearedObjectEnd = notch[0];
  DeletePieceSection(p, h, kDeleteNotches);
  EXPECT_EQ(p.store.ClearedObjectEnd, seam[0]) << "the element before the section";
  EXPECT_EQ(Ring(), "");
}

// The insertion anchor goes with the vertex it names, and only with it.
TEST_F(PieceFixture, TheInsertionAnchorGoesWithItsVertexOnly) {
  p.store.InsertAnchors[1] = outline[1];
  DeleteObjectVertex(p, seam[1]);
  EXPECT_EQ(p.store.InsertAnchors[1], outline[1]);
  DeletePieceSection(p, h, kDeleteNotches);
  EXPECT_EQ(p.store.InsertAnchors[1], outline[1]);
  p.store.InsertAnchors[1] = symbol[0];
  DeletePieceSection(p, h, kDeleteSymbols);
  EXPECT_EQ(p.store.InsertAnchors[1], 0);
  p.store.InsertAnchors[1] = outline[2];
  DeleteObjectVertex(p, outline[2]);
  EXPECT_EQ(p.store.InsertAnchors[1], 0);
  EXPECT_EQ(Ring(), "");
}

TEST_F(PieceFixture, DeletePieceSectionTakesOneSection) {
  const struct {
    int16_t code;
    int section;
    std::vector<int16_t> kept;  // vertex types left, in order
    float right;                // the piece's box then ends there
  } kCases[] = {
      {kDeleteSeams, 2, {31, 31, 31, 64, 63, 63}, 5},
      {kDeleteNotches, 3, {31, 31, 31, 62, 62, 63, 63}, 5},
      {kDeleteSymbols, 4, {31, 31, 31, 62, 62, 64}, 4},
  };
  for (const auto& c : kCases) {
    SetUp();
    DeletePieceSection(p, h, c.code);
    EXPECT_EQ(Ring(), "") << c.code;
    EXPECT_EQ(End(c.section), 0) << c.code;
    std::vector<int16_t> types;
    for (int16_t e = p.store.ElemNext[ServiceElement(p.store, h, 4)];; e = p.store.ElemNext[e]) {
      types.push_back(p.store.ElemType[e]);
      if (e == ObjectEnd(p.store, h)) break;
    }
    EXPECT_EQ(types, c.kept) << c.code;
    EXPECT_EQ(p.store.ElemY[h], c.right) << c.code;  // the box's right edge
    TearDown();
  }
}

TEST_F(PieceFixture, SymbolDeletionCanKeepPieceTexts) {
  float v = 3;
  const int16_t text = AddObjectVertex(p, ElemPieceTextVertex, 0, 0, v, 0);
  v = 0;
  const int16_t after = AddObjectVertex(p, ElemSymbolVertex, 0, 0, v, 0);
  p.store.InsertAnchors[1] = symbol[1];
  v = 5;
  AddObjectVertex(p, ElemPieceTextVertex, 0, 0, v, 0);  // between the symbols
  p.store.InsertAnchors[1] = 0;
  DeletePieceSection(p, h, kDeleteSymbolsKeepTexts);
  EXPECT_EQ(Ring(), "");
  EXPECT_EQ(p.store.ElemType[text], ElemPieceTextVertex);
  EXPECT_EQ(p.store.ElemType[after], 0);
  EXPECT_EQ(p.store.ElemType[symbol[0]], 0);
  EXPECT_EQ(p.store.ElemType[ObjectEnd(p.store, h)], ElemPieceTextVertex);
}

TEST_F(PieceFixture, SymbolPenCodeIsTheLastDigitOfItsFigure) {
  EXPECT_EQ(SymbolPenCode(p, symbol[0]), 8);
  EXPECT_EQ(SymbolPenCode(p, symbol[1]), 0);  // not a figure start
  EXPECT_EQ(SymbolPenCode(p, outline[0]), 0);
  p.store.ElemValue[symbol[1]] = 12.5f;  // 12 (half to even), digit 2
  EXPECT_EQ(SymbolPenCode(p, symbol[0]), 2);
}

TEST_F(PieceFixture, DeleteObjectAndObjectsOfKind) {
  BeginObject(p, KindText);
  float v = 0;
  AddObjectVertex(p, ElemTextAnchor, 0, 0, v, 0);
  const int16_t text = p.store.CurrentObject;
  BeginObject(p, KindPiece);
  v = 1;
  AddObjectVertex(p, ElemOutlineVertex, 0, 0, v, 0);
  DeleteObjectsOfKind(p, KindPiece);
  EXPECT_EQ(Ring(), "");
  EXPECT_EQ(p.layers.LayerObjectFirst[7], text);
  EXPECT_EQ(p.layers.LayerObjectLast[7], text);
  DeleteObject(p, text);
  EXPECT_EQ(p.layers.LayerObjectFirst[7], 0);
  EXPECT_EQ(p.layers.LayerObjectCounter[7], 0);
  EXPECT_EQ(Ring(), "");
}

// The segment marked once, and twice (a replayed pick repeated): the second
// marking finds its vertices freed and deletes nothing more.
TEST_F(PieceFixture, MarkedSegmentsFiguresAndPointsAreDeleted) {
  for (const bool twice : {false, true}) {
    SCOPED_TRACE(twice ? "the segment marked twice" : "once");
    SetUp();
    const int16_t pt = AddPoint(p, ElemPoint, 0, 0, 0, 0);
    tamsu::workspace::WorkspaceSelection& w = p.workspace.Selection;
    w.SelCount = 0;
    // The outline segment from vertex 1 to vertex 2, the symbol figure, the point.
    std::vector<std::array<int16_t, 3>> entries = {
        {outline[0], h, 1}, {outline[1], h, 1}, {symbol[0], h, 1}, {pt, 0, 0}};
    if (twice) entries.insert(entries.begin() + 2, {{outline[0], h, 1}, {outline[1], h, 1}});
    for (const auto& e : entries) {
      ++w.SelCount;
      w.SelNode[w.SelCount] = e[0];
      w.SelOwner[w.SelCount] = e[1];
      w.SelTag[w.SelCount] = e[2];
    }
    DeleteMarkedObjects(p);
    EXPECT_EQ(Ring(), "");
    EXPECT_EQ(w.SelCount, 0);
    EXPECT_EQ(p.store.ElemType[outline[0]], 0);  // pen-up start of the segment
    EXPECT_EQ(p.store.ElemType[outline[1]], ElemOutlineVertex);  // the rest goes on from it, pen-up
    EXPECT_EQ(p.store.ElemValue[outline[1]], 0);
    EXPECT_EQ(p.store.ElemType[symbol[0]], 0);
    EXPECT_EQ(p.store.ElemType[symbol[1]], 0);
    EXPECT_EQ(p.layers.LayerPointFirst[7], 0);
  }
}

}  // namespace

namespace {

// The check itself: each corruption is one a store fault could leave.
TEST_F(Store, RingCheckFindsBrokenRuns) {
  const struct {
    const char* fault;
    void (*corrupt)(tamsu::Program&);
  } kFaults[] = {
      {"one-way link", [](tamsu::Program& q) { q.store.ElemPrev[5] = 7; }},
      {"point list half empty", [](tamsu::Program& q) { q.layers.LayerPointFirst[3] = 0; }},
      {"two runs share an id", [](tamsu::Program& q) { q.layers.LayerPointLast[3] = q.store.FreeListHead; }},
      {"count off", [](tamsu::Program& q) { q.store.FreeElementCount += 1; }},
      {"free element typed", [](tamsu::Program& q) { q.store.ElemType[q.store.FreeListTail] = 21; }},
      {"section end outside", [](tamsu::Program& q) { q.store.ElemAttr[q.store.ElemNext[q.store.CurrentObject]] = 100; }},
  };
  for (auto f : kFaults) {
    ResetElementStore(p, 0);
    UseLayer(3);
    AddPoint(p, ElemPoint, 0, 0, 0, 0);
    BeginObject(p, KindPattern);
    float v = 0;
    AddObjectVertex(p, ElemOutlineVertex, 0, 0, v, 0);
    ASSERT_EQ(Ring(), "");
    f.corrupt(p);
    EXPECT_NE(Ring(), "") << f.fault;
  }
}

}  // namespace

namespace {

// The lines of layer l in a store dump; "" when the dump leaves it out.
std::string LayerDump(const std::string& dump, int l) {
  const std::string head = "layer " + std::to_string(l) + ":";
  const size_t at = dump.rfind(head, 0) == 0 ? 0 : dump.find("\n" + head);
  if (at == std::string::npos) return "";
  const size_t from = at == 0 ? 0 : at + 1;
  const size_t to = dump.find("\nlayer ", from);
  return dump.substr(from, to == std::string::npos ? std::string::npos : to + 1 - from);
}

// Mode 2 frees only what the journals rebuild: layers 7..12, the sizes set
// aside and geometry of other sizes left in the ring. Layers 1..6 have no
// journal and stay whole.
TEST_F(Store, ResetModeTwoKeepsTheLayersNoJournalRebuilds) {
  const struct {
    int16_t mode;
    bool keepsBase;
    int16_t inUse7, inUse8, inUse9;
  } kModes[] = {{0, false, 0, 0, 0}, {1, false, 0, 0, 0}, {2, true, 1, 1, 1}};
  for (auto c : kModes) {
    ResetElementStore(p, 0);
    UseLayer(3);
    AddPoint(p, ElemPoint, 1, 2, 0, 0);
    AddPoint(p, ElemCircle, 3, 4, 5, 0);
    BeginObject(p, KindPattern);
    for (float x : {0.0f, 10.0f}) {
      float v = 1;
      AddObjectVertex(p, ElemOutlineVertex, x, 0, v, 0);
    }
    p.layers.LayerCommandCount[3] = 4;
    const std::string base = DumpStore(p);
    const int32_t baseCount = p.store.FreeElementCount;

    UseLayer(7);
    AddPoint(p, ElemPoint, 0, 0, 0, 0);
    p.layers.LayerCommandCount[7] = 5;
    UseLayer(9);
    BeginObject(p, KindPiece);
    float v = 1;
    AddObjectVertex(p, ElemOutlineVertex, 0, 0, v, 0);
    p.layers.LayerInUse[8] = 1;  // held data before: keeps its flag in mode 2
    // Another size set aside in bounds mode: elements in no list of the layer.
    for (int i = 0; i < 3; ++i) p.store.ElemType[AllocElement(p, p.store.ElemPrev[p.store.FreeListHead])] = ElemPoint;
    CacheSlot(p, 2, 9).SavedCommandCount = 1;
    messages.clear();

    ResetElementStore(p, c.mode);
    EXPECT_EQ(Ring(), "") << c.mode;
    EXPECT_EQ(LayerDump(DumpStore(p), 3), c.keepsBase ? LayerDump(base, 3) : "") << c.mode;
    for (int16_t l : {7, 9}) {
      EXPECT_EQ(p.layers.LayerPointFirst[l] | p.layers.LayerObjectFirst[l], 0) << c.mode << " " << l;
      EXPECT_EQ(p.layers.LayerCommandCount[l] | p.layers.LayerPointCounter[l] | p.layers.LayerObjectCounter[l], 0)
          << c.mode << " " << l;
    }
    EXPECT_EQ(p.store.FreeElementCount, c.keepsBase ? baseCount : kFreeCountAfterReset) << c.mode;
    EXPECT_EQ(p.layers.LayerInUse[7], c.inUse7) << c.mode;
    EXPECT_EQ(p.layers.LayerInUse[8], c.inUse8) << c.mode;
    EXPECT_EQ(p.layers.LayerInUse[9], c.inUse9) << c.mode;
    EXPECT_EQ(p.layers.LayerInUse[3], 0) << c.mode;  // only journaled layers are marked
    EXPECT_FALSE(SizeCacheInUse(p)) << c.mode;
    EXPECT_TRUE(messages.empty()) << c.mode;

    // The kept lists go on growing, and the freed ids are given out again.
    UseLayer(3);
    AddPoint(p, ElemPoint, 6, 7, 0, 0);
    UseLayer(7);
    AddPoint(p, ElemPoint, 0, 0, 0, 0);
    EXPECT_EQ(Ring(), "") << c.mode;
    EXPECT_EQ(p.layers.LayerPointCounter[3], c.keepsBase ? 3 : 1) << c.mode;
  }
}

// A mode-2 reset before the ring was ever built builds it whole.
TEST_F(Store, ResetModeTwoOnAFreshProgramBuildsTheRing) {
  tamsu::Program fresh;
  fresh.tools = tools.get();
  fresh.messages.Recorder = p.messages.Recorder;
  ResetElementStore(fresh, 2);
  EXPECT_EQ(CheckRing(fresh), "");
  EXPECT_EQ(fresh.store.FreeElementCount, kFreeCountAfterReset);
}

TEST_F(Store, MergedLinesGiveTheCountersBackWhenDeletionsReachTheMergeMark) {
  UseLayer(7);
  AddPoint(p, ElemPoint, 0, 0, 0, 0);
  const int16_t mark = AddPoint(p, ElemPoint, 0, 0, 0, 0);
  p.files.merge.MergePointOffset = 2;
  p.files.MergeLastPoint = mark;
  p.command.ReplayState[1] = 1;
  const int16_t merged = AddPoint(p, ElemPoint, 0, 0, 0, 0);
  AddPoint(p, ElemPoint, 0, 0, 0, 0);
  EXPECT_EQ(p.layers.LayerPointCounter[7], 4);
  DeletePoint(p, p.layers.LayerPointLast[7]);
  EXPECT_EQ(p.layers.LayerPointCounter[7], 4);
  DeletePoint(p, merged);
  EXPECT_EQ(p.layers.LayerPointCounter[7], 2);
  EXPECT_EQ(Ring(), "");
}

TEST_F(Store, VersionFourDrawingsKeepTheirOldNumberingRules) {
  p.files.GraphFileVersion = 4;
  UseLayer(7);
  const int16_t pt = AddPoint(p, ElemPoint, 0, 0, 0, 0);
  BeginObject(p, KindDigitizedPiece);
  EXPECT_EQ(p.store.KeepPointNumbers, 1);
  const int16_t h = p.store.CurrentObject;
  float v = 1;
  for (int i = 0; i < 3; ++i) AddObjectVertex(p, ElemOutlineVertex, static_cast<float>(i), static_cast<float>(i), v, 0);
  DeleteObjectVertex(p, ObjectEnd(p.store, h));  // the vertex with the counter's number
  EXPECT_EQ(p.store.ElemNumber[ServiceElement(p.store, h, 1)], 2);
  DeletePoint(p, pt);  // the layer keeps its point numbers while it holds objects
  EXPECT_EQ(p.layers.LayerPointCounter[7], 1);
  EXPECT_EQ(Ring(), "");
}

}  // namespace

namespace {

TEST_F(Store, TextLinesBeforeItsOutlineWhichNumbersFrom10001) {
  UseLayer(7);
  BeginObject(p, KindText);
  const int16_t h = p.store.CurrentObject;
  const struct {
    int16_t type;
    float value;
    int16_t number;
  } kAdds[] = {{ElemTextAnchor, 0, 1}, {ElemOutlineVertex, 0, 10001}, {ElemOutlineVertex, 1, 10002},
               {ElemTextLine, 7, 2}, {ElemTextLine, 8, 3}};
  for (auto c : kAdds) {
    float v = c.value;
    EXPECT_EQ(p.store.ElemNumber[AddObjectVertex(p, c.type, 0, 0, v, 0)], c.number) << c.type;
  }
  std::vector<int16_t> types;
  for (int16_t e = p.store.ElemNext[ServiceElement(p.store, h, 4)];; e = p.store.ElemNext[e]) {
    types.push_back(p.store.ElemType[e]);
    if (e == ObjectEnd(p.store, h)) break;
  }
  EXPECT_EQ(types, (std::vector<int16_t>{51, 52, 52, 31, 31}));
  EXPECT_EQ(p.store.ElemType[SectionEnd(p.store, h, 1)], ElemTextLine);
  EXPECT_EQ(Ring(), "");
}

// The arc marked once, and twice: the second marking finds it freed and
// the entry after it (the whole piece) is still deleted.
TEST_F(PieceFixture, MarkedArcsAndWholeObjectsAreDeleted) {
  for (const bool twice : {false, true}) {
  SCOPED_TRACE(twice ? "the arc marked twice" : "once");
  SetUp();
  BeginObject(p, KindPattern);
  const int16_t pattern = p.store.CurrentObject;
  float v = 0;
  AddObjectVertex(p, ElemOutlineVertex, 0, 0, v, 0);
  v = 1;
  const int16_t line = AddObjectVertex(p, ElemOutlineVertex, 1, 0, v, 0);  // an arc behind a lone move would replace it
  const int16_t arc = AddObjectVertex(p, ElemArcVertex, 1, 1, v, 0);
  const int16_t angles = AddObjectVertex(p, ElemArcVertex, 0, 90, v, 0);
  tamsu::workspace::WorkspaceSelection& w = p.workspace.Selection;
  w.SelCount = twice ? 3 : 2;
  w.SelNode[1] = arc, w.SelOwner[1] = pattern, w.SelTag[1] = 1;
  if (twice) w.SelNode[2] = arc, w.SelOwner[2] = pattern, w.SelTag[2] = 1;
  w.SelNode[w.SelCount] = 0, w.SelOwner[w.SelCount] = h, w.SelTag[w.SelCount] = 2;  // the whole piece
  p.store.CurrentObject = pattern;
  DeleteMarkedObjects(p);
  EXPECT_EQ(Ring(), "");
  EXPECT_EQ(p.store.ElemType[arc], 0);
  EXPECT_EQ(p.store.ElemType[angles], 0);
  EXPECT_EQ(ObjectEnd(p.store, pattern), line);
  EXPECT_EQ(p.store.ElemType[h], 0);
  EXPECT_EQ(p.layers.LayerObjectFirst[7], pattern);
  EXPECT_EQ(p.store.CurrentObject, pattern);  // the object that was current stays so
  }
}

}  // namespace
