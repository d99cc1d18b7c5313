#include "platform/system.h"

#include <gtest/gtest.h>

TEST(System, LocaleIdFromLanguage) {
  const struct { const char* name; int32_t want; } kCases[] = {
      {"zh_TW.UTF-8", 1028}, {"zh_HK", 1028}, {"zh_CN.GB2312", 2052},
      {"en_US.UTF-8", 1033}, {"C", 1033}, {"", 1033}, {"zh", 1033},
  };
  for (const auto& k : kCases) EXPECT_EQ(platform::LocaleIdFromName(k.name), k.want) << k.name;
}
