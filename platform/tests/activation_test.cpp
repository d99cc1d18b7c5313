// Creating Vorlix's Tools by class id through the in-process activation.
#include "platform/activation.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "common/vb_error.h"
#include "geometry/vorlix_build_dir.h"

namespace {

// Points PROTAMSU_LIB_DIR at a fresh temporary folder (or a given one) for
// one test and restores the variable afterwards.
class LibDir {
 public:
  LibDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "protamsu_libdir_XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
    Point(folder_);
  }
  ~LibDir() {
    if (saved_) setenv("PROTAMSU_LIB_DIR", saved_->c_str(), 1);
    else unsetenv("PROTAMSU_LIB_DIR");
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  void Point(const std::filesystem::path& p) { setenv("PROTAMSU_LIB_DIR", p.c_str(), 1); }
  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::optional<std::string> saved_ = [] () -> std::optional<std::string> {
    const char* v = getenv("PROTAMSU_LIB_DIR");
    return v ? std::optional<std::string>(v) : std::nullopt;
  }();
  std::filesystem::path folder_;
};

// The error number and description CreateTools raises for `classId`.
vb::Error CreateFailure(std::string_view classId) {
  try {
    platform::CreateTools(classId);
  } catch (const vb::Error& e) {
    return e;
  }
  return vb::Error(0, "created");
}

TEST(Activation, CreatesWorkingObjectsByClassId) {
  std::string lower(platform::kClassIdVorlixTools);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (std::string_view id : {platform::kClassIdVorlixTools, std::string_view(lower)}) {
    platform::ToolsPtr a = platform::CreateTools(id);
    platform::ToolsPtr b = platform::CreateTools(id);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a.get(), b.get());
    float q = -1;
    a->Angles(0, 0, -1, 1, q);
    EXPECT_EQ(q, 135);
    // Each object keeps its own transform set-up.
    float x = 0, y = 0, x2 = 0, y2 = 10;
    a->Mirror(1, x, y, x2, y2);
    float px = 4, py = 7, ox = 0, oy = 0;
    b->Mirror(3, px, py, ox, oy);
    EXPECT_EQ(ox, 0) << "a set-up reached another object";
    a->Mirror(3, px, py, ox, oy);
    EXPECT_EQ(ox, -4);
  }
}

TEST(Activation, UnknownClassIdCannotBeCreated) {
  const std::string_view kIds[] = {
      "", "{00000000-0000-0000-0000-000000000000}",
      "6F3A2C41-8D57-4B9E-A1C0-3E5D7B29F814",   // without braces
      "{6F3A2C41-8D57-4B9E-A1C0-3E5D7B29F815}",
  };
  for (std::string_view id : kIds) {
    const vb::Error e = CreateFailure(id);
    EXPECT_EQ(e.number, platform::kErrCantCreateObject) << id;
    EXPECT_EQ(e.description, "ActiveX component can't create object") << id;
  }
}

TEST(Activation, LibraryFolderFromEnvironment) {
  LibDir dir;
  vb::Error e = CreateFailure(platform::kClassIdVorlixTools);  // an empty folder
  EXPECT_EQ(e.number, platform::kErrCantCreateObject);
  EXPECT_NE(e.description.find("libvorlix.so not found"), std::string::npos) << e.description;

  std::ofstream(dir.folder() / "libvorlix.so") << "not a library\n";
  e = CreateFailure(platform::kClassIdVorlixTools);
  EXPECT_EQ(e.number, platform::kErrCantCreateObject);
  EXPECT_NE(e.description.find("ActiveX component can't create object ("), std::string::npos);

  dir.Point(kVorlixBuildDir);
  EXPECT_NE(platform::CreateTools(platform::kClassIdVorlixTools), nullptr);
}

}  // namespace
