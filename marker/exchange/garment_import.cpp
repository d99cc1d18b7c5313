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

constexpr int16_t kFileWords = 2, kStatusLoading = 1, kStatusReady = 3, kGarmentCaption = 10;
constexpr int16_t kAnswerYes = 6;
constexpr int16_t kLoadedGarmentVersion = 8;  // the version the .Gar holds, as a reload reads it

// The codes of the imported garment become the marker's, one garment of
// each laid into stock, each kind as often as its quantity.
void LoadImported(Program& p, const ImportedGarment& g, const std::string& base) {
  files::MarkerPieceSet& m = p.pieces;
  shell::InitMarkerScale(p);
  files::ClearMarkerCodeTables(p, files::kClearAll);
  view::ResetMarkerFrame(p);
  shell::MarkerSettings& set = p.shell.settings;
  if (g.UnitFactor) set.MarkerUnitFactor = *g.UnitFactor;
  if (g.FabricWidth) p.fabric.FabricWidth = *g.FabricWidth;
  set.MkInchEighthsFlag = 0;
  m.GarmentFilePath = base + ".Gar";
  m.GarmentBaseName = base;
  m.GarmentFileVersion = kLoadedGarmentVersion;
  words::LoadMarkerFileWords(p, kFileWords, kGarmentCaption);
  m.GarmentCodeCount = static_cast<int16_t>(g.Codes.size());
  m.GarmentKindCount = g.Codes.empty() ? int16_t{0} : static_cast<int16_t>(g.Codes.front().KindNames.size());
  for (size_t i = 0; i < g.Codes.size(); ++i) {
    const ImportedCode& from = g.Codes[i];
    const int16_t c = static_cast<int16_t>(i + 1);
    files::MarkerCode& code = m.Code(c);
    code = files::MarkerCode{};
    code.CodeGarmentBase = base;
    code.CodeName = from.Name;
    code.CodeStyleName = from.StyleName;
    code.CodeKindCount = static_cast<int16_t>(from.KindNames.size());
    code.CodeGarmentVersion = kLoadedGarmentVersion;
    code.CodeAssortCount = 1;
    int32_t points = 0;
    for (const ImportedPiece& pc : g.Pieces)
      if (pc.Code == c)
        points += KindCopiesOf(from.KindQuantities[static_cast<size_t>(pc.Kind - 1)]) *
                  static_cast<int32_t>(pc.Outline.size() + pc.Inner.size());
    code.CodePointsPerGarment = points;
  }
  if (m.GarmentCodeCount > 0) command::RunAssortment(p);
  m.MarkerModified = 0;
  view::FillMarkerCodeList(p);
  words::LoadMarkerFileWords(p, kFileWords, kStatusReady);
  shell::SetMarkerUnit(p);
  view::ResetFabricView(p);
  view::ResetMarkerFrame(p);
  placement::UpdateMarkerLength(p);
}

}  // namespace

void MkImportAamaGarment(Program& p) {
  std::string path;
  if (!ChooseExchangeFile(p, false, path)) return;
  const std::string base = files::GarmentBaseOf(path);
  words::LoadMarkerFileWords(p, kFileWords, kStatusLoading);
  if (p.os) platform::ui::DoEvents(p.os->windows);

  ImportedGarment g;
  std::vector<StagedFile> staged;
  if (!ReadAndStage(p, path, base, false, g, staged)) return;
  if (!files::MayDropMarkerPieces(p)) return RemoveStaged(staged);
  if (!MayReplaceGarment(p, base + ".Gar")) return RemoveStaged(staged);
  std::string why;
  if (!PutInPlace(staged, &why)) {
    ShowImportStopped(p, path, 0, why);
    return;
  }
  if (p.os) platform::ui::DoEvents(p.os->windows);
  LoadImported(p, g, base);
}

}  // namespace marker::exchange
