// LOAD AAMA of the garment window: AAMA DXF garments read, written as
// garment files beside the DXF file and loaded; bad files refused with the
// marker and the disk unchanged.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "dxf_builder.h"
#include "exchange_fixture.h"
#include "marker/command/assortment.h"
#include "marker/exchange/exchange.h"
#include "marker/files/file_panels.h"
#include "marker/files/garments.h"
#include "marker/shell/main_window.h"
#include "platform/ui_test_backend.h"
#include "testing/full_disk.h"

namespace {

using exchange_test::ExchangeTest;
using exchange_test::Fixture;
namespace ex = marker::exchange;
namespace files = marker::files;
using exchange_test::Folder;

struct GarmentImportTest : ExchangeTest {
  void Import(const std::string& path) {
    t.windows.ExpectFile(path);
    ex::MkImportAamaGarment(p);
  }
};

TEST_F(GarmentImportTest, TheSkirtOfAnotherPatternProgramLoadsWithItsNotchesGrainAndTexts) {
  Put("Dxf/Skirt.dxf", Fixture("skirt_aama.dxf"));
  Import("C:\\ProTamsu\\Dxf\\Skirt.dxf");
  files::MarkerPieceSet& m = p.pieces;
  ASSERT_EQ(m.GarmentCodeCount, 1);
  EXPECT_EQ(m.Code(1).CodeName, "50");
  EXPECT_EQ(m.Code(1).CodeKindCount, 2);
  EXPECT_EQ(m.GarmentFilePath, "C:\\ProTamsu\\Dxf\\Skirt.Gar");
  EXPECT_EQ(m.GarmentBaseName, "C:\\ProTamsu\\Dxf\\Skirt");
  EXPECT_EQ(p.exchange.MarkerExchangePath, "C:\\ProTamsu\\Dxf\\Skirt.dxf");
  // The file was chosen in an open dialog, one that wants an existing file.
  bool opened = false;
  for (const auto& shown : t.windows.log)
    if (shown.kind == "file") opened = !shown.file.save && shown.file.fileMustExist;
  EXPECT_TRUE(opened);
  ASSERT_EQ(m.MarkerPieceCount, 4);  // two kinds, "Quantity: 2" each
  const files::MarkerPiece& back = m.MarkerPieceTable[1];
  EXPECT_EQ(back.NameLabel.Text, "Skirt-back");
  EXPECT_EQ(back.CategoryLabel.Text, "cotton");
  EXPECT_EQ(m.MarkerPieceTable[3].NameLabel.Text, "Skirt-front");
  EXPECT_NE(back.GrainStart, back.GrainEnd);
  int notches = 0, texts = 0;
  for (int n : {1, 3}) {
    const files::MarkerPiece& pc = m.MarkerPieceTable[n];
    EXPECT_GT(pc.OutlineCount, 10);
    EXPECT_LT(pc.XMin, 0);
    for (int32_t i = pc.FirstPoint + pc.OutlineCount; i < pc.FirstPoint + pc.OutlineCount + pc.InnerCount; ++i) {
      const int16_t kind = m.MarkerPointStore.PointKind[files::PointStore::At(i)];
      notches += kind == 20;
      texts += kind == 50;
    }
  }
  EXPECT_EQ(notches, 4);
  EXPECT_EQ(texts, 6);  // "One mirrored pair" in each piece, three slots each
  EXPECT_TRUE(std::filesystem::exists(Host("Dxf/Skirt50.Gam")));
  ExpectGolden(Get("Dxf/Skirt.Gar"), "skirt.Gar");
  ExpectGolden(Get("Dxf/Skirt50.Gam"), "skirt50.Gam");

  // The landed garment reader takes the written files to the same marker.
  const std::string dump = files::DumpMarker(p);
  p.pieces.MarkerModified = 0;
  t.windows.ExpectFile("C:\\ProTamsu\\Dxf\\Skirt.Gar");
  files::LoadGarmentsIntoMarker(p);
  p.pieces.Code(1).CodeAssortCount = 1;
  ASSERT_TRUE(marker::command::RunAssortment(p));
  EXPECT_EQ(files::DumpMarker(p), dump);
}

// LOAD AAMA pressed in the garment window: the window lists the new
// garment's codes, the first one shown.
TEST_F(GarmentImportTest, TheGarmentWindowListsTheImportedCodes) {
  namespace ui = platform::ui;
  marker::shell::RegisterMarkerWindow(p);
  ui::Show(t.ui, marker::shell::MarkerWindow(p));
  files::RegisterGarmentPanel(p);
  ui::test::ClickMenu(t.ui, marker::shell::MarkerWindow(p), "GarFileMnu");
  ui::Form* garments = ui::FindForm(t.ui, "GarFileFrm");
  ASSERT_NE(garments, nullptr);
  Put("Dxf/Skirt.dxf", Fixture("skirt_aama.dxf"));
  t.windows.ExpectFile("C:\\ProTamsu\\Dxf\\Skirt.dxf");
  ui::test::Click(t.ui, garments->Get("LoadAAMAGraph"));
  ASSERT_EQ(p.pieces.GarmentCodeCount, 1);
  const ui::Control& codes = garments->Get("CodeCmb");
  ASSERT_EQ(codes.items.size(), 1u);
  EXPECT_EQ(codes.items[0], "50");
  EXPECT_EQ(codes.text, "50");
}

}  // namespace

namespace {


struct RefusedImportTest : GarmentImportTest {
  void SetUp() override {
    GarmentImportTest::SetUp();
    Put("Dxf/Skirt.dxf", Fixture("skirt_aama.dxf"));
    Import("C:\\ProTamsu\\Dxf\\Skirt.dxf");
    ASSERT_EQ(p.pieces.MarkerPieceCount, 4);
  }
  // Runs an import of `bytes` as Bad.dxf with the script `script`; the marker
  // and the folder must come out as they went in.
  void ExpectUnchanged(const char* what, const std::function<void()>& script) {
    const std::string before = files::DumpMarker(p);
    const auto folder = Folder(Host("Dxf"));
    script();
    ex::MkImportAamaGarment(p);
    EXPECT_EQ(files::DumpMarker(p), before) << what;
    EXPECT_EQ(Folder(Host("Dxf")), folder) << what;
  }
};

TEST_F(RefusedImportTest, BadFilesAreRefusedNamingFileAndLine) {
  using exchange_test::Dxf;
  Dxf codes;
  codes.Section("BLOCKS");
  for (int i = 1; i <= 81; ++i) codes.Square("B" + std::to_string(i), 1, "S" + std::to_string(i));
  Dxf width;
  width.Section("ENTITIES").Text("1", 0, 0, 1, "WIDTH: x");
  struct Case {
    const char* what;
    std::string bytes;  // empty: no file
    const char* shown;
  } cases[] = {
      {"missing file", "", "File not found"},
      {"a width that is no number", width.EndSec().Eof().text, "line 16"},
      {"81 codes", codes.EndSec().Section("ENTITIES").EndSec().Eof().text, "more than 80 sizes"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(Host("Dxf/Bad.dxf"));
    if (!c.bytes.empty()) Put("Dxf/Bad.dxf", c.bytes);
    ExpectUnchanged(c.what, [&] {
      t.windows.ExpectFile("C:\\ProTamsu\\Dxf\\Bad.dxf");
      t.windows.ExpectMessage(1, "Bad.dxf");
    });
    ASSERT_FALSE(t.windows.log.empty());
    const std::string shown = t.windows.log.back().text;
    EXPECT_NE(shown.find(c.shown), std::string::npos) << c.what << ": " << shown;
  }
}

TEST_F(RefusedImportTest, ACancelOrANoChangesNothing) {
  ExpectUnchanged("cancelled dialog", [&] { t.windows.ExpectFileCancel(); });
  // The same file again: the garment file exists and is kept on a No.
  ExpectUnchanged("existing garment kept", [&] {
    t.windows.ExpectFile("C:\\ProTamsu\\Dxf\\Skirt.dxf");
    t.windows.ExpectMessage(7, "Skirt.Gar");
  });
  p.pieces.MarkerModified = 1;
  ExpectUnchanged("changed marker kept", [&] {
    t.windows.ExpectFile("C:\\ProTamsu\\Dxf\\Skirt.dxf");
    t.windows.ExpectMessage(7, "changed");
  });
  // A Yes to both loads it again.
  t.windows.ExpectFile("C:\\ProTamsu\\Dxf\\Skirt.dxf");
  t.windows.ExpectMessage(6, "changed");
  t.windows.ExpectMessage(6, "Skirt.Gar");
  ex::MkImportAamaGarment(p);
  EXPECT_EQ(p.pieces.MarkerPieceCount, 4);
  EXPECT_EQ(p.pieces.MarkerModified, 0);
}

TEST_F(RefusedImportTest, AWriteFaultLeavesNoFileBehind) {
  Put("Dxf2/Skirt.dxf", Fixture("skirt_aama.dxf"));
  const auto folder = Folder(Host("Dxf2"));
  const std::string before = files::DumpMarker(p);
  {
    protamsu::testing::FullDisk full(600);
    t.windows.ExpectFile("C:\\ProTamsu\\Dxf2\\Skirt.dxf");
    t.windows.ExpectMessage(1, "Skirt50.Gam");
    ex::MkImportAamaGarment(p);
  }
  EXPECT_EQ(files::DumpMarker(p), before);
  EXPECT_EQ(Folder(Host("Dxf2")), folder);
}

// A garment file there that may not be written over: the import stops,
// naming the file and why (no line of the DXF file is at fault), and leaves
// the marker and the folder as they were.
TEST_F(RefusedImportTest, AGarmentFileThatMayNotBeReplacedStopsTheImport) {
  namespace fs = std::filesystem;
  fs::permissions(Host("Dxf/Skirt.Gar"), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  ExpectUnchanged("read-only garment", [&] {
    t.windows.ExpectFile("C:\\ProTamsu\\Dxf\\Skirt.dxf");
    t.windows.ExpectMessage(6, "Skirt.Gar");
    t.windows.ExpectMessage(1, "Skirt.Gar");
  });
  EXPECT_EQ(t.windows.Unanswered(), 0u) << "asked, then told";
  const std::string shown = t.windows.log.back().text;
  EXPECT_NE(shown.find("Skirt.dxf"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("line"), std::string::npos) << shown;
  fs::permissions(Host("Dxf/Skirt.Gar"), fs::perms::owner_write, fs::perm_options::add);
  // A folder standing where a size's file goes: the file cannot be put in
  // its place, and the import stops the same way.
  fs::remove(Host("Dxf/Skirt50.Gam"));
  fs::create_directory(Host("Dxf/Skirt50.Gam"));
  ExpectUnchanged("a folder in a file's place", [&] {
    t.windows.ExpectFile("C:\\ProTamsu\\Dxf\\Skirt.dxf");
    t.windows.ExpectMessage(6, "Skirt.Gar");
    t.windows.ExpectMessage(1, "Skirt50.Gam");
  });
  EXPECT_EQ(t.windows.Unanswered(), 0u) << "asked, then told";
}

}  // namespace

namespace {

TEST_F(GarmentImportTest, TheRefusalSpeaksTheChosenLanguage) {
  using exchange_test::Dxf;
  Dxf width;
  width.Section("ENTITIES").Text("1", 0, 0, 1, "WIDTH: x");
  Put("Dxf/Bad.dxf", width.EndSec().Eof().text);
  for (char language : {'e', 'c'}) {
    InstallWords(language);
    t.windows.ExpectFile("C:\\ProTamsu\\Dxf\\Bad.dxf");
    t.windows.ExpectMessage(1, "line 16");
    ex::MkImportAamaGarment(p);
    const std::string shown = t.windows.log.back().text;
    EXPECT_EQ(shown.find("cannot be imported") != std::string::npos, language == 'e') << shown;
    EXPECT_NE(shown.find("DXF"), std::string::npos) << shown;
  }
}

}  // namespace
