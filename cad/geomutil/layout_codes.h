// cad/geomutil: the list codes of the screen-layout dialog. ScrnFrm shows one
// picture per toolbar button, but its picture arrays skip the toolbars'
// separators and the image lists hold more pictures than the toolbars use,
// so a picture index is turned into the number it stands for here. The
// screen-layout dialog and the start-up reading of Screen.Stp call these.
//
//   picture array        indexes   button of          button code       picture code
//   CmmdPic              0..33     CmmdToolbar        ScreenListCodeA   CmmdList entry index + 1
//   ParaPic              0..39     ParaToolbar        ScreenListCodeB   ScreenListCodeD (ParaList)
//   ToolPic              0..4      MessToolbar        ScreenListCodeC   ScreenListCodeE (MessList)
//   ToolPic              20..34    KbdToolbar         ScreenListCodeC   KeyInList entry index - 19
//
// Every function is pure; an index outside its table gives 0.
#pragma once

#include <cstdint>

namespace tamsu::geomutil {

// The CmmdToolbar button of a CmmdPic picture.
int16_t ScreenListCodeA(int16_t index);
// The ParaToolbar button of a ParaPic picture.
int16_t ScreenListCodeB(int16_t index);
// The MessToolbar button (indexes 0..4) or KbdToolbar button (20..34) of a
// ToolPic picture.
int16_t ScreenListCodeC(int16_t index);
// The ParaList picture shown for a ParaPic picture.
int16_t ScreenListCodeD(int16_t index);
// The MessList picture shown for a ToolPic picture of the message toolbar.
int16_t ScreenListCodeE(int16_t index);

}  // namespace tamsu::geomutil
