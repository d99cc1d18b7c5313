// cad/digitizer: the procedures of the digitizer, not built yet (digitizer.h).
#include "cad/digitizer/digitizer.h"

#include "cad/words/not_built.h"

namespace tamsu::digitizer {

void ShowArrDigiPalette(Program& p) { words::RefuseNotBuilt(p, "digitizer::ShowArrDigiPalette"); }

void DeselectArrDigiSlot(Program& p, int16_t) { words::RefuseNotBuilt(p, "digitizer::DeselectArrDigiSlot"); }
void DrawArrDigiThumbnail(Program& p, int16_t) { words::RefuseNotBuilt(p, "digitizer::DrawArrDigiThumbnail"); }
void SetTabletFrameOrigin(Program& p) { words::RefuseNotBuilt(p, "digitizer::SetTabletFrameOrigin"); }
void SelectArrDigiSlot(Program& p, int16_t) { words::RefuseNotBuilt(p, "digitizer::SelectArrDigiSlot"); }

void FindDigiCurveRunEnds(Program& p, int16_t, int16_t& first, int16_t& last) {
  first = last = 0;
  words::RefuseNotBuilt(p, "digitizer::FindDigiCurveRunEnds");
}
void CopyDigiOutlineStretch(Program& p, int16_t, int16_t& result, int16_t, int16_t) {
  result = 0;
  words::RefuseNotBuilt(p, "digitizer::CopyDigiOutlineStretch");
}

void FormatGradePointLabel(Program& p, int16_t, int16_t) {
  words::RefuseNotBuilt(p, "digitizer::FormatGradePointLabel");
}
void LocateGradePointRule(Program& p) { words::RefuseNotBuilt(p, "digitizer::LocateGradePointRule"); }
void FillSizeGridWithGradeRule(Program& p, int16_t) {
  words::RefuseNotBuilt(p, "digitizer::FillSizeGridWithGradeRule");
}
void LoadGradePointDeltas(Program& p) { words::RefuseNotBuilt(p, "digitizer::LoadGradePointDeltas"); }

}  // namespace tamsu::digitizer
