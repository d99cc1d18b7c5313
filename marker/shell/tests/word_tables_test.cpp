// The word tables are the whole map of what Vudo's loaders read: with every
// window loaded, each group and item of each loader reads exactly the records
// its table row names (whatever the values the windows show), and a group or
// item the tables do not list reads nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "geometry/tools_implementation.h"
#include "marker/program.h"
#include "marker/shell/main_window.h"
#include "marker/shell/startup.h"
#include "marker/words/word_tables.h"
#include "marker/words/words.h"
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

}  // namespace
