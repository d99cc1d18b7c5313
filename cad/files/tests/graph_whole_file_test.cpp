// A drawing file is opened whole or not at all: a file the store or a layer
// cannot hold is refused before the drawing changes, and a file read in
// pieces gives what the whole file gives, wherever a piece ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "cad/files/graph_file_format.h"
#include "cad/files/tests/files_fixture.h"
#include "cad/store/layers.h"
#include "cad/words/messages.h"
#include "common/vb_error.h"
#include "common/vb_file_handle.h"

namespace tamsu::files {
namespace {

using testing::FilesTest;
namespace fs = std::filesystem;

const std::string kHead = "6,\"\",\"\",\"\"\r\n0,0,0,\"\",\"\",\"\"\r\n";

// A point list of `n` points on `layer`, the first numbered `first`, the
// others 0 (the store numbers them).
std::string PointLayer(int layer, int n, int first = 0) {
  std::string s = "1,0,0," + std::to_string(layer) + ",0,0\r\n8,0,0,0,0,0\r\n";
  for (int k = 0; k < n; ++k)
    s += "21,0," + std::to_string(k == 0 ? first : 0) + "," + std::to_string(k % 500) + ",1.5,0\r\n";
  return s + "0,0,0,0,0,0\r\n";
}

// A pattern object numbered `number` with one outline vertex.
std::string Pattern(int number) {
  return "2,0," + std::to_string(number) +
         ",0,0,0\r\n2,0,0,0,0,0\r\n2,0,0,0,0,0\r\n2,0,0,0,0,0\r\n2,0,0,0,0,0\r\n31,0,1,1,1,0\r\n0,0,0,0,0,0\r\n";
}

int PointsOn(const Program& p, int16_t layer) {
  int n = 0;
  const int16_t first = p.layers.LayerPointFirst[layer], last = p.layers.LayerPointLast[layer];
  for (int16_t e = first; e != 0; e = e == last ? int16_t{0} : p.store.ElemNext[e]) ++n;
  return n;
}

TEST_F(FilesTest, AFileTheStoreOrALayerCannotHoldIsRefusedBeforeTheDrawingChanges) {
  DrawEveryForm();
  Save("Shown.Gph");
  const struct {
    const char* what;
    std::string bytes;
    int16_t mode;       // 0 replaces the drawing, 2 adds to it
    const char* limit;  // in the message; null: the file opens whole
  } kCases[] = {
      {"32,768 points on one layer", kHead + PointLayer(2, 32768), 0, "32,767 points"},
      {"a point numbered 32,767 and one after it", kHead + PointLayer(3, 2, 32767), 0, "32,767 points"},
      {"points numbered past 32,767 on a layer of 1 before", kHead + PointLayer(1, 1) + PointLayer(5, 3, 32766), 0,
       "32,767 points"},
      {"an object numbered 32,767 and one after it",
       kHead + "1,0,0,4,0,0\r\n" + Pattern(32767) + Pattern(1), 0, "32,767 objects"},
      {"two layers past the store", kHead + PointLayer(1, 32767) + PointLayer(3, 32767), 0, "store"},
      {"a file that fits alone, added to the drawing", kHead + PointLayer(1, 32765) + PointLayer(3, 32765), 2,
       "store"},
      {"32,767 points on one layer", kHead + PointLayer(2, 32767), 0, nullptr},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    p.files.ResetDrawing = nullptr;
    p.store.DrawingChanged = 0;
    messageRecorder.answer = 6;
    messages.clear();
    Open("Shown.Gph", 1);
    ASSERT_TRUE(messages.empty()) << ::testing::PrintToString(messages) << ::testing::PrintToString(messageTexts);
    const std::string before = store::DumpStore(p);
    const std::string journal = Read("Layer8.Mac");
    const std::string shown = Bytes("Shown.Gph");
    PutGraph("Big.Gph", c.bytes);
    messages.clear();
    messageTexts.clear();
    if (c.mode == 2) {
      Open("Big.Gph", 2);
    } else {
      OpenDrawingFile(p, Path("Big.Gph"));
    }
    if (c.limit == nullptr) {
      EXPECT_TRUE(messages.empty()) << ::testing::PrintToString(messageTexts);
      EXPECT_EQ(PointsOn(p, 2), 32767);
      continue;
    }
    EXPECT_EQ(messages, std::vector<int16_t>{words::kMsgPastTheStore});
    if (messageTexts.empty()) continue;
    EXPECT_NE(messageTexts[0].find(Path("Big.Gph")), std::string::npos) << messageTexts[0];
    EXPECT_NE(messageTexts[0].find(c.limit), std::string::npos) << messageTexts[0];
    EXPECT_EQ(store::DumpStore(p), before);
    EXPECT_EQ(Read("Layer8.Mac"), journal);
    EXPECT_EQ(Bytes("Shown.Gph"), shown);
    EXPECT_EQ(Bytes("Big.Gph"), c.bytes);
    EXPECT_EQ(p.files.GraphFileName, Path("Shown.Gph")) << "the name of the drawing shown is kept";
  }
}

// Records that fit, and a journaled layer whose replay the store cannot
// take: the drawing read in part is not kept under the file's name, where a
// Save would write it over the whole file; the drawing shown before is back.
TEST_F(FilesTest, AJournalReplayedPastTheStoreLeavesNoPartUnderTheFilesName) {
  DrawEveryForm();
  Save("Shown.Gph");
  const std::string shown = Bytes("Shown.Gph");
  const size_t journal = shown.find("1,0,0,8,0,0\r\n");
  ASSERT_NE(journal, std::string::npos);
  const std::string bytes = kHead + PointLayer(1, 32766) + PointLayer(2, 32766) + shown.substr(journal);
  PutGraph("Big.Gph", bytes);
  p.store.DrawingChanged = 0;
  const std::string before = store::DumpStore(p);
  messages.clear();
  messageTexts.clear();
  Open("Big.Gph");
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back(), words::kMsgPastTheStore);
  EXPECT_NE(messageTexts.back().find(Path("Big.Gph")), std::string::npos) << messageTexts.back();
  EXPECT_NE(messageTexts.back().find("65,532 elements"), std::string::npos) << messageTexts.back();
  EXPECT_EQ(p.files.GraphFileName, Path("Shown.Gph"));
  EXPECT_EQ(store::DumpStore(p), before) << "no part of the file is kept";
  EXPECT_EQ(Bytes("Big.Gph"), bytes);
  EXPECT_EQ(Bytes("Shown.Gph"), shown);
}

// Everything the parser gives, as text, or the error it raises.
std::string Described(const GraphFile& g) {
  std::ostringstream o;
  auto rec = [&o](const GraphRecord& r) {
    o << r.type << ',' << r.attr << ',' << r.number << ',' << r.x << ',' << r.y << ',' << r.value << ','
      << static_cast<int>(r.form) << '[' << r.texts[0] << '|' << r.texts[1] << '|' << r.texts[2] << "]\n";
  };
  o << g.version << '[' << g.setupRef << '|' << g.sizeRef << '|' << g.picture << "]\n"
    << g.setupBlock << '|' << g.sizeBlock << '\n';
  for (const GraphItem& i : g.items) {
    o << "item " << static_cast<int>(i.kind) << ' ' << i.style << '|' << i.exchange << '|' << i.graphName << ' '
      << i.digitizeMethod << ' ' << i.pieceMethod << ' ' << i.layer << '\n';
    for (float f : i.rescueFlags) o << f << ' ';
    for (size_t k = 0; k < i.journal.size(); ++k) o << "journal " << i.journal[k] << '\n';
    for (const GraphRecord& r : i.points) rec(r);
    if (i.kind == GraphItem::Kind::Object) {
      o << "object " << i.object.kind << ' ' << i.object.number << '\n';
      for (const GraphRecord& r : i.object.services) rec(r);
      for (const GraphRecord& r : i.object.vertices) rec(r);
    }
  }
  return o.str();
}

template <class Parse>
std::string Outcome(Parse parse) {
  try {
    return Described(parse());
  } catch (const vb::Error& e) {
    return "error " + std::to_string(e.number) + ": " + e.description;
  }
}

std::string Replaced(std::string s, const std::string& from, const std::string& to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
  return s;
}

TEST_F(FilesTest, AFileReadInPiecesGivesWhatTheWholeFileGivesWhereverAPieceEnds) {
  const char* root = std::getenv("PROTAMSU_SOURCE_DIR");
  const fs::path golden = fs::path(root ? root : ".") / "cad/files/tests/golden";
  const std::string every = ReadHost(golden / "Every.Gph"), embedded = ReadHost(golden / "Embedded.Gph");
  ASSERT_FALSE(every.empty());
  const struct {
    const char* what;
    std::string bytes;
    bool opens;  // the whole file reads; else both refuse it alike
  } kCases[] = {
      {"as written", every, true},
      {"embedded blocks", embedded, true},
      {"CR line ends", Replaced(every, "\r\n", "\r"), true},
      {"LF line ends", Replaced(every, "\r\n", "\n"), true},
      {"blank lines between records", Replaced(every, "0,0,0,0,0,0\r\n", "0,0,0,0,0,0\r\n\r\n\r\n"), true},
      {"records continued on the next line", Replaced(Replaced(every, "0,0,0,0,0,0\r\n", "0,0,\r\n0,0\r\n0,0\r\n"),
                                                      "\r\n8,0,0,", "\r\n8,\r\n\r\n0,0,"),
       true},
      {"a quoted text holding CR LF", Replaced(every, "FRONT, size 38", "FRONT\r\n size 38"), true},
      {"a byte-order mark and a closing Ctrl+Z", "\xEF\xBB\xBF" + every + "\x1A", true},
      {"a Ctrl+Z inside", Replaced(every, "4,5,2,0,0,0", "4,5,2,0,0,\x1A" "0"), false},
      {"cut in half", every.substr(0, every.size() / 2), false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::string whole = Outcome([&] { return ParseGraphFile(c.bytes); });
    EXPECT_EQ(whole.starts_with("error"), !c.opens) << whole;
    PutGraph("Pieces.Gph", c.bytes);
    const vb::FileHandle file(graph / "Pieces.Gph", vb::FileHandle::Open::Read);
    for (size_t piece = 1; piece <= c.bytes.size() + 1; ++piece) {
      const std::string read = Outcome([&] { return ParseGraphFile(file, piece); });
      if (read != whole) {
        ADD_FAILURE() << "a piece of " << piece << " bytes:\n" << read << "\nthe whole file:\n" << whole;
        break;
      }
    }
  }
}

}  // namespace
}  // namespace tamsu::files
