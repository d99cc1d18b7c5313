// marker/exchange: "LOAD AAMA" of the garment window: an AAMA DXF garment
// read into the exchange's own tables, written as a garment beside the DXF
// file, then loaded into the marker.
#include <algorithm>
#include <string>

#include "common/dxf_text.h"
#include "common/vb_error.h"
#include "marker/command/assortment.h"
#include "marker/exchange/aama_reader.h"
#include "marker/exchange/exchange.h"
#include "marker/exchange/exchange_files.h"
#include "marker/exchange/garment_files.h"
#include "marker/files/garments.h"
#include "marker/files/piece_set.h"
#include "marker/placement/placement.h"
#include "marker/program.h"
#include "marker/shell/settings_files.h"
#include "marker/shell/startup.h"
#include "marker/view/marker_window.h"
#include "marker/view/views.h"
#include "marker/words/forms.h"
#include "marker/words/messages.h"
#include "marker/words/words.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/ui_dialogs.h"

namespace marker::exchange {

namespace {

constexpr int16_t kFileWords = 2, kStatusLoading = 1;

}  // namespace

void MkImportAamaGarment(Program& p) {
  std::string path;
  if (!ChooseExchangeFile(p, false, path)) return;
  const std::string base = files::GarmentBaseOf(path);
  words::LoadMarkerFileWords(p, kFileWords, kStatusLoading);
  if (p.os) platform::ui::DoEvents(p.os->windows);

  ImportedGarment g;
  std::vector<StagedFile> staged;
  if (!ReadAndStage(p, path, base, AamaReadOptions{}, g, staged)) return;
  if (!files::MayDropMarkerPieces(p)) return RemoveStaged(staged);
  if (!MayReplaceGarment(p, base + ".Gar")) return RemoveStaged(staged);
  std::string why;
  if (!PutInPlace(staged, &why)) {
    ShowImportStopped(p, path, 0, why);
    return;
  }
  if (p.os) platform::ui::DoEvents(p.os->windows);
  LoadImportedGarment(p, g, base, false);
  FinishImportedLoad(p);
}

}  // namespace marker::exchange
