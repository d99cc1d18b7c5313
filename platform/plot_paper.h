// platform/plot_paper: asking a serial plotter for the limits of its loaded
// paper, the same in Tamsu and Vudo. The query words follow the plotter type
// ("IN;" "OP;" for types 1 and 3; the HP-GL/2 reset, "IN;" "OH;" for type 4;
// "OH;" for type 5; "IN;" "OH;" for the others); the reply is four numbers,
// lower left and upper right corner in plotter units, separated by commas
// or blanks and ended by CR or LF. Types 0, 6 and 7 cannot be asked.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform::plot {

// How long the query waits for the reply, and the most of it that is read.
inline constexpr int32_t kPaperReplyWaitMs = 5000;
inline constexpr int32_t kPaperReplyLimit = 256;

// Reads a paper reply "X1,Y1,X2,Y2" (or blank-separated), its line end
// taken off: exactly four numbers, else false.
bool ParsePaperReply(std::string_view reply, float out[4]);

// Asks the plotter of `type` on serial port `port`; the corners in plotter
// units into out. False with the reason in *error: the port, a query not
// taken, no reply within the wait, a reply without a line end within the
// limit or not four numbers. The port is closed on every way out; `events`
// run while the reply is awaited.
bool QueryPaperCorners(int32_t port, std::string_view settings, int16_t type, const std::function<void()>& events,
                       float out[4], std::string* error);

}  // namespace platform::plot
