// cad/app: laying the installed data into a drive. The build puts the data
// files beside the programs (build/data); before Tamsu starts, the ones the
// drive's ProTamsu tree lacks are copied there. A file already on the drive
// is never replaced: the user's settings and layouts stay as they are.
//
//   build/data/            drive C
//   Menu/*.Mnu             C:\ProTamsu\DazEdev\Menu\       word files
//   font/Alpha.wod         C:\ProTamsu\DazEdev\Message\    stroke font
//   Setup/*                C:\ProTamsu\DazEdev\Setup\      Screen.Stp, eScreen.Stp, Setup.set
//   Picture/*.png          C:\ProTamsu\DazEdev\Picture\    toolbar pictures
//   Picture/*.jpg          C:\ProTamsu\DazEdev\Picture\    the splash picture, Kavrel.jpg
// The work folders the programs write into are made when missing:
// C:\ProTamsu\Temp\ and DazEdev\Dora\, Size\.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tamsu::app {

// Copies what is missing from `dataFolder` (a folder of this machine) into
// drive C and makes the work folders. Returns the Windows paths of the files
// laid. Raises vb::Error 76 when dataFolder does not exist, 75 when a file
// cannot be written.
std::vector<std::string> LayDataFiles(const std::filesystem::path& dataFolder);

}  // namespace tamsu::app
