// The word tables are the whole map of what Vudo's loaders read: with every
// window loaded, each group and item of each loader reads exactly the records
// its table row names (whatever the values the windows show), and a group or
// item the tables do not list reads nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/setup_lists.h"
#include "geometry/tools_implementation.h"
#include "marker/program.h"
#include "marker/shell/main_window.h"
#include "marker/shell/startup.h"
#include "marker/words/word_tables.h"
#include "marker/words/words.h"
#include "platform/printer.h"
#include "platform/services.h"
#include "testing/marker_fixture.h"

namespace {

namespace ui = platform::ui;
namespace words = marker::words;

using Key = std::pair<int16_t, int16_t>;  // group, item
using Reads = std::map<Key, std::set<int16_t>>;

constexpr int16_t kGroups = 16, kItems = 130;

struct WordTablesTest : protamsu::testing::MarkerFixture {
  vorlix::ToolsImplementation tools;
  void SetUp() override {
    MarkerFixture::SetUp();
    p.tools = &tools;
    InstallWords('e');
    ASSERT_TRUE(marker::shell::MarkerMain(p));
    // Every window a loader serves, loaded at once.
    std::vector<std::string> names;
    for (const auto& [name, design] : t.ui.designs) names.push_back(name);
    for (const std::string& n : names) ui::Load(t.ui, n);
  }

  // What every group and item of `domain`'s loader reads in the present state.
  void Run(std::string_view domain, Reads& reads) {
    std::vector<int16_t> log;
    p.words.File17.ReadLog = &log;
    for (int16_t g = 0; g < kGroups; ++g)
      for (int16_t i = 0; i < kItems; ++i) {
        log.clear();
        if (domain == words::kDomainMark) words::LoadMarkerMainWords(p, g, i);
        else if (domain == words::kDomainMakFile) words::LoadMarkerFileWords(p, g, i);
        else words::LoadMarkerCommandWords(p, g, i);
        if (!log.empty()) reads[{g, i}].insert(log.begin(), log.end());
      }
    p.words.File17.ReadLog = nullptr;
  }

  // The values the loaders' branches test: unset, or set (first point rule `rule`).
  void Values(bool set, int16_t rule) {
    p.shell.settings.PlotPaperRotation = set ? 90 : 0;
    p.output.PlotOptions.MkLineTypeLength = set ? 5.0f : 0.0f;
    p.output.Nc.NcNotchDepth = set ? 1.0f : 0.0f;
    p.output.Nc.NcNotchWidth = set ? 1.0f : 0.0f;
    p.output.Nc.NcFirstPointMode = rule;
    p.shell.SystemLocale = set ? 1028 : 1033;
    if (ui::Form* nc = ui::FindForm(t.ui, "ModNcCutFrm")) nc->Get("NCCurvature").value = set ? 1 : 0;
    // The lists whose entries the words name: the tracing devices, the
    // printer that writes a PDF file.
    if (ui::Form* setup = ui::FindForm(t.ui, "SetFrm"))
      setup->Get("PeriDevice").items.assign(std::begin(vb::kSetupTraceModels), std::end(vb::kSetupTraceModels));
    if (ui::Form* print = ui::FindForm(t.ui, "PrintFrm"))
      print->Get("PrintCmb").items = {std::string(platform::kPdfFilePrinter)};
  }

  // What each group and item reads in the states that take every branch.
  Reads AllStates(std::string_view domain) {
    Reads reads;
    for (auto [set, rule] : {std::pair{false, 0}, std::pair{true, 1}, std::pair{true, 2}}) {
      Values(set, static_cast<int16_t>(rule));
      Run(domain, reads);
    }
    return reads;
  }
};

Reads TableReads(std::string_view domain) {
  Reads reads;
  for (const words::MarkerWordTable& t : words::kMarkerWordTables) {
    if (t.domain != domain) continue;
    for (const words::MarkerWordLoad& l : t.loads)
      for (const words::MarkerWordSpan& s : l.records)
        for (int r = s.first; r <= s.last; ++r) {
          // Item -1: every item of the group.
          if (l.item >= 0) reads[{l.group, l.item}].insert(static_cast<int16_t>(r));
          else
            for (int16_t i = 0; i < kItems; ++i) reads[{l.group, i}].insert(static_cast<int16_t>(r));
        }
  }
  return reads;
}

// The table rows of `reads`, as word_tables.h writes them.
std::string Rows(const Reads& reads) {
  std::string out;
  for (const auto& [key, records] : reads) {
    bool every = true;
    for (int16_t i = 0; i < kItems && every; ++i)
      every = reads.count({key.first, i}) && reads.at({key.first, i}) == records;
    if (every && key.second > 0) continue;
    out += "        {" + std::to_string(key.first) + ", " + std::to_string(every ? -1 : key.second) + ", {";
    std::vector<int16_t> v(records.begin(), records.end());
    for (size_t k = 0; k < v.size();) {
      size_t e = k;
      while (e + 1 < v.size() && v[e + 1] == v[e] + 1) ++e;
      out += (k ? ", {" : "{") + std::to_string(v[k]) + ", " + std::to_string(v[e]) + "}";
      k = e + 1;
    }
    out += "}},\n";
  }
  return out;
}

// Every text the program shows or keeps for a prompt: the windows' captions,
// texts, tips, list entries, panels and grid cells, the step and view prompts
// and the information grid's words.
std::vector<std::string> ShownTexts(marker::Program& p, ui::Ui& u) {
  std::vector<std::string> out;
  std::function<void(const ui::MenuItem&)> menu = [&](const ui::MenuItem& m) {
    out.push_back(m.caption);
    for (const auto& sub : m.items) menu(*sub);
  };
  for (const auto& f : u.forms) {
    out.push_back(f->caption);
    for (const auto& m : f->menus) menu(*m);
    for (const auto& c : f->controls) {
      for (const std::string* t : {&c->caption, &c->text, &c->toolTip}) out.push_back(*t);
      out.insert(out.end(), c->items.begin(), c->items.end());
      out.insert(out.end(), c->grid.cells.begin(), c->grid.cells.end());
      for (const auto& b : c->buttons) out.push_back(b.toolTip);
      for (const auto& panel : c->panels) out.push_back(panel.text), out.push_back(panel.toolTip);
    }
  }
  out.insert(out.end(), p.steps.Prompt.begin(), p.steps.Prompt.end());
  out.insert(out.end(), p.steps.MarkerViewPrompts.begin(), p.steps.MarkerViewPrompts.end());
  out.insert(out.end(), p.words.InfoGridWords.begin(), p.words.InfoGridWords.end());
  return out;
}

// A word file whose record n reads "@n@", so that a text shows which record
// it came from; record `broken` (if any) has no NUL in its text field.
std::string TokenWordFile(int broken = 0) {
  std::string bytes;
  for (int n = 1; n <= 600; ++n) {
    std::string field = n == broken ? std::string(64, 'x') : "@" + std::to_string(n) + "@";
    field.resize(128, '\0');
    bytes += field;
  }
  return bytes;
}

TEST_F(WordTablesTest, EachLoaderReadsExactlyTheRecordsItsTableNames) {
  for (std::string_view domain : {words::kDomainMark, words::kDomainMakFile, words::kDomainMakCtxt}) {
    const Reads read = AllStates(domain);
    const Reads table = TableReads(domain);
    if (std::getenv("MARKER_WORD_TABLE_ROWS")) std::printf("%s\n%s", std::string(domain).c_str(), Rows(read).c_str());
    for (const auto& [key, records] : read) {
      if (!table.count(key)) {
        ADD_FAILURE() << domain << " group " << key.first << " item " << key.second << " is not in the tables";
        continue;
      }
      EXPECT_EQ(records, table.at(key)) << domain << " group " << key.first << " item " << key.second;
    }
    for (const auto& [key, records] : table)
      EXPECT_TRUE(read.count(key)) << domain << " group " << key.first << " item " << key.second << " reads nothing";
  }
}

TEST_F(WordTablesTest, EveryRecordALoadReadsShowsOnItsTargetAndOtherLoadsChangeNothing) {
  for (const char* d : {"Mark", "MakFile", "MakCtxt"}) Put(std::string("DazEdev/Menu/e") + d + ".Mnu", TokenWordFile());
  p.shell.settings.MarkerEnglishFlag = 1;
  Values(false, 0);
  std::vector<int16_t> log;
  for (const words::MarkerWordTable& table : words::kMarkerWordTables)
    for (const words::MarkerWordLoad& l : table.loads) {
      const int16_t item = l.item < 0 ? int16_t{0} : l.item;
      log.clear();
      p.words.File17.ReadLog = &log;
      if (table.domain == words::kDomainMark) words::LoadMarkerMainWords(p, l.group, item);
      else if (table.domain == words::kDomainMakFile) words::LoadMarkerFileWords(p, l.group, item);
      else words::LoadMarkerCommandWords(p, l.group, item);
      p.words.File17.ReadLog = nullptr;
      EXPECT_FALSE(p.words.File17.IsOpen);
      const std::vector<std::string> shown = ShownTexts(p, t.ui);
      for (int16_t r : log) {
        const std::string token = "@" + std::to_string(r) + "@";
        const bool found = std::any_of(shown.begin(), shown.end(),
                                       [&](const std::string& s) { return s.find(token) != std::string::npos; });
        EXPECT_TRUE(found) << table.domain << " group " << l.group << " item " << item << " record " << r;
      }
    }
  // Groups and items the tables do not name open and close the file and change nothing.
  const std::vector<std::string> before = ShownTexts(p, t.ui);
  const struct {
    std::string_view domain;
    int16_t group, item;
  } kNothing[] = {{"Mark", 1, 2}, {"Mark", 2, 3}, {"Mark", 3, 5}, {"Mark", 4, 3}, {"Mark", 5, 0},
                  {"Mark", -1, 0}, {"MakFile", 2, 4}, {"MakFile", 3, 7}, {"MakFile", 4, 10}, {"MakFile", 8, 0},
                  {"MakCtxt", 0, 5}, {"MakCtxt", 9, 0}, {"MakCtxt", 4, 7}, {"MakCtxt", 8, 8}};
  for (const auto& n : kNothing) {
    if (n.domain == words::kDomainMark) words::LoadMarkerMainWords(p, n.group, n.item);
    else if (n.domain == words::kDomainMakFile) words::LoadMarkerFileWords(p, n.group, n.item);
    else words::LoadMarkerCommandWords(p, n.group, n.item);
    EXPECT_EQ(ShownTexts(p, t.ui), before) << n.domain << " " << n.group << " " << n.item;
    EXPECT_FALSE(p.words.File17.IsOpen);
  }
}

TEST_F(WordTablesTest, AFailingReadKeepsWhatWasSetAndSkipsTheRest) {
  ui::Form& main = *ui::FindForm(t.ui, "Marker");
  Put("DazEdev/Menu/eMark.Mnu", TokenWordFile());
  p.shell.settings.MarkerEnglishFlag = 1;
  words::LoadMarkerMainWords(p, 0, 0);
  Put("DazEdev/Menu/eMark.Mnu", TokenWordFile(10));  // the menu of record 10 is unreadable
  main.caption = "was";
  main.Menu("FileMnu").caption = "was 2";
  main.Menu("Relay").caption = "was 10";
  main.Menu("SaveTemp").caption = "was 24";
  main.Get("ImageRotMir", 0).toolTip = "was 190";
  words::LoadMarkerMainWords(p, 0, 7);
  EXPECT_FALSE(p.words.File17.IsOpen);
  EXPECT_EQ(main.caption, "@1@");
  EXPECT_EQ(main.Menu("FileMnu").caption, "@2@");
  EXPECT_EQ(main.Menu("EndCmd").caption, "@11@") << "kept from the first load";
  EXPECT_EQ(main.Menu("Relay").caption, "was 10");
  EXPECT_EQ(main.Menu("SaveTemp").caption, "was 24");
  EXPECT_EQ(main.Get("ImageRotMir", 0).toolTip, "was 190");
  // A missing word folder loads nothing; a missing word file reads as empty records.
  std::filesystem::remove_all(Host("DazEdev/Menu"));
  words::LoadMarkerMainWords(p, 0, 0);
  EXPECT_EQ(main.caption, "@1@");
  EXPECT_FALSE(p.words.File17.IsOpen);
  std::filesystem::create_directories(Host("DazEdev/Menu"));
  words::LoadMarkerMainWords(p, 0, 0);
  EXPECT_EQ(main.caption, "");
  EXPECT_FALSE(std::filesystem::exists(Host("DazEdev/Menu/eMark.Mnu"))) << "installed data is never created";
}

}  // namespace
