// The check of Vudo's word files: the installed files hold every record the
// word tables name in both languages, and the check names each record that is
// missing, empty, overlong or not text of its code page.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "marker_word_check.h"
#include "testing/temp_drive.h"
#include "word_source.h"

namespace fs = std::filesystem;

namespace {

TEST(MarkerWordCheck, TheInstalledWordFilesHoldEveryRecordOfTheTables) {
  EXPECT_EQ(words_data::CheckMarkerWordFiles(PROTAMSU_WORD_DIR), std::vector<std::string>{});
}

struct DamagedWordFiles : ::testing::Test {
  protamsu::testing::TempDrive drive{"marker_word_check", {"Menu"}};
  fs::path dir = drive.Host("Menu");
  void SetUp() override {
    for (const char* d : {"Mark", "MakFile", "MakCtxt"})
      for (const char* l : {"e", "c"}) {
        const std::string name = std::string(l) + d + ".Mnu";
        fs::copy_file(fs::path(PROTAMSU_WORD_DIR) / name, dir / name);
      }
  }
  std::string Read(const char* name) {
    std::ifstream in(dir / name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void Write(const char* name, const std::string& bytes) { std::ofstream(dir / name, std::ios::binary) << bytes; }
  // Record r's 128 bytes replaced by `text` and NULs (no NUL when it fills 64).
  void Put(const char* name, int r, const std::string& text) {
    std::string bytes = Read(name);
    std::string field = text;
    field.resize(words_data::kRecordLength, '\0');
    bytes.replace(static_cast<size_t>(r - 1) * words_data::kRecordLength, words_data::kRecordLength, field);
    Write(name, bytes);
  }
};

TEST_F(DamagedWordFiles, EachBadRecordIsNamed) {
  Put("eMark.Mnu", 8, "");                                    // the Plot menu, empty
  Put("cMakCtxt.Mnu", 120, std::string(64, 'x'));              // no NUL in the text field
  Put("cMakFile.Mnu", 240, "\xA4");                          // a Big5 lead byte alone
  std::string file = Read("eMakFile.Mnu");
  const size_t last = file.size() / words_data::kRecordLength;  // the last record, cut off
  file.resize((last - 1) * words_data::kRecordLength);
  Write("eMakFile.Mnu", file);
  EXPECT_EQ(words_data::CheckMarkerWordFiles(dir.string()),
            (std::vector<std::string>{"eMark.Mnu record 8: empty", "eMakFile.Mnu record " + std::to_string(last) + ": missing",
                                      "cMakFile.Mnu record 240: not BIG5 text",
                                      "cMakCtxt.Mnu record 120: longer than 63 bytes"}));
  fs::remove(dir / "cMark.Mnu");
  EXPECT_EQ(words_data::CheckMarkerWordFiles(dir.string()).at(1), "cMark.Mnu: cannot be read");
}

}  // namespace
