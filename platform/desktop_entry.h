// platform/desktop_entry: shortcuts as the freedesktop desktop entries that
// stand for them on this machine (Name.desktop files on the desktop and in
// the applications menu). A shortcut starts a program with its arguments in
// a working folder, and shows an icon.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

struct DesktopEntry {
  std::string name;                  // shown under the icon and in the menu (UTF-8)
  std::string comment;               // the tool tip (UTF-8), empty for none
  std::vector<std::string> command;  // the program (a full path) and its arguments
  std::filesystem::path workingFolder;
  std::filesystem::path icon;        // a picture file, empty for none
};

// The file's text: one [Desktop Entry] group of an application, its command
// quoted and escaped so that every argument reaches the program as given.
std::string DesktopEntryText(const DesktopEntry& entry);

// The arguments an entry's Exec value stands for (the value as the file
// holds it, string escapes included), as a launcher splits it; the field
// codes (%f ...) are dropped. Empty for a value that does not parse.
std::vector<std::string> DesktopExecArguments(std::string_view execValue);

// Writes the entry to `file` whole (a temporary file renamed over it),
// readable by all and, with `executable`, marked executable (a desktop asks
// that of launchers it trusts). False with the reason in *why.
bool WriteDesktopEntry(const std::filesystem::path& file, const DesktopEntry& entry, bool executable,
                       std::string* why);

}  // namespace platform
