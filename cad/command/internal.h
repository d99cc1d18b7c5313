// cad/command: helpers shared by the engine's own files; not for callers.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <type_traits>
#include <utility>

#include "cad/command/command.h"
#include "cad/program.h"

namespace tamsu::command {

// Calls a service hook; an empty hook does nothing and yields the default.
template <class R, class... A, class... B>
R Call(const std::function<R(A...)>& hook, B&&... args) {
  if (hook) return hook(std::forward<B>(args)...);
  if constexpr (!std::is_void_v<R> && !std::is_reference_v<R>) return R{};
}

inline bool StartsWith(std::string_view s, std::string_view head) { return s.substr(0, head.size()) == head; }

inline int16_t CurrentObjectOf(Program& p) { return Call(p.command.services.CurrentObject, p); }

// Shows a numbered message; returns the answer (6 = Yes).
int16_t Message(Program& p, int16_t number, std::string_view text = {});

}  // namespace tamsu::command
