// The size geometry cache in pool mode and in bounds mode.
#include "cad/store/size_cache.h"

#include <gmock/gmock.h>

#include "cad/store/layers.h"
#include "store_fixture.h"

using namespace tamsu::store;
using storetest::StoreFixture;

namespace {

struct Cache : StoreFixture {
  void SetUp() override {
    StoreFixture::SetUp();
    UseLayer(7);
    p.sizeTable.CurrentSize = 1;
    p.sizeTable.SizeCount = 5;
    p.sizeCache.VirtualData = 1;
  }
  // Three points and a piece of four vertices (outline, seam, notch, symbol),
  // coordinates offset by `at` so that sizes differ.
  void Fill(float at) {
    for (int i = 0; i < 3; ++i) AddPoint(p, ElemPoint, at + static_cast<float>(i), at, 0, 0);
    BeginObject(p, KindPiece);
    for (int16_t t : {ElemOutlineVertex, ElemSeamVertex, ElemNotchVertex, ElemSymbolVertex}) {
      float v = 1;
      AddObjectVertex(p, t, at, static_cast<float>(t), v, 0);
    }
    p.layers.LayerCommandCount[7] = 2;
  }
  void Save(int16_t size) {
    p.sizeTable.CurrentSize = size;
    EXPECT_TRUE(SwapSizeGeometry(p, 1));
  }
  void Restore(int16_t size) {
    p.sizeTable.CurrentSize = size;
    SwapSizeGeometry(p, 0);
  }
  std::string Dump() const { return DumpStore(p); }
};

TEST_F(Cache, PoolCopyComesBackWithItsNumbersAndSections) {
  Fill(10);
  const std::string want = Dump();
  Save(1);
  EXPECT_EQ(p.sizeCache.PoolFreeCount, kPoolRecords - 12);  // 3 points + header, 4 service elements, 4 vertices
  Restore(2);  // never saved: the layer is emptied and its counters are 0
  EXPECT_EQ(p.layers.LayerPointFirst[7], 0);
  EXPECT_EQ(p.layers.LayerObjectCounter[7], 0);
  EXPECT_EQ(Ring(), "");
  Restore(1);
  EXPECT_EQ(Dump(), want);
  EXPECT_EQ(Ring(), "");
  EXPECT_THAT(want, testing::HasSubstr("service 2 type 6 end @6 counter 10001"));
}

TEST_F(Cache, ObjectsWithoutVerticesAreLeftOutButDimensionsAreKept) {
  AddPoint(p, ElemPoint, 1, 1, 0, 0);
  BeginObject(p, KindDimension);
  p.store.ElemX[p.store.CurrentObject] = 42;  // a dimension keeps its data in header and service elements
  p.store.ElemAttr[ServiceElement(p.store, p.store.CurrentObject, 2)] = 1234;
  BeginObject(p, KindText);
  BeginObject(p, KindHatch);  // two objects without vertices after it: the text is not reused (kind 4)
  Save(1);
  Restore(2);
  Restore(1);
  EXPECT_EQ(Ring(), "");
  const std::string d = Dump();
  EXPECT_THAT(d, testing::HasSubstr("object 1 kind 3 (42, 0)"));
  EXPECT_THAT(d, testing::HasSubstr("service 2 type 3 end 1234"));
  EXPECT_THAT(d, testing::Not(testing::HasSubstr("kind 4")));
  EXPECT_THAT(d, testing::Not(testing::HasSubstr("kind 5")));
}

TEST_F(Cache, SavingAPairAgainFreesItsFirstCopy) {
  Fill(0);
  Save(1);
  const int32_t free = p.sizeCache.PoolFreeCount;
  Save(1);
  EXPECT_EQ(p.sizeCache.PoolFreeCount, free);
  EXPECT_EQ(p.sizeCache.PoolHead, 25);  // the second copy follows the first in the chain
}

TEST_F(Cache, RestoreOfTheHeldPairDoesNothing) {
  Fill(0);
  Save(1);
  AddPoint(p, ElemPoint, 5, 5, 0, 0);  // changed since
  const std::string now = Dump();
  Restore(1);
  EXPECT_EQ(Dump(), now);
}

TEST_F(Cache, NothingOutsideJournaledLayersOrWithoutSize) {
  Fill(0);
  const std::string before = Dump();
  const struct {
    int16_t layer, size;
  } kCases[] = {{3, 1}, {7, 0}, {13, 1}};
  for (auto c : kCases) {
    p.layers.CurrentLayer = c.layer;
    p.sizeTable.CurrentSize = c.size;
    SwapSizeGeometry(p, 1);
    SwapSizeGeometry(p, 0);
    EXPECT_EQ(p.sizeCache.PoolFreeCount, kPoolRecords) << c.layer << " " << c.size;
  }
  p.layers.CurrentLayer = 7;
  EXPECT_EQ(Dump(), before);
}

TEST_F(Cache, BoundsModeNotesListsAndCounters) {
  p.sizeCache.VirtualData = 0;
  Fill(0);
  const std::string want = Dump();
  Save(1);
  const SizeCacheSlot& slot = CacheSlot(p, 1, 7);
  EXPECT_EQ(slot.PointStart, p.layers.LayerPointFirst[7]);
  EXPECT_EQ(slot.ObjectEnd, p.layers.LayerObjectLast[7]);
  EXPECT_EQ(slot.SavedCommandCount, 2);
  p.layers.LayerPointLast[7] = p.layers.LayerPointFirst[7];  // a regeneration moved the bounds
  p.layers.LayerCommandCount[7] = 9;
  Restore(1);
  EXPECT_EQ(p.layers.LayerPointLast[7], slot.PointEnd);
  EXPECT_EQ(p.layers.LayerCommandCount[7], 2);
  EXPECT_EQ(Dump(), want);
  EXPECT_EQ(Ring(), "");
  // A slot holding a pool copy is not restored in bounds mode.
  CacheSlot(p, 2, 7).Cached = 1;
  p.layers.LayerCommandCount[7] = 9;
  Restore(2);
  EXPECT_EQ(p.layers.LayerCommandCount[7], 9);
}

// Runs of several sizes freed from the front, the middle and the back of the
// saved runs: every other size still comes back whole.
// A reset puts the chain back in order whatever the copies did to it, and
// again after a reset that found it untouched.
TEST_F(Cache, ResetGivesTheChainBackInOrder) {
  for (int round = 0; round < 2; ++round) {
    for (int16_t size = 1; size <= 3; ++size) {
      Restore(size);
      Fill(static_cast<float>(size) * 100);
      Save(size);
    }
    Restore(2);
    Save(2);  // the first copy of size 2 leaves the middle of the chain
    ResetElementStore(p, 0);
    ResetElementStore(p, 0);  // nothing copied in between
    UseLayer(7);
    p.sizeTable.CurrentSize = 1;
    Fill(20);
    for (int i = 0; i < 12; ++i) AddPoint(p, ElemCircle, 0, 0, static_cast<float>(i), 0);
    const std::string want = Dump();
    Save(1);
    const int32_t used = kPoolRecords - p.sizeCache.PoolFreeCount;
    EXPECT_EQ(p.sizeCache.PoolHead, used + 1) << round;  // records 1, 2, 3 ... as in a new program
    Restore(2);
    Restore(1);
    EXPECT_EQ(Dump(), want) << round;
    ResetElementStore(p, 0);
    UseLayer(7);
  }
}

TEST_F(Cache, FreedRunsLeaveTheOtherRunsWhole) {
  std::vector<std::string> want(6);
  for (int16_t size = 1; size <= 5; ++size) {
    Restore(size);
    Fill(static_cast<float>(size) * 100);
    for (int i = 0; i < size; ++i) AddPoint(p, ElemCircle, 0, 0, static_cast<float>(i), 0);  // runs of different lengths
    want[static_cast<size_t>(size)] = Dump();
    Save(size);
  }
  for (int16_t size : {3, 1, 5, 3, 2}) {  // middle, first after the tail, last, again, ...
    Restore(size);
    EXPECT_EQ(Dump(), want[static_cast<size_t>(size)]) << size;
    AddPoint(p, ElemPoint, static_cast<float>(size), 0, 0, 0);
    want[static_cast<size_t>(size)] = Dump();
    Save(size);
    for (int16_t other = 1; other <= 5; ++other) {
      Restore(other);
      EXPECT_EQ(Dump(), want[static_cast<size_t>(other)]) << "after re-saving " << size << ", size " << other;
    }
    EXPECT_EQ(Ring(), "");
  }
  int32_t held = 0;
  for (int16_t size = 1; size <= 5; ++size) held += CacheSlot(p, size, 7).RecordCount;
  EXPECT_EQ(p.sizeCache.PoolFreeCount, kPoolRecords - held);
}

// A freed run leaves the chain: the run that stood behind it, and the one
// behind the old tail, now begin at another record, whether they begin
// with a point or, in a layer of pieces alone, with an object. Every other
// size comes back whole after each re-save, and the free count adds up.
TEST_F(Cache, TheRunsBesideAFreedOneAreMendedWhateverTheyBeginWith) {
  const auto fill = [this](int16_t size, bool points) {
    if (points) AddPoint(p, ElemPoint, size, 0, 0, 0);
    for (int k = 0; k <= size % 3; ++k) {  // runs of different lengths
      BeginObject(p, KindPiece);
      float v = 1;
      AddObjectVertex(p, ElemOutlineVertex, size, static_cast<float>(k), v, 0);
    }
    p.layers.LayerCommandCount[7] = 1;
  };
  for (bool mixed : {false, true}) {
    SCOPED_TRACE(mixed ? "some sizes with points" : "pieces alone");
    ResetElementStore(p, 0);
    UseLayer(7);
    std::vector<std::string> want(6);
    for (int16_t size = 1; size <= 5; ++size) {
      Restore(size);
      fill(size, mixed && size % 2 == 0);
      want[static_cast<size_t>(size)] = Dump();
      Save(size);
    }
    for (int16_t size : {2, 4, 1, 5, 3, 2, 3}) {
      Restore(size);
      ASSERT_EQ(Dump(), want[static_cast<size_t>(size)]) << size;
      BeginObject(p, KindPiece);
      float v = 1;
      AddObjectVertex(p, ElemOutlineVertex, 50, size, v, 0);
      want[static_cast<size_t>(size)] = Dump();
      Save(size);
      for (int16_t other = 1; other <= 5; ++other) {
        Restore(other);
        EXPECT_EQ(Dump(), want[static_cast<size_t>(other)]) << "after re-saving " << size << ", size " << other;
      }
      EXPECT_EQ(Ring(), "");
    }
    int32_t held = 0;
    for (int16_t size = 1; size <= 5; ++size) held += CacheSlot(p, size, 7).RecordCount;
    EXPECT_EQ(p.sizeCache.PoolFreeCount, kPoolRecords - held);
  }
}

TEST_F(Cache, FullPoolRefusesTheSaveAndKeepsWhatIsSaved) {
  for (int i = 0; i < 30000; ++i) AddPoint(p, ElemPoint, static_cast<float>(i), 0, 0, 0);
  const std::string layer = Dump();
  for (int16_t size = 1; size <= 42; ++size) Save(size);  // 1,260,000 records
  EXPECT_TRUE(messages.empty());
  p.sizeTable.CurrentSize = 43;
  EXPECT_FALSE(SwapSizeGeometry(p, 1));  // 30,000 more do not fit
  EXPECT_EQ(messages, std::vector<int16_t>{kMsgStoreFull});
  EXPECT_EQ(CacheSlot(p, 43, 7).Cached, 0);
  EXPECT_EQ(p.sizeCache.PoolFreeCount, kPoolRecords - 42 * 30000);
  Restore(43);  // the store still holds this size: nothing to do
  EXPECT_EQ(Dump(), layer);
  Restore(1);
  EXPECT_EQ(Dump(), layer);
  Restore(42);
  EXPECT_EQ(Dump(), layer);
  // Size 1 grown by a point with no record free but the one that stays:
  // its save is refused, and the copy it had, which lacks the point, is let
  // go rather than kept to be restored in the drawing's place later.
  AddPoint(p, ElemPoint, -1, 1, 0, 0);
  const std::string grown = Dump();
  p.sizeCache.PoolFreeCount = 1;
  p.sizeTable.CurrentSize = 1;
  messages.clear();
  EXPECT_FALSE(SwapSizeGeometry(p, 1));
  EXPECT_EQ(messages, std::vector<int16_t>{kMsgStoreFull});
  EXPECT_FALSE(SlotHoldsGeometry(p, 1, 7));
  Restore(1);
  EXPECT_EQ(Dump(), grown);
  EXPECT_EQ(Ring(), "");
}

// A restore into a store that fills up half-way through a piece's header
// gives the elements it took back: the layer keeps what fitted, the store
// stays whole and its free count is what it was.
TEST_F(Cache, ARestoreThatFillsTheStoreMidHeaderGivesItsElementsBack) {
  AddPoint(p, ElemPoint, 1, 1, 0, 0);
  BeginObject(p, KindPiece);
  float v = 1;
  AddObjectVertex(p, ElemOutlineVertex, 2, 2, v, 0);
  Save(1);
  Restore(2);
  // Other layers fill the store until the point and three more elements fit.
  for (int16_t l = 8; l <= 10; ++l) {
    UseLayer(l);
    while (p.store.FreeElementCount > kFreeCountFloor + 3 && AddPoint(p, ElemPoint, 0, 0, 0, 0) != 0) {
    }
  }
  ASSERT_EQ(p.store.FreeElementCount, kFreeCountFloor + 3);
  UseLayer(7);
  const int32_t free = p.store.FreeElementCount;
  Restore(1);
  EXPECT_NE(p.layers.LayerPointFirst[7], 0) << "the point fitted";
  EXPECT_EQ(p.layers.LayerObjectFirst[7], 0) << "the header did not";
  EXPECT_EQ(p.store.FreeElementCount, free - 1);
  EXPECT_EQ(Ring(), "");
}

}  // namespace

namespace {

// Deleting every element brings FreeElementCount back to its reset value, but
// the sizes set aside still describe that drawing: the next drawing reset must
// empty the cache, or a size switch in the new drawing brings the old geometry
// back (pool mode) or names elements that are free now (bounds mode).
TEST_F(Cache, SizesSetAsideKeepTheResetNeededAfterEverythingIsDeleted) {
  for (int16_t pool : {1, 0}) {
    ResetElementStore(p, 0);
    p.sizeCache.VirtualData = pool;
    EXPECT_FALSE(StoreResetNeeded(p)) << pool;
    Fill(0);
    Save(1);
    DrawLayerElements(p, 0);
    ASSERT_EQ(p.store.FreeElementCount, kFreeCountAfterReset) << pool;
    EXPECT_TRUE(StoreResetNeeded(p)) << pool;
  }
}

// A slot noted in bounds mode holds element ids, some negative: read back in
// pool mode it brings nothing back and reads no record out of range, nor
// the records of a pool copy that its ids happen to name.
TEST_F(Cache, BoundsSlotReadInPoolModeRestoresNothing) {
  for (int16_t size = 2; size <= 4; ++size) {  // pool copies in the first records of the chain
    Restore(size);
    Fill(static_cast<float>(size) * 100);
    Save(size);
  }
  Restore(1);
  p.sizeCache.VirtualData = 0;
  Fill(0);
  SizeCacheSlot& slot = CacheSlot(p, 1, 7);
  Save(1);
  slot.PointStart = -5;  // an id behind the free tail
  p.sizeCache.VirtualData = 1;
  Restore(1);
  EXPECT_EQ(p.layers.LayerPointFirst[7], 0);
  EXPECT_EQ(p.layers.LayerObjectFirst[7], 0);
  EXPECT_EQ(Ring(), "");
}

}  // namespace

namespace {

// A restore gives the layer's elements new ids: the chain buffer's run ends
// that were in the layer are found again by their numbers in the copy
// restored, and are 0 where the copy has none.
TEST_F(Cache, ChainEndsAreFoundAgainByNumberAfterARestore) {
  Fill(10);
  Save(1);
  Restore(2);
  Fill(20);
  Save(2);
  Restore(1);
  auto& s = p.store;
  const int16_t h = p.layers.LayerObjectFirst[7];
  const int16_t first = s.ElemNext[ServiceElement(s, h, 4)], last = ObjectEnd(s, h);
  ASSERT_NE(s.ElemNumber[first], 0);
  auto& chain = p.work.Chain;
  chain.ChainFirstElement = first;
  chain.ChainLastElement = last;
  const int16_t firstNumber = s.ElemNumber[first], lastNumber = s.ElemNumber[last];
  Restore(2);
  ASSERT_NE(chain.ChainFirstElement, 0);
  EXPECT_EQ(s.ElemNumber[chain.ChainFirstElement], firstNumber);
  EXPECT_EQ(s.ElemX[chain.ChainFirstElement], 20.0f);
  EXPECT_EQ(s.ElemNumber[chain.ChainLastElement], lastNumber);
  EXPECT_EQ(s.ElemType[chain.ChainLastElement], ElemSymbolVertex);
  Restore(3);  // never saved: nothing to find
  EXPECT_EQ(chain.ChainFirstElement, 0);
  EXPECT_EQ(chain.ChainLastElement, 0);
}

}  // namespace

namespace {

// Temp.Mac notes which journaled layers are in use: a size brought back into
// a layer that stood empty puts the layer's flag up, whatever its lists begin
// with, and a size without geometry takes it down again.
TEST_F(Cache, ASizeBroughtIntoAnEmptyLayerMarksItInUse) {
  const struct {
    const char* what;
    bool points, piece;
  } kCases[] = {{"points alone", true, false}, {"a piece alone", false, true}, {"points and a piece", true, true}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    ResetElementStore(p, 0);
    UseLayer(7);
    p.sizeTable.CurrentSize = 1;
    if (c.points) AddPoint(p, ElemPoint, 1, 1, 0, 0);
    if (c.piece) {
      BeginObject(p, KindPiece);
      float v = 1;
      AddObjectVertex(p, ElemOutlineVertex, 2, 2, v, 0);
    }
    Save(1);
    Restore(2);  // never saved: the layer is emptied
    EXPECT_THAT(Read("Temp.Mac"), testing::EndsWith("\r\n0,0,0,0,0,0\r\n"));
    Restore(1);
    EXPECT_THAT(Read("Temp.Mac"), testing::EndsWith("\r\n1,0,0,0,0,0\r\n"));
  }
}

}  // namespace
