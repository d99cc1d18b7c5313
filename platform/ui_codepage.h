// platform/ui_codepage: the one conversion between the programs' texts
// (bytes in an ANSI code page: 1252 Western, 950 Big5) and the UTF-8 of the
// window system. A window backend calls it at the widget, and the font
// layer for face names and character codes; the programs never do.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::ui {

// Bytes that the code page does not define become U+FFFD.
std::string AnsiToUtf8(std::string_view text, int32_t codePage);
// Characters that the code page cannot hold become '?'; broken UTF-8 too.
std::string Utf8ToAnsi(std::string_view text, int32_t codePage);

}  // namespace platform::ui
