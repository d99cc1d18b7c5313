// Marker files: a marker built from the golden garments saved, opened and
// saved again byte for byte; Temp.Mak through END, a restart and the
// restore; the older layouts; the packing rules; damaged files and failed
// saves that leave marker and file as they were.
#include "marker/files/marker_file.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <regex>
#include <string>

#include "geometry/tools_implementation.h"
#include "marker/command/assortment.h"
#include "marker/files/garments.h"
#include "marker/files/piece_set.h"
#include "marker/placement/placement.h"
#include "marker/shell/main_window.h"
#include "marker/view/labels.h"
#include "marker/view/texts.h"
#include "marker/words/words.h"
#include "marker/view/views.h"
#include "platform/ui_test_backend.h"
#include "testing/marker_fixture.h"

namespace {

namespace files = marker::files;

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(PROTAMSU_FIXTURE_DIR) + "/garments/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// What the marker file keeps beside the piece set.
std::string DumpLayout(const marker::Program& p) {
  std::ostringstream o;
  const auto& f = p.fabric;
  o << "width " << f.FabricWidth << " used " << f.UsedLength << " slant " << f.SlantMode << " " << f.SlantValue << " "
    << f.SlantOffset << " tail " << f.TailLineTopX << " " << f.TailLineBottomX << " shrink " << f.ShrinkFactorX
    << " " << f.ShrinkFactorY << " beds " << f.BedCount << " total " << f.TotalBedLength << "\n";
  for (int i = 1; i <= f.BedCount; ++i) o << "  bed " << f.BedLength[size_t(i)] << " " << f.BedWidth[size_t(i)] << "\n";
  const auto& l = p.lattice;
  o << "lattice pitch " << l.XPitch << " " << l.YPitch << " origin " << l.XOrigin << " " << l.YOrigin << " x";
  for (int i = 1; i <= l.XOffsetCount; ++i) o << " " << l.XOffsets[size_t(i)];
  o << " y";
  for (int i = 1; i <= l.YOffsetCount; ++i) o << " " << l.YOffsets[size_t(i)];
  o << "\n";
  const auto& g = p.match;
  o << "groups " << g.GroupCount << "\n";
  for (int i = 1; i <= g.GroupCount; ++i) o << "  group " << g.CodeValue[size_t(i)] << " mode " << g.Mode[size_t(i)] << "\n";
  const int entries = g.GroupCount ? g.CodeValue[size_t(g.GroupCount)] % 100 : 0;
  for (int e = 1; e <= entries; ++e) {
    o << "  entry " << e << " slot " << g.EntrySlot[size_t(e)];
    for (int a = 1; a <= p.pieces.AssortLineCount; ++a) {
      const size_t at = size_t(e) * 81 + size_t(a);
      o << " [" << g.RefDx[at] << "," << g.RefDy[at] << "," << g.RefAngle[at] << "," << g.RefMirror[at] << "]";
    }
    o << "\n";
  }
  const auto& d = p.display;
  o << "display name " << d.DspNameOption << " style " << d.DspStyleOption << " code " << d.DspCodeLine << " number "
    << d.DspNumberLine << " layout " << d.LabelLayoutMode << "\n";
  const auto& s = p.shell.settings;
  o << "unit " << s.MarkerUnitFactor << " eighths " << s.MkInchEighthsFlag << " rotate " << s.LoadRotateFlag << " "
    << s.LoadRotation << " fix " << s.FixAssortFlag << " " << s.FixDirection << " label \"" << p.pieces.MarkerLabel
    << "\" copies changed " << p.pieces.KindCopiesChanged << "\n";
  o << "work " << p.work.Count;
  for (int i = 1; i <= p.work.Count; ++i) o << " " << p.work.X[size_t(i)] << "," << p.work.Y[size_t(i)] << "," << p.work.Pen[size_t(i)];
  o << "\n";
  return o.str();
}

struct MarkerFileTest : protamsu::testing::MarkerFixture {
  vorlix::ToolsImplementation tools;
  void SetUp() override {
    MarkerFixture::SetUp();
    p.tools = &tools;
    InstallWords('e');
    for (const char* f : {"Shirt.Gar", "ShirtM.Gam", "ShirtL.Gam"}) Put(std::string("Gar/") + f, Fixture(f));
    p.fabric.FabricWidth = 150;
  }
  // The golden garments loaded, both codes built once, some pieces laid and
  // the layout filled as a user would leave it.
  void BuildLaidMarker(marker::Program& q) {
    q.shell.settings.LoadRotateFlag = 1;
    q.shell.settings.LoadRotation = 90;
    t.windows.ExpectFile("C:\\ProTamsu\\Gar\\Shirt.Gar");
    files::LoadGarmentsIntoMarker(q);
    q.pieces.Code(1).CodeAssortCount = 1;
    q.pieces.Code(2).CodeAssortCount = 1;
    ASSERT_TRUE(marker::command::RunAssortment(q));
    auto& m = q.pieces;
    for (int16_t n = 1; n <= 5; ++n) {
      auto& piece = m.Piece(n);
      piece.LaidFlag = 1;
      piece.PosX = 10.25f * n;
      piece.PosY = 20 + n;
      piece.PieceAngle = n == 2 ? 90 : 0;
      piece.MirrorFlags = n == 3 ? 1 : 0;
      marker::placement::PlacePieceGeometry(q, n);
    }
    m.MarkerLabel = "Shirt \"A\"";
    m.Piece(1).AnnotationLabel.Text = "Note, with \"quotes\"";
    m.Piece(1).NameLabel.Colour = 255;
    m.Line(1).LineStyleName = "Style 1";
    m.SlotMirror(2, 2) = -1;
    m.KindQuantity(1, 1) = 2;
    auto& f = q.fabric;
    f.BedCount = 2;
    f.BedLength[1] = 100, f.BedWidth[1] = 100;
    f.BedLength[2] = 50, f.BedWidth[2] = 120;
    f.TotalBedLength = 150;
    f.SlantMode = 1, f.SlantValue = 5;
    f.ShrinkFactorX = 1.02f;
    auto& l = q.lattice;
    l.XPitch = 10, l.XOrigin = 2.5f, l.XOffsetCount = 2, l.XOffsets[1] = 4, l.XOffsets[2] = 10;
    l.YOffsetCount = 1, l.YOffsets[1] = 7.5f;
    auto& g = q.match;
    g.GroupCount = 1;
    g.CodeValue[1] = 102;
    g.Mode[1] = 4;
    g.EntrySlot[1] = 3, g.EntrySlot[2] = 5;
    g.RefDx[81 + 1] = 1.5f, g.RefAngle[81 + 2] = 90, g.RefMirror[2 * 81 + 1] = 2;
    q.display.DspNameOption = 1, q.display.DspCodeLine = 2, q.display.DspNumberLine = 3, q.display.LabelLayoutMode = 1;
    q.work.Count = 2;
    q.work.X[1] = 1, q.work.Y[1] = 2, q.work.Pen[1] = 0;
    q.work.X[2] = 3, q.work.Y[2] = 4, q.work.Pen[2] = 1;
    q.shell.settings.FixAssortFlag = 1;
    q.shell.settings.FixDirection = 180;
    m.Piece(4).FixAssortAngle = 180, m.Piece(4).FixAssortFlags = 1;
    marker::view::BuildFabricFramePiece(q);
    marker::placement::UpdateMarkerLength(q);
    m.MarkerModified = 1;
  }
  void Save(const std::string& path) {
    t.windows.ExpectFile(path);
    files::SaveMarkerFile(p);
  }
  void Open(const std::string& path) {
    t.windows.ExpectFile(path);
    files::OpenMarkerFile(p);
  }
  std::string Dump() { return files::DumpMarker(p) + DumpLayout(p); }
};

TEST_F(MarkerFileTest, ALaidMarkerSavedOpenedAndSavedAgainIsTheSameFileAndTheSameMarker) {
  BuildLaidMarker(p);
  Save("C:\\ProTamsu\\Temp\\First");  // no extension: .Mak is added
  EXPECT_EQ(p.pieces.MarkerFileName, "C:\\ProTamsu\\Temp\\First.Mak");
  EXPECT_EQ(p.pieces.MarkerModified, 0);
  const std::string first = Get("Temp/First.Mak");
  ASSERT_FALSE(first.empty());
  EXPECT_NE(first.find("\"Shirt 'A'\""), std::string::npos);  // quotes cannot break a record
  // A different marker in between, so that the open has everything to restore.
  p.pieces.Piece(1).PosX = 99;
  p.fabric.BedCount = 0;
  p.autoLay.Prepared = 1;  // the automatic lay's rules, set up for the marker before
  Open("C:\\ProTamsu\\Temp\\First.Mak");
  // Those rules name the old marker's slots: they are set up again for the
  // opened one.
  EXPECT_EQ(p.autoLay.Prepared, 0);
  const std::string read = Dump();
  // What the file keeps came back; what is derived was rebuilt.
  const auto& piece = p.pieces.Piece(2);
  EXPECT_FLOAT_EQ(piece.PosX, 20.5f);
  EXPECT_FLOAT_EQ(piece.PieceAngle, 90);
  EXPECT_FLOAT_EQ(piece.PlacedXMax, 25.5f);
  EXPECT_EQ(p.pieces.Piece(3).MirrorFlags, 1);
  EXPECT_EQ(p.pieces.Line(1).LineStyleName, "Style 1");
  EXPECT_EQ(p.pieces.SlotMirror(2, 2), -1);
  EXPECT_EQ(p.pieces.KindQuantity(1, 1), 2);
  EXPECT_EQ(p.pieces.Piece(1).AnnotationLabel.Text, "Note, with 'quotes'");
  EXPECT_EQ(p.pieces.Piece(1).NameLabel.Colour, 255);
  EXPECT_EQ(p.pieces.SlotStock(1, 1), 0);  // laid
  EXPECT_EQ(p.pieces.SlotStock(6, 1), 1);  // in stock
  EXPECT_FLOAT_EQ(p.fabric.UsedLength, 54.25f);
  EXPECT_FLOAT_EQ(p.fabric.TotalBedLength, 150);
  EXPECT_EQ(p.texts.MkTextCount, 4);  // each text group under its own record
  EXPECT_FLOAT_EQ(p.lattice.XPitch, 10);  // the last offset of the repeat
  Save("C:\\ProTamsu\\Temp\\Second.txt");
  EXPECT_EQ(p.pieces.MarkerFileName, "C:\\ProTamsu\\Temp\\Second.Mak");
  EXPECT_EQ(Get("Temp/Second.Mak"), first);
  Open("C:\\ProTamsu\\Temp\\Second.Mak");
  EXPECT_EQ(Dump(), read);
  EXPECT_NE(p.pieces.GarmentFilePath.find("Shirt.Gar"), std::string::npos);
}

// The label chords a view keeps are those a first view works out, after the
// file read has put back the points the marker had when it was saved.
TEST_F(MarkerFileTest, TheReadMarkerGetsItsLabelsFromItsOwnPoints) {
  BuildLaidMarker(p);
  auto chords = [&](bool fresh) {
    if (fresh) p.view.LabelChords.clear();
    std::vector<std::array<float, 3>> out;
    for (int16_t n = 1; n <= p.pieces.MarkerPieceCount; ++n) {
      marker::view::PiecePen pen{2, 0xFFFFFF, 0xFFFFFF};
      marker::view::DrawPieceLabels(p, n, pen);
      const auto& m = p.view.LabelChords.at(static_cast<size_t>(n));
      out.push_back({static_cast<float>(m.axis), m.v1, m.v2});
    }
    return out;
  };
  const auto saved = chords(false);
  Save("C:\\ProTamsu\\Temp\\First.Mak");
  // The outlines halved in x in between, and viewed.
  auto& s = p.pieces.MarkerPointStore;
  s.SourceChanged();
  for (int16_t n = 1; n <= p.pieces.MarkerPieceCount; ++n) {
    const auto& piece = p.pieces.Piece(n);
    for (int32_t i = 0; i < piece.OutlineCount; ++i) s.SourceX[files::PointStore::At(piece.FirstPoint + i)] *= 0.5f;
  }
  ASSERT_NE(chords(false), saved);
  Open("C:\\ProTamsu\\Temp\\First.Mak");
  const auto kept = chords(false);
  EXPECT_EQ(kept, chords(true));
  EXPECT_EQ(kept, saved);
  // The pieces built again from the garments, shrunk.
  p.fabric.ShrinkFactorX = 1.5f;
  ASSERT_TRUE(files::BuildMarkerPieceSet(p, 0));
  const auto rebuilt = chords(false);
  EXPECT_NE(rebuilt, saved);
  EXPECT_EQ(rebuilt, chords(true));
}

TEST_F(MarkerFileTest, TempMakSurvivesEndARestartAndTheRestore) {
  BuildLaidMarker(p);
  p.pieces.MarkerFileName = "C:\\ProTamsu\\Temp\\Mine.Mak";
  ASSERT_TRUE(files::SaveTempMarker(p));
  EXPECT_EQ(p.pieces.MarkerModified, 1);  // a temporary save is no save
  EXPECT_EQ(p.pieces.MarkerFileName, "C:\\ProTamsu\\Temp\\Mine.Mak");
  const std::string saved = Get("Temp/Temp.Mak");
  p.pieces.MarkerModified = 0;
  files::RestoreTempMarker(p);
  const std::string before = Dump();
  // A restart: a fresh program restores it.
  auto q = std::make_unique<marker::Program>();
  q->os = p.os;
  q->tools = &tools;
  q->words.messages.LineBreak = "\r\n";
  q->shell.settings.MarkerEnglishFlag = 1;
  q->pieces.MarkerFileName = "C:\\ProTamsu\\Temp\\Other.Mak";
  files::RestoreTempMarker(*q);
  EXPECT_EQ(q->pieces.MarkerFileName, "C:\\ProTamsu\\Temp\\Other.Mak");
  EXPECT_EQ(q->pieces.MarkerModified, 0);
  EXPECT_EQ(files::DumpMarker(*q) + DumpLayout(*q), before);
  q->pieces.MarkerFileName.clear();
  ASSERT_TRUE(files::SaveTempMarker(*q));
  EXPECT_EQ(Get("Temp/Temp.Mak"), saved);
}

TEST_F(MarkerFileTest, SaveTempAndEndWriteTempMakAndAnEmptyMarkerLeavesTheOldOne) {
  Put("Temp/Temp.Mak", "old");
  marker::shell::RegisterMarkerWindow(p);
  platform::ui::Form& main = marker::shell::MarkerWindow(p);
  main.FindMenu("SaveTemp")->Click(*main.FindMenu("SaveTemp"));  // no lines: nothing written
  EXPECT_EQ(Get("Temp/Temp.Mak"), "old");
  BuildLaidMarker(p);
  main.FindMenu("SaveTemp")->Click(*main.FindMenu("SaveTemp"));
  const std::string saved = Get("Temp/Temp.Mak");
  EXPECT_NE(saved, "old");
  EXPECT_EQ(main.Get("OpMess").panels[0].text, "The marker file is saved.");
  EXPECT_EQ(p.pieces.MarkerModified, 1);
  // END with the changed marker asks first; No keeps Vudo running.
  t.windows.ExpectMessage(7);
  EXPECT_FALSE(marker::shell::RequestMarkerClose(p));
  p.pieces.Piece(1).PosX = 12;
  t.windows.ExpectMessage(6);
  EXPECT_TRUE(marker::shell::RequestMarkerClose(p));
  EXPECT_NE(Get("Temp/Temp.Mak"), saved);  // the marker as it was at the end
}

TEST_F(MarkerFileTest, RestoringWithoutTempMakChangesNothing) {
  BuildLaidMarker(p);
  p.pieces.MarkerModified = 0;
  const std::string before = Dump();
  t.windows.ExpectMessage(1, "not found");
  files::RestoreTempMarker(p);
  EXPECT_EQ(Dump(), before);
  // An empty, cut or junk Temp.Mak is told and restores nothing.
  ASSERT_TRUE(files::SaveTempMarker(p));  // (a save recounts the stock)
  const std::string temp = Get("Temp/Temp.Mak"), saved = Dump();
  for (const std::string& bytes : {std::string(), temp.substr(0, temp.size() / 2), std::string("\x01junk\xff\r\n")}) {
    Put("Temp/Temp.Mak", bytes);
    t.windows.ExpectMessage(1, "Temp.Mak");
    files::RestoreTempMarker(p);
    EXPECT_EQ(Dump(), saved) << bytes.size() << " bytes";
    EXPECT_EQ(t.windows.Unanswered(), 0u);
  }
  // A changed marker asks first.
  p.pieces.MarkerModified = 1;
  t.windows.ExpectMessage(7);
  files::RestoreTempMarker(p);
  EXPECT_EQ(p.pieces.MarkerModified, 1);
}

TEST_F(MarkerFileTest, TheMainCaptionNamesTheMarkerAndTheGarment) {
  marker::shell::RegisterMarkerWindow(p);
  platform::ui::Form& main = marker::shell::MarkerWindow(p);
  const struct {
    const char *marker, *garment, *before, *after;
  } cases[] = {
      {"C:\\M\\a.Mak", "C:\\G\\Shirt.Gar", "Vudo", "Vudo - C:\\M\\a.Mak (Shirt.Gar)"},
      {"C:\\M\\a.Mak", "C:\\G\\Shirt.Gar", "Vudo - C:\\Old.Mak (Old.Gar)", "Vudo - C:\\M\\a.Mak (Shirt.Gar)"},
      {"C:\\M\\a.Mak", "C:\\G\\Shirt.Gar", "Vu - do - x", "Vu - C:\\M\\a.Mak (Shirt.Gar)"},
      // Only what there is.
      {"", "", "Vudo - C:\\Old.Mak (Old.Gar)", "Vudo"},
      {"", "C:\\G\\Shirt.Gar", "Vudo", "Vudo - (Shirt.Gar)"},
      {"C:\\M\\a.Mak", "", "Vudo", "Vudo - C:\\M\\a.Mak"},
  };
  for (const auto& c : cases) {
    p.pieces.MarkerFileName = c.marker;
    p.pieces.GarmentFilePath = c.garment;
    main.caption = c.before;
    marker::words::ShowMarkerCaption(p);
    EXPECT_EQ(main.caption, c.after);
  }
}

TEST_F(MarkerFileTest, TheSaveNameTakesMakForTheFileNamesOwnExtension) {
  const struct {
    const char* chosen;
    const char* saved;
  } cases[] = {
      {"C:\\M\\a", "C:\\M\\a.Mak"},         {"C:\\M\\a.Mak", "C:\\M\\a.Mak"},
      {"C:\\M\\a.txt", "C:\\M\\a.Mak"},     {"C:\\M.v1\\a", "C:\\M.v1\\a.Mak"},
      {"C:\\M.v1\\a.b.c", "C:\\M.v1\\a.b.Mak"}, {"a", "a.Mak"},
  };
  for (const auto& c : cases) EXPECT_EQ(files::MarkerSaveName(c.chosen), c.saved) << c.chosen;
}

// A minimal type-6 file of one code, one line, one piece of three points:
// records 1 to 12, then `tail`.
std::string SmallFile(const std::string& rec2, const std::string& pointCode, const std::string& entry,
                      const std::string& rec12, const std::string& tail) {
  return "\"C:\\ProTamsu\\Gar\\S\",6,10,1,1,1\r\n" + rec2 +
         "\r\n\"M\",1,\"C:\\ProTamsu\\Gar\\S\"\r\n\"M\",1,1,\"C:\\ProTamsu\\Gar\\S\"\r\n1\r\n150,1\r\n"
         "-32763,3,0,1\r\n0,0\r\n20,30\r\n1,-1\r\n1,-1\r\n0,0,0\r\n1,0,1\r\n0,1," +
         pointCode + "\r\n0,0,1\r\n101,0\r\n" + entry + rec12 + "\r\n" + tail;
}

TEST_F(MarkerFileTest, PackedValuesReadAsTheyWereWritten) {
  struct Case {
    const char* what;
    std::string file;
    void (*check)(marker::Program& p);
  } cases[] = {
      {"point code 2347", SmallFile("\"\",90,0,0,0,0", "2347", "-1\r\n1,2\r\n3,1\r\n", "\"\",\"\",3,11", ""),
       [](marker::Program& p) {
         const size_t at = files::PointStore::At(-32761);
         const auto& s = p.pieces.MarkerPointStore;
         EXPECT_EQ(s.PointStyle[at], 2);
         EXPECT_EQ(s.PointDigit[at], 3);
         EXPECT_EQ(s.PointKind[at], 47);
         EXPECT_EQ(p.display.DspNameOption, 1);
         EXPECT_EQ(p.display.DspStyleOption, 1);
         EXPECT_EQ(p.display.DspCodeLine, 2);
         EXPECT_EQ(p.display.DspNumberLine, 3);
         EXPECT_FLOAT_EQ(p.match.RefAngle[81 + 1], 3);  // -1: one angle record per line
       }},
      {"point code -5, old group entry",
       SmallFile("\"\",1.0001,0,0,0,0", "-5", "7\r\n1,2\r\n3,1\r\n", "\"\",\"\",2,2", ""),
       [](marker::Program& p) {
         const size_t at = files::PointStore::At(-32761);
         const auto& s = p.pieces.MarkerPointStore;
         EXPECT_EQ(s.PointKind[at], -5);
         EXPECT_EQ(s.PointStyle[at], 0);
         EXPECT_EQ(s.PointDigit[at], 0);
         EXPECT_EQ(p.match.EntrySlot[1], 7);
         EXPECT_FLOAT_EQ(p.match.RefAngle[81 + 1], 3);
         EXPECT_EQ(p.display.DspNameOption, 1);
         EXPECT_EQ(p.display.DspCodeLine, 0);
         EXPECT_EQ(p.display.DspNumberLine, 2);
         EXPECT_FLOAT_EQ(p.shell.settings.LoadRotation, 1);  // 1.0001 is free rotation
         EXPECT_EQ(p.shell.settings.LoadRotateFlag, 1);
       }},
      {"rotation 0.9999, no tail", SmallFile("\"\",0.9999,0,0,0,0", "1", "-1\r\n1,2\r\n3,1\r\n", "\"\",\"\",0,0", ""),
       [](marker::Program& p) {
         EXPECT_FLOAT_EQ(p.shell.settings.LoadRotation, 90);
         // Ended after record 12: copies and quantities 1, labels empty.
         EXPECT_EQ(p.pieces.KindCopies(1, 1), 1);
         EXPECT_EQ(p.pieces.KindQuantity(1, 1), 1);
         EXPECT_EQ(p.pieces.Piece(1).NameLabel.Text, "");
       }},
      {"rotation 0 clears the flag", SmallFile("\"\",0,0,0,0,0", "1", "-1\r\n1,2\r\n3,1\r\n", "\"\",\"\",0,0", ""),
       [](marker::Program& p) { EXPECT_EQ(p.shell.settings.LoadRotateFlag, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Put("Temp/Small.Mak", c.file);
    p.pieces.MarkerFileName = "C:\\ProTamsu\\Temp\\Small.Mak";
    ASSERT_TRUE(files::ReadMarkerFile(p));
    c.check(p);
  }
}

TEST_F(MarkerFileTest, TheLoadRotationIsWrittenAsStored) {
  BuildLaidMarker(p);
  for (const auto& c : {std::pair<float, const char*>{0, ",90,"}, {1, ",1.0001,"}, {45, ",45,"}}) {
    p.shell.settings.LoadRotation = c.first;
    p.pieces.MarkerFileName = "C:\\ProTamsu\\Temp\\Rot.Mak";
    ASSERT_TRUE(files::WriteMarkerFile(p));
    const std::string f = Get("Temp/Rot.Mak");
    const std::string rec2 = f.substr(f.find("\r\n") + 2, f.find("\r\n", f.find("\r\n") + 2) - f.find("\r\n") - 2);
    EXPECT_NE(rec2.find(c.second), std::string::npos) << rec2;
    EXPECT_FLOAT_EQ(p.shell.settings.LoadRotation, c.first);  // in memory as it was
  }
}

// A read leaves nothing of the marker it replaces but the assortment
// quantities entered, which no file keeps: a whole one-piece file read over
// the laid marker (its labels, style names, mirrors, beds, lattice, match
// groups and work line) gives what it gives read into a new marker.
TEST_F(MarkerFileTest, AFileReadOverALaidMarkerGivesWhatItGivesOnANewOne) {
  Put("Temp/Small.Mak", SmallFile("\"\",90,0,0,0,0", "1", "-1\r\n1,2\r\n3,1\r\n", "\"\",\"\",3,11", ""));
  p.pieces.MarkerFileName = "C:\\ProTamsu\\Temp\\Small.Mak";
  ASSERT_TRUE(files::ReadMarkerFile(p));
  p.pieces.MarkerFileName = "C:\\ProTamsu\\Temp\\Whole.Mak";
  ASSERT_TRUE(files::WriteMarkerFile(p));  // with every record of the tail
  ASSERT_TRUE(files::ReadMarkerFile(p));
  const std::string onNew = Dump();
  BuildLaidMarker(p);
  for (int16_t c = 1; c <= files::kMaxMarkerCodes; ++c) p.pieces.Code(c).CodeAssortCount = 0;
  p.pieces.MarkerFileName = "C:\\ProTamsu\\Temp\\Whole.Mak";
  ASSERT_TRUE(files::ReadMarkerFile(p));
  EXPECT_EQ(Dump(), onNew);
}

TEST_F(MarkerFileTest, ATextGroupComesBackUnderTheNextTextRecord) {
  BuildLaidMarker(p);
  p.pieces.MarkerFileName = "C:\\ProTamsu\\Temp\\Text.Mak";
  ASSERT_TRUE(files::WriteMarkerFile(p));
  EXPECT_NE(Get("Temp/Text.Mak").find("\r\n\"M\",0,50\r\n"), std::string::npos);
  ASSERT_TRUE(files::ReadMarkerFile(p));
  const auto& s = p.pieces.MarkerPointStore;
  const size_t third = files::PointStore::At(-32755);
  EXPECT_EQ(s.PointKind[third], 50);
  EXPECT_FLOAT_EQ(s.SourceX[third], 1);
  marker::view::MkTextRecord(p, s.SourceX[third]);
  EXPECT_EQ(p.texts.MkCurrentText, "M");
}

// Type 3: negative code count (eighths), negative unit (no rotation), short
// code and line records; one piece of a 3-point outline and inner points
// with a pen lift and a repeated point.
constexpr const char* kType3File =
    "\"C:\\ProTamsu\\Gar\\S\",3,-25.4,-1,1,1\r\n\"M\"\r\n\"M\",2\r\n1\r\n150,1\r\n"
    "-32763,3,4,1\r\n0,0\r\n20,30\r\n1,-1\r\n1,-1\r\n"
    "0,0\r\n1,0\r\n0,1\r\n5,5\r\n5,5\r\n20006,6\r\n7,7\r\n"
    "0,0,1\r\n101,1\r\n7\r\n1,2\r\n3,1\r\n\"Mk\",\"Style\",1,2\r\n"
    "250\r\n1,\"Front'`Cut 2\"\r\n0\r\n1\r\n1000\r\n100,100\r\n0,0\r\n2,3\r\n1\r\n61,2\r\n0\r\n61,\"A'`B\"\r\n0\r\n0\r\n";

// Type 1: a negative line count (copies changed) keeps records 3 and 4
// whole; a positive unit sets the load rotation to 90; the beds end at a
// negative length, which stays; style names by number.
constexpr const char* kType1File =
    "\"C:\\ProTamsu\\Gar\\S\",1,10,1,-1,1\r\n\"M\",1,\"C:\\G\\S\"\r\n\"M\",1,1,\"C:\\G\\S\"\r\n1\r\n150,1\r\n"
    "-32763,2,0,1\r\n0,0\r\n20,30\r\n1,-1\r\n1,-1\r\n0,0\r\n1,0\r\n"
    "0,0,0\r\n\"Mk\",\"\",0,0\r\n"
    "250\r\n0\r\n1\r\n1000\r\n100,100\r\n-5,50\r\n2,3\r\n1\r\n0\r\n0\r\n1,\"CS\",\"LS\"\r\n0\r\n";

TEST_F(MarkerFileTest, OlderLayoutsReadByTheirBranches) {
  Put("Temp/Old.Mak", kType3File);
  p.pieces.MarkerFileName = "C:\\ProTamsu\\Temp\\Old.Mak";
  ASSERT_TRUE(files::ReadMarkerFile(p));
  auto& m = p.pieces;
  const auto& s = m.MarkerPointStore;
  EXPECT_EQ(p.shell.settings.MkInchEighthsFlag, 1);
  EXPECT_EQ(p.shell.settings.LoadRotateFlag, 0);
  EXPECT_FLOAT_EQ(p.shell.settings.MarkerUnitFactor, 25.4f);
  EXPECT_EQ(m.Code(1).CodeKindCount, 1);
  EXPECT_EQ(m.Line(1).LinePieceCount, 1);
  EXPECT_EQ(m.Line(1).LineGarmentCount, 2);
  EXPECT_EQ(m.Code(1).CodeStyleName, "Style");
  EXPECT_EQ(m.MarkerLabel, "Mk");
  auto kind = [&](int k) { return s.PointKind[files::PointStore::At(-32763 + k)]; };
  EXPECT_EQ(kind(0), 0);
  EXPECT_EQ(kind(1), 1);
  EXPECT_EQ(kind(3), 20);  // the first inner point
  EXPECT_EQ(kind(4), 29);  // on the same place: a notch of kind 29 moved 3 mm
  EXPECT_FLOAT_EQ(s.SourceX[files::PointStore::At(-32763 + 4)], 5 + 3 / 25.4f);
  EXPECT_EQ(kind(5), 21);  // a pen lift
  EXPECT_FLOAT_EQ(s.SourceX[files::PointStore::At(-32763 + 5)], 6);
  EXPECT_EQ(kind(6), 20);
  EXPECT_EQ(m.CodeKindTextA(1, 1), "Front");
  EXPECT_EQ(m.CodeKindTextB(1, 1), "Cut 2");
  EXPECT_EQ(m.SlotTextA(1, 1), "A");
  EXPECT_EQ(m.KindCopies(1, 1), 2);
  EXPECT_EQ(p.fabric.BedCount, 1);
  EXPECT_FLOAT_EQ(p.lattice.YOrigin, 3);
  EXPECT_EQ(p.display.LabelLayoutMode, 1);
  EXPECT_EQ(m.Code(1).CodeGarmentVersion, 2);
  EXPECT_EQ(m.Code(1).CodePointsPerGarment, 7);
  EXPECT_FLOAT_EQ(p.match.RefAngle[81 + 1], 3);
}

TEST_F(MarkerFileTest, AnOlderLayoutWithChangedCopiesKeepsItsFullRecords) {
  Put("Temp/Old1.Mak", kType1File);
  p.pieces.MarkerFileName = "C:\\ProTamsu\\Temp\\Old1.Mak";
  ASSERT_TRUE(files::ReadMarkerFile(p));
  auto& m = p.pieces;
  EXPECT_EQ(m.KindCopiesChanged, 1);
  EXPECT_EQ(m.Code(1).CodeGarmentBase, "C:\\G\\S");
  EXPECT_EQ(m.Line(1).LineGarmentBase, "C:\\G\\S");
  EXPECT_EQ(p.shell.settings.LoadRotateFlag, 1);
  EXPECT_FLOAT_EQ(p.shell.settings.LoadRotation, 90);
  EXPECT_EQ(p.fabric.BedCount, 2);
  EXPECT_FLOAT_EQ(p.fabric.BedLength[2], -5);
  EXPECT_EQ(m.Code(1).CodeStyleName, "CS");
  EXPECT_EQ(m.Line(1).LineStyleName, "LS");
  EXPECT_EQ(m.KindCopies(1, 1), 1);  // none stored
  EXPECT_EQ(p.display.DspNameOption, 1);
}

TEST_F(MarkerFileTest, MoreAfterTheLastRecordIsReadAndTold) {
  BuildLaidMarker(p);
  Save("C:\\ProTamsu\\Temp\\Good.Mak");
  const std::string good = Get("Temp/Good.Mak");
  Open("C:\\ProTamsu\\Temp\\Good.Mak");
  const std::string before = Dump();
  for (const char* appended : {"\r\n  \r\n", "garbage 1,2,3\r\n"}) {
    SCOPED_TRACE(appended);
    const bool told = std::string(appended).find("garbage") != std::string::npos;
    Put("Temp/Tail.Mak", good + appended);
    t.windows.ExpectFile("C:\\ProTamsu\\Temp\\Tail.Mak");
    if (told) t.windows.ExpectMessage(1, "Tail.Mak");
    files::OpenMarkerFile(p);
    EXPECT_EQ(t.windows.Unanswered(), 0u);
    EXPECT_EQ(p.pieces.MarkerFileName, "C:\\ProTamsu\\Temp\\Tail.Mak");
    EXPECT_EQ(Dump(), before);  // the marker the file holds, read whole
  }
}

TEST_F(MarkerFileTest, DamagedFilesAndFailedSavesLeaveMarkerAndFile) {
  BuildLaidMarker(p);
  Save("C:\\ProTamsu\\Temp\\Good.Mak");
  const std::string good = Get("Temp/Good.Mak");
  p.pieces.MarkerModified = 1;
  const std::string before = Dump();
  const std::string cut12 = good.substr(0, good.find("\"\",\"\",3,11"));
  std::string manyPieces = good;
  manyPieces.replace(manyPieces.find("150,16\r\n"), 8, "150,4001\r\n");
  std::string narrow = good;
  narrow.replace(narrow.find("150,16\r\n"), 8, "-3,16\r\n");
  std::string manyCodes = good;
  manyCodes.replace(manyCodes.find(",6,10,2,"), 8, ",6,10,81,");
  // The tail's garment pieces: 16 built, 16 read; 14 would make "Release
  // all" take two laid pieces for copies.
  const size_t tail = good.find("0,0,\"\",\"\"\r\n16\r\n");
  ASSERT_NE(tail, std::string::npos);
  std::string fewer = good, more = good;
  fewer.replace(tail, 15, "0,0,\"\",\"\"\r\n14\r\n");
  more.replace(tail, 15, "0,0,\"\",\"\"\r\n17\r\n");
  std::string nan = good;
  nan = std::regex_replace(nan, std::regex("-?[0-9]+\\.[0-9]+"), "nan");
  // A piece whose count of points ends inside its text group of three
  // records (four outline points and two inner ones, where the group needs
  // three).
  std::ifstream seed(std::string(PROTAMSU_FIXTURE_DIR) + "/../../fuzz/corpus/marker_file/text_group", std::ios::binary);
  std::string shortText((std::istreambuf_iterator<char>(seed)), std::istreambuf_iterator<char>());
  ASSERT_NE(shortText.find("-32763,4,3,1\r\n"), std::string::npos);
  shortText.replace(shortText.find("-32763,4,3,1\r\n"), 14, "-32763,4,2,1\r\n");
  const struct {
    const char* what;
    const char* name;
    std::string bytes;
    bool exists;
    const char* shown;
  } cases[] = {
      {"missing", "None.Mak", "", false, "not found"},
      {"empty", "Empty.Mak", "", true, "past end"},
      {"truncated in the pieces", "Cut.Mak", good.substr(0, good.size() / 3), true, "past end"},
      {"ends before record 12", "Cut12.Mak", cut12, true, "past end"},
      {"garbage", "Junk.Mak", "\x01\x02 not a marker \xff\r\n", true, ""},
      {"every decimal NaN", "Nan.Mak", nan, true, ""},
      {"over 4000 pieces", "Many.Mak", manyPieces, true, "pieces"},
      {"over 80 codes", "Codes.Mak", manyCodes, true, "codes"},
      {"a fabric width below 0", "Narrow.Mak", narrow, true, "fabric width"},
      {"a text group past its piece's points", "Text.Mak", shortText, true, "text group"},
      {"14 garment pieces for 16", "Fewer.Mak", fewer, true, "14 / 16 / 16"},
      {"17 garment pieces for 16", "More.Mak", more, true, "17 / 16 / 16"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.exists) Put(std::string("Temp/") + c.name, c.bytes);
    t.windows.ExpectMessage(6);  // the changed marker
    t.windows.ExpectFile(std::string("C:\\ProTamsu\\Temp\\") + c.name);
    t.windows.ExpectMessage(1, c.shown);
    files::OpenMarkerFile(p);
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(p.pieces.MarkerModified, 1);
    EXPECT_EQ(p.pieces.MarkerFileName, "C:\\ProTamsu\\Temp\\Good.Mak");
  }
  // An unwritable folder: the message, the marker unsaved, the name kept.
  t.windows.ExpectFile("C:\\ProTamsu\\NoFolder\\New.Mak");
  t.windows.ExpectMessage(1, "");
  files::SaveMarkerFile(p);
  EXPECT_EQ(p.pieces.MarkerModified, 1);
  EXPECT_EQ(p.pieces.MarkerFileName, "C:\\ProTamsu\\Temp\\Good.Mak");
  EXPECT_EQ(Get("Temp/Good.Mak"), good);
  // A write that cannot be put in place (the name is a folder's) leaves
  // what was there and no half-written file beside it.
  Put("Temp/Held.Mak/inside.txt", "kept");
  const size_t filesBefore = std::distance(std::filesystem::directory_iterator(Host("Temp")), {});
  t.windows.ExpectFile("C:\\ProTamsu\\Temp\\Held.Mak");
  t.windows.ExpectMessage(1, "");
  files::SaveMarkerFile(p);
  EXPECT_EQ(Get("Temp/Held.Mak/inside.txt"), "kept");
  EXPECT_EQ(static_cast<size_t>(std::distance(std::filesystem::directory_iterator(Host("Temp")), {})), filesBefore);
  EXPECT_EQ(p.pieces.MarkerModified, 1);
  // Cancelled dialogs change nothing.
  t.windows.ExpectFileCancel();
  files::SaveMarkerFile(p);
  t.windows.ExpectMessage(6);
  t.windows.ExpectFileCancel();
  files::OpenMarkerFile(p);
  EXPECT_EQ(Dump(), before);
  // A changed marker asks before an open; No changes nothing.
  t.windows.ExpectMessage(7);
  files::OpenMarkerFile(p);
  EXPECT_EQ(Dump(), before);
}

TEST_F(MarkerFileTest, AFaultInTheTailKeepsWhatWasReadAndSaysSo) {
  BuildLaidMarker(p);
  p.pieces.MarkerFileName = "C:\\ProTamsu\\Temp\\Tail.Mak";
  ASSERT_TRUE(files::WriteMarkerFile(p));
  std::string f = Get("Temp/Tail.Mak");
  // Record 17 (the bed count) made text.
  const size_t at = f.find("\r\n2\r\n100,100\r\n");
  ASSERT_NE(at, std::string::npos);
  f.replace(at, 5, "\r\nxx\r\n");
  Put("Temp/Tail.Mak", f);
  t.windows.ExpectMessage(1, "only in part");
  ASSERT_TRUE(files::ReadMarkerFile(p));
  EXPECT_EQ(p.pieces.MarkerPieceCount, 16);
  EXPECT_EQ(p.fabric.BedCount, 0);
  EXPECT_EQ(p.pieces.KindQuantity(1, 1), 1);  // not reached: the default
}

// The file may end between the records after the display options; ending
// inside one, or inside a list before its end record, is a cut file: what
// was read stays and message 85 says so.
TEST_F(MarkerFileTest, TheTailMayEndBetweenRecordsButACutInsideOneIsTold) {
  BuildLaidMarker(p);
  p.pieces.MarkerFileName = "C:\\ProTamsu\\Temp\\Tail.Mak";
  ASSERT_TRUE(files::WriteMarkerFile(p));
  const std::string good = Get("Temp/Tail.Mak");
  auto upTo = [&good](const std::string& text) {
    const size_t at = good.find(text);
    EXPECT_NE(at, std::string::npos) << text;
    return good.substr(0, at + text.size());
  };
  const struct {
    const char* what;
    std::string bytes;
    bool told;
    int16_t beds, copies11;  // bed count, KindCopies of line 1 kind 1 once read
  } kCases[] = {
      {"after the display options", upTo("\"\",\"\",3,11\r\n"), false, 0, 1},
      {"after the beds", upTo("50,120\r\n"), false, 2, 1},
      {"after a copy list", upTo("2,3,2\r\n0,0,0\r\n"), false, 2, 2},
      {"after the beds and blank lines", upTo("50,120\r\n") + "\r\n \r\n", false, 2, 1},
      {"inside the bed list", upTo("\r\n2\r\n100,100\r\n"), true, 1, 1},
      {"inside a bed record", upTo("\r\n2\r\n100,"), true, 0, 1},
      {"inside the copy list", upTo("1,2,4\r\n"), true, 2, 2},
      {"inside a label text", upTo("1,90,-3,5,\"Fr"), true, 2, 2},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    Put("Temp/Tail.Mak", c.bytes);
    if (c.told) t.windows.ExpectMessage(1, "only in part");
    ASSERT_TRUE(files::ReadMarkerFile(p));
    EXPECT_EQ(t.windows.Unanswered(), 0u);
    EXPECT_EQ(p.pieces.MarkerPieceCount, 16);
    EXPECT_EQ(p.fabric.BedCount, c.beds);
    EXPECT_EQ(p.pieces.KindCopies(1, 1), c.copies11);
  }
}

// A type no layout of this program has is refused, not read as the current
// layout: the message names the file and the marker stays.
TEST_F(MarkerFileTest, AnUnknownFileTypeIsRefusedNamingTheFile) {
  BuildLaidMarker(p);
  Save("C:\\ProTamsu\\Temp\\Good.Mak");
  const std::string good = Get("Temp/Good.Mak");
  const std::string before = Dump();
  for (const char* type : {"7", "0", "-6", "60"}) {
    SCOPED_TRACE(type);
    std::string bytes = good;
    const size_t at = bytes.find(",6,10,");
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, 3, std::string(",") + type + ",");
    Put("Temp/Type.Mak", bytes);
    p.pieces.MarkerFileName = "C:\\ProTamsu\\Temp\\Type.Mak";
    t.windows.ExpectMessage(1, "C:\\ProTamsu\\Temp\\Type.Mak");
    EXPECT_FALSE(files::ReadMarkerFile(p));
    EXPECT_EQ(Dump(), before);
  }
}

}  // namespace

namespace {

TEST_F(MarkerFileTest, TheFuzzSeedsReadWhole) {
  for (const char* seed : {"small_type6", "ends_after_12", "text_group", "older_type3"}) {
    SCOPED_TRACE(seed);
    std::ifstream in(std::string(PROTAMSU_FIXTURE_DIR) + "/../../fuzz/corpus/marker_file/" + seed, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    ASSERT_FALSE(bytes.str().empty());
    Put("Temp/Seed.Mak", bytes.str());
    p.pieces.MarkerFileName = "C:\\ProTamsu\\Temp\\Seed.Mak";
    EXPECT_TRUE(files::ReadMarkerFile(p));
    EXPECT_EQ(p.pieces.MarkerPieceCount, 1);
  }
}

}  // namespace

namespace {

// Button 7 of the command toolbar opens a saved marker: its laid pieces are
// drawn on the fabric view and the stock panel shows the last line's pieces
// with what is left of them.
TEST_F(MarkerFileTest, AMarkerOpenedFromTheToolbarShowsItsPiecesAndStock) {
  BuildLaidMarker(p);
  Save("C:\\ProTamsu\\Temp\\Shown.Mak");
  marker::shell::RegisterMarkerWindow(p);
  platform::ui::Form& main = marker::shell::MarkerWindow(p);
  platform::ui::Show(t.ui, main);
  for (size_t k = 0; k < p.shell.screen.PenColourTable.size(); ++k)
    p.shell.screen.PenColourTable[k] = static_cast<int32_t>(0x203040 + k);
  files::ClearMarkerCodeTables(p, files::kClearAll);
  for (int16_t s = 1; s <= 200; ++s) main.Get("ArrP", s).visible = false, main.Get("N", s).caption.clear();
  for (int16_t b = 1; b <= 80; ++b) main.Get("CoNaOp", b).visible = false;
  fabric.BackColor = 0;
  fabric.Cls();
  t.windows.ExpectFile("C:\\ProTamsu\\Temp\\Shown.Mak");
  platform::ui::test::ClickButton(t.ui, main.Get("CmmdToolbar"), 7);
  const auto& m = p.pieces;
  ASSERT_EQ(m.CurrentStyleCode, m.AssortLineCount);
  ASSERT_GT(m.AssortLineCount, 0);
  int lit = 0;
  for (int32_t y = 0; y < fabric.Height(); ++y)
    for (int32_t x = 0; x < fabric.Width(); ++x) lit += fabric.PixelColour(x, y) != 0;
  EXPECT_GT(lit, 0);
  const int16_t line = m.CurrentStyleCode;
  for (int16_t s = 1; s <= m.AssortLines[size_t(line)].LinePieceCount; ++s) {
    EXPECT_TRUE(main.Get("ArrP", s).visible) << s;
    EXPECT_EQ(main.Get("N", s).caption, std::to_string(m.SlotStock(m.StockSlotOrder(s, line), line))) << s;
  }
  EXPECT_TRUE(main.Get("CoNaOp", line).visible);
  EXPECT_EQ(main.Get("CoNaOp", line).caption, m.AssortLines[size_t(line)].LineCodeName);
}

}  // namespace

namespace {

// A marker of random pieces without garments: coordinates of every digit
// count, sign and size (down to 1E-05 and up to 1E+06, whole and computed),
// point codes with style and digit, a text group, labels and grain lines.
void BuildRandomMarker(marker::Program& q, uint32_t seed) {
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  auto coordinate = [&]() -> float {
    const uint32_t r = next();
    switch (r % 5) {
      case 0: return static_cast<float>(static_cast<int>(r >> 8 & 0xFFFF) - 32768) / 64;  // short binary fractions
      case 1: return static_cast<float>(r >> 4 & 0xFFFFF) / 3 / static_cast<float>(1 << (r >> 28));
      case 2: return (r & 64 ? -1.0f : 1.0f) * static_cast<float>(std::pow(10.0, static_cast<double>(r >> 24) / 25 - 5));
      case 3: return static_cast<float>(std::sin(r)) * 40;
      default: return static_cast<float>(r >> 12 & 0xFFF) / 10;
    }
  };
  auto& m = q.pieces;
  auto& s = m.MarkerPointStore;
  m.GarmentBaseName = "C:\\ProTamsu\\Gar\\Random";
  m.MarkerLabel = "Random";
  m.GarmentCodeCount = 1;
  m.Code(1).CodeName = "R";
  m.Code(1).CodeKindCount = 4;
  m.Code(1).CodeGarmentBase = m.GarmentBaseName;
  m.AssortLineCount = 1;
  m.Line(1) = {"R", 1, "R", 4, m.GarmentBaseName};
  int32_t slot = files::kFirstGarmentSlot;
  for (int16_t n = 1; n <= 4; ++n) {
    auto& piece = m.Piece(n);
    piece.FirstPoint = slot;
    piece.OutlineCount = static_cast<int16_t>(20 + next() % 40);
    piece.InnerCount = n == 2 ? 3 : static_cast<int16_t>(next() % 4);
    for (int k = 0; k < piece.OutlineCount + piece.InnerCount; ++k) {
      const size_t at = files::PointStore::At(slot++);
      s.SourceX[at] = coordinate();
      s.SourceY[at] = coordinate();
      s.PointKind[at] = k == 0 ? 0 : k < piece.OutlineCount ? 1 : 21;
      s.PointStyle[at] = static_cast<int16_t>(next() % 3);
      s.PointDigit[at] = static_cast<int16_t>(next() % 10);
    }
    piece.PieceAngle = n == 3 ? 90 : coordinate();
    piece.MirrorFlags = static_cast<int16_t>(n % 3);
    piece.LaidFlag = n != 4;
    piece.PosX = coordinate(), piece.PosY = coordinate();
    piece.XMin = -50, piece.XMax = 50, piece.YMin = -40, piece.YMax = 40;
    piece.NameLabel = {"P" + std::to_string(n), coordinate(), coordinate(), coordinate(), coordinate()};
    piece.GrainAngle = coordinate();
    piece.GrainStart = {coordinate(), coordinate()};
    piece.GrainEnd = {coordinate(), coordinate()};
    m.MarkerPieceCount = n;
  }
  // Piece 2's inner points are a text group.
  const auto& two = m.Piece(2);
  const size_t text = files::PointStore::At(two.FirstPoint + two.OutlineCount);
  s.PointKind[text] = 50, s.PointKind[text + 1] = 1, s.PointKind[text + 2] = 0;
  q.texts.MkCurrentText = "Random text";
  marker::view::MkTextRecord(q, -1);
  s.SourceX[text + 2] = 1;
  m.GarmentPieceCount = m.MarkerPieceCount;
  for (int16_t n = 1; n <= m.MarkerPieceCount; ++n) marker::placement::PlacePieceGeometry(q, n);
  marker::placement::UpdateMarkerLength(q);
}

// The state a read leaves, bit for bit: the dumps, and every point's and
// placed point's value as bits.
std::string Bits(marker::Program& q) {
  std::ostringstream o;
  o << std::hex;
  auto& m = q.pieces;
  const auto& s = m.MarkerPointStore;
  for (int16_t n = 1; n <= m.MarkerPieceCount; ++n) {
    const auto& piece = m.Piece(n);
    for (float v : {piece.PosX, piece.PosY, piece.PieceAngle, piece.PlacedXMin, piece.PlacedXMax, piece.PlacedYMin,
                    piece.PlacedYMax, piece.PieceArea, piece.PiecePerimeter, piece.GrainAngle})
      o << std::bit_cast<uint32_t>(v) << ' ';
    for (int32_t k = 0; k < piece.OutlineCount + piece.InnerCount; ++k) {
      const size_t at = files::PointStore::At(piece.FirstPoint + k);
      o << std::bit_cast<uint32_t>(s.SourceX[at]) << ',' << std::bit_cast<uint32_t>(s.SourceY[at]) << ','
        << std::bit_cast<uint32_t>(s.PlacedX[at]) << ',' << std::bit_cast<uint32_t>(s.PlacedY[at]) << ','
        << s.PointKind[at] << s.PointStyle[at] << s.PointDigit[at] << s.PlacedKind[at] << ' ';
    }
    o << '\n';
  }
  return o.str();
}

uint64_t Fnv(const std::string& bytes) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  return h;
}

// The files a table of markers is written to, and the marker each reads
// back to, are those this program has always written and read: hashes of
// the bytes and of the state after the read, taken before the writer and
// reader were made faster. (The random markers' files since lose the copies
// their lines kept of kinds their garments do not have: a line's copies go
// by its own garment's kinds.)
TEST_F(MarkerFileTest, MarkerFilesAndTheirReadsAreTheBytesTheyAlwaysWere) {
  const struct {
    const char* what;
    uint32_t seed;  // 0: the laid marker of the golden garments
    uint64_t file, read;
  } kMarkers[] = {
      {"laid garments", 0, 0x8db8035658569b46ull, 0xb42723697809bc38ull},
      {"random 1", 1, 0xe05ea9d41fa32508ull, 0xf3b5784ba448c47full},
      {"random 2", 77, 0x64aed3e24a07ebf8ull, 0xfe0f14dc4138ac64ull},
      {"random 3", 4242, 0x6e6a06d2f032e09full, 0x91ce05a431dd0716ull},
  };
  for (const auto& c : kMarkers) {
    SCOPED_TRACE(c.what);
    // Each built over what the one before left, as a user goes on.
    if (c.seed == 0) BuildLaidMarker(p);
    else BuildRandomMarker(p, c.seed);
    p.pieces.MarkerFileName = "C:\\ProTamsu\\Temp\\Table.Mak";
    ASSERT_TRUE(files::WriteMarkerFile(p));
    const std::string bytes = Get("Temp/Table.Mak");
    ASSERT_TRUE(files::ReadMarkerFile(p));
    const std::string read = Dump() + Bits(p);
    EXPECT_EQ(Fnv(bytes), c.file);
    EXPECT_EQ(Fnv(read), c.read);
  }
}

// The same records with a blank before every field: the plain reading of a
// record takes none of them, so every field goes through the field reader.
std::string BlankBeforeEveryField(const std::string& bytes) {
  std::string out = " ";
  bool quoted = false;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    out += c;
    if (c == '"') quoted = !quoted;
    const bool lineEnd = c == '\n' || (c == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'));
    if (!quoted && (c == ',' || lineEnd)) out += ' ';
  }
  return out;
}

// The same values in the forms other writers leave: each unquoted number
// field in turn as it was, with "+", with an exponent, with leading zeros,
// with zeros past 15 digits, a blank before its delimiter, or quoted; some
// lines ending in LF alone and some in CR alone.
std::string AwkwardNumbers(const std::string& bytes) {
  std::string out;
  size_t field = 0, line = 0;
  for (size_t i = 0; i < bytes.size();) {
    if (bytes[i] == '"') {  // a text as it is
      const size_t close = bytes.find('"', i + 1);
      const size_t end = close == std::string::npos ? bytes.size() : close + 1;
      out += bytes.substr(i, end - i);
      i = end;
      continue;
    }
    if (bytes[i] == ',') {
      out += bytes[i++];
      continue;
    }
    if (bytes.compare(i, 2, "\r\n") == 0) {
      ++line;
      out += line % 7 == 0 ? "\n" : line % 11 == 0 ? "\r" : "\r\n";
      i += 2;
      continue;
    }
    const size_t end = std::min(bytes.find_first_of(",\r\n", i), bytes.size());
    std::string number = bytes.substr(i, end - i);
    i = end;
    const bool plain = !number.empty() && number.find_first_of("E#") == std::string::npos;
    const bool negative = plain && number[0] == '-';
    switch (plain ? field++ % 7 : 0) {
      case 1: if (!negative) number = "+" + number; break;
      case 2: number += "E0"; break;
      case 3: number.insert(negative ? 1 : 0, "000"); break;
      case 4: number += number.find('.') == std::string::npos ? ".0000000000000000" : "0000000000000000"; break;
      case 5: number += " "; break;
      case 6: number = "\"" + number + "\""; break;
      default: break;
    }
    out += number;
  }
  return out;
}

// The read of a record at a time gives what the field by field reading
// gives, bit for bit: every marker of the table, the older layouts and the
// same files with awkward numbers read to the same state as with a blank
// before each field (which the field reader alone reads); cut and damaged
// files are refused with the same message and leave the marker.
TEST_F(MarkerFileTest, RecordsReadAtOnceGiveWhatTheFieldReaderGives) {
  auto state = [this] { return Dump() + Bits(p); };
  auto read = [&](const std::string& bytes, bool refused) {
    Put("Temp/Same.Mak", bytes);
    p.pieces.MarkerFileName = "C:\\ProTamsu\\Temp\\Same.Mak";
    if (refused) t.windows.ExpectMessage(1);
    EXPECT_EQ(files::ReadMarkerFile(p), !refused);
    EXPECT_EQ(t.windows.Unanswered(), 0u);
    return refused ? t.windows.log.back().text : state();
  };
  std::vector<std::pair<std::string, std::string>> kFiles = {{"type 3", kType3File}, {"type 1", kType1File}};
  BuildLaidMarker(p);
  for (uint32_t seed : {0u, 1u, 77u}) {
    if (seed != 0) BuildRandomMarker(p, seed);
    p.pieces.MarkerFileName = "C:\\ProTamsu\\Temp\\Table.Mak";
    ASSERT_TRUE(files::WriteMarkerFile(p));
    kFiles.emplace_back("marker " + std::to_string(seed), Get("Temp/Table.Mak"));
  }
  for (const auto& [what, bytes] : kFiles) {
    SCOPED_TRACE(what);
    const std::string want = read(BlankBeforeEveryField(bytes), false);
    EXPECT_EQ(read(bytes, false), want);
    const std::string awkward = AwkwardNumbers(bytes);
    ASSERT_NE(awkward, bytes);
    EXPECT_EQ(read(awkward, false), want);
    EXPECT_EQ(read(BlankBeforeEveryField(awkward), false), want);
  }
  // Cut and damaged inside the pieces of the last marker.
  const std::string& good = kFiles.back().second;
  std::vector<std::string> bad;
  for (size_t cut : {good.size() / 4, good.size() / 3 + 1, good.size() / 2 + 2}) bad.push_back(good.substr(0, cut));
  const size_t point = good.find("\r\n", good.size() / 3) + 2;
  for (const char* field : {"x1", "1E+39", "--1"}) bad.push_back(good.substr(0, point) + field + good.substr(point));
  const size_t kind = good.find(',', good.find(',', point) + 1) + 1;
  bad.push_back(good.substr(0, kind) + "40000" + good.substr(good.find('\r', kind)));
  const std::string before = state();
  for (const std::string& bytes : bad) {
    SCOPED_TRACE(bytes.substr(0, 200));
    const std::string shown = read(BlankBeforeEveryField(bytes), true);
    EXPECT_EQ(read(bytes, true), shown);
    EXPECT_EQ(state(), before);
  }
}

}  // namespace
