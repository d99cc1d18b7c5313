// Word files: record reading, caption and tip splitting, the loader frame.
#include "cad/words/words.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <map>

#include "cad/program.h"
#include "common/vb_error.h"
#include "testing/program_fixture.h"

namespace fs = std::filesystem;
using namespace tamsu::words;

namespace {

// The shared program fixture with an empty word folder.
struct WordDrive : protamsu::testing::ProgramFixture {
  const fs::path menu = drive / "ProTamsu/DazEdev/Menu";

  void SetUp() override {
    ProgramFixture::SetUp();
    fs::create_directories(menu);
  }
  void TearDown() override {
    CloseWordFile(p);
    ProgramFixture::TearDown();
  }

  // Writes a word file whose record n holds the bytes fields[n] in its text
  // field (no NUL added: the caller says where the text ends).
  void WriteFile(const std::string& name, const std::map<int, std::string>& fields, size_t cutTo = 0) {
    std::string bytes(static_cast<size_t>(fields.rbegin()->first) * kWordRecordLength, '\0');
    for (const auto& [n, field] : fields) bytes.replace((n - 1) * kWordRecordLength, field.size(), field);
    for (size_t i = 63; i < bytes.size(); i += kWordRecordLength) bytes[i + 1] = 'x';  // unread half
    if (cutTo) bytes.resize(cutTo);
    std::ofstream(menu / name, std::ios::binary) << bytes;
  }

  int16_t ErrorOf(const std::function<void()>& f) {
    try {
      f();
    } catch (const vb::Error& e) {
      return e.number;
    }
    return 0;
  }
};

TEST_F(WordDrive, RecordsEndAtTheirFirstNul) {
  const std::string full63(63, 'M');
  WriteFile("eTamsu.Mnu", {{1, std::string("File\0junk", 9)},
                           {2, std::string(1, '\0') + "hidden"},
                           {3, full63 + std::string(1, '\0')},
                           {4, "Grade"},
                           {6, "  padded  "}},
            5 * kWordRecordLength + 10);  // record 6 cut inside its text field
  OpenWordFile(p, 1, kDomainTamsu, MissingWordFile::Fail);
  const struct { int16_t n; std::string want; } kCases[] = {
      {0, ""},                // there is no record 0
      {1, "File"},            // text ends at the NUL, junk after it ignored
      {2, ""},                // a field that begins with NUL
      {3, full63},            // 63 bytes, the most a field holds
      {4, "Grade"},           // starts exactly at byte 384
      {5, ""},                // a record nobody wrote
      {6, "  padded  "},      // cut short: ends where the file does, blanks kept
      {7, ""},                // past the end of the file
      {32767, ""},
  };
  for (const auto& c : kCases) EXPECT_EQ(ReadWordRecord(p, c.n), c.want) << c.n;
}

TEST_F(WordDrive, BadRecordsRaiseTheirError) {
  WriteFile("eTamsu.Mnu", {{1, std::string(64, 'A')}, {2, std::string("ok\0", 3)}});
  EXPECT_EQ(ErrorOf([&] { ReadWordRecord(p, 1); }), vb::kErrBadFileNameOrNumber);  // nothing open
  EXPECT_EQ(ReadWordRecord(p, 0), "");  // record 0 needs no file
  OpenWordFile(p, 1, kDomainTamsu, MissingWordFile::Fail);
  EXPECT_EQ(ErrorOf([&] { ReadWordRecord(p, 1); }), 5);   // field without NUL
  EXPECT_EQ(ErrorOf([&] { ReadWordRecord(p, -1); }), vb::kErrBadRecordNumber);
  EXPECT_EQ(ReadWordRecord(p, 2), "ok");  // the file stays usable after a bad record
  EXPECT_EQ(ErrorOf([&] { OpenWordFile(p, 1, kDomainMess, MissingWordFile::ReadsEmpty); }),
            vb::kErrFileAlreadyOpen);
  EXPECT_EQ(ReadWordRecord(p, 2), "ok");  // the refused open left file 17 alone
}

TEST_F(WordDrive, MissingFilesAndFolders) {
  try {
    OpenWordFile(p, 1, kDomainMess, MissingWordFile::Fail);
    FAIL() << "opened a missing file";
  } catch (const vb::Error& e) {
    EXPECT_EQ(e.number, vb::kErrFileNotFound);
    EXPECT_NE(e.description.find("eMess.Mnu"), std::string::npos) << e.description;
  }
  EXPECT_FALSE(p.words.File17.IsOpen);
  {
    WordFileScope scope(p, 1, kDomainMess, MissingWordFile::ReadsEmpty);
    EXPECT_EQ(ReadWordRecord(p, 47), "");
  }
  EXPECT_FALSE(p.words.File17.IsOpen);
  EXPECT_FALSE(fs::exists(menu / "eMess.Mnu"));  // never created by an open

  fs::remove_all(menu);
  for (auto missing : {MissingWordFile::Fail, MissingWordFile::ReadsEmpty})
    EXPECT_EQ(ErrorOf([&] { OpenWordFile(p, 1, kDomainMess, missing); }), vb::kErrPathNotFound);
}

TEST_F(WordDrive, CaptionAndTipSplitAtTheFirstSeparator) {
  const struct { const char* text; const char* caption; const char* tip; } kCases[] = {
      {"Open'`Open a drawing", "Open", "Open a drawing"},
      {"'`Tip only", "", "Tip only"},
      {"Caption only'`", "Caption only", ""},
      {"Same text", "Same text", "Same text"},         // no separator: caption and tip alike
      {"A'`B'`C", "A", "B'`C"},                        // later separators stay in the tip
      {"Don't `quote`", "Don't `quote`", "Don't `quote`"},  // apostrophe or accent alone is text
      {"", "", ""},
  };
  std::map<int, std::string> fields;
  int n = 1;
  for (const auto& c : kCases) fields[n++] = std::string(c.text) + '\0';
  WriteFile("eTamsu.Mnu", fields);
  OpenWordFile(p, 1, kDomainTamsu, MissingWordFile::Fail);
  n = 1;
  for (const auto& c : kCases) {
    EXPECT_EQ(ReadWordRecord(p, n), c.text) << n;
    EXPECT_EQ(ReadWordCaption(p, n), c.caption) << n;
    EXPECT_EQ(ReadWordTip(p, n), c.tip) << n;
    ++n;
  }
  EXPECT_EQ(ReadWordCaption(p, 0), "");
  EXPECT_EQ(ReadWordTip(p, 0), "");
}

TEST_F(WordDrive, LoaderPromptRangeFillsStepPromptsInOrder) {
  std::map<int, std::string> fields;
  for (int k = 1; k <= 20; ++k) fields[k] = "prompt " + std::to_string(k) + '\0';
  WriteFile("eGeo.Mnu", fields);
  const struct { int16_t first, last; std::array<const char*, 12> want; } kCases[] = {
      {5, 7, {"prompt 5", "prompt 6", "prompt 7", "old", "old", "old", "old", "old", "old", "old", "old", "old"}},
      {9, 9, {"prompt 9", "old", "old", "old", "old", "old", "old", "old", "old", "old", "old", "old"}},
      {4, 3, {"old", "old", "old", "old", "old", "old", "old", "old", "old", "old", "old", "old"}},
      {0, -1, {"old", "old", "old", "old", "old", "old", "old", "old", "old", "old", "old", "old"}},
      // A thirteenth record fails after entries 1 to 12 are set.
      {1, 13, {"prompt 1", "prompt 2", "prompt 3", "prompt 4", "prompt 5", "prompt 6", "prompt 7",
               "prompt 8", "prompt 9", "prompt 10", "prompt 11", "prompt 12"}},
  };
  for (const auto& c : kCases) {
    std::array<std::string, 12> prompts;
    prompts.fill("old");
    RunWordLoader(p, 1, kDomainGeo, prompts, [&](WordPromptRange& r) {
      EXPECT_EQ(r.First, 0);
      EXPECT_EQ(r.Last, -1);
      r.First = c.first;
      r.Last = c.last;
    });
    for (size_t j = 0; j < 12; ++j) EXPECT_EQ(prompts[j], c.want[j]) << c.first << ".." << c.last << " entry " << j + 1;
    EXPECT_FALSE(p.words.File17.IsOpen);
  }
}

TEST_F(WordDrive, LoaderFailureKeepsWhatWasSetAndClosesTheFile) {
  WriteFile("ePat.Mnu", {{1, std::string("Segment\0", 8)}, {2, std::string(64, 'B')}, {3, std::string("Arc\0", 4)}});
  std::array<std::string, 3> captions = {"design 1", "design 2", "design 3"};
  std::array<std::string, 12> prompts;
  const auto body = [&](WordPromptRange&) {
    for (int16_t n = 1; n <= 3; ++n) captions[n - 1] = ReadWordCaption(p, n);
  };
  RunWordLoader(p, 1, kDomainPat, prompts, body);
  EXPECT_EQ(captions[0], "Segment");
  EXPECT_EQ(captions[1], "design 2");  // the broken record and all after it keep their words
  EXPECT_EQ(captions[2], "design 3");
  EXPECT_FALSE(p.words.File17.IsOpen);

  // No Chinese file, no folder: the windows keep their own words.
  captions = {"design 1", "design 2", "design 3"};
  bool ran = false;
  RunWordLoader(p, 0, kDomainPat, prompts, [&](WordPromptRange&) { ran = true; });
  fs::remove_all(menu);
  RunWordLoader(p, 1, kDomainPat, prompts, [&](WordPromptRange&) { ran = true; });
  EXPECT_FALSE(ran);
  EXPECT_FALSE(p.words.File17.IsOpen);
}

TEST_F(WordDrive, LanguageIsChosenAtEveryCall) {
  WriteFile("eUndo.Mnu", {{1, std::string("Undo\0", 5)}});
  WriteFile("cUndo.Mnu", {{1, std::string("\xB4\xE5\xA6\x5E\0", 5)}});  // Big5 bytes, as stored
  EXPECT_EQ(WordFileName(1, kDomainUndo), "C:\\ProTamsu\\DazEdev\\Menu\\eUndo.Mnu");
  EXPECT_EQ(WordFileName(0, kDomainUndo), "C:\\ProTamsu\\DazEdev\\Menu\\cUndo.Mnu");
  std::string seen;
  for (int16_t english : {1, 0, 1}) {
    RunWordLoader(p, english, kDomainUndo, {}, [&](WordPromptRange&) { seen += ReadWordRecord(p, 1) + "|"; });
  }
  EXPECT_EQ(seen, "Undo|\xB4\xE5\xA6\x5E|Undo|");
}

}  // namespace
