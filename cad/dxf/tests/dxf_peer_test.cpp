// Every DXF fixture judged by ezdxf, an independent reader: it must load
// strictly and tolerantly, and the blocks, the points per layer, the TEXT
// strings and the INSERT placements it lists must be those our passes took.
// And the real AAMA export of another pattern program imported whole.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "cad/dxf/aama_reader.h"
#include "cad/dxf/tests/dxf_import_fixture.h"

namespace tamsu::dxf {
namespace {

using testing::DxfImportTest;
using testing::FixtureBytes;

constexpr const char* kFixtures[] = {"skirt_sizes.dxf", "seamly2d-skirt-block-aama-r12_pieces.dxf"};

// A python that has ezdxf, or "".
std::string PythonWithEzdxf() {
  for (const char* py : {"/usr/bin/python3", "python3"})
    if (std::system((std::string(py) + " -c 'import ezdxf' >/dev/null 2>&1").c_str()) == 0) return py;
  return "";
}

std::string RunCommand(const std::string& command, int* status) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return *status = -1, out;
  std::array<char, 4096> buf{};
  size_t n = 0;
  while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
  *status = pclose(pipe);
  return out;
}

// Our census in the script's form.
std::string OurCensus(const std::string& bytes) {
  std::vector<DxfSource> files{{"F.DXF", bytes}};
  AamaOptions o;
  AamaHeader h;
  ReadAamaHeader(files, o, {}, h);
  const AamaPieces pieces = ReadAamaPieces(files, o, h);
  std::string out;
  for (const BlockCensus& b : pieces.census) {
    if (b.name != "*ENTITIES" && (b.name.starts_with("*") || b.name.starts_with("$"))) continue;
    out += "BLOCK " + b.name + " ";
    for (size_t k = 0; k < b.points.size(); ++k)
      out += (k ? " " : "") + b.points[k].first + ":" + std::to_string(b.points[k].second);
    out += "\n";
    for (const std::string& t : b.texts) out += "TEXT " + b.name + " " + t + "\n";
  }
  for (const DxfInsert& i : h.inserts) {
    char line[256];
    std::snprintf(line, sizeof line, "INSERT %s %.4f %.4f %.4f\n", i.block.c_str(), i.x, i.y, i.angle);
    out += line;
  }
  return out;
}

TEST(DxfPeer, EzdxfListsWhatOurPassesTook) {
  const std::string py = PythonWithEzdxf();
  if (py.empty()) GTEST_SKIP() << "ezdxf (python3-ezdxf) is not installed";
  const std::string script = std::string(PROTAMSU_DXF_FIXTURES) + "/../dxf_census.py";
  for (const char* name : kFixtures) {
    int status = 0;
    const std::string theirs =
        RunCommand(py + " '" + script + "' '" + testing::FixturePath(name).string() + "'", &status);
    ASSERT_EQ(status, 0) << name << ": ezdxf could not load it both ways";
    EXPECT_EQ(OurCensus(FixtureBytes(name)), theirs) << name;
  }
}

// The real export: two blocks, each a cut line, a seam line and a dart on
// layer 8, two notches drawn as strokes, a grain line and piece texts.
TEST_F(DxfImportTest, TheRealAamaExportImportsIntoTwoPiecesWithTheirMarks) {
  PutDxf("Skirt.dxf", FixtureBytes("seamly2d-skirt-block-aama-r12_pieces.dxf"));
  p.settings.DxfResolutionFactor = 10;  // millimetres into centimetres
  Import("Skirt.dxf");
  const std::string g = WorkGraph();
  ASSERT_FALSE(g.empty()) << messageTexts.back();
  EXPECT_EQ(p.sizeTable.SizeNames, std::vector<std::string>{"50"});
  EXPECT_NE(g.find("0,\"Dgt_BeginDigi\",0,0,1\r\n\"AAMA:50\",67,2,5,1\r\n"), std::string::npos) << g;
  EXPECT_NE(g.find("0,\"Dgt_BeginDigi\",0,0,2\r\n\"AAMA:50\",67,2,5,2\r\n"), std::string::npos) << g;
  EXPECT_EQ(g.find("Dgt_BeginDigi\",0,0,3"), std::string::npos) << "the empty model and paper space blocks are no pieces";
  // The notch strokes stand where they meet the cut line and the seam line.
  EXPECT_NE(g.find("\r\n1328.0043,41.07192,2,0,0,0,0,0,183.38045\r\n"), std::string::npos) << g;
  EXPECT_NE(g.find("\"Piece Name: Skirt-back\""), std::string::npos);
  EXPECT_NE(g.find("\"One mirrored pair\""), std::string::npos);
  EXPECT_EQ(g.find("\r\n0,0,0,0,0,0\r\n0,0,0,0,0,0\r\n"), std::string::npos) << "each piece has its grain line";
}

}  // namespace
}  // namespace tamsu::dxf
