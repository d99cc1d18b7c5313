// cad/translate: the piece area window DspPcsArea (piece_tables.h).
#include "cad/program.h"
#include "cad/translate/piece_table_internal.h"
#include "cad/translate/piece_tables.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::translate {

void RegisterPieceAreaWindow(Program&) {}

}  // namespace tamsu::translate
