// The button lists of Setup.set as both programs write them: entries 0 to
// mode \ 10 joined by "~", a mode out of range held to the 16 entries.
#include "common/setup_fields.h"

#include <gtest/gtest.h>

namespace {

TEST(SetupFields, AButtonListJoinsTheEntriesItsModeNames) {
  std::array<std::string, vb::kSetupButtonEntries> table;
  for (int k = 0; k < vb::kSetupButtonEntries; ++k) table[static_cast<size_t>(k)] = std::to_string(k);
  const struct {
    int16_t mode;
    const char* joined;
  } kCases[] = {
      {0, "0"},
      {9, "0"},  // the units digit is not an entry
      {35, "0~1~2~3"},
      {-20, "0"},
      {159, "0~1~2~3~4~5~6~7~8~9~10~11~12~13~14~15"},
      {200, "0~1~2~3~4~5~6~7~8~9~10~11~12~13~14~15"},
  };
  for (const auto& c : kCases) EXPECT_EQ(vb::JoinButtonList(c.mode, table), c.joined) << c.mode;
}

TEST(SetupFields, EmptyEntriesKeepTheirPlaces) {
  std::array<std::string, vb::kSetupButtonEntries> table;
  table[2] = "Z";
  EXPECT_EQ(vb::JoinButtonList(30, table), "~~Z~");
}

}  // namespace
