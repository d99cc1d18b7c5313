// The garment that Tamsu writes for a graded drawing (its tests write the
// same fixture files, testing/fixtures/garments/Tamsu*), read as Vudo reads
// garments: the header and size names, and in each size file every piece
// with its grain, labels, quantity and points.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "marker/files/garment_format.h"

namespace {

namespace files = marker::files;

vb::TextReader Fixture(const std::string& name) {
  std::ifstream in(std::string(PROTAMSU_FIXTURE_DIR) + "/garments/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return vb::TextReader::FromBytes(s.str());
}

TEST(TamsuGarment, VudoReadsTheGarmentTamsuWrites) {
  vb::TextReader gar = Fixture("Tamsu.Gar");
  const files::GarmentFileData g = files::ReadGarmentFile(gar, 80);
  EXPECT_EQ(g.version, 6);
  EXPECT_EQ(g.unitFactor, 10);
  EXPECT_EQ(g.codeCount, 2);
  EXPECT_EQ(g.kindCount, 3);
  EXPECT_EQ(g.codeNames, (std::vector<std::string>{"36", "36-38"}));
  ASSERT_GE(g.records.size(), 2u);
  EXPECT_EQ(g.records[0].tag, 0);
  EXPECT_EQ(g.records[0].text1, "Shirt");
  EXPECT_EQ(g.records[1].tag, 107);

  for (const char* size : {"Tamsu36.Gam", "Tamsu36-38.Gam"}) {
    SCOPED_TRACE(size);
    vb::TextReader gam = Fixture(size);
    const std::vector<files::GarmentPiece> pieces = files::ReadGarmentSizeFile(gam, g.version, g.kindCount, g.unitFactor);
    ASSERT_EQ(pieces.size(), 3u);
    // The first piece lay at -90 degrees and was turned to its grain line.
    EXPECT_EQ(pieces[0].grainAngle, -360);
    EXPECT_TRUE(pieces[0].grain);
    EXPECT_TRUE(pieces[0].labels[0].present);
    EXPECT_EQ(pieces[0].labels[0].text, "Back");
    EXPECT_TRUE(pieces[0].labels[0].coloured);
    EXPECT_EQ(pieces[0].labels[0].colour, 258);
    EXPECT_EQ(pieces[0].labels[1].text, "Front");
    // Two copies, the second mirrored.
    EXPECT_TRUE(pieces[1].quantityGiven);
    EXPECT_EQ(pieces[1].quantity, -2);
    for (const files::GarmentPiece& piece : pieces) {
      ASSERT_EQ(piece.outline.size(), 4u);
      EXPECT_LT(piece.xmin, piece.xmax);
    }
    // The net outlines drawn on line style 2; the seamed piece's cut line is
    // its seam, its net line an inner one, and its notch and piece text
    // come along.
    EXPECT_EQ(pieces[0].outline[0].style, 2);
    EXPECT_EQ(pieces[1].outline[0].style, 2);
    EXPECT_EQ(pieces[2].outline[0].style, 0);
    bool net = false, notch = false, text = false;
    for (const files::GarmentPoint& q : pieces[2].inner) {
      net = net || q.kind == 10 || q.kind == 14 || q.kind == 15;
      notch = notch || (q.kind >= 20 && q.kind < 30);
      text = text || (q.kind == files::kTextPointKind && q.text == "Front");
    }
    EXPECT_TRUE(net && notch && text);
  }
}

}  // namespace
