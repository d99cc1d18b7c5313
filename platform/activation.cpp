// platform/activation: the class registry and the library lookup.
#include "platform/activation.h"

#include <dlfcn.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "common/vb_error.h"
#include "geometry/vorlix_build_dir.h"

namespace platform {

namespace {

constexpr const char* kCantCreate = "ActiveX component can't create object";

// One creatable class: where it lives and how it is made and freed.
struct ClassEntry {
  std::string_view classId;
  const char* library;        // file name of the shared library
  const char* createSymbol;   // vorlix::Tools* ()
  const char* destroySymbol;  // void (vorlix::Tools*)
  const char* buildDir;       // where this build put the library
};

constexpr ClassEntry kClasses[] = {
    {kClassIdVorlixTools, "libvorlix.so", "VorlixCreateTools", "VorlixDestroyTools", kVorlixBuildDir},
};

// Class ids compare without regard to case, as on Windows.
bool SameClassId(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

[[noreturn]] void CantCreate(const std::string& reason) {
  vb::Raise(kErrCantCreateObject, std::string(kCantCreate) + " (" + reason + ")");
}

// The folders to look in, in order.
std::vector<std::filesystem::path> LibraryFolders(const ClassEntry& entry) {
  const char* chosen = std::getenv("PROTAMSU_LIB_DIR");
  if (chosen != nullptr && *chosen != '\0') return {chosen};
  std::vector<std::filesystem::path> folders;
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) folders.push_back(self.parent_path());
  folders.emplace_back(entry.buildDir);
  return folders;
}

}  // namespace

void ComponentDeleter::operator()(vorlix::Tools* p) const {
  if (p != nullptr && destroy != nullptr) destroy(p);
  if (library != nullptr) dlclose(library);
}

ToolsPtr CreateTools(std::string_view classId) {
  const ClassEntry* entry = nullptr;
  for (const ClassEntry& c : kClasses)
    if (SameClassId(c.classId, classId)) entry = &c;
  if (entry == nullptr) vb::Raise(kErrCantCreateObject, kCantCreate);

  void* library = nullptr;
  std::string tried;
  for (const std::filesystem::path& folder : LibraryFolders(*entry)) {
    const std::filesystem::path file = folder / entry->library;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
      tried += (tried.empty() ? "" : ", ") + file.string();
      continue;
    }
    library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
      const char* why = dlerror();
      CantCreate(why != nullptr ? why : file.string());
    }
    break;
  }
  if (library == nullptr) CantCreate(std::string(entry->library) + " not found; looked for " + tried);

  using Create = vorlix::Tools* (*)();
  using Destroy = void (*)(vorlix::Tools*);
  const auto create = reinterpret_cast<Create>(dlsym(library, entry->createSymbol));
  const auto destroy = reinterpret_cast<Destroy>(dlsym(library, entry->destroySymbol));
  if (create == nullptr || destroy == nullptr) {
    dlclose(library);
    CantCreate(std::string(entry->library) + " has no " + entry->createSymbol + "/" +
               entry->destroySymbol);
  }
  ComponentDeleter deleter{destroy, library};
  vorlix::Tools* object = nullptr;
  try {
    object = create();
  } catch (...) {
    dlclose(library);
    throw;
  }
  if (object == nullptr) {
    dlclose(library);
    CantCreate(std::string(entry->createSymbol) + " gave no object");
  }
  return ToolsPtr(object, deleter);
}

}  // namespace platform
