// The picture window: "Load Picture" opens it at least 1800 x 1200 twips,
// its button chooses a picture that the window then fits, a file that is no
// picture keeps the one shown, and the next opening shows the same picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <tuple>

#include "marker/output/tests/plot_run_fixture.h"
#include "marker/shell/info_window.h"
#include "platform/canvas.h"
#include "platform/ui_test_backend.h"
#include "testing/marker_command_driver.h"

namespace {

namespace ui = platform::ui;

struct PictureWindowTest : plotrun::PlotRunFixture {
  std::unique_ptr<protamsu::testing::MarkerCommandDriver> run;
  void SetUp() override {
    PlotRunFixture::SetUp();
    run = std::make_unique<protamsu::testing::MarkerCommandDriver>(p);
    marker::shell::RegisterPictureWindow(p);
    p.shell.settings.PictureFolder = "C:\\ProTamsu\\Pict\\";
    std::filesystem::create_directories(Host("Pict"));
    for (const auto& [name, w, h] : {std::tuple{"small.png", 40, 30}, std::tuple{"wide.png", 500, 90}}) {
      platform::Canvas c(w, h);
      std::string error;
      ASSERT_TRUE(platform::SavePng(c, Host(std::string("Pict/") + name), &error)) << error;
    }
    Put("Pict/notes.png", "not a picture");
    InstallWords('e');
  }
  ui::Form& Open() {
    ui::test::ClickMenu(t.ui, run->Window(), "LoadPicture");
    ui::Form* f = ui::FindForm(t.ui, "LoadPic");
    EXPECT_TRUE(f && f->visible);
    return *f;
  }
  float InnerWidth(ui::Form& f) { return ui::ClientWidth(t.ui, f); }
  float InnerHeight(ui::Form& f) { return ui::ClientHeight(t.ui, f); }
  void Choose(ui::Form& f, const std::string& file) {
    if (file.empty()) t.windows.ExpectFileCancel();
    else t.windows.ExpectFile(file);
    const size_t shown = t.windows.log.size();
    ui::UserFocus(t.ui, f.Get("Picture1"));  // the button shows while the picture has the focus
    ui::DeliverPending(t.ui);
    ui::test::Click(t.ui, f.Get("PicName"));
    ASSERT_EQ(t.windows.log.size(), shown + 1);
  }
};

TEST_F(PictureWindowTest, ItFitsThePictureChosen) {
  ui::Form& f = Open();
  EXPECT_TRUE(f.topmost);
  EXPECT_EQ(f.caption, "Picture");
  EXPECT_EQ(f.Get("PicName").toolTip, "Choose the picture");
  EXPECT_GE(f.width, 1800);
  EXPECT_GE(f.height, 1200);
  EXPECT_EQ(p.words.forms.Count, 1);
  // PicName shows while the picture has the focus.
  EXPECT_FALSE(f.Get("PicName").visible);
  ui::UserFocus(t.ui, f.Get("Picture1"));
  ui::DeliverPending(t.ui);
  EXPECT_TRUE(f.Get("PicName").visible);
  // A picture smaller than the minimum: at least 1800 x 1200 right after the choice.
  Choose(f, "C:\\ProTamsu\\Pict\\small.png");
  EXPECT_EQ(t.windows.log.back().file.initDir, "C:\\ProTamsu\\Pict\\");
  EXPECT_EQ(p.shell.MkPictureName, "C:\\ProTamsu\\Pict\\small.png");
  EXPECT_EQ(f.caption, "Picture  C:\\ProTamsu\\Pict\\small.png");
  EXPECT_EQ(f.Get("Picture1").picture, "C:\\ProTamsu\\Pict\\small.png");
  EXPECT_EQ(f.Get("Picture1").width, 40 * ui::kTwipsPerPixel);
  EXPECT_GE(f.width, 1800);
  EXPECT_GE(f.height, 1200);
  // A wide picture: the inner area is the picture.
  Choose(f, "C:\\ProTamsu\\Pict\\wide.png");
  EXPECT_EQ(t.windows.log.back().file.fileName, "small.png");
  EXPECT_FLOAT_EQ(InnerWidth(f), 500 * ui::kTwipsPerPixel);
  EXPECT_GE(f.height, 1200);
  // No picture: the name is kept, the picture shown stays; a cancel changes nothing.
  Choose(f, "C:\\ProTamsu\\Pict\\notes.png");
  EXPECT_EQ(p.shell.MkPictureName, "C:\\ProTamsu\\Pict\\notes.png");
  EXPECT_EQ(f.Get("Picture1").picture, "C:\\ProTamsu\\Pict\\wide.png");
  p.shell.MkPictureName = "C:\\ProTamsu\\Pict\\small.png";
  Choose(f, "");
  EXPECT_EQ(p.shell.MkPictureName, "C:\\ProTamsu\\Pict\\small.png");
  EXPECT_TRUE(t.windows.failures.empty());
  // Closed and opened again it fits the same picture exactly, however small.
  ui::UserClose(t.ui, f);
  EXPECT_EQ(p.words.forms.Count, 0);
  ui::Form& again = Open();
  EXPECT_EQ(again.Get("Picture1").picture, "C:\\ProTamsu\\Pict\\small.png");
  EXPECT_FLOAT_EQ(InnerWidth(again), 40 * ui::kTwipsPerPixel);
  EXPECT_FLOAT_EQ(InnerHeight(again), 30 * ui::kTwipsPerPixel);
}

}  // namespace
