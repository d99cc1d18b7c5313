// The installed word files, English and Chinese, hold a text for every record
// the program reads: each message of the catalogue, each word of the main
// window.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "cad/program.h"
#include "cad/words/command_names.h"
#include "cad/words/words.h"
#include "testing/temp_drive.h"

namespace fs = std::filesystem;
using namespace tamsu::words;

namespace {

struct InstalledWords : ::testing::Test {
  protamsu::testing::TempDrive drive{"word_files", {"ProTamsu/DazEdev/Menu"}};
  tamsu::Program p;

  void SetUp() override {
    for (const auto& file : fs::directory_iterator(PROTAMSU_WORD_DIR))
      if (file.path().extension() == ".Mnu")
        fs::copy_file(file.path(), drive.Host("ProTamsu/DazEdev/Menu") / file.path().filename());
  }
  void TearDown() override { CloseWordFile(p); }

  // Records of `domain` among `records` whose text is empty, in either
  // language: "e" before the record number for English, "c" for Chinese.
  std::vector<std::string> Empty(std::string_view domain, const std::vector<int>& records) {
    std::vector<std::string> empty;
    for (int16_t english : {1, 0}) {
      WordFileScope file(p, english, domain, MissingWordFile::Fail);
      for (int r : records)
        if (ReadWordRecord(p, static_cast<int16_t>(r)).empty()) empty.push_back((english ? "e" : "c") + std::to_string(r));
    }
    return empty;
  }

  // Records of `domain` among `records` that hold the caption-and-tip
  // separator, in either language: read whole, they would show the tip too.
  std::vector<std::string> Separated(std::string_view domain, const std::vector<int>& records) {
    std::vector<std::string> held;
    for (int16_t english : {1, 0}) {
      WordFileScope file(p, english, domain, MissingWordFile::Fail);
      for (int r : records)
        if (ReadWordRecord(p, static_cast<int16_t>(r)).find(kWordSeparator) != std::string::npos)
          held.push_back((english ? "e" : "c") + std::to_string(r));
    }
    return held;
  }
};

std::vector<int> Ranges(std::initializer_list<std::pair<int, int>> ranges) {
  std::vector<int> v;
  for (auto [first, last] : ranges)
    for (int r = first; r <= last; ++r) v.push_back(r);
  return v;
}

TEST_F(InstalledWords, EveryMessageOfTheCatalogueHasItsTexts) {
  // Message number, then the records its box joins (131, 1000 and 1001 read none).
  const struct { int message; std::vector<int> records; } kCatalogue[] = {
      {0, {1, 2}}, {1, {4, 5, 6, 7, 8}}, {2, {10, 11, 12, 13}}, {6, {47}}, {7, {50, 51, 52}},
      {10, {60, 61}}, {11, {63}}, {12, {65}}, {13, {67}}, {14, {69, 70}}, {16, {74}}, {17, {76}},
      {18, {78}}, {19, {80}}, {21, {84}}, {22, {86}}, {23, {88, 89}}, {25, {92, 93}}, {26, {95, 96}},
      {27, {98}}, {28, {99}}, {29, {101}}, {30, {103, 104, 105}}, {31, {108}}, {32, {110}},
      {33, {112}}, {34, {114}}, {35, {116}}, {36, {118}}, {37, {120}}, {38, {122}}, {39, {124}},
      {40, {126}}, {41, {128}}, {42, {130}}, {43, {132}}, {44, {134}}, {45, {136}}, {46, {138}},
      {47, {140}}, {48, {142}}, {49, {144, 145}}, {50, {146}}, {51, {148}}, {52, {150}},
      {53, {152}}, {54, {154}}, {55, {156}}, {56, {158}}, {57, {160}}, {58, {162}}, {59, {164}},
      {60, {166, 167}}, {61, {168}}, {62, {170}}, {63, {172}}, {64, {174}}, {65, {175, 177}},
      {66, {176, 177}}, {67, {179}}, {70, {181, 182}}, {72, {184, 185}}, {75, {186}},
      {80, {188, 189, 190, 191}}, {81, {192, 224, 225, 226, 227}}, {82, {194, 224, 225, 226, 227}},
      {83, {196, 224, 225, 226, 227}}, {84, {198, 224, 225, 226, 227}},
      {85, {200, 224, 225, 226, 227}}, {86, {202, 224, 225, 226, 227}},
      {87, {198, 224, 225, 226, kWordOldCorrespondence, kWordNewCorrespondence}},
      {88, {204}}, {89, {206}}, {100, {230}}, {101, {232}}, {102, {234}}, {110, {240}},
      {111, {242}}, {112, {244}}, {113, {246}}, {114, {247}}, {115, {248}}, {130, {260}},
      {132, {kWordAlreadyRunning, kWordAlreadyRunning + 1}},
  };
  for (const auto& m : kCatalogue)
    EXPECT_EQ(Empty(kDomainMess, m.records), std::vector<std::string>{}) << "message " << m.message;
}

TEST_F(InstalledWords, EveryWordOfTheMainWindowHasItsText) {
  // Record 240 stands for a separator of the parameter toolbar: it shows nothing.
  const std::vector<int> read = Ranges({{1, 57}, {60, 67}, {69, 95}, {97, 97}, {138, 139}, {141, 142},
                                        {145, 148}, {150, 158}, {160, 160}, {162, 162}, {166, 169},
                                        {171, 173}, {175, 175}, {181, 181}, {183, 183}, {185, 185},
                                        {187, 189}, {191, 191}, {193, 194}, {196, 197}, {200, 213},
                                        {228, 239}, {241, 302}, {310, 311}, {313, 316}, {318, 322},
                                        {325, 326}, {328, 330}, {332, 333}, {335, 336}, {360, 374},
                                        {kWordShortcutKeysShown, kWordShortcutKeysShown}, {377, 377}});
  EXPECT_EQ(Empty(kDomainTamsu, read), std::vector<std::string>{});
  // The main window's loader reads every record whole.
  EXPECT_EQ(Separated(kDomainTamsu, read), std::vector<std::string>{});
}

TEST_F(InstalledWords, BothLanguagesHoldTheSameRecordsOfEveryDomain) {
  // A record one language fills and the other leaves empty shows a blank
  // control in the other language.
  for (std::string_view domain : {kDomainMess, kDomainTamsu, kDomainFile, kDomainGeo, kDomainPat, kDomainPdg,
                                  kDomainPcs, kDomainAnn, kDomainWks, kDomainUndo, kDomainDspXc}) {
    const std::string stem(domain);
    const fs::path menu = drive.Host("ProTamsu/DazEdev/Menu");
    const auto records = std::max(fs::file_size(menu / ("e" + stem + ".Mnu")), fs::file_size(menu / ("c" + stem + ".Mnu"))) /
                         kWordRecordLength;
    std::vector<int> all;
    for (int r = 1; r <= static_cast<int>(records); ++r) all.push_back(r);
    std::vector<std::string> filled[2];
    for (int16_t english : {1, 0}) {
      WordFileScope file(p, english, domain, MissingWordFile::Fail);
      for (int r : all)
        if (!ReadWordRecord(p, static_cast<int16_t>(r)).empty()) filled[english].push_back(std::to_string(r));
    }
    EXPECT_EQ(filled[1], filled[0]) << stem;
    EXPECT_FALSE(filled[1].empty()) << stem;
  }
}

TEST_F(InstalledWords, EveryCommandOfTheNameTableHasADisplayName) {
  std::vector<int> records;
  for (const DisplayNameRow& row : DisplayNameTable()) records.push_back(row.record);
  EXPECT_EQ(records.size(), 544u);
  EXPECT_EQ(Empty(kDomainDspXc, records), std::vector<std::string>{});
  EXPECT_EQ(Separated(kDomainDspXc, records), std::vector<std::string>{});
  // A display name is the user's word, not the internal name again.
  WordFileScope file(p, 0, kDomainDspXc, MissingWordFile::Fail);
  for (const DisplayNameRow& row : DisplayNameTable()) EXPECT_NE(ReadWordRecord(p, row.record), row.name);
}

TEST_F(InstalledWords, TheSavingTextsAndTheGradeGridWordsHaveTheirTexts) {
  const std::vector<int> file = {640, 641};
  EXPECT_EQ(Empty(kDomainFile, file), std::vector<std::string>{});
  EXPECT_EQ(Separated(kDomainFile, file), std::vector<std::string>{});
  // The digitize words read whole: the grade entry, the grade-point
  // prompts and the grade-data grid.
  const std::vector<int> pdg = Ranges({{182, 182}, {272, 272}, {274, 274}, {276, 276}, {278, 278}, {280, 280},
                                       {380, 385}, {390, 392}, {394, 394}});
  EXPECT_EQ(Empty(kDomainPdg, pdg), std::vector<std::string>{});
  EXPECT_EQ(Separated(kDomainPdg, pdg), std::vector<std::string>{});
}

}  // namespace
