// The picture files the program's windows name are laid with it: every
// picture, icon and cursor of every form design, the pictures its toolbar
// buttons show, and the pictures the value entry puts beside its boxes.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "cad/app/lay_data.h"
#include "cad/command/router.h"
#include "cad/command/stepops/step_ops.h"
#include "cad/darts/dart_form.h"
#include "cad/drafting/curve_edits.h"
#include "cad/drafting/curve_window.h"
#include "cad/drafting/easy_palette.h"
#include "cad/drafting/executor_frame.h"
#include "cad/drafting/palettes.h"
#include "cad/drafting/segment_palette.h"
#include "cad/seams/notch_form.h"
#include "cad/shell/aids/input_aids.h"
#include "cad/shell/help_window.h"
#include "cad/shell/main_window.h"
#include "cad/shell/picture_list.h"
#include "cad/shell/screen_dialog.h"
#include "cad/shell/swift_dialog.h"
#include "cad/shell/tests/shell_fixture.h"

namespace shelltest {
namespace {

constexpr std::string_view kProgramFolder = "C:\\ProTamsu\\";

struct PictureFilesTest : ShellFixture {
  void SetUp() override {
    ShellFixture::SetUp();
    tamsu::app::LayDataFiles(PROTAMSU_DATA_DIR);
  }
  // The host file of a program path under C:\ProTamsu\; empty for another path.
  fs::path HostOf(std::string path) const {
    if (!path.starts_with(kProgramFolder)) return {};
    path.erase(0, kProgramFolder.size());
    std::replace(path.begin(), path.end(), '\\', '/');
    return Host(path);
  }
  // Each picture file the form names, with where it is named.
  static void Collect(ui::Form& f, std::vector<std::pair<std::string, std::string>>& files) {
    if (!f.icon.empty()) files.emplace_back(f.icon, f.name + " icon");
    for (const auto& c : f.controls) {
      const std::string where = f.name + "." + c->name + (c->index >= 0 ? "(" + std::to_string(c->index) + ")" : "");
      if (!c->picture.empty()) files.emplace_back(c->picture, where);
      if (!c->mouseIcon.empty()) files.emplace_back(c->mouseIcon, where + " cursor");
      // A toolbar's pictures are those its buttons show; another list's are all.
      if (c->buttons.empty()) {
        for (const std::string& image : c->imageList) files.emplace_back(image, where + " image list");
      }
      for (const ui::ToolButton& b : c->buttons) {
        if (b.image < 1) continue;
        const auto k = static_cast<size_t>(b.image - 1);
        if (k < c->imageList.size()) files.emplace_back(c->imageList[k], where + " button picture");
        else ADD_FAILURE() << where << ": a button shows picture " << b.image << " of a shorter list";
      }
    }
  }
};

TEST_F(PictureFilesTest, EveryPictureAFormDesignNamesIsLaid) {
  using namespace tamsu;
  drafting::RegisterExecutors(p);
  drafting::RegisterPalettes(p);
  drafting::RegisterSegmentPalette(p);
  drafting::RegisterEasyPiecePalette(p);
  drafting::RegisterCurveWindow(p);
  drafting::RegisterCurveEdits(p);
  darts::RegisterDartPalette(p);
  shell::RegisterInputAids(p);
  shell::RegisterSwiftKeyDialog(p);
  shell::RegisterMainWindow(p);
  shell::RegisterPictureList(p);
  shell::RegisterScreenLayoutDialog(p);
  seams::RegisterNotchPalette(p);
  ui::Register(t.ui, "Hp", [this](ui::Form& f) { shell::DesignHelpWindow(p, f); });
  std::vector<std::string> names;
  for (const auto& [name, design] : t.ui.designs) names.push_back(name);
  for (const char* expected : {"SnapFrm", "EnterFrm", "Calculator", "SwiftFrm", "EasyPcsFrm", "DartFrm", "NotchFrm"})
    EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
  std::vector<std::pair<std::string, std::string>> files;
  for (const std::string& name : names) Collect(ui::Load(t.ui, name), files);
  std::set<std::string> lists;
  for (const auto& [file, where] : files) {
    const fs::path host = HostOf(file);
    EXPECT_FALSE(host.empty()) << where << ": " << file << " is not in the program's folder";
    EXPECT_TRUE(fs::is_regular_file(host)) << where << ": " << file;
    lists.insert(file.substr(0, file.find_last_not_of("0123456789.png") + 1));
  }
  for (const char* list :
       {"CmmdList", "ParaList", "SnapZoomList", "SwiftList", "EnterNm", "EnterDr", "CalcNm", "CalcDr", "DartList", "NotchList"})
    EXPECT_TRUE(lists.contains(std::string(kProgramFolder) + "DazEdev\\Picture\\" + list)) << list;
}

// The plain pointer chosen for a background stands out on it: every inked
// pixel of the picture lies far from the background's colour.
TEST_F(PictureFilesTest, ThePlainPointerStandsOutOnTheBackgroundThatChoosesIt) {
  const int32_t kBackgrounds[] = {0x000000, 0xFFFFFF, 0x808080, 0x00FFFF /* yellow */, 0x64C8C8,
                                  0xFFFF3C, 0x0000FF /* red */, 0xFF00FF /* magenta */, 0x000080};
  for (const int32_t colour : kBackgrounds) {  // VB colours: red in the low byte
    const int16_t n = tamsu::command::CursorForBackground(colour);
    SCOPED_TRACE(testing::Message() << "background " << std::hex << colour << ", cursor " << n);
    const fs::path file = HostOf("C:\\ProTamsu\\DazEdev\\Picture\\CursorList0" + std::to_string(n) + ".png");
    const QImage image = QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(image.isNull()) << file;
    const int r = colour & 255, g = (colour >> 8) & 255, b = (colour >> 16) & 255;
    double nearest = 1e9;
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QRgb px = image.pixel(x, y);
        if (qAlpha(px) < 128) continue;
        ++inked;
        nearest = std::min(nearest, std::hypot(qRed(px) - r, qGreen(px) - g, qBlue(px) - b));
      }
    EXPECT_GT(inked, 0);
    EXPECT_GE(nearest, 150) << "the pointer is lost on its background";
  }
}

// The value-entry operations put the picture of each value's kind beside its
// box: a distance, an angle and a distance, x and y.
TEST_F(PictureFilesTest, TheValueEntryPicturesAreLaid) {
  tamsu::shell::RegisterInputAids(p);
  ui::Form& enter = ui::Load(t.ui, "EnterFrm");
  const struct {
    int16_t first, second;
  } kCases[] = {{4, 4}, {5, 4}, {2, 3}, {3, 0}, {2, 0}, {4, 0}};
  for (const auto& c : kCases) {
    p.command.valueEntry.EnterImgPicture = {c.first, c.second};
    tamsu::command::PutValueEntryPictures(p);
    const std::string& first = enter.Get("EnterImg", 1).picture;
    EXPECT_TRUE(fs::is_regular_file(HostOf(first))) << first;
    EXPECT_EQ(enter.Get("EnterImg", 2).picture.empty(), c.second == 0) << c.first << " " << c.second;
    if (c.second != 0) {
      EXPECT_TRUE(fs::is_regular_file(HostOf(enter.Get("EnterImg", 2).picture)));
    }
  }
}

}  // namespace
}  // namespace shelltest
