// platform/activation: creating a component's object by its class id, in
// process, as the programs do at start-up for Vorlix's Tools. A small fixed
// registry maps each class id to its shared library and the library's create
// and destroy entry points; the library is loaded with dlopen and stays
// loaded while its object lives.
//
// Where a library is looked for: when PROTAMSU_LIB_DIR is set (and not
// empty), in that folder only; otherwise beside the running executable, then
// in the folder this build put it in. Only full paths are loaded, never a bare
// name, so neither the current folder nor a same-named library elsewhere can
// stand in for the component.
#pragma once

#include <memory>
#include <string_view>

#include "geometry/tools.h"

namespace platform {

// VB's error when an object cannot be created.
inline constexpr int32_t kErrCantCreateObject = 429;

// The class id of Vorlix's Tools.
inline constexpr std::string_view kClassIdVorlixTools = "{6F3A2C41-8D57-4B9E-A1C0-3E5D7B29F814}";

// Frees an activated object through its own library, then lets the library go.
struct ComponentDeleter {
  void (*destroy)(vorlix::Tools*) = nullptr;  // the library's destroy entry point
  void* library = nullptr;                     // dlopen handle held for the object
  void operator()(vorlix::Tools* p) const;
};

using ToolsPtr = std::unique_ptr<vorlix::Tools, ComponentDeleter>;

// Creates a new Tools object of class `classId` (letters in any case, with
// braces). Raises vb::Error 429 "ActiveX component can't create object" when
// the class id is not registered, or when its library cannot be found or
// loaded or lacks its entry points (the description then names the reason).
ToolsPtr CreateTools(std::string_view classId);

}  // namespace platform
