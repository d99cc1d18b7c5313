// The files the slow paths write, byte for byte: a graded TIIP and an AAMA
// "Add Rule" export with the Temp.Mac they leave, a regrade's journal and
// the geometry it keeps for every size, and a marker file written, read back
// and written again. Each is a digest of what these paths wrote when they
// were last known right; a faster path must write the very same bytes.
// PROTAMSU_PRINT_DIGESTS=1 prints the digests of this build.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>
#include <algorithm>

#include "cad/command/command.h"
#include "cad/drafting/executor_frame.h"
#include "cad/dxf/aama_export.h"
#include "cad/dxf/tiip_export.h"
#include "cad/grading/grading.h"
#include "cad/grading/replay.h"
#include "cad/pieces/piece_commands.h"
#include "cad/pieces/piece_notches.h"
#include "cad/pieces/pieces.h"
#include "cad/program.h"
#include "cad/seams/seams.h"
#include "cad/store/element_store.h"
#include "cad/store/size_cache.h"
#include "geometry/tools_implementation.h"
#include "marker/files/marker_file.h"
#include "marker/files/marker_lists.h"
#include "marker/placement/placement.h"
#include "marker/program.h"
#include "marker/view/redraw.h"
#include "marker/view/views.h"
#include "platform/canvas.h"
#include "testing/graded_pieces.h"
#include "testing/laid_pieces.h"
#include "testing/temp_drive.h"

namespace {

using namespace tamsu;
namespace fs = std::filesystem;

std::string Slurp(const fs::path& f) {
  std::ifstream in(f, std::ios::binary);
  std::ostringstream o;
  o << in.rdbuf();
  return o.str();
}

// The export's date and time lines read the clock: they are left out.
std::string Undated(std::string text) {
  for (const std::string_view key : {"Creation Date:", "Creation Time:"})
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1))
      text.erase(at + key.size(), text.find_first_of("\r\n", at) - at - key.size());
  return text;
}

// FNV-1a, 64 bits, with the length: stable across builds and machines.
std::string Digest(const std::string& bytes) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  char out[40];
  std::snprintf(out, sizeof out, "%zu:%016llx", bytes.size(), static_cast<unsigned long long>(h));
  return out;
}

void ExpectDigest(const std::string& what, const std::string& bytes, const std::string& expected) {
  if (std::getenv("PROTAMSU_PRINT_DIGESTS")) std::printf("%s %s\n", what.c_str(), Digest(bytes).c_str());
  EXPECT_EQ(Digest(bytes), expected) << what;
}

// 12 pieces of 30 numbered outline points on layer 7, each of 4 sizes the
// base one stretched in X, kept in the per-size pool.
struct GradedPieces {
  protamsu::testing::TempDrive drive{"written_bytes_dxf", {"ProTamsu/Temp", "ProTamsu/Dxf"}};
  vorlix::ToolsImplementation tools;
  std::unique_ptr<Program> prog = std::make_unique<Program>();
  Program& p = *prog;

  GradedPieces() {
    p.tools = &tools;
    protamsu::testing::LayGradedPieces(p, {.pieces = 12, .points = 30, .sizes = 4, .base = 2, .row = 10, .xStep = 0.37f,
                                           .yStep = 3.3f, .stretch = 0.013f,
                                           .exchangeFile = "C:\\ProTamsu\\Dxf\\Written.dxf"});
  }

  // Every file of the drive, by name, in one text.
  std::string Files() const {
    std::string all;
    for (const char* folder : {"ProTamsu/Dxf", "ProTamsu/Temp"}) {
      std::vector<fs::path> names;
      for (const auto& e : fs::directory_iterator(drive.Root() / folder)) names.push_back(e.path());
      std::sort(names.begin(), names.end());
      for (const fs::path& f : names) all += f.filename().string() + "\n" + Undated(Slurp(f)) + "\n";
    }
    return all;
  }
};

TEST(WrittenBytes, GradedExportsAndTheirTempMac) {
  {
    GradedPieces d;
    tamsu::dxf::WriteTiipExport(d.p, d.p.dxf.ExchangeFilePath, "Metric");
    ExpectDigest("tiip", d.Files(), "114675:01f55626f3de8a76");
  }
  {
    GradedPieces d;
    tamsu::dxf::WriteAamaExport(d.p, d.p.dxf.ExchangeFilePath, 1, "Metric");
    ExpectDigest("aama", d.Files(), "125794:e90b6c96794eea8f");
  }
}

// A journal of drafting points typed as formulas of two size codes, every
// third snapped onto an earlier point, and a seamed, notched piece, over 9
// sizes; then each size's geometry as the pool keeps it.
struct Journal {
  protamsu::testing::TempDrive drive{"written_bytes_regrade", {"ProTamsu/Temp"}};
  platform::Canvas canvas{200, 100};
  vorlix::ToolsImplementation tools;
  std::unique_ptr<Program> prog = std::make_unique<Program>();
  Program& p = *prog;

  explicit Journal(bool piece) {
    p.tools = &tools;
    p.drawing.devices.CadPict = &canvas;
    store::ResetElementStore(p, 0);
    drafting::RegisterExecutors(p);
    grading::RegisterReplayRecords(p);
    grading::RegisterEngineCalls(p);
    auto& t = p.sizeTable;
    t.SizeCount = 9;
    t.CodeCount = 2;
    t.CodeNames = {"A", "B"};
    for (int16_t s = 1; s <= 9; ++s) {
      t.SizeNames.push_back("S" + std::to_string(s));
      t.Value(1, s) = 0.5f * s + 0.1f;
      t.Value(2, s) = 100.0f - 0.25f * s;
    }
    t.CurrentSize = t.BaseSize = 4;
    p.sizeCache.VirtualData = 1;
    command::SelectLayer(p, 8, 0);
    std::ofstream j(drive.Root() / "ProTamsu" / "Temp" / "Layer8.Mac", std::ios::binary | std::ios::app);
    p.layers.LayerInUse[8] = 1;
    if (piece) {
      pieces::RegisterPieceCommands(p);
      pieces::RegisterEngineCalls(p);
      pieces::RegisterNotchRecords(p);
      seams::RegisterSeamCommands(p);
      p.settings.CurveSectionCount = 1;
      j << "-22,0,1\r\n-10,0\r\n";
      for (const char* corner : {"0,0", "40,0", "40,30", "0,30"})
        j << "-10,1\r\n0,\"Pcs_CtrlPt\",1,0,1\r\n101," << corner << ",\"" << corner << "\"\r\n";
      j << "0,\"Pcs_FinishPcs\",0,0,1\r\n0,\"Pcs_SelPcs\",1,0,2\r\n6,1,1\r\n";
      j << "-34,\"A/10+(B-90)/7\"\r\n";
      for (int k = 1; k <= 4; ++k)
        j << "0,\"Sem_TaperVal1\",4,1,3\r\n7," << k << "," << k << "\r\n7," << k + 1 << "," << k + 1
          << "\r\n3,1.25\r\n3,2\r\n";
      j << "0,\"Sem_FinishSeam\",1,0,3\r\n5,\"Y\"\r\n0,\"Pcs_SelPcs\",1,0,4\r\n6,1,1\r\n";
      for (int k = 1; k <= 4; ++k)
        j << "-41,2,0.5\r\n0,\"Noc_DividePcsItv\",3,1," << 4 + k << "\r\n7," << k << "," << k << "\r\n7," << k + 1
          << "," << k + 1 << "\r\n3,6\r\n";
    } else {
      const char* formulas[] = {"A*3+7.5,B-2", "(A+B)/2,-A", "A^2/10,B*0.125", "-(A-1)*2,B/3+A",
                                "15+A*B/100,B-A*2", "A,B"};
      for (int n = 1; n <= 60; ++n) {
        j << "0,\"Pt_Absolute\",1,1," << n << "\r\n";
        if (n % 3 == 0)
          j << "1,5,0,0,0,0,0,0," << n - 2 << "\r\n";
        else
          j << "101,32,0,\"" << formulas[n % 6] << "+" << n << "\"\r\n";
      }
    }
  }

  std::string Sizes() {
    std::string all = Slurp(drive.Root() / "ProTamsu" / "Temp" / "Layer8.Mac");
    const store::ElementStore& s = p.store;
    char line[160];
    for (int16_t size = 1; size <= p.sizeTable.SizeCount; ++size) {
      p.sizeTable.CurrentSize = size;
      store::SwapSizeGeometry(p, 0);
      for (int16_t e = p.layers.LayerPointFirst[8]; e != 0; e = s.ElemNext[e]) {
        std::snprintf(line, sizeof line, "%d %d %a %a %a %d\n", size, s.ElemType[e], s.ElemX[e], s.ElemY[e],
                      s.ElemValue[e], s.ElemNumber[e]);
        all += line;
        if (e == p.layers.LayerPointLast[8]) break;
      }
      for (int16_t h = p.layers.LayerObjectFirst[8]; h != 0; h = s.ElemNext[store::ObjectEnd(s, h)]) {
        for (int16_t e = h;; e = s.ElemNext[e]) {
          std::snprintf(line, sizeof line, "%d o%d %a %a %a %d\n", size, s.ElemType[e], s.ElemX[e], s.ElemY[e],
                        s.ElemValue[e], s.ElemNumber[e]);
          all += line;
          if (e == store::ObjectEnd(s, h)) break;
        }
        if (h == p.layers.LayerObjectLast[8]) break;
      }
    }
    return all;
  }
};

TEST(WrittenBytes, RegradedJournalAndItsSizes) {
  for (const bool piece : {false, true}) {
    Journal d(piece);
    grading::GradeCurrentLayer(d.p);
    grading::GradeCurrentLayer(d.p);  // the second regrade must keep the same
    ExpectDigest(piece ? "regrade piece" : "regrade points", d.Sizes(),
                 piece ? "19628:0690d157bc23bdfc" : "25481:0ff84b2ef1ab55fa");
  }
}

// 300 laid pieces of 40 points and 2 notches, some turned and flipped.
struct SmallMarker {
  protamsu::testing::TempDrive drive{"written_bytes_marker", {"ProTamsu/Temp", "ProTamsu/DazEdev/Dora"}};
  vorlix::ToolsImplementation tools;
  platform::Canvas fabric{640, 300}, overview{640, 60};
  std::unique_ptr<marker::Program> p = std::make_unique<marker::Program>();

  SmallMarker() {
    marker::Program& q = *p;
    q.tools = &tools;
    const int outline = 40;
    protamsu::testing::LayMarkerPieces(
        q, fabric, overview, {.pieces = 300, .kinds = 10, .outline = outline, .halfWidth = 6, .halfHeight = 3.7f, .notchX = 4},
        [](int n, int k) {
          const double a = 2 * 3.14159265358979 * (k % (outline - 1)) / (outline - 1);
          return std::pair<double, double>{(4 + (n % 3)) * std::cos(a), 3.7 * std::sin(a)};
        },
        [](auto& piece, int n) {
          piece.LaidFlag = n % 17 == 0 ? 0 : 1;
          piece.PosX = 6 + 13 * static_cast<float>((n - 1) / 18) + 0.01f * n;
          piece.PosY = 5 + 8.2f * static_cast<float>((n - 1) % 18);
        });
    q.pieces.MarkerFileName = "C:\\ProTamsu\\Temp\\Written.Mak";
  }
};

TEST(WrittenBytes, MarkerFileWrittenReadAndWrittenAgain) {
  SmallMarker m;
  ASSERT_TRUE(marker::files::WriteMarkerFile(*m.p));
  const std::string first = Slurp(m.drive.Root() / "ProTamsu" / "Temp" / "Written.Mak");
  ExpectDigest("marker", first, "307478:4280a314744806ce");
  ASSERT_TRUE(marker::files::ReadMarkerFile(*m.p));
  fs::remove(m.drive.Root() / "ProTamsu" / "Temp" / "Written.Mak");
  ASSERT_TRUE(marker::files::WriteMarkerFile(*m.p));
  EXPECT_EQ(Slurp(m.drive.Root() / "ProTamsu" / "Temp" / "Written.Mak"), first);
}

// What a read leaves: every point column of the store over the slots the
// pieces take and those around them (which the read must leave as they
// were), and each piece's box, area and perimeter.
TEST(WrittenBytes, MarkerFileReadState) {
  SmallMarker m;
  ASSERT_TRUE(marker::files::WriteMarkerFile(*m.p));
  marker::files::PointStore& s = m.p->pieces.MarkerPointStore;
  // Values no read writes, so that a point left out or put in the wrong
  // slot shows.
  std::fill(s.SourceX.begin(), s.SourceX.end(), -7777.f);
  std::fill(s.SourceY.begin(), s.SourceY.end(), 7777.f);
  for (auto* column : {&s.PointKind, &s.PointStyle, &s.PointDigit}) std::fill(column->begin(), column->end(), int16_t{-7});
  ASSERT_TRUE(marker::files::ReadMarkerFile(*m.p));
  int32_t last = marker::files::kFirstPointSlot;
  std::string state;
  auto put = [&state](const auto& v) { state.append(reinterpret_cast<const char*>(&v), sizeof v); };
  for (int n = 1; n <= m.p->pieces.MarkerPieceCount; ++n) {
    const marker::files::MarkerPiece& piece = m.p->pieces.Piece(n);
    last = std::max(last, piece.FirstPoint + piece.OutlineCount + piece.InnerCount - 1);
    for (const float v : {piece.PosX, piece.PosY, piece.PieceAngle, piece.XMax, piece.XMin, piece.YMax, piece.YMin,
                          piece.PlacedXMin, piece.PlacedXMax, piece.PlacedYMin, piece.PlacedYMax, piece.PieceArea,
                          piece.PiecePerimeter})
      put(v);
    for (const int32_t v : {int32_t{piece.MirrorFlags}, int32_t{piece.LaidFlag}, piece.FirstPoint,
                            int32_t{piece.OutlineCount}, int32_t{piece.InnerCount}})
      put(v);
  }
  const size_t end = marker::files::PointStore::At(std::min(last + 64, marker::files::kLastPointSlot)) + 1;
  for (size_t at = 0; at < end; ++at) {
    put(s.SourceX[at]), put(s.SourceY[at]), put(s.PointKind[at]), put(s.PointStyle[at]), put(s.PointDigit[at]);
    put(s.PlacedX[at]), put(s.PlacedY[at]), put(s.PlacedKind[at]);
  }
  ExpectDigest("marker read", state, "325656:df1ef0a038775aa6");
}

}  // namespace
