// marker/exchange: "LOAD AAMA" of the marker file window: an AAMA DXF
// marker read as a garment (its pieces, their garments) and laid where its
// INSERTs put them.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "common/dxf_text.h"
#include "common/vb_error.h"
#include "marker/exchange/aama_reader.h"
#include "marker/exchange/exchange.h"
#include "marker/exchange/exchange_files.h"
#include "marker/files/garments.h"
#include "marker/placement/placement.h"
#include "marker/program.h"
#include "marker/shell/stock_panel.h"
#include "marker/words/messages.h"
#include "marker/words/words.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/ui_dialogs.h"

namespace marker::exchange {

namespace {

constexpr int16_t kFileWords = 2, kStatusLoading = 1;

// The staged piece each marker piece was built from, in the order the
// build makes them (code, garment, kind), and which of its block's INSERTs
// lays it.
struct Source {
  const ImportedPiece* piece = nullptr;
  size_t insert = 0;
};

std::vector<Source> SourcesInBuildOrder(const ImportedGarment& g) {
  std::vector<Source> out;
  for (size_t c = 0; c < g.Codes.size(); ++c) {
    std::vector<const ImportedPiece*> pieces;
    for (const ImportedPiece& pc : g.Pieces)
      if (pc.Code == static_cast<int16_t>(c + 1)) pieces.push_back(&pc);
    const ImportedCode& code = g.Codes[c];
    const size_t kinds = static_cast<size_t>(code.Kinds());
    const bool byInserts = pieces.size() == kinds;  // k garments of each block, one INSERT each
    for (size_t gar = 0; gar < static_cast<size_t>(code.Garments); ++gar)
      for (size_t k = 0; k < kinds; ++k) {
        const size_t at = byInserts ? k : gar * kinds + k;
        if (at < pieces.size()) out.push_back({pieces[at], byInserts ? gar : 0});
      }
  }
  return out;
}

// A laid piece is its block turned by the INSERT's rotation r after the
// INSERT's scale mirrored it. The marker turns first and mirrors after, so
// a mirror in one axis lays the piece at -r mirrored in that axis; a mirror
// in both is a half turn.
void Lay(Program& p, int16_t n, const ImportedPiece& from, const ImportedInsert* in, bool tiip) {
  files::MarkerPiece& pc = p.pieces.Piece(n);
  placement::DecodePieceNumber(p, n);
  pc.LaidFlag = p.pieces.CurrentPieceLine;
  float x = from.CentreX, y = from.CentreY;
  pc.MirrorFlags = 0;
  if (in) {
    const bool mx = in->XScale == -1, my = in->YScale == -1;
    float rotation = in->Rotation;
    int16_t mirror = 0;
    if (mx && my) rotation += 180;
    else if (mx || my) rotation = -rotation, mirror = mx ? 2 : 1;
    float angle = (tiip ? 0 : pc.PieceAngle) + rotation;
    angle = std::fmod(angle, 360.0f);
    if (angle < 0) angle += 360;
    pc.PieceAngle = angle;
    pc.MirrorFlags = mirror;
    if (angle != 0) {
      double s = 0, c = 1;
      placement::RoundedSinCos(angle, s, c);
      const float x0 = x, y0 = y;
      x = static_cast<float>(x0 * c - y0 * s);
      y = static_cast<float>(x0 * s + y0 * c);
    }
    if (mirror == 1) y = -y;
    if (mirror == 2) x = -x;
    x += in->X, y += in->Y;
  }
  pc.PosX = x, pc.PosY = y;
}

// The two marker imports: read, stage, ask, put in place, load and lay.
void ImportMarker(Program& p, bool tiip) {
  if (tiip) p.pieces.MarkerFileType = 6;
  std::string path;
  if (!ChooseExchangeFile(p, false, path, tiip ? kTiipFilter : kAamaFilter)) return;
  const std::string base = files::GarmentBaseOf(path);
  words::LoadMarkerFileWords(p, kFileWords, kStatusLoading);
  if (p.os) platform::ui::DoEvents(p.os->windows);
  float& resolution = p.exchange.DxfScaleFactor;
  if (resolution == 0) resolution = 1;

  // "Rally": a file of bare line feeds is read from its repaired copy.
  std::string readPath = path;
  // Not a wide text, which the repair would garble: the read names it.
  if (p.exchange.DxfRallyOption != 0 && dxf::WideTextFaultOfFile(path).empty()) {
    const std::string copy = base + "New.Dxf";
    try {
      if (dxf::RallyRepairCopy(path, copy)) readPath = copy;
    } catch (const vb::Error& e) {
      ShowImportStopped(p, path, 0, e.description);
      return;
    }
  }
  const auto dropCopy = [&] {
    std::error_code ec;
    if (readPath != path) std::filesystem::remove(platform::HostPath(readPath), ec);
  };
  ImportedGarment g;
  std::vector<StagedFile> staged;
  if (!ReadAndStage(p, readPath, base, AamaReadOptions{true, resolution, tiip}, g, staged, path)) return dropCopy();
  if (!files::MayDropMarkerPieces(p) || !MayReplaceGarment(p, base + ".Gar")) {
    RemoveStaged(staged);
    return dropCopy();
  }
  std::string why;
  if (!PutInPlace(staged, &why)) {
    ShowImportStopped(p, path, 0, why);
    return dropCopy();
  }
  p.exchange.MarkerExchangePath = readPath;
  if (p.os) platform::ui::DoEvents(p.os->windows);
  if (!LoadImportedGarment(p, g, base, true) || p.pieces.MarkerPieceCount == 0) return FinishImportedLoad(p);

  // Lay every piece where its INSERT puts it.
  files::MarkerPieceSet& m = p.pieces;
  const std::vector<Source> sources = SourcesInBuildOrder(g);
  const auto byBlock = InsertsByBlock(g);
  const auto insertsOf = [&byBlock](const std::string& block) -> const std::vector<size_t>* {
    const auto it = byBlock.find(block);
    return it == byBlock.end() ? nullptr : &it->second;
  };
  int32_t unlaid = 0;
  for (const ImportedPiece& pc : g.Pieces) {
    const std::vector<size_t>* ins = insertsOf(pc.BlockName);
    const int32_t named = ins ? static_cast<int32_t>(ins->size()) : 0;
    const ImportedCode& code = g.Codes[static_cast<size_t>(pc.Code - 1)];
    const bool byInserts = code.Garments > 1 && code.Kinds() == static_cast<int16_t>(code.KindNames.size());
    unlaid += std::max<int32_t>(0, named - (byInserts ? code.Garments : 1));
  }
  const int16_t count = std::min<int16_t>(m.MarkerPieceCount, static_cast<int16_t>(sources.size()));
  for (int16_t n = 1; n <= count; ++n) {
    const Source& s = sources[static_cast<size_t>(n - 1)];
    m.Piece(n).PieceNote = s.piece->BlockName;
    if (!g.Blocks) {
      if (!tiip) Lay(p, n, *s.piece, nullptr, tiip);
    } else if (const std::vector<size_t>* ins = insertsOf(s.piece->BlockName); ins && s.insert < ins->size()) {
      Lay(p, n, *s.piece, &g.Inserts[(*ins)[s.insert]], tiip);
    }
    if (tiip) {
      // The fabric takes the tallest piece.
      files::MarkerPiece& pc = m.Piece(n);
      p.fabric.FabricWidth = std::max({p.fabric.FabricWidth, pc.YMax, pc.YMax - pc.YMin});
    }
    placement::PlacePieceGeometry(p, n);
  }
  // A piece lying more than a quarter off both fabric edges goes to stock.
  for (int16_t n = 1; n <= m.MarkerPieceCount && !tiip; ++n) {
    files::MarkerPiece& pc = m.Piece(n);
    if (pc.PlacedXMin + (pc.PlacedXMax - pc.PlacedXMin) / 4 < 0 &&
        pc.PlacedYMin + (pc.PlacedYMax - pc.PlacedYMin) / 4 < 0)
      pc.LaidFlag = 0;
  }
  placement::RecountStockPieces(p);
  shell::RefreshStockPanel(p);
  FinishImportedLoad(p);
  if (unlaid > 0) words::MarkerMessage(p, words::kMkMsgInsertsNotLaid, std::to_string(unlaid));
}

}  // namespace

void ImportAamaMarker(Program& p) { ImportMarker(p, false); }
void ImportTiipMarker(Program& p) { ImportMarker(p, true); }

}  // namespace marker::exchange
