// Fixed-length record files and byte files: Get/Put by number, zeros past
// the end, and VB's packing of values.
#include "common/vb_record_file.h"

#include <gtest/gtest.h>

#include <cfloat>

#include "common/tests/error_of.h"
#include "common/vb_error.h"
#include "common/vb_word_file.h"
#include "testing/temp_drive.h"

namespace {

using commontest::ErrorOf;

struct RecordFile : ::testing::Test {
  protamsu::testing::TempDrive drive{"common", {"ProTamsu/Temp"}};
  const std::filesystem::path& c = drive.Root();
};

constexpr const char* kArea = "C:\\ProTamsu\\Temp\\CmmdArea.Stp";

TEST_F(RecordFile, RecordsPutAndGetByNumber) {
  {
    vb::RecordFile f(kArea, 8);  // created when missing
    f.Put(1, vb::RecordPacker().PutSingle(10.5f).PutSingle(-20.25f).bytes());
    f.Put(2, vb::RecordPacker().PutSingle(300).PutSingle(FLT_MAX).bytes());
    EXPECT_EQ(f.Lof(), 16);
  }
  vb::RecordFile f(kArea, 8);
  vb::RecordUnpacker one(f.Get(1)), two(f.Get(2));
  EXPECT_EQ(one.GetSingle(), 10.5f);
  EXPECT_EQ(one.GetSingle(), -20.25f);
  EXPECT_EQ(two.GetSingle(), 300.0f);
  EXPECT_EQ(two.GetSingle(), FLT_MAX);  // bytes keep every Single exactly
}

TEST_F(RecordFile, RecordsPastTheEndReadAsZeros) {
  vb::RecordFile f("C:\\ProTamsu\\Temp\\Text.fil", 240);
  EXPECT_EQ(f.Get(5), std::string(240, '\0'));
  f.Put(3, "BACK");  // a short record keeps the rest of what the file held: zeros
  EXPECT_EQ(f.Lof(), 3 * 240);
  EXPECT_EQ(f.Get(3), "BACK" + std::string(236, '\0'));
  EXPECT_EQ(f.Get(1), std::string(240, '\0'));  // the gap before it is zeros too
  f.Put(3, std::string(240, 'x'));
  f.Put(3, "FRONT");
  EXPECT_EQ(f.Get(3), "FRONT" + std::string(235, 'x'));
}

TEST_F(RecordFile, BadRecordNumbersAndLengthsRaiseVbErrors) {
  vb::RecordFile f(kArea, 8);
  EXPECT_EQ(ErrorOf([&] { f.Get(0); }), vb::kErrBadRecordNumber);
  EXPECT_EQ(ErrorOf([&] { f.Put(-1, "x"); }), vb::kErrBadRecordNumber);
  EXPECT_EQ(ErrorOf([&] { f.Put(1, std::string(9, 'x')); }), vb::kErrBadRecordLength);
  EXPECT_EQ(ErrorOf([] { vb::RecordFile g(kArea, 0); }), vb::kErrBadRecordLength);
  EXPECT_EQ(ErrorOf([] { vb::RecordFile g(kArea, vb::RecordFile::kMaxRecordLength + 1); }), vb::kErrBadRecordLength);
  // The shortest and the longest records are taken.
  for (const int32_t length : {1, static_cast<int32_t>(vb::RecordFile::kMaxRecordLength)}) {
    vb::RecordFile g(kArea, length);
    g.Put(2, "z");
    EXPECT_EQ(g.Get(2), "z" + std::string(static_cast<size_t>(length - 1), '\0')) << length;
  }
  EXPECT_EQ(ErrorOf([] { vb::RecordFile g("C:\\ProTamsu\\Temp\\None.Mnu", 128, vb::Access::Read); }),
            vb::kErrFileNotFound);
  EXPECT_EQ(ErrorOf([] { vb::RecordFile g("C:\\ProTamsu\\NoFolder\\eMess.Mnu"); }), vb::kErrPathNotFound);
}

// A raised error carries VB's own words for its number, which the messages
// show after their own; a number VB has no words for gets its general ones.
TEST(VbError, EachNumberCarriesVbsWords) {
  const struct {
    int32_t number;
    const char* words;
  } kCases[] = {{5, "Invalid procedure call or argument"},
                {6, "Overflow"},
                {9, "Subscript out of range"},
                {11, "Division by zero"},
                {13, "Type mismatch"},
                {52, "Bad file name or number"},
                {53, "File not found"},
                {54, "Bad file mode"},
                {55, "File already open"},
                {57, "Device I/O error"},
                {58, "File already exists"},
                {59, "Bad record length"},
                {61, "Disk full"},
                {62, "Input past end of file"},
                {63, "Bad record number"},
                {64, "Bad file name"},
                {67, "Too many files"},
                {70, "Permission denied"},
                {75, "Path/File access error"},
                {76, "Path not found"},
                {1000, "Application-defined or object-defined error"},
                {0, "Application-defined or object-defined error"}};
  for (const auto& c : kCases) {
    EXPECT_EQ(vb::ErrorDescription(c.number), c.words) << c.number;
    try {
      vb::Raise(c.number);
      ADD_FAILURE() << c.number << " raised nothing";
    } catch (const vb::Error& e) {
      EXPECT_EQ(e.number, c.number);
      EXPECT_EQ(e.description, c.words);
    }
  }
}

// A negative record number is refused even where the word file is missing
// and every record reads as the empty text; record 0 is the empty text.
TEST(WordFile, AWordFileThatIsMissingStillRefusesNegativeRecords) {
  const protamsu::testing::TempDrive drive{"common", {"ProTamsu/DazEdev/Menu"}};
  vb::WordFile f;
  vb::WordFileScope scope(f, 1, "NoSuch", vb::MissingWordFile::ReadsEmpty);
  EXPECT_EQ(vb::ReadWordRecord(f, 1), "");
  EXPECT_EQ(vb::ReadWordRecord(f, 0), "");
  EXPECT_EQ(ErrorOf([&] { vb::ReadWordRecord(f, -1); }), vb::kErrBadRecordNumber);
}

TEST_F(RecordFile, AFileOpenedForReadingRefusesPuts) {
  drive.Put(c / "ProTamsu" / "Temp" / "eMess.Mnu", std::string("Hello\0", 6) + std::string(122, ' '));
  vb::RecordFile f("C:\\ProTamsu\\Temp\\eMess.Mnu", vb::RecordFile::kDefaultRecordLength, vb::Access::Read);
  EXPECT_EQ(f.Get(1).substr(0, 6), std::string("Hello\0", 6));
  EXPECT_EQ(f.Get(2), std::string(128, '\0'));
  EXPECT_EQ(ErrorOf([&] { f.Put(1, "x"); }), vb::kErrPathFileAccess);
}

TEST_F(RecordFile, PackingFollowsVbsLayout) {
  const std::string bytes = vb::RecordPacker()
                                .PutInteger(-2)
                                .PutLong(0x01020304)
                                .PutBoolean(true)
                                .PutByte(200)
                                .PutFixedString("ab", 4)
                                .PutFixedString("abcdef", 3)
                                .PutSingle(1.0f)
                                .PutDouble(-2.0)
                                .bytes();
  EXPECT_EQ(bytes, std::string("\xFE\xFF"          // Integer, low byte first
                               "\x04\x03\x02\x01"  // Long
                               "\xFF\xFF"          // True is -1
                               "\xC8"              // Byte
                               "ab  "              // String * 4, padded with blanks
                               "abc"               // String * 3, cut
                               "\x00\x00\x80\x3F"  // 1.0 Single
                               "\x00\x00\x00\x00\x00\x00\x00\xC0",  // -2.0 Double
                               2 + 4 + 2 + 1 + 4 + 3 + 4 + 8));
  vb::RecordUnpacker u(bytes);
  EXPECT_EQ(u.GetInteger(), -2);
  EXPECT_EQ(u.GetLong(), 0x01020304);
  EXPECT_TRUE(u.GetBoolean());
  EXPECT_EQ(u.GetByte(), 200);
  EXPECT_EQ(u.GetFixedString(4), "ab  ");
  u.SkipBytes(3);
  EXPECT_EQ(u.GetSingle(), 1.0f);
  EXPECT_EQ(u.GetDouble(), -2.0);
  EXPECT_EQ(u.GetLong(), 0);  // past the end: zero
  // A field across the end: its bytes past the end are zeros too.
  vb::RecordUnpacker cut(std::string(30, '\xFF'));
  cut.SkipBytes(28);
  EXPECT_EQ(cut.GetLong(), 0x0000FFFF);
}

TEST_F(RecordFile, BinaryFilesReadAndWriteAtBytePositions) {
  const auto host = c / "ProTamsu" / "Temp" / "Piece.pce";
  drive.Put(host, std::string("\x01\x02\x03\x04", 4));
  vb::BinaryFile f("C:\\ProTamsu\\Temp\\Piece.pce", vb::Access::Read);
  EXPECT_EQ(f.Lof(), 4);
  EXPECT_EQ(vb::RecordUnpacker(f.Get(2, 2)).GetInteger(), 0x0302);  // position 1 is the first byte
  EXPECT_EQ(f.Get(4, 3), std::string("\x04\x00\x00", 3));           // zeros past the end
  EXPECT_EQ(ErrorOf([&] { f.Get(0, 1); }), vb::kErrBadRecordNumber);

  vb::BinaryFile g("C:\\ProTamsu\\Temp\\Out.bin");
  g.Put(3, "xy");
  EXPECT_EQ(g.Get(1, 4), std::string("\0\0xy", 4));
  g.Put(1, "w");  // the first byte can be written too
  EXPECT_EQ(g.Get(1, 4), std::string("w\0xy", 4));
  EXPECT_EQ(ErrorOf([&] { g.Put(0, "v"); }), vb::kErrBadRecordNumber);
}

}  // namespace
