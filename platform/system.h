// platform/system: the few system queries the programs make at start-up and
// the waits between plot retries.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// The system locale number: 1028 for Traditional Chinese (zh_TW), 2052 for
// Simplified Chinese (zh_CN), 1033 for everything else. Read from LC_ALL,
// then LC_MESSAGES, then LANG.
int32_t SystemLocaleId();
// The same rule on one locale name ("zh_TW.UTF-8").
int32_t LocaleIdFromName(std::string_view name);

// Waits `milliseconds`.
void Sleep(int32_t milliseconds);

}  // namespace platform
