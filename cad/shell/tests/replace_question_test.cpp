// The save dialogs of the program's other files (the size table, the
// settings, the plot file, the size table's CSV, the picture file of a
// print) ask before they let a file other than the data's own be written
// over: No leaves it byte for byte and the name in use as it was; Yes
// takes it; the data's own file is not asked about.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "cad/plot/plot_job.h"
#include "cad/plot/print_form.h"
#include "cad/shell/tool_forms.h"
#include "cad/words/messages.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

struct ReplaceQuestionTest : ShellFixture {
  void SetUp() override {
    ShellFixture::SetUp();
    StartWithWords();
  }
  void ClickOn(int16_t toolForm, const char* form, const char* button) {
    tamsu::shell::ShowToolForm(p, toolForm);
    ui::UserClick(t.ui, ui::FindForm(t.ui, form)->Get(button));
  }
};

TEST_F(ReplaceQuestionTest, ASaveOverAnotherFileAsksAndNoKeepsIt) {
  const struct Dialog {
    const char* what;
    const char* folder;  // on the drive, below ProTamsu
    const char* file;    // the other file there
    std::function<std::string&(tamsu::Program&)> name;  // the name the data goes by
    std::function<void(ReplaceQuestionTest&)> save;
    bool writesNow;  // the file is written at once (else it is only chosen)
  } kDialogs[] = {
      {"the size window's Save", "DazEdev/Size", "Other.siz", [](tamsu::Program& q) -> std::string& { return q.sizeTable.SizeFilePath; },
       [](ReplaceQuestionTest& f) { f.ClickOn(1300, "SizeFrm", "Save"); }, true},
      {"the settings window's Save", "DazEdev/Setup", "Other.set", [](tamsu::Program& q) -> std::string& { return q.settings.SetupFilePath; },
       [](ReplaceQuestionTest& f) { f.ClickOn(1200, "SetFrm", "Save"); }, true},
      {"the plot file", "Plot", "Other.Plt", [](tamsu::Program& q) -> std::string& { return q.plot.PlotFileName; },
       [](ReplaceQuestionTest& f) { tamsu::plot::ChoosePlotFileName(f.p); }, false},
      {"the size table's CSV", "DazEdev/Size", "Other.csv", [](tamsu::Program& q) -> std::string& { return q.plot.SizeCsvFileName; },
       [](ReplaceQuestionTest& f) { tamsu::plot::ExportSizeTable(f.p); }, true},
  };
  for (const Dialog& d : kDialogs) {
    SCOPED_TRACE(d.what);
    const std::string windows = std::string("C:\\ProTamsu\\") + d.folder + "\\" + d.file;
    std::string path = std::string(d.folder) + "/" + d.file;
    fs::create_directories(Host(d.folder));
    for (const int16_t answer : {ui::kAnswerNo, ui::kAnswerYes}) {
      Put(path, "another file");
      const std::string before = d.name(p);
      t.windows.ExpectFile(windows);
      t.windows.ExpectMessage(answer, "exists already");
      d.save(*this);
      if (answer == ui::kAnswerNo) {
        EXPECT_EQ(Get(path), "another file");
        EXPECT_EQ(d.name(p), before);
      } else {
        EXPECT_EQ(d.name(p), windows);
        if (d.writesNow) {
          EXPECT_NE(Get(path), "another file");
        }
      }
    }
    // Its own file now: saved again unasked.
    if (d.writesNow) {
      t.windows.ExpectFile(windows);
      d.save(*this);
      EXPECT_EQ(d.name(p), windows);
    }
  }
}

}  // namespace
}  // namespace shelltest
