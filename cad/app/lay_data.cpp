// cad/app: laying the installed data into a drive (lay_data.h).
#include "cad/app/lay_data.h"

#include <system_error>

#include "common/vb_error.h"
#include "platform/paths.h"

namespace tamsu::app {

namespace {

namespace fs = std::filesystem;

struct Place {
  const char* from;     // folder under the data folder
  const char* pattern;  // file name ending; empty: every file
  const char* to;       // Windows folder on the drive
};
constexpr Place kPlaces[] = {
    {"Menu", ".Mnu", "C:\\ProTamsu\\DazEdev\\Menu\\"},
    {"font", ".wod", "C:\\ProTamsu\\DazEdev\\Message\\"},
    {"Setup", "", "C:\\ProTamsu\\DazEdev\\Setup\\"},
    {"Picture", ".png", "C:\\ProTamsu\\DazEdev\\Picture\\"},
    {"Picture", ".jpg", "C:\\ProTamsu\\DazEdev\\Picture\\"},
    {"Dora", "", "C:\\ProTamsu\\DazEdev\\Dora\\"},  // the batch files and the senders' port set-up
    // The help files are named by their command, without an ending.
    {"eHelp", "", "C:\\ProTamsu\\DazEdev\\eHelp\\"},
    {"cHelp", "", "C:\\ProTamsu\\DazEdev\\cHelp\\"},
    // The example drawing the demo show plays, as the CD lays it.
    {"examples/Demo", ".Gph", "C:\\ProTamsu\\Kavrel\\Demo\\"},
};
// The work folders, and those the default settings keep the user's files in,
// where the file dialogs first open.
constexpr const char* kWorkFolders[] = {"C:\\ProTamsu\\Temp\\",          "C:\\ProTamsu\\DazEdev\\Dora\\",
                                        "C:\\ProTamsu\\DazEdev\\Size\\",  "C:\\ProTamsu\\DazEdev\\Picture\\",
                                        "C:\\ProTamsu\\Graph\\",            "C:\\ProTamsu\\Garment\\",
                                        "C:\\ProTamsu\\Marker\\"};

void MakeFolder(const std::string& windowsFolder) {
  std::error_code ec;
  fs::create_directories(platform::HostPath(windowsFolder), ec);
  if (ec) vb::Raise(vb::kErrPathFileAccess, "Path/File access error: " + windowsFolder);
}

bool EndsWith(const std::string& s, std::string_view end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

std::vector<std::string> LayDataFiles(const fs::path& dataFolder) {
  std::error_code ec;
  if (!fs::is_directory(dataFolder, ec)) vb::Raise(vb::kErrPathNotFound, "Path not found: " + dataFolder.string());
  for (const char* f : kWorkFolders) MakeFolder(f);
  std::vector<std::string> laid;
  for (const Place& place : kPlaces) {
    const fs::path from = dataFolder / place.from;
    if (!fs::is_directory(from, ec)) continue;
    MakeFolder(place.to);
    for (const fs::directory_entry& e : fs::directory_iterator(from, ec)) {
      const std::string name = e.path().filename().string();
      if (!e.is_regular_file() || !EndsWith(name, place.pattern)) continue;
      const std::string target = std::string(place.to) + name;
      const fs::path host = platform::HostPath(target);  // matches an existing name without regard to case
      if (fs::exists(host, ec)) continue;
      fs::copy_file(e.path(), host, ec);
      if (ec) vb::Raise(vb::kErrPathFileAccess, "Path/File access error: " + target);
      laid.push_back(target);
    }
  }
  return laid;
}

}  // namespace tamsu::app
