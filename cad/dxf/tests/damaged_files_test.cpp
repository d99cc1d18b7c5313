// Every reader of the exchange files, each started as the user starts it,
// against every kind of damage in one table: an empty file, one cut in half,
// junk, every number NaN, one number past any range, and names planted where
// the file gives a file name. A damaged file is told in one message naming
// it; the drawing stays as it was (store, journals, sizes, marks, command
// area) and nothing is written on the drive. A cut HP-GL plot is read as
// far as it is whole and told (message 330); a planted name that a reader
// makes a bare file name writes nothing outside the work folder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "cad/digitizer/digitizer.h"
#include "cad/digitizer/rule_table.h"
#include "cad/dxf/tests/dxf_import_fixture.h"
#include "cad/files/gerber_pieces.h"
#include "cad/files/graph_files.h"
#include "cad/files/tests/gerber_bytes.h"
#include "cad/files/tests/iba_bytes.h"
#include "cad/grading/grading.h"
#include "cad/store/store_debug.h"
#include "common/dxf_text.h"
#include "common/vb_record_file.h"
#include "platform/ui_test_backend.h"

namespace tamsu::dxf {
namespace {

using testing::CrLf;
using testing::DxfImportTest;
using testing::FixtureBytes;
namespace fs = std::filesystem;
namespace ui = platform::ui;
namespace uit = platform::ui::test;
namespace gb = files::gerber_bytes;

using Damage = std::function<std::string(const std::string&)>;

std::string Half(const std::string& b) {
  const size_t at = b.find('\n', b.size() / 2);
  return at == std::string::npos ? b.substr(0, b.size() / 2) : b.substr(0, at + 1);
}
std::string BinaryHalf(const std::string& b) { return b.substr(0, b.size() / 2); }
const std::string kJunk("\x89PNG\r\n\x1a\n\x00\x01garbage\xff\xfe\x7f\x80", 22);

// Every number of a text file replaced by `with` (DXF: the value of every
// number group, so that group codes stay codes).
std::string EveryTextNumber(const std::string& b, const std::string& with) {
  return std::regex_replace(b, std::regex("-?[0-9]+(\\.[0-9]+)?"), with);
}
std::string FirstTextNumber(const std::string& b, const std::string& with, size_t from = 0) {
  std::smatch m;
  const std::string tail = b.substr(from);
  if (!std::regex_search(tail, m, std::regex("[0-9]+(\\.[0-9]+)?"))) return b;
  return b.substr(0, from + static_cast<size_t>(m.position(0))) + with +
         tail.substr(static_cast<size_t>(m.position(0) + m.length(0)));
}
std::vector<std::string> DxfLines(const std::string& bytes) {
  std::vector<std::string> out;
  for (size_t start = 0; start < bytes.size();) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string l = bytes.substr(start, end - start);
    if (!l.empty() && l.back() == '\r') l.pop_back();
    out.push_back(l);
    start = end + 1;
  }
  return out;
}
std::string DxfNumbers(const std::string& bytes, const std::string& with, bool firstOnly) {
  std::vector<std::string> l = DxfLines(bytes);
  for (size_t k = 0; k + 1 < l.size(); ++k)
    if (::dxf::IsGroupCodeLine(l[k])) {
      const int code = std::stoi(l[k]);
      if (firstOnly ? code == 10 : ::dxf::IsNumberCode(code)) {
        l[k + 1] = with;
        if (firstOnly) break;
      }
      ++k;
    }
  return CrLf(l);
}
std::string Singles(std::initializer_list<float> v) {
  vb::RecordPacker r;
  for (float x : v) r.PutSingle(x);
  return r.bytes();
}

const std::string kRule = CrLf({"ANSI/AAMA VERSION: 1.0.0", "Number of Sizes: 3 ", "Size List:    S    M    L",
                                "RULE: DELTA 1", "   -0.5000, 0.0000   0.0000, 0.0000   0.6000, 0.0000",
                                "RULE: DELTA 2", "   0.0000, 0.0000   0.0000, 0.0000   0.0000, 0.0000", "END"});
// The AAMA fixture naming `rule` as its rule table.
std::string RuledAama(const std::string& rule) {
  std::string b = FixtureBytes("skirt_sizes.dxf");
  const std::string at = "STYLE: SKIRT";
  b.replace(b.find(at), at.size(), "RULE: " + rule);
  return b;
}

// The planted names a name field may hold in place of a bare file name.
const std::vector<std::pair<const char*, std::string>> kPlanted = {
    {"a parent folder", "..\\..\\Grades"},
    {"an absolute path", "\\ProTamsu\\Grades"},
    {"a path on another drive", "D:\\Grades"},
    {"a drive-relative name", "C:Grades"},
    {"a very long name", std::string(300, 'G')},
    {"a control character", std::string("Gr\x01" "ades")},
};

struct DamagedFilesTest : DxfImportTest {
  const fs::path plots = drive / "ProTamsu" / "Plot";
  const fs::path lectra = drive / "ProTamsu" / "Lectra";
  const fs::path gerber = drive / "ProTamsu" / "Gerber";

  // A reader: where its file lies, how the user starts it on that file, the
  // message that refuses it and what that message names.
  struct Reader {
    const char* name;
    std::string file;    // the file's Windows path
    std::string sound;   // a sound file of its kind
    std::function<void()> start;
    int16_t refusal;
    std::string named;   // in the message's text ("" : its own words name the file)
    Damage nan, inf;     // every number NaN, one number out of range; empty: the format holds no such number
    Damage withName;     // the sound file with a planted name; empty: no name field becomes a path
    bool plantedRefused = true;
    int16_t cutTold = 0; // a cut file read as far as it is whole, and told by this message
    bool junkTold = true;
    std::vector<std::pair<const char*, std::string>> more = {};  // damage of this reader's own fields
  };

  std::vector<Reader> Readers() {
    const auto dxf = [this](const char* button, const char* typed) {
      return [this, button, typed] {
        GraphWindow();
        t.windows.ExpectFile(DxfPath("Damaged.dxf"));
        uit::Click(t.ui, ui::FindForm(t.ui, "GFileFrm")->Get(button));
        if (typed) run.Type(typed);
      };
    };
    const auto outside = [this](const char* button, const std::string& path) {
      return [this, button, path] {
        ui::Form& f = ui::Load(t.ui, "OutsideFrm");
        ui::Show(t.ui, f);
        t.windows.ExpectFile(path);
        uit::Click(t.ui, f.Get(button));
      };
    };
    const auto dxfNan = [](const std::string& b) { return DxfNumbers(b, "nan", false); };
    const auto dxfInf = [](const std::string& b) { return DxfNumbers(b, "1E999", true); };
    files::iba_bytes::Iba iba;
    iba.outline = {{1, {{0, 0}, {10000, 0}, {10000, 5000}}}};
    gb::Block block;
    block.outline = gb::Square(100);
    const std::string hpgl = "IN;SP1;PU0,0;PD400,0,400,400;\r\nPU0,0;PD0,400;\r\n";
    std::vector<Reader> r;
    r.push_back({"AAMA", DxfPath("Damaged.dxf"), FixtureBytes("skirt_sizes.dxf"), dxf("LoadAAMAGraph", nullptr), 273,
                 DxfPath("Damaged.dxf"), dxfNan, dxfInf, {}});
    r.push_back({"TIIP", DxfPath("Damaged.dxf"), FixtureBytes("tiip_front.dxf"), dxf("LoadTIIPGraph", nullptr), 273,
                 DxfPath("Damaged.dxf"), dxfNan, dxfInf, {}});
    r.push_back({"R12", DxfPath("Damaged.dxf"), FixtureBytes("r12_acad.dxf"), dxf("LoadACADGraph", "0"), 273,
                 DxfPath("Damaged.dxf"), dxfNan, dxfInf, {}});
    // The rule file the AAMA file names: the damage is the rule file's; a
    // planted name is the DXF's RULE text.
    Reader rule{"rule file", DxfPath("Grades.rul"), kRule,
                dxf("LoadAAMAGraph", nullptr),
                329, "", [](const std::string& b) { return EveryTextNumber(b, "nan"); },
                [](const std::string& b) { return FirstTextNumber(b, "1E999", b.find("RULE: DELTA 1") + 14); }, {}};
    rule.named = DxfPath("Grades.rul");
    rule.withName = [](const std::string& b) { return b; };
    rule.more = {{"a rule number past any range", FirstTextNumber(kRule, "1E999", kRule.find("RULE: DELTA 1") + 11)},
                 {"a rule number that is no number", FirstTextNumber(kRule, "1O", kRule.find("RULE: DELTA 1") + 11)}};
    r.push_back(rule);
    r.push_back({"HP-GL", "C:\\ProTamsu\\Plot\\Damaged.plt", hpgl,
                 [this] {
                   ui::Form& f = ui::Load(t.ui, "GFileFrm");
                   ui::Show(t.ui, f);
                   t.windows.ExpectFile("C:\\ProTamsu\\Plot\\Damaged.plt");
                   uit::Click(t.ui, f.Get("LoadHPGLGraph"));
                 },
                 318, "C:\\ProTamsu\\Plot\\Damaged.plt", [](const std::string& b) { return EveryTextNumber(b, "nan"); },
                 [](const std::string& b) { return FirstTextNumber(b, "inf", b.find("PD")); }, {}, true, 330});
    r.push_back({"graph file", Path("Damaged.Gph"), FixtureBytes("skirt_sizes.Gph"),
                 [this] {
                   t.windows.ExpectFile(Path("Damaged.Gph"));
                   files::OpenGraphFile(p, 1);
                 },
                 1000, Path("Damaged.Gph"), [](const std::string& b) { return EveryTextNumber(b, "nan"); },
                 [](const std::string& b) { return FirstTextNumber(b, "1E999", b.find("\r\n")); }, {}});
    r.push_back({"Lectra .iba", "C:\\ProTamsu\\Lectra\\Damaged.iba", iba.Bytes(),
                 outside("LoadIba", "C:\\ProTamsu\\Lectra\\Damaged.iba"), 322, "C:\\ProTamsu\\Lectra\\Damaged.iba",
                 {}, {}, {}});
    Reader piece{"Gerber piece", "C:\\ProTamsu\\Gerber\\Damaged.tmp", gb::PieceFile("FRONT", block),
                 outside("LoadTmp", "C:\\ProTamsu\\Gerber\\Damaged.tmp"), 326, "C:\\ProTamsu\\Gerber\\Damaged.tmp",
                 {}, {}, {}};
    piece.withName = [block](const std::string&) { return gb::PieceFile(plantedRule, block); };
    piece.plantedRefused = false;  // the name is made a bare file name
    r.push_back(piece);
    // Its own words name CmmdArea.Stp. Four singles and nothing else: junk
    // whose first sixteen bytes are finite numbers is an area like any.
    Reader area{"command area", "C:\\ProTamsu\\DazEdev\\Setup\\CmmdArea.Stp", Singles({10, 20, 300, 400}),
                [this] { digitizer::ReadCommandArea(p); }, 112, "",
                [](const std::string&) { return Singles({NAN, NAN, NAN, NAN}); },
                [](const std::string&) { return Singles({10, 20, INFINITY, 400}); }, {}};
    area.junkTold = false;
    r.push_back(area);
    // The digitizer's rule table, chosen in its dialog: three sizes, two codes.
    const std::string rules = "C:\\ProTamsu\\DazEdev\\Size\\Rules.Siz";
    const std::string table =
        CrLf({"1", "3,1,2,0,10,0,0", "\"S\"", "\"M\"", "\"L\"", "\"X0101\"", "1,2,3", "\"Y0101\"", "4,5,6"});
    r.push_back({"rule table", rules, table,
                 [this, rules] {
                   t.windows.ExpectFile(rules);
                   digitizer::OpenRuleTableFile(p);
                 },
                 333, rules, [](const std::string& b) { return EveryTextNumber(b, "nan"); },
                 [](const std::string& b) { return FirstTextNumber(b, "1E999", b.find("Y0101") + 6); }, {}});
    return r;
  }

  // The name the rule-file reader's DXF names; a planted name for the
  // readers whose name fields become paths.
  static inline std::string plantedRule = "Grades";

  void PutFile(const std::string& windowsPath, const std::string& bytes) {
    tempDrive.Put(platform::HostPath(windowsPath), bytes);
  }

  struct State {
    std::string store;
    std::vector<std::string> sizes;
    int16_t current = 0, changed = 0;
    std::string graphName, style, area, ruleTable;
    std::map<std::string, std::string> files;  // every file on the drive, by its path
    bool operator==(const State&) const = default;
  };
  State Now(const std::string& damagedPath) {
    State s{store::DumpStore(p), p.sizeTable.SizeNames, p.sizeTable.CurrentSize, p.store.DrawingChanged,
            p.files.GraphFileName, p.files.StyleName, {}, p.digitizer.RuleTableFileName, {}};
    const auto& a = p.digitizer.CommandArea;
    s.area = std::to_string(a.X0) + "," + std::to_string(a.Y0) + "," + std::to_string(a.X1) + "," + std::to_string(a.Y1);
    const fs::path damaged = platform::HostPath(damagedPath);
    for (const auto& e : fs::recursive_directory_iterator(drive))
      if (e.is_regular_file() && e.path() != damaged) s.files[e.path().string()] = ReadHost(e.path());
    return s;
  }

  void SetUp() override {
    DxfImportTest::SetUp();
    for (const fs::path& f : {plots, lectra, gerber}) fs::create_directories(f);
    PutFile("C:\\ProTamsu\\DazEdev\\Setup\\CmmdArea.Stp", Singles({1, 2, 3, 4}));
    digitizer::ReadCommandArea(p);
    // The size file the program starts with, which the graph file names.
    fs::create_directories(platform::HostPath(p.sizeTable.SizeFilePath).parent_path());
    ASSERT_TRUE(grading::WriteSizeFile(p, 1));
    DrawEveryForm();
    p.files.GraphFileName = Path("Mine.Gph");
    messages.clear();
    messageTexts.clear();
  }
};

TEST_F(DamagedFilesTest, EveryReaderRefusesEveryDamageAndLeavesDrawingAndDrive) {
  for (const Reader& r : Readers()) {
    struct Case {
      std::string what, bytes;
      std::string name = "Grades";
    };
    const bool binary = r.file.ends_with(".iba") || r.file.ends_with(".tmp") || r.file.ends_with(".Stp");
    // A plot is cut inside an instruction; a text file at a line's end.
    const std::string cut = binary || r.cutTold ? BinaryHalf(r.sound) : Half(r.sound);
    std::vector<Case> cases = {{"empty", ""}, {"cut in half", cut}};
    if (r.junkTold) cases.push_back({"junk", kJunk});
    if (r.nan) cases.push_back({"every number NaN", r.nan(r.sound)});
    if (r.inf) cases.push_back({"a number past any range", r.inf(r.sound)});
    for (const auto& [what, bytes] : r.more) cases.push_back({what, bytes});
    if (r.withName)
      for (const auto& [what, name] : kPlanted) cases.push_back({std::string("planted: ") + what, r.withName(r.sound), name});
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(r.name) + ", " + c.what);
      plantedRule = c.name;
      PutFile(r.file, c.bytes);
      if (r.file.ends_with(".rul")) PutDxf("Damaged.dxf", RuledAama(plantedRule));
      const State before = Now(r.file);
      messages.clear();
      messageTexts.clear();
      answers[6] = answers[331] = ui::kAnswerYes;  // the drawing's changes may go: only the damage keeps it
      r.start();
      answers.erase(6), answers.erase(331);
      const bool planted = c.what.starts_with("planted");
      if (planted && !r.plantedRefused) {
        // Taken under a bare name: whatever the import wrote lies in the
        // work folder, and no message speaks of the name.
        EXPECT_EQ(std::count(messages.begin(), messages.end(), r.refusal), 0);
        for (const auto& [path, bytes] : Now(r.file).files) {
          if (!before.files.contains(path)) {
            EXPECT_EQ(fs::path(path).parent_path(), temp) << path;
          }
        }
      } else if (c.what == "cut in half" && r.cutTold) {
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back(), r.cutTold);
        EXPECT_NE(messageTexts.back().find(r.named), std::string::npos) << messageTexts.back();
      } else {
        ASSERT_FALSE(messages.empty());
        const int16_t refusal = planted ? 329 : r.refusal;
        EXPECT_EQ(messages.back(), refusal);
        EXPECT_EQ(std::count(messages.begin(), messages.end(), refusal), 1);
        // A planted name is told with the file that holds it, or the file
        // it was taken to name, in the DXF's own folder.
        const std::string named = planted ? DxfPath("") : r.named;
        EXPECT_NE(messageTexts.back().find(named), std::string::npos) << messageTexts.back() << " / " << messages.size();
        EXPECT_EQ(Now(r.file), before);
        EXPECT_EQ(store::CheckRing(p), "");
      }
      // The next case starts from the drawing this one left.
      DrawEveryForm();
      p.files.GraphFileName = Path("Mine.Gph");
      PutFile("C:\\ProTamsu\\DazEdev\\Setup\\CmmdArea.Stp", Singles({1, 2, 3, 4}));
      digitizer::ReadCommandArea(p);
    }
    plantedRule = "Grades";
    // The sound file is taken: the table tests the damage only.
    PutFile(r.file, r.sound);
    if (r.file.ends_with(".rul")) PutDxf("Damaged.dxf", RuledAama(plantedRule));
    messages.clear();
    messageTexts.clear();
    answers[6] = answers[331] = ui::kAnswerYes;
    r.start();
    answers.erase(6), answers.erase(331);
    EXPECT_EQ(std::count(messages.begin(), messages.end(), r.refusal), 0) << r.name << ": " << messageTexts.back();
    DrawEveryForm();
    p.files.GraphFileName = Path("Mine.Gph");
  }
}

}  // namespace
}  // namespace tamsu::dxf
