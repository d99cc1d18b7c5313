// testing: word files a test lays on its drive. Record n of the file holds
// texts[n] followed by a NUL in its 64-byte text field; records not given
// are empty.
//
//   protamsu::testing::WriteWordFile(drive, "eDspXc.Mnu", {{335, "Open Dart"}});
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "common/vb_word_file.h"

namespace protamsu::testing {

inline void WriteWordFile(const std::filesystem::path& drive, const std::string& name,
                          const std::map<int, std::string>& texts) {
  const std::filesystem::path menu = drive / "ProTamsu" / "DazEdev" / "Menu";
  std::filesystem::create_directories(menu);
  const int last = texts.empty() ? 0 : texts.rbegin()->first;
  std::string bytes(static_cast<size_t>(last) * vb::kWordRecordLength, '\0');
  for (const auto& [n, text] : texts) bytes.replace(static_cast<size_t>(n - 1) * vb::kWordRecordLength, text.size(), text);
  std::ofstream(menu / name, std::ios::binary) << bytes;
}

}  // namespace protamsu::testing
