// What the AAMA and Lectra exports tell of a written file: the sizes its
// BLOCK names carry as the export names them, and whether its rule-table
// text names a table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cad/files/exchange_sizes.h"

namespace tamsu::files::exchange {
namespace {

// A file of the blocks named, each "0 / BLOCK / 8 / 1 / 2 / name", then the
// rule-table text.
std::string Blocks(const std::vector<std::string>& names, const std::string& rule = "Grade Rule Table:") {
  std::string b = "  0\r\nSECTION\r\n  2\r\nBLOCKS\r\n";
  for (const std::string& n : names) b += "  0\r\nBLOCK\r\n  8\r\n1\r\n  2\r\n" + n + "\r\n  0\r\nENDBLK\r\n  8\r\n1\r\n";
  return b + "  0\r\nENDSEC\r\n  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nTEXT\r\n  1\r\n" + rule +
         "\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
}

TEST(WrittenSizes, TheBlocksNameTheSizesAndTheTextTheRuleTable) {
  const std::vector<std::string> kSizes = {"S", "M", "L", "XL", "4", "2-4"};
  const struct {
    const char* what;
    std::string bytes;
    std::vector<int16_t> sizes;
    bool rule;
  } kCases[] = {
      {"named pieces in two sizes, in the table's order", Blocks({"Back-M-1", "Back-S-1", "Yoke-M-2"}), {1, 2}, false},
      {"unnamed pieces: the size and a number", Blocks({"L-1", "XL-2"}), {3, 4}, false},
      {"the longest size name that ends the name", Blocks({"Front-XL-3"}), {4}, false},
      {"a size name holding a dash, not the shorter one it ends with", Blocks({"Front-2-4-1"}), {6}, false},
      {"a name without its number names no size", Blocks({"Front-M", "Front-M-x"}), {}, false},
      {"a size glued to the piece's name is none", Blocks({"FrontM-1"}), {}, false},
      {"a name without a dash, or ending on one, names no size", Blocks({"Front", "Back-M-"}), {}, false},
      {"spaces after a name", "  0\r\nBLOCK\r\n  2\r\nBack-L-1  \r\n  0\r\nENDBLK\r\n", {3}, false},
      {"group codes without their leading spaces", "0\nBLOCK\n2\nBack-L-1\n0\nENDBLK\n", {3}, false},
      {"a rule table named", Blocks({"Back-M-1"}, "Grade Rule Table:Skirt"), {2}, true},
      {"LF line ends", "  0\nBLOCK\n  2\nBack-L-1\n  0\nENDBLK\n", {3}, false},
      {"a group 2 outside a block head", "  0\nINSERT\n  2\nBack-L-1\n  0\nBLOCK\n  8\n1\n", {}, false},
  };
  for (const auto& c : kCases) {
    const WrittenSizes w = SizesInDxfBlocks(kSizes, c.bytes);
    EXPECT_EQ(w.sizes, c.sizes) << c.what;
    EXPECT_EQ(w.ruleTable, c.rule) << c.what;
  }
}

}  // namespace
}  // namespace tamsu::files::exchange
