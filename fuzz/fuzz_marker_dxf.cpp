// fuzz: Vudo's DXF readers: the AAMA garment reading, the AAMA marker
// reading (scaled, with INSERTs and bundles, its garments counted) and the
// TIIP marker reading. The first byte chooses the reader and the marker's
// resolution. Each input is first judged whole or not, as the imports judge
// a file before reading it (a refusal gives its reason). A read ends with
// its tables filled or with an ImportFault; every piece it makes stays
// within its limits.
#include <cstdlib>
#include <string>

#include "common/dxf_text.h"
#include "common/vb_error.h"
#include "fuzz/fuzz_drive.h"
#include "geometry/tools_implementation.h"
#include "marker/exchange/aama_reader.h"
#include "marker/exchange/exchange_files.h"
#include "marker/exchange/tiip_reader.h"

namespace ex = marker::exchange;

namespace {

void Check(const ex::ImportedGarment& g) {
  if (g.Codes.size() > size_t{ex::kImportCodeLimit} || g.Pieces.size() > size_t{ex::kImportPieceLimit}) std::abort();
  for (const ex::ImportedPiece& pc : g.Pieces) {
    if (pc.Code < 1 || static_cast<size_t>(pc.Code) > g.Codes.size()) std::abort();
    if (pc.Outline.size() > size_t{ex::kImportPiecePoints} || pc.Inner.size() > size_t{ex::kImportPiecePoints})
      std::abort();
  }
  for (const ex::ImportedCode& c : g.Codes)
    if (c.Garments < 1 || c.Kinds() < 0 || c.KindNames.size() > size_t{ex::kImportKindLimit}) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static vorlix::ToolsImplementation tools;
  const uint8_t mode = data[0];
  const std::string bytes(protamsu::fuzz::Bytes(data + 1, size - 1));
  protamsu::fuzz::Put("C:\\ProTamsu\\Temp\\Fuzz.dxf", bytes);
  ex::ImportFault whole;
  const bool tiip = mode % 3 == 2;
  using Sections = std::span<const std::string_view>;
  const Sections needed = tiip ? Sections(ex::kTiipSections) : Sections(ex::kAamaSections);
  if (!ex::DxfFileIsWhole("C:\\ProTamsu\\Temp\\Fuzz.dxf", needed, whole) && whole.reason.empty()) std::abort();
  dxf::DxfPairReader r = dxf::DxfPairReader::FromBytes(bytes);
  const float resolutions[] = {1, 10, 25.4f, 0.01f};
  try {
    ex::ImportedGarment g;
    if (mode % 3 == 2) {
      g = ex::ReadTiipMarker(r, tools, 10, ex::AamaReadOptions{true, resolutions[(mode >> 2) & 3]});
    } else {
      const ex::AamaReadOptions options{mode % 3 == 1, resolutions[(mode >> 2) & 3]};
      g = ex::ReadAamaGarment(r, tools, 10, static_cast<int16_t>((mode >> 4) & 7), options);
      if (options.marker) ex::CountImportedGarments(g);
    }
    Check(g);
  } catch (const ex::ImportFault&) {
  } catch (const vb::Error&) {
  }
  return 0;
}
