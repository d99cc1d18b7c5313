// Every procedure of a part of Vudo not built yet answers with message 83
// naming itself. Each row calls one such body; building its owner replaces
// the body and removes the row.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "marker/exchange/exchange.h"
#include "marker/placement/placement.h"
#include "marker/program.h"
#include "marker/words/messages.h"
#include "testing/temp_drive.h"

namespace {

using marker::Program;

struct NotBuiltRow {
  std::string_view what;
  void (*call)(Program& p);
};

// Empty while every procedure is built; a refusing body added later gets
// its row here.
const std::vector<NotBuiltRow> kNotBuilt = {};

TEST(VudoNotBuilt, EveryRefusingBodyShowsMessage83WithItsName) {
  for (const NotBuiltRow& row : kNotBuilt) {
    protamsu::testing::TempDrive drive{"vudo_notbuilt", {"ProTamsu/Temp"}};
    auto prog = std::make_unique<Program>();
    struct ShownList : marker::words::MarkerMessageRecorder {
      std::vector<std::pair<int16_t, std::string>> list;
      int16_t Shown(int16_t n, std::string_view extra) override {
        list.emplace_back(n, std::string(extra));
        return 0;
      }
    } recorder;
    prog->words.messages.Recorder = &recorder;
    const auto& shown = recorder.list;
    row.call(*prog);
    ASSERT_EQ(shown.size(), 1u) << row.what;
    EXPECT_EQ(shown[0].first, marker::words::kMkMsgNotBuilt) << row.what;
    EXPECT_EQ(shown[0].second, row.what);
  }
}

}  // namespace
