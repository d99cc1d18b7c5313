// Damaged exchange files met through the real window as the user meets
// them: File > Graph File, the DXF frame or the HP-GL button, the file
// chosen in the dialog. A damaged DXF is told in its box (273) and the
// drawing stays; a damaged rule file asks (329), No keeps the drawing and
// Yes imports the base size only; a DXF naming no unit is read and the unit
// taken told (335); a cut HP-GL plot is drawn as far as it is whole and told
// (330); a TIIP file with lines no piece takes is read and they are told
// (389). A file of every size naming a rule table, read with "Same
// Sample", gives each piece once. An export over another file answered No
// keeps it. In English and in Chinese.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "cad/app/tests/real_window.h"
#include "cad/store/draw_elements.h"
#include "cad/store/element_store.h"
#include "cad/store/redraw.h"
#include "cad/store/store_debug.h"

namespace {

using tamsu::app::testing::RealWindow;
namespace fs = std::filesystem;

bool HasNonAscii(const std::string& s) {
  for (const char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  return false;
}

// A DXF written for the DXF import's tests.
std::string DxfFixture(const std::string& name) {
  const char* root = std::getenv("PROTAMSU_SOURCE_DIR");
  const fs::path folder = root ? fs::path(root) / "cad/dxf/tests/fixtures"
                               : fs::path(__FILE__).parent_path() / "../../dxf/tests/fixtures";
  std::ifstream in(folder / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void Put(RealWindow& w, const std::string& drivePath, const std::string& bytes) {
  fs::create_directories((w.Drive() / drivePath).parent_path());
  std::ofstream(w.Drive() / drivePath, std::ios::binary) << bytes;
}

// The graph-file window from the File menu, its DXF frame opened.
void OpenDxfFrame(RealWindow& w) {
  ASSERT_TRUE(w.ChooseMenu("FileMnu", "GraphMnu"));
  ASSERT_TRUE(w.ClickControl("GFileFrm", "Frame2"));
}

// The boxes the user saw: `count` of them, the last naming the file, each in
// the user's words.
void ExpectBoxesNaming(RealWindow& w, size_t count, const std::string& file) {
  std::string all;
  for (const std::string& b : w.Boxes()) all += "[" + b + "] ";
  ASSERT_EQ(w.Boxes().size(), count) << all;
  EXPECT_NE(w.Boxes().back().find(file), std::string::npos) << all;
  for (const std::string& b : w.Boxes()) EXPECT_EQ(HasNonAscii(b), w.language() == RealWindow::Chinese) << b;
}

struct Case {
  const char* what;
  std::function<void(RealWindow&)> run;
};

const Case kCases[] = {
    {"a DXF cut before its end is refused in box 273 naming it, before any question; the drawing and the work "
     "folder stay",
     [](RealWindow& w) {
       const struct {
         const char *button, *fixture;
       } kImports[] = {{"LoadAAMAGraph", "skirt_sizes.dxf"}, {"LoadTIIPGraph", "tiip_front.dxf"}};
       tamsu::Program& p = w.P();
       const std::string before = tamsu::store::DumpStore(p);
       OpenDxfFrame(w);
       for (const auto& i : kImports) {
         SCOPED_TRACE(i.button);
         const std::string sound = DxfFixture(i.fixture);
         ASSERT_FALSE(sound.empty());
         Put(w, "ProTamsu/Dxf/cut.dxf", sound.substr(0, sound.size() / 2));
         w.ForgetBoxes();
         w.AnswerFileDialog("ProTamsu/Dxf/cut.dxf");
         ASSERT_TRUE(w.ClickControl("GFileFrm", i.button));
         ExpectBoxesNaming(w, 1, "cut.dxf");
         EXPECT_EQ(tamsu::store::DumpStore(p), before);
         EXPECT_FALSE(fs::exists(w.Drive() / "ProTamsu/Dxf/cut.Gph")) << "no drawing named after it";
         EXPECT_FALSE(fs::exists(w.Drive() / "ProTamsu/Temp/DXFTemp.Gph"));
       }
     }},
    {"an empty rule file asks in box 329: No keeps the drawing, Yes imports the base size only",
     [](RealWindow& w) {
       std::string dxf = DxfFixture("skirt_sizes.dxf");
       ASSERT_FALSE(dxf.empty());
       const std::string style = "STYLE: SKIRT";
       dxf.replace(dxf.find(style), style.size(), "RULE: Grades");
       Put(w, "ProTamsu/Dxf/ruled.dxf", dxf);
       Put(w, "ProTamsu/Dxf/Grades.rul", "");
       tamsu::Program& p = w.P();
       const std::string before = tamsu::store::DumpStore(p);
       OpenDxfFrame(w);
       w.AnswerBox(QMessageBox::No);  // the file is read before the drawing's name is asked
       w.AnswerFileDialog("ProTamsu/Dxf/ruled.dxf");
       ASSERT_TRUE(w.ClickControl("GFileFrm", "LoadAAMAGraph"));
       ExpectBoxesNaming(w, 1, "Grades.rul");
       EXPECT_EQ(tamsu::store::DumpStore(p), before);
       EXPECT_FALSE(fs::exists(w.Drive() / "ProTamsu/Temp/DXFTemp.Gph"));
       w.ForgetBoxes();
       w.AnswerBox(QMessageBox::Yes);
       w.AnswerBox(QMessageBox::Yes);
       w.AnswerFileDialog("ProTamsu/Dxf/ruled.dxf");
       ASSERT_TRUE(w.ClickControl("GFileFrm", "LoadAAMAGraph"));
       ASSERT_EQ(w.Boxes().size(), 2u) << "the rule file, then the drawing's name";
       EXPECT_NE(w.Boxes().front().find("Grades.rul"), std::string::npos) << w.Boxes().front();
       EXPECT_TRUE(fs::exists(w.Drive() / "ProTamsu/Temp/DXFTemp.Gph"));
       EXPECT_NE(p.layers.LayerObjectFirst[7], 0) << "the pieces are read";
       EXPECT_EQ(p.files.ExchangeBaseName, "") << "without the rule file";
       EXPECT_EQ(tamsu::store::CheckRing(p), "");
     }},
    {"a DXF naming no unit is read by the DXF scale and told in box 335 naming it and the unit taken",
     [](RealWindow& w) {
       std::string dxf = DxfFixture("skirt_sizes.dxf");
       ASSERT_FALSE(dxf.empty());
       const std::string unit = "UNITS: METRIC";
       dxf.replace(dxf.find(unit), unit.size(), "MATERIAL COTTON");
       Put(w, "ProTamsu/Dxf/unitless.dxf", dxf);
       tamsu::Program& p = w.P();
       OpenDxfFrame(w);
       w.AnswerBox(QMessageBox::Yes);  // the drawing named after the file
       w.AnswerFileDialog("ProTamsu/Dxf/unitless.dxf");
       ASSERT_TRUE(w.ClickControl("GFileFrm", "LoadAAMAGraph"));
       ExpectBoxesNaming(w, 2, "unitless.dxf");
       EXPECT_NE(w.Boxes().back().find(" = 1 " + p.settings.UnitName), std::string::npos) << w.Boxes().back();
       EXPECT_NE(p.layers.LayerObjectFirst[7], 0) << "the pieces are read";
     }},
    {"with Include Sizes ticked an import waits for a size file: box 278 names the box and the size window's "
     "Save; once the table is saved there, the import goes on",
     [](RealWindow& w) {
       Put(w, "ProTamsu/Dxf/skirt.dxf", DxfFixture("skirt_sizes.dxf"));
       tamsu::Program& p = w.P();
       fs::remove(w.Drive() / "ProTamsu/DazEdev/Size/Size.siz");  // a table of no file yet
       OpenDxfFrame(w);
       ASSERT_TRUE(w.ClickControl("GFileFrm", "IncludeSizChk"));
       ASSERT_EQ(p.files.IncludeSize, 1);
       // Refused, the import opens no file dialog; let through, it asks the
       // drawing's name.
       const auto import = [&w](bool refused) {
         w.ForgetBoxes();
         w.AnswerBox(QMessageBox::No);  // the drawing keeps the work file's name
         if (!refused) w.AnswerFileDialog("ProTamsu/Dxf/skirt.dxf");
         const size_t dialogs = w.FileDialogs().size();
         ASSERT_TRUE(w.ClickControl("GFileFrm", "LoadAAMAGraph"));
         EXPECT_EQ(w.FileDialogs().size(), dialogs + (refused ? 0 : 1));
         w.ForgetAnswers();
       };
       // New Graphy leaves the table as it was: still no file.
       for (bool fresh : {false, true}) {
         SCOPED_TRACE(fresh ? "after New Graphy" : "ticked");
         if (fresh) { ASSERT_TRUE(w.ChooseMenu("FileMnu", "NewGraph")); }
         if (fresh) OpenDxfFrame(w);
         import(true);
         ASSERT_EQ(w.Boxes().size(), 1u);
         const std::string& box = w.Boxes().front();
         const bool chinese = w.language() == RealWindow::Chinese;
         EXPECT_NE(box.find(chinese ? "包含尺寸" : "Include Sizes"), std::string::npos) << box;
         EXPECT_NE(box.find(chinese ? "尺寸視窗的「儲存」" : "size window's Save"), std::string::npos) << box;
         EXPECT_EQ(p.layers.LayerObjectFirst[7], 0) << "nothing imported";
       }
       // The size window's Save: its title names the file, and the import goes on.
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "SizeMnu"));
       w.AnswerFileDialog("ProTamsu/DazEdev/Size/Mine.siz");
       ASSERT_TRUE(w.ClickControl("SizeFrm", "Save"));
       ASSERT_TRUE(fs::exists(w.Drive() / "ProTamsu/DazEdev/Size/Mine.siz"));
       EXPECT_NE(w.Form("SizeFrm")->caption.find("Mine.siz"), std::string::npos) << w.Form("SizeFrm")->caption;
       w.Window("SizeFrm")->close();
       OpenDxfFrame(w);
       import(false);
       EXPECT_TRUE(w.Boxes().size() == 1u && w.Boxes().front().find("skirt") != std::string::npos)
           << "only the drawing's name is asked";
       EXPECT_NE(p.layers.LayerObjectFirst[7], 0) << "the pieces are read";
       EXPECT_EQ(p.sizeTable.SizeCount, 3);
     }},
    {"a TIIP file with a frame drawn outside its pieces and a LINE of a kind no piece has is read, and one box 389 "
     "names it, the first such line and how many were passed over",
     [](RealWindow& w) {
       std::string dxf = DxfFixture("tiip_front.dxf");
       ASSERT_FALSE(dxf.empty());
       const auto line = [](const char* kind, int x) {
         return "0\r\nLINE\r\n999\r\n" + std::string(kind) + "\r\n10\r\n" + std::to_string(x) + "\r\n20\r\n0\r\n11\r\n" +
                std::to_string(x + 900) + "\r\n21\r\n0\r\n";
       };
       dxf.insert(dxf.find("0\r\nENDBLK"), line("7", 0));
       dxf.insert(dxf.find("ENTITIES\r\n") + 10, line("1", -50) + line("1", -60) + line("1", -70));
       Put(w, "ProTamsu/Dxf/framed.dxf", dxf);
       tamsu::Program& p = w.P();
       OpenDxfFrame(w);
       w.AnswerBox(QMessageBox::No);  // the drawing keeps the work file's name
       w.AnswerFileDialog("ProTamsu/Dxf/framed.dxf");
       ASSERT_TRUE(w.ClickControl("GFileFrm", "LoadTIIPGraph"));
       ExpectBoxesNaming(w, 2, "framed.dxf");
       EXPECT_NE(w.Boxes().back().find(std::to_string(1 + std::count(dxf.begin(), dxf.begin() + static_cast<long>(dxf.find("LINE\r\n999\r\n7")), '\n')) + ": LINE"),
                 std::string::npos)
           << "the first line passed over: " << w.Boxes().back();
       // The count ends the fourth line.
       std::vector<std::string> lines{""};
       for (const char c : w.Boxes().back()) {
         if (c == '\n')
           lines.emplace_back();
         else
           lines.back().push_back(c);
       }
       ASSERT_GE(lines.size(), 5u) << w.Boxes().back();
       EXPECT_TRUE(lines[3].ends_with("4") && !std::isdigit(static_cast<unsigned char>(lines[3][lines[3].size() - 2])))
           << "four passed over: " << w.Boxes().back();
       EXPECT_NE(p.layers.LayerObjectFirst[7], 0) << "the piece is read";
       EXPECT_EQ(tamsu::store::CheckRing(p), "");
     }},
    {"a cut HP-GL plot is drawn as far as it is whole and told in box 330 naming it",
     [](RealWindow& w) {
       Put(w, "ProTamsu/Plot/cut.plt", "IN;PU0,0;PD400,0;\r\nPD400,400,0");
       tamsu::Program& p = w.P();
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "GraphMnu"));
       w.AnswerFileDialog("ProTamsu/Plot/cut.plt");
       ASSERT_TRUE(w.ClickControl("GFileFrm", "LoadHPGLGraph"));
       ExpectBoxesNaming(w, 1, "cut.plt");
       EXPECT_NE(p.files.GraphFileName.find("cut"), std::string::npos) << p.files.GraphFileName;
       EXPECT_NE(p.layers.LayerPointFirst[7] + p.layers.LayerObjectFirst[7], 0) << "the whole line is drawn";
       EXPECT_EQ(tamsu::store::CheckRing(p), "");
     }},
};

class RealWindowImportTest : public ::testing::TestWithParam<RealWindow::Language> {};

TEST_P(RealWindowImportTest, DamagedFilesAreToldInTheirBoxes) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    RealWindow w(GetParam());
    ASSERT_TRUE(w.Started());
    c.run(w);
  }
}

// A file holding every size of its pieces that also names a rule table,
// imported with "Same Sample" ticked in the window: each piece comes in
// once, graded from its own sizes, not once for every size.
TEST_P(RealWindowImportTest, AFileOfEverySizeNamingARuleTableGivesEachPieceOnceWithSameSample) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  const std::string dxf = DxfFixture("every_size_ruled.dxf"), rul = DxfFixture("EverySizeRule.rul");
  ASSERT_FALSE(dxf.empty());
  ASSERT_FALSE(rul.empty());
  Put(w, "ProTamsu/Dxf/sizes.dxf", dxf);
  Put(w, "ProTamsu/Dxf/EverySizeRule.rul", rul);
  tamsu::Program& p = w.P();
  OpenDxfFrame(w);
  ASSERT_TRUE(w.ClickControl("GFileFrm", "SameSampChk"));
  ASSERT_EQ(p.dxf.SameSampleOption, 1);
  w.AnswerBox(QMessageBox::No);  // the drawing keeps the work file's name
  w.AnswerFileDialog("ProTamsu/Dxf/sizes.dxf");
  ASSERT_TRUE(w.ClickControl("GFileFrm", "LoadAAMAGraph"));
  ASSERT_EQ(w.Boxes().size(), 1u) << "the name alone is asked";
  EXPECT_EQ(p.sizeTable.SizeCount, 3);
  int pieces = 0;
  for (int16_t h = p.layers.LayerObjectFirst[7]; h != 0; ++pieces)
    h = h == p.layers.LayerObjectLast[7] ? int16_t{0} : tamsu::store::NextObjectHeader(p.store, h);
  EXPECT_EQ(pieces, 2) << "Back and Yoke, each once";
  EXPECT_EQ(tamsu::store::CheckRing(p), "");
}

// A point list of `n` points on `layer` in a graph file.
std::string PointLayer(int layer, int n) {
  std::string s = "1,0,0," + std::to_string(layer) + ",0,0\r\n8,0,0,0,0,0\r\n";
  for (int k = 0; k < n; ++k) s += "21,0,0," + std::to_string(k % 500) + ",1.5,0\r\n";
  return s + "0,0,0,0,0,0\r\n";
}

// A drawn piece, unsaved, and files the drawing cannot take chosen in the
// dialogs of File > Graphy File: a drawing past the store, one whose journal
// replays past it, and an AAMA DXF whose pieces together pass it. Each is
// told in its box, naming the file and the limit in the user's words, and
// the drawing area shows the piece as before, as a full redraw shows it.
TEST_P(RealWindowImportTest, AFileTheDrawingCannotTakeLeavesThePieceOnTheScreen) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  ASSERT_TRUE(tamsu::app::testing::RectanglePiece(w));
  tamsu::Program& p = w.P();
  ASSERT_NE(p.store.DrawingChanged, 0);
  const std::string head = "6,\"\",\"\",\"\"\r\n0,0,0,\"\",\"\",\"\"\r\n";
  Put(w, "ProTamsu/Graph/Big.Gph", head + PointLayer(1, 32767) + PointLayer(2, 32767));
  Put(w, "ProTamsu/Graph/Replayed.Gph",
      head + PointLayer(1, 32766) + PointLayer(2, 32766) +
          "1,0,0,8,0,0\r\n0,\"Pt_Absolute\",1,1,1\r\n101,3,4,\"3,4\"\r\n0,\"UsPcs=0\",0,0,0\r\n\"0-0\"\r\n");
  std::string skirt = DxfFixture("skirt_sizes.dxf");
  ASSERT_FALSE(skirt.empty());
  const size_t begin = skirt.find("  0\r\nBLOCK\r\n"), end = skirt.find("  0\r\nENDSEC", begin);
  const std::string front = skirt.substr(begin, skirt.find("  0\r\nBLOCK\r\n", begin + 1) - begin);
  std::string blocks;
  for (int k = 0; k < 7000; ++k) {
    std::string b = front;
    b.replace(b.find("FRONT"), 5, "F" + std::to_string(k));
    b.replace(b.find("SIZE: S"), 7, "SIZE: M");
    blocks += b;
  }
  Put(w, "ProTamsu/Dxf/Many.dxf", skirt.substr(0, begin) + blocks + skirt.substr(end));

  const std::string store = tamsu::store::DumpStore(p), caption = w.Main().caption;
  auto status = [&w] { return w.Main().Get("OpMess").Panel(1).text; };
  const std::string statusBefore = status();
  const QImage shown = w.Drawing();
  const struct {
    const char* file;  // on the drive
    std::function<void()> choose;
  } kFiles[] = {
      {"ProTamsu/Graph/Big.Gph",
       [&w] {
         ASSERT_TRUE(w.ChooseMenu("FileMnu", "GraphMnu"));
         w.AnswerBox(QMessageBox::Yes);  // the unsaved piece may go
         w.AnswerFileDialog("ProTamsu/Graph/Big.Gph");
         ASSERT_TRUE(w.ClickControl("GFileFrm", "LoadGraph"));
       }},
      {"ProTamsu/Graph/Replayed.Gph",
       [&w] {
         ASSERT_TRUE(w.ChooseMenu("FileMnu", "GraphMnu"));
         w.AnswerBox(QMessageBox::Yes);
         w.AnswerFileDialog("ProTamsu/Graph/Replayed.Gph");
         ASSERT_TRUE(w.ClickControl("GFileFrm", "LoadGraph"));
       }},
      {"ProTamsu/Dxf/Many.dxf",
       [&w] {
         OpenDxfFrame(w);
         w.AnswerBox(QMessageBox::No);   // the drawing keeps the work file's name
         w.AnswerBox(QMessageBox::Yes);  // the unsaved piece may go
         w.AnswerFileDialog("ProTamsu/Dxf/Many.dxf");
         ASSERT_TRUE(w.ClickControl("GFileFrm", "LoadAAMAGraph"));
       }},
  };
  for (const auto& f : kFiles) {
    SCOPED_TRACE(f.file);
    w.ForgetBoxes();
    f.choose();
    w.ForgetAnswers();
    ASSERT_FALSE(w.Boxes().empty());
    const std::string& box = w.Boxes().back();
    EXPECT_NE(box.find(fs::path(f.file).filename().string()), std::string::npos) << box;
    EXPECT_NE(box.find("65,532"), std::string::npos) << box;
    EXPECT_EQ(HasNonAscii(box), w.language() == RealWindow::Chinese) << box;
    EXPECT_TRUE(tamsu::store::DumpStore(p) == store) << "the piece as it was in the store";
    EXPECT_EQ(w.Main().caption, caption);
    EXPECT_EQ(status(), statusBefore) << "no wait left standing";
    EXPECT_NE(p.store.DrawingChanged, 0) << "still unsaved";
    const QImage after = w.Drawing();
    EXPECT_TRUE(after == shown) << "the piece as it was shown";
    tamsu::store::ClearDrawingArea(p);
    tamsu::store::RedrawAll(p);
    EXPECT_TRUE(after == w.Drawing()) << "the picture of a full redraw";
  }
  EXPECT_FALSE(fs::exists(w.Drive() / "ProTamsu/Dxf/Many.Gph"));
}

// What ezdxf lists of a file (testing/ezdxf_listing.py); "" when ezdxf is
// not installed.
std::string EzdxfListing(const fs::path& file) {
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0) return "";
  const char* root = std::getenv("PROTAMSU_SOURCE_DIR");
  const fs::path script = root ? fs::path(root) / "testing/ezdxf_listing.py"
                               : fs::path(__FILE__).parent_path() / "../../../testing/ezdxf_listing.py";
  std::string out;
  FILE* pipe = popen(("/usr/bin/python3 '" + script.string() + "' '" + file.string() + "'").c_str(), "r");
  if (!pipe) return "";
  char buf[4096];
  for (size_t n = 0; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
  pclose(pipe);
  return out;
}

// A graded drawing of three pieces, the notched sleeve (its cap a curve)
// first and two copies after it, read with "Same Sample"; the grade window's "Virtual Data"
// ticked (the sizes kept in the pool), the layer graded; "Add Rule" ticked
// and the AAMA export written: ezdxf lists a block for every piece, and
// every INSERT names one of them.
TEST_P(RealWindowImportTest, TheRuleExportWritesABlockForEveryPieceAfterANotchedOne) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  std::string dxf = DxfFixture("sleeve_sizes.dxf");
  ASSERT_FALSE(dxf.empty());
  // The sleeve's blocks and INSERTs once more as "Tri" and as "Flip".
  const auto renamed = [](std::string text, const std::string& name, const char* number) {
    for (size_t at = text.find("Sleeve"); at != std::string::npos; at = text.find("Sleeve", at + 1)) {
      text.replace(at, 6, name);
      const size_t dash = text.find('-', text.find('-', at) + 1);
      if (dash != std::string::npos && dash < text.find("\r\n", at)) text.replace(dash + 1, 1, number);
    }
    return text;
  };
  const size_t blocks = dxf.find("  0\r\nBLOCK\r\n"), blocksEnd = dxf.find("  0\r\nENDSEC", blocks);
  const std::string blockText = dxf.substr(blocks, blocksEnd - blocks);
  const size_t inserts = dxf.find("  0\r\nINSERT\r\n"), insertsEnd = dxf.find("  0\r\nTEXT\r\n", inserts);
  const std::string insertText = dxf.substr(inserts, insertsEnd - inserts);
  dxf.insert(insertsEnd, renamed(insertText, "Tri", "3") + renamed(insertText, "Flip", "4"));
  dxf.insert(blocksEnd, renamed(blockText, "Tri", "3") + renamed(blockText, "Flip", "4"));
  Put(w, "ProTamsu/Dxf/Three.dxf", dxf);
  tamsu::Program& p = w.P();
  OpenDxfFrame(w);
  ASSERT_TRUE(w.ClickControl("GFileFrm", "SameSampChk"));
  w.AnswerBox(QMessageBox::No);  // the drawing keeps the work file's name
  w.AnswerFileDialog("ProTamsu/Dxf/Three.dxf");
  ASSERT_TRUE(w.ClickControl("GFileFrm", "LoadAAMAGraph"));
  ASSERT_EQ(p.sizeTable.SizeCount, 3) << w.Boxes().back();
  ASSERT_TRUE(w.ChooseMenu("FileMnu", "GradeMnu"));
  ASSERT_TRUE(w.ClickControl("GradeFrm", "VirtualDataChk"));
  ASSERT_EQ(p.sizeCache.VirtualData, 1);
  ASSERT_TRUE(w.ClickControl("GradeFrm", "GradeOneLay"));
  OpenDxfFrame(w);
  ASSERT_TRUE(w.ClickControl("GFileFrm", "SameSampChk"));
  ASSERT_TRUE(w.ClickControl("GFileFrm", "AddRuleChk"));
  ASSERT_EQ(p.dxf.AddRuleOption, 1);
  w.ForgetBoxes();
  w.AnswerFileDialog("ProTamsu/Dxf/Rule.dxf");
  ASSERT_TRUE(w.ClickControl("GFileFrm", "SaveAAMADXF"));
  EXPECT_TRUE(w.Boxes().empty()) << w.Boxes().front();
  ASSERT_TRUE(fs::exists(w.Drive() / "ProTamsu/Dxf/Rule.dxf"));
  ASSERT_TRUE(fs::exists(w.Drive() / "ProTamsu/Dxf/Rule.rul"));
  const std::string listing = EzdxfListing(w.Drive() / "ProTamsu/Dxf/Rule.dxf");
  if (listing.empty()) GTEST_SKIP() << "ezdxf (python3-ezdxf) is not installed";
  for (const char* piece : {"Sleeve-M-", "Tri-M-", "Flip-M-"})
    EXPECT_NE(listing.find(std::string("block ") + piece), std::string::npos) << piece << "\n" << listing;
  for (size_t at = listing.find("\ninsert "); at != std::string::npos; at = listing.find("\ninsert ", at + 1)) {
    const std::string name = listing.substr(at + 8, listing.find(' ', at + 8) - at - 8);
    EXPECT_NE(listing.find("block " + name + " "), std::string::npos) << "the INSERT of " << name << "\n" << listing;
  }
}

// A drawn piece exported as AAMA DXF from File > Graph File onto another
// file that is there: the box asks naming it (387), No keeps the file byte
// for byte, writes nothing beside it and leaves the drawing as it was.
TEST_P(RealWindowImportTest, AnExportOverAnotherFileAnsweredNoKeepsIt) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  ASSERT_TRUE(tamsu::app::testing::RectanglePiece(w));
  tamsu::Program& p = w.P();
  const std::string kept = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
  Put(w, "ProTamsu/Dxf/other.dxf", kept);
  const auto folder = [&w] {
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(w.Drive() / "ProTamsu/Dxf"))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  const std::vector<std::string> before = folder();
  const std::string store = tamsu::store::DumpStore(p), name = p.files.GraphFileName;
  OpenDxfFrame(w);
  w.AnswerBox(QMessageBox::No);
  w.AnswerFileDialog("ProTamsu/Dxf/other.dxf");
  ASSERT_TRUE(w.ClickControl("GFileFrm", "SaveAAMADXF"));
  ExpectBoxesNaming(w, 1, "other.dxf");
  std::ifstream in(w.Drive() / "ProTamsu/Dxf/other.dxf", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), kept);
  EXPECT_EQ(folder(), before);
  EXPECT_EQ(tamsu::store::DumpStore(p), store);
  EXPECT_EQ(p.files.GraphFileName, name);
}

INSTANTIATE_TEST_SUITE_P(Languages, RealWindowImportTest, ::testing::Values(RealWindow::English, RealWindow::Chinese),
                         [](const auto& info) { return info.param == RealWindow::English ? "English" : "Chinese"; });

}  // namespace
