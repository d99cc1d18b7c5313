// Damaged files through the DXF imports as the user starts them (the
// graph-file window's AAMA, TIIP and ACAD buttons): every kind of damage,
// for every reader, is told in one message naming the file, leaves the
// drawing as it was and writes no work graph file. A damaged or planted
// grade rule file is told and taken away only when the user agrees.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cad/dxf/dxf_import.h"
#include "cad/dxf/tests/dxf_import_fixture.h"
#include "cad/store/store_debug.h"
#include "common/dxf_text.h"
#include "platform/ui_test_backend.h"

namespace tamsu::dxf {
namespace {

using testing::CrLf;
using testing::DxfImportTest;
using testing::FixtureBytes;
namespace fs = std::filesystem;
namespace ui = platform::ui;
namespace uit = platform::ui::test;

// The file in UTF-16, with or without its byte-order mark.
std::string Wide(const std::string& bytes, bool mark, bool bigEndian) {
  std::string out = mark ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
  for (const char c : bytes) {
    if (bigEndian) out += '\0';
    out += c;
    if (!bigEndian) out += '\0';
  }
  return out;
}

// A reader as the user reaches it: its button, the file it is shown.
struct Reader {
  const char* name;
  const char* fixture;  // a sound file of its kind
  const char* button;
  const char* typed;    // the value "Fil_LoadACAD" asks, or nullptr
};
constexpr Reader kReaders[] = {
    {"AAMA", "skirt_sizes.dxf", "LoadAAMAGraph", nullptr},
    {"TIIP", "tiip_front.dxf", "LoadTIIPGraph", nullptr},
    {"AutoCAD", "r12_acad.dxf", "LoadACADGraph", "0"},
};

std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string l = bytes.substr(start, end - start);
    if (!l.empty() && l.back() == '\r') l.pop_back();
    out.push_back(l);
    start = end + 1;
  }
  return out;
}

// The value of every number group (coordinates, heights, angles, flags)
// replaced by `with`.
std::string EveryNumber(const std::string& bytes, const std::string& with) {
  std::vector<std::string> l = Lines(bytes);
  for (size_t k = 0; k + 1 < l.size(); ++k)
    if (::dxf::IsGroupCodeLine(l[k])) {
      if (::dxf::IsNumberCode(std::stoi(l[k]))) l[k + 1] = with;
      ++k;
    }
  return CrLf(l);
}
// The first coordinate (group 10) replaced by `with`.
std::string FirstCoordinate(const std::string& bytes, const std::string& with) {
  std::vector<std::string> l = Lines(bytes);
  for (size_t k = 0; k + 1 < l.size(); ++k)
    if (::dxf::IsGroupCodeLine(l[k]) && std::stoi(l[k]) == 10) {
      l[k + 1] = with;
      break;
    }
  return CrLf(l);
}
// The file cut at the line ending nearest `fraction` of its length.
std::string Cut(const std::string& bytes, double fraction) {
  const size_t at = bytes.find('\n', static_cast<size_t>(bytes.size() * fraction));
  return bytes.substr(0, at + 1);
}
std::string WithoutEof(const std::string& bytes) { return bytes.substr(0, bytes.rfind("EOF")); }

struct DamagedDxfTest : DxfImportTest {
  struct State {
    Snapshot snap;
    std::string store;
    int16_t changed = 0;
    bool operator==(const State&) const = default;
  };
  State Now() { return {Take(), store::DumpStore(p), p.store.DrawingChanged}; }

  // The reader started from its button on the file `name`.
  void Start(const Reader& r, const std::string& name) {
    GraphWindow();
    t.windows.ExpectFile(DxfPath(name));
    uit::Click(t.ui, ui::FindForm(t.ui, "GFileFrm")->Get(r.button));
    if (r.typed) run.Type(r.typed);
  }

  // What must hold after a refused file: the one message naming it, the
  // drawing as it was, no work graph file and no drawing named after it.
  void ExpectRefused(const Reader& r, const std::string& name, const State& before, int16_t message,
                     const std::string& names, const std::string& why) {
    SCOPED_TRACE(std::string(r.name) + ", " + why);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), message);
    EXPECT_EQ(std::count(messages.begin(), messages.end(), message), 1);
    EXPECT_NE(messageTexts.back().find(names), std::string::npos) << messageTexts.back();
    EXPECT_EQ(Now(), before);
    EXPECT_FALSE(fs::exists(temp / "DXFTemp.Gph"));
    EXPECT_FALSE(fs::exists(dxfFolder / (fs::path(name).stem().string() + ".Gph")));
    EXPECT_EQ(store::CheckRing(p), "");
  }

  void SetUp() override {
    DxfImportTest::SetUp();
    DrawEveryForm();
  }
};

TEST_F(DamagedDxfTest, EveryReaderRefusesEveryDamagedFileAndKeepsTheDrawing) {
  const struct {
    const char* what;
    std::function<std::string(const std::string&)> damage;
    const char* said;  // part of the message's text besides the file
  } kDamage[] = {
      {"empty", [](const std::string&) { return std::string(); }, "empty"},
      {"only blanks and line ends", [](const std::string&) { return std::string(" \r\n\r\n  \r\n"); }, "no DXF group"},
      {"junk", [](const std::string&) { return std::string("\x89PNG\r\n\x1a\n\x00\x01garbage\xff\xfe", 20); }, "no DXF group"},
      {"text, not DXF", [](const std::string&) { return CrLf({"Dear customer,", "12", "thank you"}); }, "is not a number"},
      {"cut in half", [](const std::string& b) { return Cut(b, 0.5); }, "ends inside"},
      {"cut before its end", WithoutEof, "ends before"},
      {"the end alone", [](const std::string&) { return CrLf({"  0", "EOF"}); }, "no "},
      {"a section never closed",
       [](const std::string& b) {
         std::string s = b;
         s.insert(s.rfind("  0\r\nEOF") == std::string::npos ? s.rfind("0\r\nEOF") : s.rfind("  0\r\nEOF"),
                  CrLf({"  0", "SECTION", "  2", "OBJECTS"}));
         return s;
       },
       "ends inside the OBJECTS"},
      {"every number NaN", [](const std::string& b) { return EveryNumber(b, "nan"); }, "\"nan\" is not a number"},
      {"an infinite coordinate", [](const std::string& b) { return FirstCoordinate(b, "inf"); }, "\"inf\""},
      {"a coordinate past any range", [](const std::string& b) { return FirstCoordinate(b, "1E999"); }, "\"1E999\""},
      {"a coordinate that is no number", [](const std::string& b) { return FirstCoordinate(b, "1O"); }, "\"1O\""},
      // A text editor's "Unicode": named, not taken for an empty file.
      {"UTF-16 with its mark", [](const std::string& b) { return Wide(b, true, false); }, "UTF-16 (little-endian)"},
      {"UTF-16 big-endian, no mark", [](const std::string& b) { return Wide(b, false, true); }, "UTF-16 (big-endian)"},
  };
  for (const Reader& r : kReaders) {
    const std::string sound = FixtureBytes(r.fixture);
    ASSERT_FALSE(sound.empty()) << r.fixture;
    for (const auto& d : kDamage) {
      fs::remove(temp / "DXFTemp.Gph");
      PutDxf("Damaged.dxf", d.damage(sound));
      const State before = Now();
      messages.clear();
      messageTexts.clear();
      Start(r, "Damaged.dxf");
      ExpectRefused(r, "Damaged.dxf", before, 273, DxfPath("Damaged.dxf"), d.what);
      EXPECT_NE(messageTexts.back().find(d.said), std::string::npos) << r.name << ", " << d.what << ": "
                                                                    << messageTexts.back();
    }
    // The sound file is taken: the table above tests the damage only.
    fs::remove(temp / "DXFTemp.Gph");
    messages.clear();
    answers[331] = ui::kAnswerYes;
    PutDxf("Sound.dxf", sound);
    Start(r, "Sound.dxf");
    EXPECT_EQ(std::count(messages.begin(), messages.end(), int16_t{273}), 0) << r.name << ": " << messageTexts.back();
    EXPECT_TRUE(fs::exists(temp / "DXFTemp.Gph")) << r.name;
    answers.erase(6);
    DrawEveryForm();
  }
}

// The rule file a file's RULE text names beside it: whole, or told.
TEST_F(DamagedDxfTest, ADamagedOrPlantedRuleFileIsToldAndDroppedOnlyWhenTheUserAgrees) {
  const std::string goodRule = CrLf({"ANSI/AAMA VERSION: 1.0.0", "Number of Sizes: 3 ", "Size List:    S    M    L",
                                     "RULE: DELTA 1", "   -0.5000, 0.0000   0.0000, 0.0000   0.6000, 0.0000",
                                     "RULE: DELTA 2", "   0.0000, 0.0000   0.0000, 0.0000   0.0000, 0.0000", "END"});
  const auto aama = [](const std::string& rule) {
    std::string b = FixtureBytes("skirt_sizes.dxf");
    const std::string at = "STYLE: SKIRT";
    b.replace(b.find(at), at.size(), "RULE: " + rule);
    return b;
  };
  const auto tiip = [](const std::string& rule) {
    std::string b = FixtureBytes("tiip_front.dxf");
    b.insert(b.rfind("0\r\nENDSEC"), CrLf({"0", "TEXT", "1", "RULE: " + rule}));
    return b;
  };
  const Reader& kAama = kReaders[0];
  const Reader& kTiip = kReaders[1];
  const struct {
    const char* what;
    std::string rul;  // the file Grades.rul; "-" none
    const char* rule; // the RULE text
    const char* said;
  } kCases[] = {
      {"empty", "", "Grades", "empty"},
      {"cut in a rule", goodRule.substr(0, goodRule.find("0.6000")), "Grades", "holds 4 of its 6"},
      {"cut between rules", goodRule.substr(0, goodRule.find("RULE: DELTA 2")), "Grades", "before its END"},
      {"junk", std::string("\x01\x02\xff garbage\r\n\x00\x7f", 16), "Grades", "END"},
      {"every number NaN", CrLf({"Number of Sizes: 3", "Size List: S M L", "RULE: DELTA 1", "nan, nan nan, nan nan, nan", "END"}),
       "Grades", "\"nan\" is not a number"},
      {"a size count that is none", CrLf({"Number of Sizes: x", "Size List: S M L", "END"}), "Grades", "whole number"},
      {"missing", "-", "Missing", "Missing.rul"},
      {"a planted path", goodRule, "..\\..\\Grades", "no bare file name"},
      {"a planted drive", goodRule, "C:Grades", "no bare file name"},
  };
  for (const Reader* r : {&kAama, &kTiip}) {
    for (const auto& c : kCases) {
      fs::remove(dxfFolder / "Grades.rul");
      if (c.rul != "-") PutDxf("Grades.rul", c.rul);
      PutDxf("Ruled.dxf", r == &kAama ? aama(c.rule) : tiip(c.rule));
      fs::remove(temp / "DXFTemp.Gph");
      const State before = Now();
      messages.clear();
      messageTexts.clear();
      Start(*r, "Ruled.dxf");
      const std::string names = std::string(c.said).find("bare") != std::string::npos ? DxfPath("Ruled.dxf")
                                : c.rul == "-"                                       ? DxfPath("Missing.rul")
                                                                                     : DxfPath("Grades.rul");
      ExpectRefused(*r, "Ruled.dxf", before, 329, names, c.what);
      EXPECT_NE(messageTexts.back().find(c.said), std::string::npos) << r->name << ", " << c.what << ": "
                                                                    << messageTexts.back();
    }
    // Yes: the import goes on with the base size only.
    PutDxf("Grades.rul", "");
    PutDxf("Ruled.dxf", r == &kAama ? aama("Grades") : tiip("Grades"));
    answers[329] = ui::kAnswerYes;
    answers[331] = ui::kAnswerYes;
    messages.clear();
    Start(*r, "Ruled.dxf");
    EXPECT_EQ(std::count(messages.begin(), messages.end(), int16_t{329}), 1) << r->name;
    EXPECT_TRUE(fs::exists(temp / "DXFTemp.Gph")) << r->name;
    EXPECT_EQ(p.files.ExchangeBaseName, "") << r->name;
    // A whole rule file is taken without a word.
    PutDxf("Grades.rul", goodRule);
    messages.clear();
    Start(*r, "Ruled.dxf");
    EXPECT_EQ(std::count(messages.begin(), messages.end(), int16_t{329}), 0) << r->name << ": " << messageTexts.back();
    EXPECT_EQ(p.files.ExchangeBaseName, "Grades") << r->name;
    EXPECT_EQ(p.sizeTable.SizeNames, (std::vector<std::string>{"S", "M", "L"})) << r->name;
    answers.erase(329);
    answers.erase(6);
    DrawEveryForm();
  }
}

}  // namespace
}  // namespace tamsu::dxf
