// The size file: its layout and code order, byte-for-byte round trips of
// the own file, the work copy and the embedded block, merging reads, short
// files, damaged files and failed writes that change nothing, and the two
// chart layouts.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "cad/grading/grading.h"
#include "cad/grading/size_table.h"
#include "cad/program.h"
#include "cad/words/messages.h"
#include "common/vb_text_file.h"
#include "platform/paths.h"
#include "testing/program_fixture.h"
#include "testing/full_disk.h"

namespace {

using tamsu::grading::CodeName;
using tamsu::grading::SizeName;

struct SizeFileTest : protamsu::testing::ProgramFixture {
  std::string Path(const std::string& name) const { return "C:\\ProTamsu\\Temp\\" + name; }
  void Put(const std::string& name, const std::string& bytes) {
    std::ofstream(platform::HostPath(Path(name)), std::ios::binary) << bytes;
  }
  void Table(tamsu::Program& q, int16_t sizes, std::vector<std::string> codes) {
    auto& t = q.sizeTable;
    t.SizeCount = sizes;
    t.SizeNames.clear();
    for (int16_t s = 1; s <= sizes; ++s) t.SizeNames.push_back("S" + std::to_string(s));
    t.CodeNames = codes;
    t.CodeCount = static_cast<int16_t>(codes.size());
    for (int16_t c = 1; c <= t.CodeCount; ++c)
      for (int16_t s = 1; s <= sizes; ++s) t.Value(c, s) = static_cast<float>(c) + s / 3.0f;
    t.CurrentSize = 2;
  }
  void Save(int16_t mode, const std::string& name) {
    p.sizeTable.SizeFilePath = Path(name);
    tamsu::grading::WriteSizeFile(p, mode);
  }
  void Load(int16_t mode, const std::string& name) {
    p.sizeTable.SizeFilePath = Path(name);
    tamsu::grading::ReadSizeFile(p, mode);
  }
};

TEST_F(SizeFileTest, LayoutPutsGradePointCodesLastAndTenValuesALine) {
  Table(p, 25, {"Chest", "X0102", "Y0101", "X0101", "Waist", "X01A2"});
  Save(1, "A.Siz");
  const std::string f = Read("A.Siz");
  std::vector<std::string> names;
  size_t at = 0;
  for (size_t q; (q = f.find("\r\n", at)) != std::string::npos; at = q + 2) {
    const std::string line = f.substr(at, q - at);
    if (!line.empty() && line[0] == '"' && line.find(',') == std::string::npos && line[1] != 'S') names.push_back(line);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"\"Chest\"", "\"Waist\"", "\"X01A2\"", "\"X0101\"", "\"Y0101\"",
                                             "\"X0102\""}));
  EXPECT_EQ(f.substr(0, 26), "6\r\n25,2,6,0,10,0,0\r\n\"S1\"\r\n");
  // Chest: its name line, then 10, 10 and 5 values.
  const size_t chest = f.find("\"Chest\"\r\n") + 9;
  const std::string rest = f.substr(chest);
  std::vector<size_t> counts;
  size_t from = 0;
  for (int k = 0; k < 3; ++k) {
    const size_t end = rest.find("\r\n", from);
    const std::string line = rest.substr(from, end - from);
    counts.push_back(static_cast<size_t>(std::count(line.begin(), line.end(), ',')) + 1);
    from = end + 2;
  }
  EXPECT_EQ(counts, (std::vector<size_t>{10, 10, 5}));
  EXPECT_EQ(rest.substr(0, rest.find(',')), "1.3333334");  // every value reads back exactly
  // The write changed nothing but the compaction.
  EXPECT_EQ(CodeName(p, 2), "X0102");

  // An extra table claiming more than 20 sizes is dropped on writing too.
  p.grading.ExtraSizeTables[1].ExtraSizeCount = 21;
  Save(1, "A.Siz");
  EXPECT_EQ(Read("A.Siz").substr(0, 20), "6\r\n25,2,6,0,10,0,0\r\n");
  EXPECT_EQ(p.grading.ExtraSizeTables[1].ExtraSizeCount, 0);
}

TEST_F(SizeFileTest, OwnFileWorkCopyAndEmbeddedBlockRoundTripByteForByte) {
  Table(p, 12, {"Chest", "Y0201", "Hip", "X0201"});
  auto& x = p.grading.ExtraSizeTables;
  x[0].ExtraSizeCount = 2;
  x[0].ExtraSizeNames = {"160", "170"};
  x[0].ExtraCodeCount = 1;
  x[0].ExtraCodeNames = {"Height"};
  x[0].Value(1, 1) = 160.5f;
  x[0].Value(1, 2) = 0.1f;
  x[0].ExtraCurrentSize = 2;
  x[1].ExtraSizeCount = 1;
  x[1].ExtraSizeNames = {"92"};
  x[1].ExtraCodeCount = 1;
  x[1].ExtraCodeNames = {"Girth"};
  x[1].Value(1, 1) = 92;
  x[1].ExtraCurrentSize = 1;
  p.settings.UnitFactor = 25.4f;
  p.settings.InchEighthsOption = 1;

  for (int16_t mode : {int16_t{1}, int16_t{0}}) {
    const std::string name = mode == 1 ? "Own.Siz" : "Temp.Siz";
    Save(mode, name);
    const std::string first = Read(name);
    const auto saved = p.sizeTable;
    const auto savedExtras = p.grading.ExtraSizeTables;
    p.sizeTable = tamsu::grading::SizeTable{};
    p.grading.ExtraSizeTables = {};
    Load(mode, name);
    EXPECT_EQ(p.sizeTable.CurrentSize, 2) << mode;
    EXPECT_EQ(p.grading.ExtraSizeTables[0].ExtraSizeCount, mode == 1 ? 2 : 0) << mode;
    Save(mode, name);
    EXPECT_EQ(Read(name), first) << mode;
    p.sizeTable = saved;
    p.grading.ExtraSizeTables = savedExtras;
  }
  EXPECT_EQ(p.settings.InchEighthsOption, 1);  // the unit is still the inch

  // The embedded block, twice in one file, read back from the caller's file.
  {
    vb::TextWriter out(Path("Drawing.Gph"));
    out.Write(int16_t{7}, "before");
    tamsu::grading::WriteSizeFile(p, 2, &out);
    tamsu::grading::WriteSizeFile(p, 2, &out);
    out.Close();
  }
  const std::string twice = Read("Drawing.Gph");
  const std::string block = twice.substr(twice.find("999,\"Start"), twice.find("999,\"End") - twice.find("999,\"Start"));
  EXPECT_NE(twice.find(block + "999,\"End Save Size File\"\r\n" + block), std::string::npos);
  p.sizeTable = tamsu::grading::SizeTable{};
  p.grading.ExtraSizeTables = {};
  vb::TextReader in(Path("Drawing.Gph"));
  int16_t seven = 0;
  std::string before;
  in.Input(seven, before);
  tamsu::grading::ReadSizeFile(p, 3, &in);
  EXPECT_EQ(p.sizeTable.CodeCount, 4);
  EXPECT_EQ(p.grading.ExtraSizeTables[1].ExtraCodeNames[0], "Girth");
  EXPECT_EQ(in.InputInteger(), 999) << "the second block follows the first's end";
  EXPECT_EQ(in.InputString(), "Start Save Size File");
  EXPECT_TRUE(messages.empty());
}

TEST_F(SizeFileTest, MergingKeepsValuesUnderTheirSizeNamesAndRenumbersGradePoints) {
  auto& t = p.sizeTable;
  t.SizeNames = {"S", "M", "L"};
  t.SizeCount = 3;
  t.CodeNames = {"Chest", "X0712"};
  t.CodeCount = 2;
  for (int16_t s = 1; s <= 3; ++s) t.Value(1, s) = 80.0f + s;
  Put("M.Siz",
      "6\r\n2,1,5,0,10,0,0\r\n\"M\"\r\n\"L\"\r\n\"Chest\"\r\n90,91\r\n\"Hip\"\r\n1,2\r\n\"X0005\"\r\n3,4\r\n"
      "\"X0712\"\r\n5,6\r\n\"XA012\"\r\n7,8\r\n");
  p.layers.LayerPointCounter[7] = 20;
  p.layers.LayerObjectCounter[7] = 3;
  Load(2, "M.Siz");
  EXPECT_EQ(t.SizeCount, 2);
  EXPECT_EQ(SizeName(p, 1), "M");
  EXPECT_EQ(SizeName(p, 2), "L");
  EXPECT_EQ(t.Value(1, 1), 90.0f);  // the file's values, in the sizes that carry their names
  EXPECT_EQ(t.Value(1, 2), 91.0f);
  std::vector<std::string> codes;
  for (int16_t c = 1; c <= t.CodeCount; ++c) codes.push_back(CodeName(p, c));
  EXPECT_EQ(codes, (std::vector<std::string>{"Chest", "X0712", "Hip", "X0025", "X1012", "XA312"}));
  EXPECT_EQ(t.Value(3, 2), 2.0f);
  EXPECT_EQ(t.SizeModified, 0);
}

// A file that ends after a whole code record is read as far as it goes; an
// extra table claiming more than 20 sizes is dropped, the rest read.
TEST_F(SizeFileTest, AFileEndingAfterAWholeCodeIsReadAsFarAsItGoes) {
  auto& t = p.sizeTable;
  const struct { const char* bytes; int16_t sizes, codes; const char* why; } kCases[] = {
      {"6\r\n2,1,3,0,10,0,0\r\n\"S\"\r\n\"M\"\r\n\"A\"\r\n1,2\r\n\"B\"\r\n3,4\r\n", 2, 2, "a code missing at the end"},
      {"6\r\n1,1,1,0,10,25,0\r\n\"S\"\r\n\"A\"\r\n1\r\n", 1, 1, "an extra table of more than 20 sizes is dropped"},
  };
  for (const auto& c : kCases) {
    Put("Short.Siz", c.bytes);
    p.sizeTable.SizeFilePath = Path("Short.Siz");
    EXPECT_TRUE(tamsu::grading::ReadSizeFile(p, 1)) << c.why;
    EXPECT_EQ(t.SizeCount, c.sizes) << c.why;
    EXPECT_EQ(t.CodeCount, c.codes) << c.why;
    EXPECT_EQ(p.grading.ExtraSizeTables[0].ExtraSizeCount, 0) << c.why;
  }
  EXPECT_TRUE(messages.empty());
}

// What a read may change: the tables, the unit and the modified mark.
struct HeldSizes {
  tamsu::grading::SizeTable table;
  std::array<tamsu::grading::ExtraSizeTable, 2> extras;
  float unit;
  int16_t eighths;
  explicit HeldSizes(const tamsu::Program& p)
      : table(p.sizeTable), extras(p.grading.ExtraSizeTables), unit(p.settings.UnitFactor),
        eighths(p.settings.InchEighthsOption) {}
  // The names and values of the sizes and codes in use (the vectors may
  // grow unseen).
  static std::vector<float> Cells(const tamsu::grading::SizeTable& t) {
    std::vector<float> cells;
    for (int16_t c = 1; c <= t.CodeCount; ++c)
      for (int16_t s = 1; s <= t.SizeCount; ++s) {
        const size_t i = static_cast<size_t>(c - 1) * tamsu::grading::kMaxSizes + static_cast<size_t>(s - 1);
        cells.push_back(i < t.values.size() ? t.values[i] : 0.0f);
      }
    return cells;
  }
  static std::vector<std::string> Names(const tamsu::grading::SizeTable& t) {
    std::vector<std::string> names;
    for (int16_t s = 1; s <= t.SizeCount; ++s) names.push_back(t.SizeNames.at(static_cast<size_t>(s - 1)));
    for (int16_t c = 1; c <= t.CodeCount; ++c) names.push_back(t.CodeNames.at(static_cast<size_t>(c - 1)));
    return names;
  }
  bool operator==(const HeldSizes& o) const {
    const auto same = [](const tamsu::grading::ExtraSizeTable& a, const tamsu::grading::ExtraSizeTable& b) {
      return a.ExtraSizeCount == b.ExtraSizeCount && a.ExtraSizeNames == b.ExtraSizeNames &&
             a.ExtraCodeCount == b.ExtraCodeCount && a.ExtraCodeNames == b.ExtraCodeNames &&
             a.ExtraSizeValues == b.ExtraSizeValues && a.ExtraCurrentSize == b.ExtraCurrentSize;
    };
    const auto& a = table;
    const auto& b = o.table;
    return a.SizeCount == b.SizeCount && a.CodeCount == b.CodeCount && Names(a) == Names(b) &&
           Cells(a) == Cells(b) && a.CurrentSize == b.CurrentSize &&
           a.BaseSize == b.BaseSize && a.SizeModified == b.SizeModified && a.SizeFilePath == b.SizeFilePath &&
           same(extras[0], o.extras[0]) && same(extras[1], o.extras[1]) && unit == o.unit && eighths == o.eighths;
  }
};

// A damaged, cut or missing file, loaded, merged or embedded in a drawing,
// leaves the table and the extra tables as they were, still marked as
// edited, and message 1000 names the file.
TEST_F(SizeFileTest, ADamagedFileLeavesTheTablesAsTheyWereAndIsTold) {
  const std::string head = "6\r\n2,1,2,1,25.4,0,0\r\n\"S\"\r\n\"M\"\r\n";
  const struct { std::string bytes; const char* why; } kCases[] = {
      {"this is no size file\r\n", "junk"},
      {"", "an empty file"},
      {"6\r\nNaN,1,2,0,10,0,0\r\n\"S\"\r\n", "a count that is no number"},
      {"6\r\n99999,1,2,0,10,0,0\r\n\"S\"\r\n", "a count no 16-bit integer holds"},
      {"6\r\n226,1,2,0,10,0,0\r\n\"S\"\r\n", "more sizes than a table holds"},
      {"6\r\n2,1,15001,0,10,0,0\r\n\"S\"\r\n", "more codes than a table holds"},
      {"6\r\n2,1,-4,0,10,0,0\r\n\"S\"\r\n\"M\"\r\n", "a negative code count"},
      {head + "\"A\"\r\n1,x\r\n\"B\"\r\n3,4\r\n", "a value that is no number"},
      {head + "\"A\"\r\n1,NaN\r\n\"B\"\r\n3,4\r\n", "a value NaN"},
      {head + "\"A\"\r\n1,1e39\r\n\"B\"\r\n3,4\r\n", "a value no single holds"},
      {head + "\"A\"\r\n1,2\r\n\"B\"\r\n3\r\n", "cut inside a code's values"},
      {"6\r\n2,1,1,0,10,2,0\r\n\"S\"\r\n\"M\"\r\n\"A\"\r\n1,2\r\n1,1,0,0,0,0\r\n\"160\"\r\n", "cut inside an extra table"},
      {"6\r\n2,1,1,0,10,1,0\r\n\"S\"\r\n\"M\"\r\n\"A\"\r\n1,2\r\n1,501,0,0,0,0\r\n\"160\"\r\n", "too many extra codes"},
  };
  auto& x = p.grading.ExtraSizeTables[0];
  for (const auto& c : kCases)
    for (int16_t mode : {int16_t{1}, int16_t{2}, int16_t{3}, int16_t{4}}) {
      Table(p, 3, {"Chest", "Hip"});
      p.sizeTable.SizeModified = 1;  // edited since it was read
      x.ExtraSizeCount = 1;
      x.ExtraSizeNames = {"160"};
      x.ExtraCodeCount = 1;
      x.ExtraCodeNames = {"Height"};
      x.Value(1, 1) = 160;
      x.ExtraCurrentSize = 1;
      p.settings.UnitFactor = 10;
      p.settings.InchEighthsOption = 0;
      messages.clear();
      messageTexts.clear();
      bool read = true;
      Put("Bad.Siz", c.bytes);
      p.sizeTable.SizeFilePath = Path("Bad.Siz");
      const HeldSizes before(p);
      if (mode <= 2) {
        read = tamsu::grading::ReadSizeFile(p, mode);
      } else {
        vb::TextReader in = vb::TextReader::FromBytes("999,\"Start Save Size File\"\r\n" + c.bytes);
        read = tamsu::grading::ReadSizeFile(p, mode, &in);
      }
      EXPECT_FALSE(read) << c.why << ", mode " << mode;
      EXPECT_TRUE(HeldSizes(p) == before) << c.why << ", mode " << mode;
      ASSERT_EQ(messages.size(), 1u) << c.why << ", mode " << mode;
      EXPECT_EQ(messages[0], tamsu::words::kMsgPreparedError);
      EXPECT_NE(messageTexts[0].find("Bad.Siz"), std::string::npos) << messageTexts[0];
    }
  // A missing file, and a chart that is a folder, likewise.
  for (const char* name : {"Missing.Siz", "Folder.csv"}) {
    std::filesystem::create_directories(platform::HostPath(Path("Folder.csv")));
    messages.clear();
    p.sizeTable.SizeFilePath = Path(name);
    const HeldSizes before(p);
    EXPECT_FALSE(tamsu::grading::ReadSizeFile(p, 1)) << name;
    EXPECT_TRUE(HeldSizes(p) == before) << name;
    EXPECT_EQ(messages, std::vector<int16_t>{tamsu::words::kMsgPreparedError}) << name;
  }
}

TEST_F(SizeFileTest, UnitIsAdoptedFromTheFileUnlessItIsZero) {
  p.settings.UnitFactor = 10;
  p.settings.UnitName = "cm";
  Put("U.Siz", "6\r\n0,1,0,1,0,0,0\r\n");
  Load(1, "U.Siz");
  EXPECT_EQ(p.settings.UnitFactor, 10.0f);
  EXPECT_EQ(p.settings.InchEighthsOption, 0);  // eighths only with the inch
  Put("U.Siz", "6\r\n0,1,0,1,25.4,0,0\r\n");
  Load(1, "U.Siz");
  EXPECT_EQ(p.settings.UnitName, "in");
  EXPECT_EQ(p.settings.InchEighthsOption, 1);
}

TEST_F(SizeFileTest, ChartsAreReadInTheGridOrTheChartLayout) {
  auto& t = p.sizeTable;
  t.GridCornerWord = "Size";
  const struct { const char* bytes; std::vector<std::string> sizes, codes; float value; } kCases[] = {
      {"Size,Chest,Waist\r\nS,80,60\r\nM,84.5,64\r\n", {"S", "M"}, {"Chest", "Waist"}, 84.5f},
      {"\"Size\",\"Chest\",\"Waist\"\r\n\"S\",80,60\r\n\"M\",84.5,64\r\n", {"S", "M"}, {"Chest", "Waist"}, 84.5f},
      {"a,b,c,d,e,36,\"32\"\",40\r\n1,2,3,Chest,5,80,84.5,88\r\n1,2,3,\"Hip\",5,90,94,98,\r\n",
       {"36", "32in", "40"}, {"Chest", "Hip"}, 94.0f},
      {"a,b,c,d,e,\"36\",\"40\"\r\n1,2,3,\"Chest\",5,80,84\r\n", {"36", "40"}, {"Chest"}, 84.0f},  // a line ends on a quoted field
  };
  for (const auto& c : kCases) {
    Put("Chart.csv", c.bytes);
    Load(1, "Chart.csv");
    std::vector<std::string> sizes, codes;
    for (int16_t s = 1; s <= t.SizeCount; ++s) sizes.push_back(SizeName(p, s));
    for (int16_t k = 1; k <= t.CodeCount; ++k) codes.push_back(CodeName(p, k));
    EXPECT_EQ(sizes, c.sizes) << c.bytes;
    EXPECT_EQ(codes, c.codes) << c.bytes;
    EXPECT_EQ(c.sizes.size() == 2 ? t.Value(1, 2) : t.Value(2, 2), c.value) << c.bytes;
  }
  // A grid of more sizes than a table holds is read up to the table's last size.
  std::string grid = "Size,Chest\r\n";
  for (int s = 1; s <= tamsu::grading::kMaxSizes + 1; ++s) grid += std::to_string(s) + "," + std::to_string(s) + "\r\n";
  Put("Chart.csv", grid);
  Load(1, "Chart.csv");
  EXPECT_EQ(t.SizeCount, tamsu::grading::kMaxSizes);
  EXPECT_EQ(SizeName(p, tamsu::grading::kMaxSizes), std::to_string(tamsu::grading::kMaxSizes));
}

// A write that fails (no folder, a folder in the file's place, a full disk,
// for which a file size limit stands in) answers false, names the file in
// message 1000, keeps the old file and changes nothing in the table.
TEST_F(SizeFileTest, AWriteThatFailsKeepsTheFileAndTheTableAndIsTold) {
  Table(p, 25, {"Chest", "Hip", "Waist", "Neck"});
  p.sizeTable.BaseSize = 2;
  p.sizeTable.SizeModified = 1;
  Put("Old.Siz", "old\r\n");
  std::filesystem::create_directories(platform::HostPath(Path("Folder.Siz")));
  const struct { std::string path; bool full; } kCases[] = {
      {"C:\\NoSuchFolder\\A.Siz", false},
      {Path("Folder.Siz"), false},
      {Path("Old.Siz"), true},
      {Path("New.Siz"), true},
  };
  for (const auto& c : kCases) {
    messages.clear();
    messageTexts.clear();
    p.sizeTable.SizeFilePath = c.path;
    const HeldSizes before(p);
    bool written = true;
    {
      const protamsu::testing::FullDisk disk(200, c.full);
      written = tamsu::grading::WriteSizeFile(p, 1);
    }
    EXPECT_FALSE(written) << c.path;
    EXPECT_TRUE(HeldSizes(p) == before) << c.path;
    ASSERT_EQ(messages.size(), 1u) << c.path;
    EXPECT_EQ(messages[0], tamsu::words::kMsgPreparedError);
    EXPECT_NE(messageTexts[0].find(c.path), std::string::npos) << messageTexts[0];
  }
  EXPECT_EQ(Read("Old.Siz"), "old\r\n");
  EXPECT_FALSE(std::filesystem::exists(platform::HostPath(Path("New.Siz"))));
}

}  // namespace
