// fuzz: the HP-GL scanner and Vudo's HP-GL piece reader in both modes
// ("LOAD Pcs", "LOAD All"). The first byte chooses the mode and the scale.
// A read ends with its pieces or a fault; every piece it makes stays within
// the marker's limits and every label record names a text it holds.
#include <cstdlib>
#include <string>

#include "common/hpgl_scan.h"
#include "fuzz/fuzz_drive.h"
#include "marker/exchange/hpgl_pieces.h"

namespace ex = marker::exchange;

namespace {

struct Count : hpgl::HpglSink {
  bool Mnemonic(std::string_view m) override { return m.size() == 2 || (std::abort(), false); }
  bool Number(std::string_view, int32_t index, float) override { return index >= 0 || (std::abort(), false); }
  bool Text(std::string_view, std::string_view t) override { return !t.empty() || (std::abort(), false); }
};

void Check(const ex::HpglPieceSet& set) {
  if (set.Pieces.size() > size_t{ex::kHpglMostPieces}) std::abort();
  size_t total = 0;
  for (const ex::HpglPiece& pc : set.Pieces) {
    if (pc.OutlineCount < 3 || static_cast<size_t>(pc.OutlineCount) > pc.Points.size()) std::abort();
    if (pc.Points.size() - static_cast<size_t>(pc.OutlineCount) > size_t{ex::kHpglPiecePoints}) std::abort();
    total += pc.Points.size();
    for (size_t i = static_cast<size_t>(pc.OutlineCount); i < pc.Points.size(); ++i) {
      if (pc.Points[i].Kind != 51) continue;
      if (i + 3 >= pc.Points.size()) std::abort();
      const float text = pc.Points[i + 3].X;
      if (text < 1 || text > static_cast<float>(set.Texts.size())) std::abort();
      i += 3;
    }
  }
  if (total > size_t{ex::kHpglMostPoints}) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t choice = data[0];
  const std::string text(protamsu::fuzz::Bytes(data + 1, size - 1));
  Count sink;
  hpgl::HpglScanner scanner{sink};
  scanner.Scan(text);
  const float scales[] = {40, 1, 0.001f, 100000};
  ex::HpglReadSettings s;
  s.Mode = choice & 1;
  s.PlotterUnitsPerUnit = scales[(choice >> 1) & 3];
  s.MarkerUnitFactor = (choice & 8) ? 10 : 1;
  Check(ex::ReadHpglPieces(text, s));
  return 0;
}
