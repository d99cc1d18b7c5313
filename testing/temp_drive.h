// testing: a fresh drive for one test. TempDrive makes a folder of its own
// under the system's temporary folder (by mkdtemp, so no two tests share one,
// whether they run in one process or side by side under ctest -j), points
// PROTAMSU_DRIVE_<letter> at it, and when it goes puts the variable back as
// it was and removes the folder with everything in it. Declare it before
// whatever keeps files of the drive open, so that it goes last:
//
//   struct StartupTest : ::testing::Test {
//     protamsu::testing::TempDrive drive{"shell", {"ProTamsu/Temp"}};
//     Program p;
//   };
//   drive.Put("ProTamsu/Temp/Layer7.Mac", "...");   // relative to the root
//   EXPECT_EQ(drive.Get(drive.Root() / "x.txt"), "");  // host paths too
#pragma once

#include <stdlib.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace protamsu::testing {

class TempDrive {
 public:
  // `tag` names the folder for whoever looks into /tmp ("shell", "printer");
  // `folders` are made inside it.
  explicit TempDrive(std::string_view tag = "drive", std::initializer_list<std::string_view> folders = {},
                     char letter = 'C')
      : variable_(std::string("PROTAMSU_DRIVE_") + static_cast<char>(std::toupper(letter))) {
    const std::string name = "protamsu_" + std::string(tag) + "_XXXXXX";
    std::string pattern = (std::filesystem::temp_directory_path() / name).string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("no temporary drive: " + pattern);
    root_ = pattern;
    for (std::string_view f : folders) std::filesystem::create_directories(root_ / f);
    if (const char* old = ::getenv(variable_.c_str())) previous_ = old;
    ::setenv(variable_.c_str(), root_.c_str(), 1);
  }
  ~TempDrive() {
    if (previous_) ::setenv(variable_.c_str(), previous_->c_str(), 1);
    else ::unsetenv(variable_.c_str());
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  TempDrive(const TempDrive&) = delete;
  TempDrive& operator=(const TempDrive&) = delete;

  const std::filesystem::path& Root() const { return root_; }
  // A path on the drive: relative ones from its root, host paths as they are.
  std::filesystem::path Host(const std::filesystem::path& p) const { return root_ / p; }
  // Writes the bytes as the whole file, making its folder.
  void Put(const std::filesystem::path& p, std::string_view bytes) const {
    const std::filesystem::path file = Host(p);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  // The bytes of the file; "" when it is missing.
  std::string Get(const std::filesystem::path& p) const {
    std::ifstream in(Host(p), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

 private:
  std::string variable_;                // PROTAMSU_DRIVE_C ...
  std::filesystem::path root_;          // the drive's folder
  std::optional<std::string> previous_; // the variable before; none: it was not set
};

}  // namespace protamsu::testing
