// cad/shell: the demo slide show of the File menu. It opens the demo
// drawings of C:\ProTamsu\Kavrel\Demo\ one after the other, over and over,
// and regrades each journaled layer that holds geometry with every layer
// and graded size shown; a mouse press in the drawing area ends it (the
// replay lets window events run before each record while the show runs).
#pragma once

#include <string>
#include <vector>

namespace tamsu {
struct Program;
}

namespace tamsu::shell {

inline constexpr char kDemoFolder[] = "C:\\ProTamsu\\Kavrel\\Demo\\";
inline constexpr size_t kDemoListSize = 30;

// The demo drawings of the folder in list order (names, in their own case):
// a name that, in upper case, ends in ".GPH" and holds "DM". A match past
// the 30th takes the 30th place.
std::vector<std::string> DemoDrawings();
// The Click of the "Demo" item: the whole show. Nothing in help mode (its
// help instead), while the show runs, without a demo drawing, or when the
// user keeps a drawing with unsaved changes (message 6, asked once).
void RunDemo(Program& p);

}  // namespace tamsu::shell
