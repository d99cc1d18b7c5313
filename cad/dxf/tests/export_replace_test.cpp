// A DXF export over a file that is there asks first (message 387): No
// writes nothing and changes nothing, the file in the way kept byte for
// byte; Yes replaces it. The file the drawing was imported from is its own
// and is written over without the question.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "cad/dxf/tests/dxf_export_fixture.h"
#include "cad/words/messages.h"

namespace tamsu::dxf {
namespace {

namespace fs = std::filesystem;
namespace ui = platform::ui;

struct ExportReplaceTest : testing::ExportTest {
  std::set<std::string> Folder() const {
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(dxfFolder)) names.insert(e.path().filename().string());
    return names;
  }
  // The export through its button, its question answered from `answers`.
  void ExportAs(const std::string& name, const char* button) {
    t.windows.ExpectFile(DxfPath(name));
    Press(button);
  }
  bool Asked() const {
    return std::find(messages.begin(), messages.end(), words::kMsgReplaceFile) != messages.end();
  }
};

TEST_F(ExportReplaceTest, EveryExportRoadAsksBeforeReplacingAnotherFile) {
  const std::string kOther = "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n";  // someone else's drawing
  DrawTwoPieces();
  for (const char* button : {"SaveAAMADXF", "SaveTIIPDXF", "SaveLectraDXF", "SaveACADDXF"}) {
    SCOPED_TRACE(button);
    for (const fs::directory_entry& e : fs::directory_iterator(dxfFolder)) fs::remove_all(e.path());
    p.dxf.AddRuleOption = 1;  // the AAMA road would write its rule table beside
    PutDxf("Other.Dxf", kOther);
    p.dxf.ExchangeFilePath = DxfPath("Source.Dxf");
    p.dxf.DxfScale = 7;
    const std::set<std::string> before = Folder();

    // No: the file stays byte for byte, nothing else is written, nothing changes.
    answers.clear();
    messages.clear();
    ExportAs("Other.Dxf", button);
    EXPECT_TRUE(Asked());
    EXPECT_EQ(DxfBytes("Other.Dxf"), kOther);
    EXPECT_EQ(Folder(), before);
    EXPECT_EQ(p.dxf.DxfScale, 7);
    EXPECT_EQ(p.dxf.ExchangeFilePath, DxfPath("Source.Dxf"));
    EXPECT_EQ(t.windows.Unanswered(), 0u);

    // The name typed without its extension finds the same file.
    messages.clear();
    ExportAs("Other", button);
    EXPECT_TRUE(Asked());
    EXPECT_EQ(DxfBytes("Other.Dxf"), kOther);

    // Yes: the export replaces it.
    answers[words::kMsgReplaceFile] = ui::kAnswerYes;
    messages.clear();
    ExportAs("Other.Dxf", button);
    EXPECT_TRUE(Asked());
    const std::string written = DxfBytes("Other.Dxf");
    EXPECT_NE(written, kOther);
    EXPECT_TRUE(written.ends_with("EOF\n") || written.ends_with("EOF\r\n")) << written.substr(0, 200);
    EXPECT_EQ(p.dxf.ExchangeFilePath, DxfPath("Source.Dxf"));

    // A new name is written without a question.
    answers.clear();
    messages.clear();
    ExportAs("New.Dxf", button);
    EXPECT_FALSE(Asked());
    EXPECT_TRUE(fs::exists(dxfFolder / "New.Dxf"));

    // The drawing's own exchange file is written over unasked.
    PutDxf("Source.Dxf", kOther);
    messages.clear();
    ExportAs("Source.Dxf", button);
    EXPECT_FALSE(Asked());
    EXPECT_NE(DxfBytes("Source.Dxf"), kOther);
  }
}

}  // namespace
}  // namespace tamsu::dxf
