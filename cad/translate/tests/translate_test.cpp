// The translation executor: "Tan_SectionNo" sets the section count from the
// typed value and is never journaled; a verb of no row is refused.
#include "cad/translate/translate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cad/command/command.h"
#include "cad/program.h"
#include "cad/store/element_store.h"
#include "cad/store/layers.h"
#include "testing/command_driver.h"
#include "testing/program_fixture.h"

namespace {

using namespace tamsu;

struct TranslateTest : protamsu::testing::ProgramFixture {
  protamsu::testing::CommandDriver run{p};
  void SetUp() override {
    ProgramFixture::SetUp();
    UseOwnTools();
    store::ResetElementStore(p, 0);
    command::SelectLayer(p, 8, 0);
    translate::RegisterTranslationCommands(p);
    p.settings.CurveSectionCount = p.settings.DefaultSectionCount = 3;
  }
  void SectionNo(std::string_view typed) {
    run.Define("Tan_SectionNo", {{command::kStepValue, "", "> 0"}});
    run.Type(typed);
  }
};

TEST_F(TranslateTest, TheSectionCountIsTheTypedValueRounded) {
  const std::vector<std::string> before = run.Journal();
  const struct {
    const char* typed;
    int16_t want;
    bool refused;
  } kCases[] = {
      {"8", 8, false},       {"7.6", 8, false},  {"2.5", 2, false},  // halves to even
      {"3.5", 4, false},     {"0.4", 4, true},   // rounds below 1: the count stays
      {"100000", 4, true},   // past the 16-bit range
      {"1.4", 1, false},     // one section, the least
  };
  for (const auto& c : kCases) {
    messages.clear();
    SectionNo(c.typed);
    EXPECT_EQ(p.settings.CurveSectionCount, c.want) << c.typed;
    EXPECT_EQ(p.settings.DefaultSectionCount, c.want) << c.typed;
    EXPECT_EQ(!messages.empty() && messages.back() == translate::kMsgValueRefused, c.refused) << c.typed;
  }
  EXPECT_EQ(run.Journal(), before) << "a setting is never journaled";
}

TEST_F(TranslateTest, AVerbOfNoRowIsRefusedNamingTheCommand) {
  const std::vector<std::string> before = run.Journal();
  messages.clear(), messageTexts.clear();
  run.Define("Tan_MoldWid", {{command::kStepValue}});
  run.Type("1");
  ASSERT_EQ(messages, std::vector<int16_t>{1000});
  EXPECT_NE(messageTexts.back().find("Tan_MoldWid"), std::string::npos) << messageTexts.back();
  EXPECT_EQ(run.Journal(), before);
  EXPECT_EQ(p.command.MacroLayer, p.command.JournalLayer) << "journaling comes back for the next command";
}

}  // namespace
