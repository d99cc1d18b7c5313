// platform/system: locale and waits.
#include "platform/system.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace platform {

int32_t LocaleIdFromName(std::string_view name) {
  if (name.substr(0, 5) == "zh_TW" || name.substr(0, 5) == "zh_HK") return 1028;
  if (name.substr(0, 5) == "zh_CN" || name.substr(0, 5) == "zh_SG") return 2052;
  return 1033;
}

int32_t SystemLocaleId() {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(var); v && *v) return LocaleIdFromName(v);
  return 1033;
}

void Sleep(int32_t milliseconds) {
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace platform
