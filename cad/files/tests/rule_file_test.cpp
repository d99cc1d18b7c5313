// The grade rule table of an exchange import as an open reads it, a
// megabyte at a time: it reads exactly as the whole file does, wherever a
// piece ends, and a file that is no regular file is unreadable.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cad/files/rule_file.h"
#include "cad/files/tests/files_fixture.h"

namespace tamsu::files {
namespace {

using testing::FilesTest;

constexpr size_t kPiece = size_t{1} << 20;

// The lines of the rule files below, and the rules they hold.
std::vector<std::string> RuleLines(const std::string& longLine = "") {
  std::vector<std::string> lines = {"ANSI/AAMA VERSION: 1.0.0", "Number of Sizes: 3 "};
  if (!longLine.empty()) lines.push_back(longLine);
  // A blank line, a rule on its line, one across lines and fields, one
  // whose values follow on its DELTA line.
  for (const char* l : {"", "RULE: DELTA 7", "   -0.5000, 0.2500   0.0000, 0.0000   0.6000, -0.2500", "RULE: DELTA 8",
                        "1 2", "3 4, 5", "6", "DELTA 9 1 2 3 4 5 6", "END"})
    lines.emplace_back(l);
  return lines;
}

std::string Joined(const std::vector<std::string>& lines, const std::string& end, bool lastEnded) {
  std::string bytes;
  for (const std::string& l : lines) bytes += l + end;
  if (!lastEnded) bytes.resize(bytes.size() - end.size());
  return bytes;
}

void ExpectIndex(const RuleFileIndex& read, const std::vector<std::string>& lines) {
  ASSERT_EQ(read.lines.size(), lines.size());
  for (size_t k = 0; k < lines.size(); ++k) ASSERT_EQ(read.lines[k], lines[k]) << "line " << k;
  EXPECT_FALSE(read.unreadable);
  const struct {
    const char* rule;
    std::vector<float> x, y;
  } kRules[] = {{"7", {-0.5F, 0, 0.6F}, {0.25F, 0, -0.25F}}, {"8", {1, 3, 5}, {2, 4, 6}}, {"9", {1, 3, 5}, {2, 4, 6}}};
  for (const auto& r : kRules) {
    SCOPED_TRACE(r.rule);
    const std::optional<RuleValues> v = FindRule(read, r.rule, 3, 1);
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(v->x, r.x);
    EXPECT_EQ(v->y, r.y);
  }
}

TEST_F(FilesTest, ARuleFileReadInPiecesReadsAsTheWholeFileAtEveryBoundary) {
  const struct {
    const char* name;
    const char* end;  // the line end
    bool lastEnded;   // the last line has its line end
  } kCases[] = {
      {"CR LF", "\r\n", true},
      {"CR", "\r", true},
      {"LF", "\n", true},
      {"CR, the last line without its end", "\r", false},
      {"CR LF, the last line without its end", "\r\n", false},
  };
  const std::vector<std::string> lines = RuleLines();
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string bytes = Joined(lines, c.end, c.lastEnded);
    tempDrive.Put(drive / "ProTamsu" / "Small.rul", bytes);
    {
      SCOPED_TRACE("the bytes whole");
      RuleFileIndex whole;
      IndexRuleFile(whole, bytes);
      ExpectIndex(whole, lines);
    }
    // Pieces of every size: the first piece's end falls on every byte.
    for (size_t piece = 1; piece <= bytes.size() + 1; ++piece) {
      SCOPED_TRACE("pieces of " + std::to_string(piece) + " bytes");
      RuleFileIndex read;
      ReadRuleFileIndex(read, "C:\\ProTamsu\\Small.rul", piece);
      ExpectIndex(read, lines);
      if (::testing::Test::HasFailure()) return;
    }
  }
  // As an open reads it, a megabyte at a time: a line longer than two
  // pieces, a CR LF across the third piece's start, and more lines than a
  // block of line starts holds.
  std::vector<std::string> big = RuleLines(std::string(3 * kPiece - 48, 'L'));
  for (int k = 0; k < 70000; ++k) big.insert(big.end() - 1, "RULE: DELTA " + std::to_string(100 + k));
  std::string bytes = Joined(big, "\r\n", true);
  ASSERT_EQ(bytes.substr(3 * kPiece - 1, 2), "\r\n");
  tempDrive.Put(drive / "ProTamsu" / "Big.rul", bytes);
  bytes = std::string();
  RuleFileIndex read;
  ReadRuleFileIndex(read, "C:\\ProTamsu\\Big.rul");
  ExpectIndex(read, big);
}

TEST_F(FilesTest, ARuleFileThatIsNoRegularFileIsUnreadable) {
  std::filesystem::create_directories(drive / "ProTamsu" / "Folder.rul");
  for (const char* path : {"C:\\ProTamsu\\Folder.rul", "C:\\ProTamsu\\Missing.rul"}) {
    SCOPED_TRACE(path);
    RuleFileIndex index;
    ReadRuleFileIndex(index, path);
    EXPECT_TRUE(index.unreadable);
    EXPECT_TRUE(index.lines.empty());
  }
}

}  // namespace
}  // namespace tamsu::files
