// marker/shell: the information window InfoFrm (form 20), opened and closed
// by button 22 of the parameter toolbar. Its labels and grid are filled by
// view::FillMarkerInfo, its "Printer" prints view::PrintMarkerReport as a
// page of its own; the four buttons under the figures choose the grid's
// table, a click on the net length turns it through its yard forms.
#pragma once

namespace marker {
struct Program;
}

namespace marker::shell {

void RegisterInfoWindow(Program& p);

// The picture window LoadPic (form 7) from the File menu's "Load Picture":
// the picture MkPictureName names, the window fitted to it; its button
// PicName (shown while the picture has the focus) chooses another.
void RegisterPictureWindow(Program& p);

}  // namespace marker::shell
