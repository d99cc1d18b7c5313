// testing: whether the tests run under the address sanitizer, where every
// allocation traces its stack and heavy cases run several times slower:
// there they run smaller, each checked as fully.
#pragma once

namespace protamsu::testing {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
#else
inline constexpr bool kSanitized = false;
#endif

}  // namespace protamsu::testing
