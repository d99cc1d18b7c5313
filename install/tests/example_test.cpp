// A fresh installation from the built CD's folders and example on an empty
// drive: the programs' folders are there, Tamsu opens and grades the example
// drawing, and Vudo opens the example marker, whose pieces read back whole
// and laid without overlap, and lays the example garment again by "Start
// Lay".
#include <gtest/gtest.h>
#include <polyclipping/clipper.hpp>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cad/command/command.h"
#include "cad/files/graph_files.h"
#include "cad/geomutil/view_scale.h"
#include "cad/grading/grading.h"
#include "cad/grading/replay.h"
#include "cad/pieces/piece_commands.h"
#include "cad/pieces/pieces.h"
#include "cad/program.h"
#include "cad/store/element_store.h"
#include "cad/store/layers.h"
#include "cad/translate/translate.h"
#include "cad/words/words_state.h"
#include "geometry/tools_implementation.h"
#include "install/install.h"
#include "marker/command/assortment.h"
#include "marker/command/auto_lay.h"
#include "marker/command/engine.h"
#include "marker/files/garments.h"
#include "marker/files/marker_file.h"
#include "marker/placement/placement.h"
#include "marker/program.h"
#include "marker/shell/main_window.h"
#include "marker/view/views.h"
#include "platform/canvas.h"
#include "platform/printer.h"
#include "platform/services.h"
#include "platform/ui_test_backend.h"
#include "testing/exact_lay.h"
#include "testing/temp_drive.h"

namespace {

namespace fs = std::filesystem;
namespace ui = platform::ui;
namespace uit = platform::ui::test;
namespace files = marker::files;
using protamsu::testing::TempDrive;

// Sets a variable for the test and puts it back after.
struct Variable {
  Variable(const char* name, const std::string& value) : name(name) {
    if (const char* old = ::getenv(name)) previous = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~Variable() {
    if (previous) ::setenv(name, previous->c_str(), 1);
    else ::unsetenv(name);
  }
  const char* name;
  std::optional<std::string> previous;
};

// Vudo on the test window system, as its main window starts it.
struct Vudo {
  explicit Vudo(const TempDrive& drive) : queue(drive.Host("printed")), printer(queue), spooler(queue) {
    marker::Program& q = *p;
    os = std::make_unique<platform::Services>(platform::Services{t.ui, t.windows, fabric, printer, spooler});
    q.os = os.get();
    q.tools = &tools;
    q.canvases.FabricPict = &fabric;
    q.canvases.oView = &overview;
    q.canvases.RtMr = &palette;
    q.words.messages.LineBreak = "\r\n";
    marker::shell::RegisterMarkerWindow(q);
    ui::Show(t.ui, marker::shell::MarkerWindow(q));
    marker::command::RegisterMarkerCommands(q);
  }
  uit::TestUi t;
  platform::Canvas fabric{640, 300}, overview{640, 60}, palette{130, 180};
  platform::FolderQueue queue;
  platform::Printer printer;
  platform::RawSpooler spooler;
  std::unique_ptr<platform::Services> os;
  vorlix::ToolsImplementation tools;
  std::unique_ptr<marker::Program> p = std::make_unique<marker::Program>();
};

// Tamsu on the test window system with the families the example's
// drawing replays, every message it shows kept.
struct Tamsu : tamsu::words::MessageRecorder {
  explicit Tamsu(const TempDrive& drive) : queue(drive.Host("printed")), printer(queue), spooler(queue) {
    tamsu::Program& q = *p;
    os = std::make_unique<platform::Services>(platform::Services{t.ui, t.windows, canvas, printer, spooler});
    q.os = os.get();
    q.tools = &tools;
    q.messages.Recorder = this;
    ui::Register(t.ui, std::string(tamsu::geomutil::kMainWindow), [](ui::Form& f) {
      f.Add(ui::Kind::TextBox, "Kbd");
      f.Add(ui::Kind::StatusBar, "XYMess").panels.resize(2);
      f.Add(ui::Kind::StatusBar, "InfoMess").panels.resize(2);
      f.Add(ui::Kind::StatusBar, "OpMess").panels.resize(1);
      f.AddMenu("FileMnu", "File");
    });
    ui::Load(t.ui, tamsu::geomutil::kMainWindow);
    q.drawing.devices.CadPict = &canvas;
    tamsu::store::ResetElementStore(q, 0);
    tamsu::grading::RegisterReplayRecords(q);
    tamsu::grading::RegisterEngineCalls(q);
    tamsu::pieces::RegisterPieceCommands(q);
    tamsu::pieces::RegisterEngineCalls(q);
    tamsu::translate::RegisterTranslationCommands(q);
  }
  int16_t Shown(int16_t n, std::string_view text) override {
    shown.push_back(std::to_string(n) + " " + std::string(text));
    return 0;
  }
  uit::TestUi t;
  platform::Canvas canvas{800, 400};
  platform::FolderQueue queue;
  platform::Printer printer;
  platform::RawSpooler spooler;
  std::unique_ptr<platform::Services> os;
  vorlix::ToolsImplementation tools;
  std::unique_ptr<tamsu::Program> p = std::make_unique<tamsu::Program>();
  std::vector<std::string> shown;
};

// How many pieces of each name the marker holds, and how many are laid.
std::map<std::string, int> Names(const marker::Program& p, int& laid) {
  std::map<std::string, int> names;
  laid = 0;
  for (int16_t k = 1; k <= p.pieces.MarkerPieceCount; ++k) {
    const files::MarkerPiece& mp = p.pieces.MarkerPieceTable[static_cast<size_t>(k)];
    ++names[mp.NameLabel.Text];
    laid += mp.LaidFlag != 0 ? 1 : 0;
  }
  return names;
}

TEST(InstalledExample, VudoOpensTheExampleMarkerAndLaysTheExampleGarment) {
  const TempDrive c{"example_c"};
  const TempDrive home{"example_home", {}, 'H'};
  // The built CD's folders with its example and its settings, and small
  // stand-ins for its programs: the copy of the rest (some 1,500 files and
  // the programs) the other installation tests cover, and a sanitizer build
  // takes half a minute for it.
  const TempDrive d{"example_d", {}, 'D'};
  for (const auto& e : fs::recursive_directory_iterator(PROTAMSU_CD_IMAGE)) {
    const fs::path from = fs::relative(e.path(), PROTAMSU_CD_IMAGE), to = d.Root() / from;
    const std::string folder = from.parent_path().string();
    const bool example = folder.ends_with("Demo") || folder.ends_with("Mark") || folder.ends_with("Setup");
    if (e.is_directory()) {
      fs::create_directories(to);
    } else if (e.is_regular_file() && (e.status().permissions() & fs::perms::owner_exec) != fs::perms::none) {
      d.Put(to, "#!/bin/sh\n");
      fs::permissions(to, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    } else if (e.is_regular_file() && example) {
      fs::copy_file(e.path(), to);
    }
  }
  const Variable locale("LC_ALL", "en_US.UTF-8");
  const Variable desktop("XDG_DESKTOP_DIR", (home.Root() / "Desktop").string());
  const Variable data("XDG_DATA_HOME", (home.Root() / "share").string());
  const Variable cache("XDG_CACHE_HOME", (home.Root() / "cache").string());
  {
    uit::TestUi u;
    install::Installer in(u.ui, u.windows);
    install::RegisterInstallWindows(in);
    install::StartInstall(in);
    ui::Form& sel = *ui::FindForm(u.ui, install::kSelWindow);
    uit::Click(u.ui, sel.Get("AllOpt"));
    u.windows.ExpectMessage(ui::kAnswerOk, "The installation is complete.");
    uit::Click(u.ui, sel.Get("cmdSetup"));
    for (const std::string& f : u.windows.failures) ADD_FAILURE() << f;
    ASSERT_TRUE(in.ended);
  }
  for (const char* folder : {"ProTamsu/Kavrel", "ProTamsu/Pelvo", "ProTamsu/Graph", "ProTamsu/Garment",
                             "ProTamsu/Marker", "ProTamsu/DazEdev/Size"})
    EXPECT_TRUE(fs::is_directory(c.Host(folder))) << folder;
  for (const char* file : {"ProTamsu/Kavrel/Demo/ShirtDM.Gph", "ProTamsu/Pelvo/Vudo/Shirt.Gar",
                           "ProTamsu/Pelvo/Vudo/ShirtS.Gam", "ProTamsu/Pelvo/Vudo/ShirtM.Gam",
                           "ProTamsu/Pelvo/Vudo/ShirtL.Gam", "ProTamsu/Pelvo/Vudo/Shirt.Mak"})
    EXPECT_TRUE(fs::is_regular_file(c.Host(file))) << file << ": the example installed";
  // A front, a back and a sleeve in three sizes, front and sleeve in pairs.
  const std::map<std::string, int> kShirt = {{"Front", 6}, {"Back", 3}, {"Sleeve", 6}};

  // The example drawing, opened by Tamsu: its size table and its three
  // pieces, graded again over the sizes.
  {
    Tamsu tam(c);
    tamsu::Program& p = *tam.p;
    tamsu::files::OpenDrawingFile(p, "C:\\ProTamsu\\Kavrel\\Demo\\ShirtDM.Gph");
    EXPECT_EQ(p.sizeTable.SizeNames, (std::vector<std::string>{"S", "M", "L"}));
    int pieces = 0;
    // An object's header names its last element; the next object follows it.
    for (int16_t h = p.layers.LayerObjectFirst[8]; h != 0 && pieces < 100;
         h = h == p.layers.LayerObjectLast[8] ? int16_t{0} : p.store.ElemNext[static_cast<int16_t>(p.store.ElemAttr[h])])
      pieces += p.store.ElemType[h] == tamsu::store::KindPiece ? 1 : 0;
    EXPECT_EQ(pieces, 3) << "the front, the back and the sleeve";
    tamsu::grading::GradeAllLayers(p);
    for (const std::string& m : tam.shown) ADD_FAILURE() << "Tamsu said " << m;
    for (const std::string& f : tam.t.windows.failures) ADD_FAILURE() << f;
  }

  // The example marker, opened: every piece laid, named, sound.
  {
    Vudo v(c);
    marker::Program& p = *v.p;
    v.t.windows.ExpectFile("C:\\ProTamsu\\Pelvo\\Vudo\\Shirt.Mak");
    files::OpenMarkerFile(p);
    EXPECT_EQ(p.pieces.MarkerFileName, "C:\\ProTamsu\\Pelvo\\Vudo\\Shirt.Mak");
    int laid = 0;
    EXPECT_EQ(Names(p, laid), kShirt);
    EXPECT_EQ(laid, 15);
    EXPECT_EQ(p.pieces.GarmentCodeCount, 3);
    EXPECT_GT(p.fabric.Efficiency, 50) << "the lay measured again";
    for (const std::string& f : protamsu::testing::ExactLayFaults(p, 1e-4, 1e-6)) ADD_FAILURE() << "the example marker: " << f;
    for (const std::string& f : v.t.windows.failures) ADD_FAILURE() << f;
  }

  // The example garment, loaded as the user loads it, one garment of size M
  // assorted and laid by "Start Lay".
  {
    Vudo v(c);
    marker::Program& p = *v.p;
    v.t.windows.ExpectFile("C:\\ProTamsu\\Pelvo\\Vudo\\Shirt.Gar");
    v.t.windows.ExpectMessage(ui::kAnswerNo, "Setup.set");  // the garment's settings: not taken
    files::LoadGarmentsIntoMarker(p);
    ASSERT_EQ(p.pieces.GarmentCodeCount, 3);
    for (int16_t code = 1; code <= 3; ++code) p.pieces.Code(code).CodeAssortCount = code == 2 ? 1 : 0;
    ASSERT_TRUE(marker::command::RunAssortment(p));
    p.pieces.CurrentStyleCode = 1;
    p.fabric.FabricWidth = 150;
    marker::view::ResetFabricView(p);
    p.steps.MarkerCommandKeyword = "Auto_StartLay";
    marker::command::RunAutoMarkCommand(p);
    int laid = 0;
    EXPECT_EQ(Names(p, laid), (std::map<std::string, int>{{"Front", 2}, {"Back", 1}, {"Sleeve", 2}}));
    EXPECT_EQ(laid, 5) << "every piece laid";
    EXPECT_GT(p.fabric.Efficiency, 50);
    for (const std::string& f : protamsu::testing::ExactLayFaults(p, 1e-4, 1e-6)) ADD_FAILURE() << "Start Lay: " << f;
    for (const std::string& f : v.t.windows.failures) ADD_FAILURE() << f;
    EXPECT_EQ(v.t.windows.Unanswered(), 0u);
  }
}

}  // namespace
