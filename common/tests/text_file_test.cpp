// Sequential text files: Write #, Print #, Input #, Line Input #, EOF and the
// whole-file rewrite, on a temporary drive C.
#include "common/vb_text_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <bit>
#include <csignal>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <fstream>
#include <unistd.h>

#include "common/tests/error_of.h"
#include "common/vb_error.h"
#include "common/vb_record_file.h"
#include "common/vb_value.h"
#include "testing/temp_drive.h"

namespace {

using commontest::ErrorOf;

constexpr const char* kFile = "C:\\ProTamsu\\Temp\\Test.Stp";

struct TextFile : ::testing::Test {
  protamsu::testing::TempDrive drive{"common", {"ProTamsu/Temp"}};
  const std::filesystem::path& c = drive.Root();
};

TEST_F(TextFile, WriteGivesCommaSeparatedQuotedFieldsAndCrLf) {
  {
    vb::TextWriter f(kFile);
    f.Write(int16_t{6}, "Shirt", 12.5f, true);
    f.Write(0.5f, -0.25f, 1e7f, 1.5e-5f, int32_t{-70000}, false);
    f.Write(std::string("a, b"), "", 1.0 / 3);
    f.Write();  // Write #f, : an empty line
    f.Close();
  }
  EXPECT_EQ(drive.Get(c / "ProTamsu" / "Temp" / "Test.Stp"),
            "6,\"Shirt\",12.5,#TRUE#\r\n"
            "0.5,-0.25,1E+07,1.5E-05,-70000,#FALSE#\r\n"
            "\"a, b\",\"\",0.3333333333333333\r\n"
            "\r\n");
}

TEST_F(TextFile, ARecordInMemoryIsTheLineWriteGives) {
  EXPECT_EQ(vb::WriteRecord(int16_t{1}, 0.5f, "Pt_Mid", false), "1,0.5,\"Pt_Mid\",#FALSE#");
  EXPECT_EQ(vb::WriteRecord(), "");
}

TEST_F(TextFile, AWrittenRecordReadsBackFieldByField) {
  {
    vb::TextWriter f(kFile);
    f.Write(int16_t{6}, "Shirt, long", 12.5f, true, int32_t{123456}, 1.0 / 3, "");
    f.Write(-0.25f, "x");
  }
  vb::TextReader r(kFile);
  int16_t version = 0;
  std::string name, empty = "?";
  float size = 0;
  bool flag = false;
  int32_t count = 0;
  double third = 0;
  r.Input(version, name, size, flag, count, third, empty);
  EXPECT_EQ(version, 6);
  EXPECT_EQ(name, "Shirt, long");
  EXPECT_EQ(size, 12.5f);
  EXPECT_TRUE(flag);
  EXPECT_EQ(count, 123456);
  EXPECT_EQ(third, 1.0 / 3);  // bit for bit
  EXPECT_EQ(empty, "");
  EXPECT_FALSE(r.Eof());
  EXPECT_EQ(r.InputSingle(), -0.25f);
  EXPECT_EQ(r.InputString(), "x");
  EXPECT_TRUE(r.Eof());
  EXPECT_EQ(ErrorOf([&] { r.InputString(); }), vb::kErrInputPastEnd);
}

TEST_F(TextFile, SinglesWrittenAndReadBackAreIdentical) {
  const float kValues[] = {0.1f, 0.7f, 12.5f, -0.25f, 4.111f, 25.4f, 1e7f, 1.5e-5f,
                           0.0001f, 1e30f, -1e-30f, 3.402823e38f, 0.3333333f, 123456.7f};
  {
    vb::TextWriter f(kFile);
    for (float x : kValues) f.Write(x, x);
  }
  vb::TextReader r(kFile);
  for (float x : kValues) {
    float a = 0, b = 0;
    r.Input(a, b);
    EXPECT_EQ(a, x) << vb::NumberText(x);
    EXPECT_EQ(b, x) << vb::NumberText(x);
  }
  EXPECT_TRUE(r.Eof());
}

TEST_F(TextFile, InputAcceptsEveryFormAFileCanHold) {
  // Other writers' forms: no leading zero, blanks, Print # zones, LF ends,
  // empty fields, a doubled quote, quoted texts over a line end.
  auto r = vb::TextReader::FromBytes(
      ".5, 0.5 ,-.25,1E+07,  1.5E-05  \n"
      " 7   8\r\n"
      ",,\"q\"\"r\",plain text  ,#TRUE#,#FALSE#\r\n"
      "\r\n"
      "\"two\r\nlines\",&H10\r");
  const double kNumbers[] = {0.5, 0.5, -0.25, 1e7, 1.5e-5, 7, 8, 0, 0};
  for (double want : kNumbers) EXPECT_EQ(r.InputDouble(), want);
  EXPECT_EQ(r.InputString(), "q");  // "q""r" is two texts, not one with a quote
  EXPECT_EQ(r.InputString(), "r");
  EXPECT_EQ(r.InputString(), "plain text");
  EXPECT_TRUE(r.InputBoolean());
  EXPECT_EQ(r.InputInteger(), 0);
  EXPECT_EQ(r.InputString(), "");  // the empty line is an empty text field
  EXPECT_EQ(r.InputString(), "two\r\nlines");
  EXPECT_EQ(r.InputLong(), 16);
  EXPECT_TRUE(r.Eof());
}

TEST_F(TextFile, NumberFieldsCheckTheirValue) {
  auto r = vb::TextReader::FromBytes("abc,40000,2.5,3.5,1E+39\r\n");
  EXPECT_EQ(ErrorOf([&] { r.InputInteger(); }), vb::kErrTypeMismatch);  // no number in it
  EXPECT_EQ(ErrorOf([&] { r.InputInteger(); }), vb::kErrOverflow);
  EXPECT_EQ(r.InputInteger(), 2);  // rounded half to even, as VB assigns
  EXPECT_EQ(r.InputInteger(), 4);
  EXPECT_EQ(ErrorOf([&] { r.InputSingle(); }), vb::kErrOverflow);
  EXPECT_EQ(ErrorOf([&] { r.InputDouble(); }), vb::kErrInputPastEnd);  // only a line end left
}

// Each number field reads as Val reads its text, whatever follows it:
// plain decimals of every length, the forms that are not plain (a "+",
// radix numbers, exponents out of the exact range, digits beyond 15, text
// after the digits), and the written texts of random Singles.
TEST_F(TextFile, NumberFieldsReadAsValReadsTheirText) {
  std::vector<std::string> fields = {
      "0", "-0", "12.5", "-12.5", ".5", "-.5", "5.", "0.0001", "1E-05", "1.5E-05", "1E+07", "-1.2E+22", "1E+23",
      "1E-23", "4.9E-324", "123456789012345", "1234567890123456", "0.000000000000000000000012345",
      "00000000000000000001.5", "1.50000000000000000", "1E", "1E+", "1D3", "+5", "&H1F", "&HFFFF&", "12abc",
      "1.2.3", "-", ".", "0.0000001e-20", "3.4028235E+38", "16777217", "#TRUE#", "#FALSE#",
      "\"2.5\"", "\" 2.5\"", "\"\t-3\""};
  uint32_t seed = 3;
  for (int i = 0; i < 2000; ++i) {
    seed = seed * 1664525u + 1013904223u;
    fields.push_back(vb::NumberText(std::bit_cast<float>(seed & 0xBF7FFFFFu)));
  }
  const char* const kEnds[] = {",", " ,", "\r\n", "\n", " \t", ""};
  std::string bytes;
  for (size_t i = 0; i < fields.size(); ++i) bytes += fields[i] + kEnds[i % 6] + (i % 6 == 5 ? "," : "");
  auto r = vb::TextReader::FromBytes(bytes);
  for (const std::string& f : fields) {
    const std::string text = f.front() == '"' ? f.substr(1, f.size() - 2) : f;
    const double want = f == "#TRUE#" ? -1 : f == "#FALSE#" ? 0 : vb::Val(text);
    const double got = r.InputDouble();
    ASSERT_EQ(std::bit_cast<uint64_t>(got), std::bit_cast<uint64_t>(want)) << f;
  }
  EXPECT_TRUE(r.OnlyBlanksLeft());
  auto bad = vb::TextReader::FromBytes("x1,-y,--1,1e1000\r\n");
  for (int error : {vb::kErrTypeMismatch, vb::kErrTypeMismatch, vb::kErrTypeMismatch, vb::kErrOverflow})
    EXPECT_EQ(ErrorOf([&] { bad.InputDouble(); }), error);
  // VB's texts of a value that is no number hold no number either, whatever
  // Val makes of their leading digit.
  auto none = vb::TextReader::FromBytes("1.#INF,-1.#INF,1.#IND,-1.#IND,1.#QNAN,\"1.#INF\"\r\n");
  for (int k = 0; k < 6; ++k) EXPECT_EQ(ErrorOf([&] { none.InputSingle(); }), vb::kErrTypeMismatch) << "field " << k;
}

// A record written to the file holds the bytes WriteRecord gives it, and the
// next line starts at column 1 (a text holding a line end included).
TEST_F(TextFile, WrittenRecordsAreTheirRecordTexts) {
  {
    vb::TextWriter f(kFile);
    f.Write(int16_t{-3}, int32_t{70000}, 0.1f, 1.0 / 3, "a\r\nbc", std::string("q"), true, false);
    f.Write();
    f.Write("");
    f.Print("x", vb::kComma, "y");
    for (int i = 0; i < 5000; ++i) f.Write(static_cast<float>(i) / 7, int16_t{1});  // past a flush
    f.Close();
  }
  std::string want = vb::WriteRecord(int16_t{-3}, int32_t{70000}, 0.1f, 1.0 / 3, "a\r\nbc", std::string("q"), true,
                                     false) +
                     "\r\n\r\n\"\"\r\nx             y\r\n";
  for (int i = 0; i < 5000; ++i) want += vb::WriteRecord(static_cast<float>(i) / 7, int16_t{1}) + "\r\n";
  EXPECT_EQ(drive.Get(c / "ProTamsu" / "Temp" / "Test.Stp"), want);
}

TEST_F(TextFile, LineInputEndsAtCrLfCrOrLf) {
  auto r = vb::TextReader::FromBytes("one\r\ntwo\nthree\rfour\r\n\r\nlast");
  for (const char* want : {"one", "two", "three", "four", "", "last"}) {
    ASSERT_FALSE(r.Eof());
    EXPECT_EQ(r.LineInput(), want);
  }
  EXPECT_TRUE(r.Eof());
  EXPECT_EQ(ErrorOf([&] { r.LineInput(); }), vb::kErrInputPastEnd);
}

TEST_F(TextFile, EndOfFileGuards) {
  EXPECT_TRUE(vb::TextReader::FromBytes("").Eof());
  EXPECT_TRUE(vb::TextReader::FromBytes("\x1A").Eof());  // an old editor's end mark
  auto r = vb::TextReader::FromBytes("1,2\r\n");
  r.InputInteger();
  EXPECT_FALSE(r.Eof());
  r.InputInteger();
  EXPECT_TRUE(r.Eof());  // the line end went with the last field
  EXPECT_EQ(r.Lof(), 5);
}

TEST_F(TextFile, PrintPutsBlanksAroundNumbersAndUsesZonesOf14) {
  {
    vb::TextWriter f(kFile);
    f.Print("Size", vb::kComma, int16_t{6}, vb::kComma, 0.5f);
    f.Print(12.5f, -3.0f, "x");                     // values side by side join as with ";"
    f.Print("abc", vb::kSemicolon);                 // no line end yet
    f.Print(vb::Tab{6}, "t", vb::Spc{2}, true);     // continues the same line
    f.Print("12345678901234", vb::kComma, "z");     // a full zone moves on to the next
    f.Print(vb::kComma, "q");                       // from column 1 to column 15
    f.Print("long text", vb::Tab{3}, "n");          // Tab before the column: a new line
    f.Print("ab", vb::Tab{5});                      // a list ending in Tab places the next print
    f.Print("c");
    f.Print();
    f.Close();
  }
  EXPECT_EQ(drive.Get(c / "ProTamsu" / "Temp" / "Test.Stp"),
            "Size           6             0.5 \r\n"
            " 12.5 -3 x\r\n"
            "abc  t  True\r\n"
            "12345678901234              z\r\n"
            "              q\r\n"
            "long text\r\n  n\r\n"
            "ab  c\r\n"
            "\r\n");
}

TEST_F(TextFile, AppendAddsAtTheEnd) {
  drive.Put(c / "ProTamsu" / "Temp" / "Test.Stp", "1\r\n");
  {
    vb::TextWriter f(kFile, vb::TextWriter::Mode::Append);
    f.Write(int16_t{2});
  }
  {
    vb::TextWriter f("C:\\ProTamsu\\Temp\\New.Mac", vb::TextWriter::Mode::Append);  // created when missing
    f.Write("a");
  }
  EXPECT_EQ(drive.Get(c / "ProTamsu" / "Temp" / "Test.Stp"), "1\r\n2\r\n");
  EXPECT_EQ(drive.Get(c / "ProTamsu" / "Temp" / "New.Mac"), "\"a\"\r\n");
}

TEST_F(TextFile, AFileKeptOpenShowsWhatWasFlushed) {
  vb::TextWriter journal("C:\\ProTamsu\\Temp\\Layer7.Mac", vb::TextWriter::Mode::Append);
  journal.Write(int16_t{0}, "Pt_Mid");
  journal.Flush();
  vb::TextReader replay("C:\\ProTamsu\\Temp\\Layer7.Mac");
  EXPECT_EQ(replay.LineInput(), "0,\"Pt_Mid\"");
  EXPECT_TRUE(replay.Eof());
}

TEST_F(TextFile, OpenFailuresRaiseVbErrors) {
  EXPECT_EQ(ErrorOf([] { vb::TextReader r("C:\\ProTamsu\\Temp\\Missing.Stp"); }), vb::kErrFileNotFound);
  EXPECT_EQ(ErrorOf([] { vb::TextReader r("C:\\ProTamsu\\NoFolder\\Missing.Stp"); }), vb::kErrPathNotFound);
  EXPECT_EQ(ErrorOf([] { vb::TextWriter w("C:\\ProTamsu\\NoFolder\\New.Stp"); }), vb::kErrPathNotFound);
  EXPECT_EQ(ErrorOf([] { vb::TextReader r("C:\\ProTamsu\\Temp"); }), vb::kErrPathFileAccess);  // a folder
  const std::string tooLong = "C:\\ProTamsu\\Temp\\" + std::string(300, 'a') + ".Stp";
  EXPECT_EQ(ErrorOf([&] { vb::TextWriter w(tooLong); }), vb::kErrBadFileName);
  EXPECT_EQ(ErrorOf([] { vb::TextWriter w("C:\\ProTamsu\\Temp\\NoFolder\\x", vb::TextWriter::Mode::Replace); }),
            vb::kErrPathNotFound);
}

TEST_F(TextFile, AFullDiskIsReportedByClose) {
  // A file size limit stands in for a full disk: the write fails the same way.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const auto host = c / "ProTamsu" / "Temp" / "Setup.set";
  drive.Put(host, "old\r\n");
  int error = 0, replaceError = 0;
  {
    vb::TextWriter f(kFile);
    f.Write(std::string(2000, 'x'));
    error = ErrorOf([&] { f.Close(); });
    vb::TextWriter g("C:\\ProTamsu\\Temp\\Setup.set", vb::TextWriter::Mode::Replace);
    g.Write(std::string(2000, 'y'));
    replaceError = ErrorOf([&] { g.Close(); });
  }
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(error, vb::kErrDiskFull);  // not a silent success
  EXPECT_EQ(replaceError, vb::kErrDiskFull);
  EXPECT_EQ(drive.Get(host), "old\r\n");  // a rewrite that failed leaves the old file
  int files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(c / "ProTamsu" / "Temp")) ++files;
  EXPECT_EQ(files, 2);  // Test.Stp and Setup.set, no temporary file
}

// A full disk (a file size limit in its place) in the middle of an append:
// the record is written whole or not at all, so the next record does not run
// on from half of it; the failure is raised, not swallowed.
TEST_F(TextFile, AFailedAppendLeavesTheFileAtItsOldLength) {
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  const auto journal = c / "ProTamsu" / "Temp" / "Layer7.Mac";
  const auto texts = c / "ProTamsu" / "Temp" / "Text.fil";
  const std::string head = "0,\"Pt_Mid\"\r\n";
  drive.Put(journal, head);
  drive.Put(texts, std::string(240, 'a'));
  rlimit small = saved;
  small.rlim_cur = 300;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  int appendError = 0, printError = 0, putError = 0;
  {
    vb::TextWriter f("C:\\ProTamsu\\Temp\\Layer7.Mac", vb::TextWriter::Mode::Append);
    f.Write(int16_t{0}, "Undo_Op0", std::string(400, 'x'));
    appendError = ErrorOf([&] { f.Close(); });
    vb::TextWriter g("C:\\ProTamsu\\Temp\\Layer7.Mac", vb::TextWriter::Mode::Append);
    g.Print(std::string(200, 'y'));
    g.Print(std::string(200, 'z'));
    printError = ErrorOf([&] { g.Close(); });
    vb::RecordFile r("C:\\ProTamsu\\Temp\\Text.fil", 240);
    putError = ErrorOf([&] { r.Put(2, std::string(240, 'b')); });
  }
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(appendError, vb::kErrDiskFull);
  EXPECT_EQ(printError, vb::kErrDiskFull);
  EXPECT_EQ(putError, vb::kErrDiskFull);
  EXPECT_EQ(drive.Get(journal), head);
  EXPECT_EQ(drive.Get(texts), std::string(240, 'a'));
  {
    vb::TextWriter f("C:\\ProTamsu\\Temp\\Layer7.Mac", vb::TextWriter::Mode::Append);
    f.Write(int16_t{0}, "Next");
    f.Close();
  }
  EXPECT_EQ(drive.Get(journal), head + "0,\"Next\"\r\n");
}

// Only regular files are read: a fifo would hang the open until someone
// writes to it, a device is no data file, and a folder is none either.
TEST_F(TextFile, OnlyRegularFilesAreOpenedForReading) {
  const auto fifo = c / "ProTamsu" / "Temp" / "Alpha.wod";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(ErrorOf([] { vb::TextReader r("C:\\ProTamsu\\Temp\\Alpha.wod"); }), vb::kErrPathFileAccess);
  EXPECT_EQ(ErrorOf([] { vb::RecordFile r("C:\\ProTamsu\\Temp\\Alpha.wod", 64); }), vb::kErrPathFileAccess);
  std::filesystem::create_symlink("/dev/zero", c / "ProTamsu" / "Temp" / "Text.fil");
  EXPECT_EQ(ErrorOf([] { vb::TextReader r("C:\\ProTamsu\\Temp\\Text.fil"); }), vb::kErrPathFileAccess);
  std::filesystem::create_directory(c / "ProTamsu" / "Temp" / "Dir.Stp");
  try {
    vb::TextReader r("C:\\ProTamsu\\Temp\\Dir.Stp");
    ADD_FAILURE() << "a folder was opened";
  } catch (const vb::Error& e) {
    EXPECT_EQ(e.number, vb::kErrPathFileAccess);
    EXPECT_NE(e.description.find("Dir.Stp"), std::string::npos) << e.description;  // says which
  }
}

TEST_F(TextFile, NamesMatchWithoutRegardToCase) {
  drive.Put(c / "ProTamsu" / "Temp" / "Layer7.Mac", "\"Pt_Mid\"\r\n");
  vb::TextReader r("c:\\PROTAMSU\\temp\\LAYER7.MAC");
  EXPECT_EQ(r.InputString(), "Pt_Mid");
}

TEST_F(TextFile, ReplacePutsTheNewFileInPlaceOnlyOnClose) {
  const auto host = c / "ProTamsu" / "Temp" / "Test.Stp";
  drive.Put(host, "old\r\n");
  {
    vb::TextWriter f(kFile, vb::TextWriter::Mode::Replace);
    f.Write("new");
    EXPECT_EQ(drive.Get(host), "old\r\n");  // untouched while being written
  }  // gone without Close: an error on the way must not cost the old file
  EXPECT_EQ(drive.Get(host), "old\r\n");
  {
    vb::TextWriter f(kFile, vb::TextWriter::Mode::Replace);
    f.Write("new");
    f.Close();
  }
  EXPECT_EQ(drive.Get(host), "\"new\"\r\n");
  // No temporary file is left beside it either way.
  int files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(c / "ProTamsu" / "Temp")) ++files;
  EXPECT_EQ(files, 1);
}

// A save killed mid-way leaves its temporary file beside the target; the
// next save of that target removes those of gone processes and those of
// this one that no writer holds, and leaves the rest: other targets' files,
// names not of the pattern, a live process's save in progress.
TEST_F(TextFile, ReplaceRemovesStaleTemporariesOfItsTargetOnly) {
  const auto temp = c / "ProTamsu" / "Temp";
  // pid_max is above every process id: no process has it.
  long gone = 0;
  std::ifstream("/proc/sys/kernel/pid_max") >> gone;
  ASSERT_GT(gone, 1);
  const std::string self = std::to_string(::getpid()), parent = std::to_string(::getppid());
  const std::string dead = std::to_string(gone);
  const struct {
    std::string name;
    bool stays;
  } kFiles[] = {
      {"Test.Stp." + dead + ".0.tmp", false},
      {"Test.Stp." + dead + ".12.tmp", false},
      {"Test.Stp." + self + ".3.tmp", false},  // this process, no writer holds it
      {"Test.Stp." + parent + ".0.tmp", true},  // a live process's save
      {"Other.Stp." + dead + ".0.tmp", true},
      {"Test.Stpx." + dead + ".0.tmp", true},
      {"Test.Stp." + dead + ".tmp", true},
      {"Test.Stp.a" + dead + ".0.tmp", true},
      {"Test.Stp." + dead + ".0.tmp.keep", true},
      {"Test.Stp.4294967297.0.tmp", false},  // past every process id, though 1 in 32 bits
  };
  for (const auto& f : kFiles) drive.Put(temp / f.name, "half a file");
  {
    // A writer of this process still open: its file is no stale one.
    vb::TextWriter open(kFile, vb::TextWriter::Mode::Replace);
    vb::TextWriter f(kFile, vb::TextWriter::Mode::Replace);
    f.Write("new");
    f.Close();
    int held = 0;
    for (const auto& e : std::filesystem::directory_iterator(temp))
      held += e.path().filename().string().starts_with("Test.Stp." + self + ".") ? 1 : 0;
    EXPECT_EQ(held, 1) << "the open writer's file";
    open.Write("newer");
    open.Close();
  }
  EXPECT_EQ(drive.Get(temp / "Test.Stp"), "\"newer\"\r\n");
  for (const auto& f : kFiles) EXPECT_EQ(std::filesystem::exists(temp / f.name), f.stays) << f.name;
  // A temporary taken through a descriptor is named as a writer's, beside its target.
  std::filesystem::path held;
  const int fd = vb::OpenTemporaryFileBeside(temp / "Test.Stp", held);
  ASSERT_GE(fd, 0);
  ::close(fd);
  EXPECT_EQ(held.parent_path(), temp);
  EXPECT_TRUE(held.filename().string().starts_with("Test.Stp." + self + ".")) << held;
  EXPECT_TRUE(held.filename().string().ends_with(".tmp")) << held;
  EXPECT_EQ(drive.Get(temp / "Test.Stp"), "\"newer\"\r\n");
  vb::ReleaseTemporaryFile(held);
  std::filesystem::remove(held);
}

// A reader over the first bytes of a buffer ends where they end, even when
// the buffer goes on with the rest of a line end.
TEST_F(TextFile, AReaderOverPartOfABufferEndsWhereThePartEnds) {
  const std::string_view bytes = "1.5\r\n2\r\n";
  vb::TextReader r = vb::TextReader::OverBytes(bytes.substr(0, 4));
  EXPECT_EQ(r.InputDouble(), 1.5);
  EXPECT_EQ(r.Position(), 4u);
  EXPECT_TRUE(r.Eof());
}

// A reader copied over another reads the copied text from the copied place,
// and goes on reading it when the first is gone.
TEST_F(TextFile, AReaderCopiedOverAnotherReadsTheCopiedText) {
  auto a = std::make_unique<vb::TextReader>(vb::TextReader::FromBytes("Graph,1\r\nSize,2\r\n"));
  EXPECT_EQ(a->InputString(), "Graph");
  vb::TextReader b = vb::TextReader::FromBytes("x");
  b = *a;
  a.reset();
  EXPECT_EQ(b.InputInteger(), 1);
  EXPECT_EQ(b.InputString(), "Size");
  EXPECT_EQ(b.InputInteger(), 2);
  EXPECT_TRUE(b.Eof());
}

TEST_F(TextFile, ReplaceReachesTheExistingNameWhateverItsCase) {
  const auto host = c / "ProTamsu" / "Temp" / "Setup.set";
  drive.Put(host, "old\r\n");
  vb::TextWriter f("C:\\PROTAMSU\\TEMP\\SETUP.SET", vb::TextWriter::Mode::Replace);
  f.Write(int16_t{6});
  f.Close();
  EXPECT_EQ(drive.Get(host), "6\r\n");
}

TEST_F(TextFile, LongFilesAreWrittenWhole) {
  {
    vb::TextWriter f(kFile);
    for (int32_t i = 0; i < 20000; ++i) f.Write(i, "Pt_Mid", 0.5f);
  }
  vb::TextReader r(kFile);
  int32_t lines = 0;
  while (!r.Eof()) {
    EXPECT_EQ(r.InputLong(), lines);
    r.InputString();
    r.InputSingle();
    ++lines;
  }
  EXPECT_EQ(lines, 20000);
}

}  // namespace

// A reader over a text taken apart once reads what a reader of its bytes
// reads: the same texts, numbers, errors, line ends and end of file, for any
// order of reads (texts and numbers read from the same field, a line taken
// as a reader of its own, a block read on past it), on texts of every form
// a file can hold, regular or not.
TEST_F(TextFile, AParsedTextReadsAsItsBytesRead) {
  const char* const kPieces[] = {
      "0", "12.5", "-3", ".5", "1E+07", "#TRUE#", "#FALSE#", "&H1F", "abc", "1 2", "\"q\"", "\"a,b\"",
      "\"two\r\nlines\"", "\"open", "\"x\"y", "  ", "\t", ",", ",", ",", "\r\n", "\r\n", "\n", "\r", "\r\r\n",
      "\x1A", "40000", "1e1000", "\"2.5\"", "1.#INF", "Pt_Absolute", "-0", "  7  ", "A*3+1,B-2", "\"", "\"\r\n",
      "\xEF\xBB\xBF"};
  uint32_t seed = 7;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  using Result = std::pair<int, std::string>;  // the error raised, or 0 and what was read
  auto read = [](auto op) -> Result {
    try {
      return {0, op()};
    } catch (const vb::Error& e) {
      return {e.number, ""};
    }
  };
  auto bits = [](double v) { return std::to_string(std::bit_cast<uint64_t>(v)); };
  // One read, the same on both; a line reader gets a few reads of its own.
  std::function<void(vb::TextReader&, vb::TextReader&, int)> step = [&](vb::TextReader& a, vb::TextReader& b,
                                                                        int depth) {
    const uint32_t op = next(depth > 0 ? 6 : 8);
    auto both = [&](auto f) { ASSERT_EQ(read([&] { return f(a); }), read([&] { return f(b); })) << "read " << op; };
    switch (op) {
      case 0: both([](vb::TextReader& r) { return r.InputString(); }); break;
      case 1: case 2: both([&](vb::TextReader& r) { return bits(r.InputDouble()); }); break;
      case 3: both([](vb::TextReader& r) { return std::to_string(r.InputInteger()); }); break;
      case 4: both([](vb::TextReader& r) { return std::to_string(r.Eof()) + std::to_string(r.OnlyBlanksLeft()); }); break;
      case 5: both([](vb::TextReader& r) { return std::to_string(r.Lof()); }); break;
      case 6: both([](vb::TextReader& r) { return r.LineInput(); }); break;
      default: {
        if (a.Eof() != b.Eof()) FAIL() << "end of file";
        if (a.Eof()) return;
        vb::TextReader la = a.LineReader(), lb = b.LineReader();
        for (int k = 0; k < 6; ++k) step(la, lb, depth + 1);
      }
    }
  };
  // First the texts whose last line opens a quote that no quote closes.
  const char* const kOpenAtTheEnd[] = {"0,\"open\r\n", "1,2\r\n\"x,y\r\n", "\"a\r\n\"b\r\n"};
  for (int text = 0; text < 430; ++text) {
    std::string bytes = text < 30 ? kOpenAtTheEnd[text % 3] : "";
    for (uint32_t n = text < 30 ? 0 : next(60); n > 0; --n) bytes += kPieces[next(std::size(kPieces))];
    const vb::ParsedText parsed = vb::ParsedText::FromBytes(bytes);
    vb::TextReader plain = vb::TextReader::FromBytes(bytes), over = vb::TextReader::Over(parsed);
    for (int k = 0; k < 80 && !::testing::Test::HasFailure(); ++k) step(plain, over, 0);
    ASSERT_FALSE(::testing::Test::HasFailure()) << "text " << text << ": " << bytes;
  }
}

// A UTF-8 byte-order mark opening a text names its encoding and is no text;
// the same bytes opening a later line are that line's text, whichever way
// the line is read.
TEST_F(TextFile, AByteOrderMarkIsDroppedOnlyAtTheTextsStart) {
  const std::string bytes = "\xEF\xBB\xBF" "Graph,1\r\n\xEF\xBB\xBF" "Size,2\r\n";
  const vb::ParsedText parsed = vb::ParsedText::FromBytes(bytes);
  vb::TextReader plain = vb::TextReader::FromBytes(bytes), over = vb::TextReader::Over(parsed),
                 viewed = vb::TextReader::OverBytes(bytes);
  for (vb::TextReader* r : {&plain, &over, &viewed}) {
    EXPECT_EQ(r->InputString(), "Graph");
    EXPECT_EQ(r->InputInteger(), 1);
    vb::TextReader line = r->LineReader();
    EXPECT_EQ(line.InputString(), "\xEF\xBB\xBF" "Size");
    EXPECT_EQ(line.InputInteger(), 2);
  }
}

// Number fields read a record at a time where they are plain give what
// InputDouble gives field by field: the same bits, the same errors at the
// same field, and the reader left at the same place, on plain decimals
// between awkward fields (blanks, signs, exponents, long digit runs, quoted
// numbers, texts, CR, LF and CR LF ends) and on texts cut anywhere.
TEST_F(TextFile, PlainRecordsReadAsTheirFieldsReadOneByOne) {
  const char* const kAwkward[] = {" 1.5", "1.5 ", "+2", "1E+07", "1.5E-05", "-0", "-0.0000000", "00000001.5",
                                  "1.50000000000", "123456789", "12345678.5", "0.123456789", "\"2.5\"", "#TRUE#",
                                  "&H1F", "abc", "", "1.2.3", "5.", ".5", "-.5", "-", ".", "40000", "1e1000", "7x"};
  const char* const kEnds[] = {",", ",", ",", "\r\n", "\r\n", "\n", "\r", " ,", ", ", "\t", "\r\r\n", ",\r\n"};
  uint32_t seed = 11;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  using Result = std::pair<int, uint64_t>;  // the error raised, or 0 and the value's bits
  auto read = [](auto op) -> Result {
    try {
      return {0, std::bit_cast<uint64_t>(op())};
    } catch (const vb::Error& e) {
      return {e.number, 0};
    }
  };
  for (int text = 0; text < 400; ++text) {
    std::string bytes;
    for (uint32_t n = 1 + next(120); n > 0; --n) {
      // Singles from 1/512 to 16384 in size, as a marker's lengths are.
      const uint32_t single = next(2) << 31 | (118 + next(24)) << 23 | next(1u << 23);
      bytes += next(5) == 0 ? std::string(kAwkward[next(std::size(kAwkward))]) : vb::NumberText(std::bit_cast<float>(single));
      bytes += kEnds[next(std::size(kEnds))];
    }
    if (text % 2) bytes.resize(next(static_cast<uint32_t>(bytes.size()) + 1));  // cut anywhere
    SCOPED_TRACE(bytes);
    vb::TextReader byField = vb::TextReader::FromBytes(bytes), byRecord = vb::TextReader::FromBytes(bytes);
    for (int record = 0; record < 60 && !byField.Eof(); ++record) {
      double v[4];
      const int n = 1 + static_cast<int>(next(4));
      int plain = byRecord.PlainNumbers(v, n);
      for (int k = 0; k < n; ++k) {
        const Result want = read([&] { return byField.InputDouble(); });
        Result got;
        if (k < plain) {
          got = {0, std::bit_cast<uint64_t>(v[k])};
        } else {
          got = read([&] { return byRecord.InputDouble(); });
          if (got.first == 0) plain = k + 1 + byRecord.PlainNumbers(v + k + 1, n - k - 1);
        }
        ASSERT_EQ(got, want) << "record " << record << " field " << k;
        if (want.first != 0) break;  // the reading stops at an error
      }
      if (next(8) == 0) {  // a text field between the records
        auto text = [](vb::TextReader& r) {
          try {
            return r.InputString();
          } catch (const vb::Error& e) {
            return std::string("error ") + std::to_string(e.number);
          }
        };
        ASSERT_EQ(text(byRecord), text(byField));
      }
      ASSERT_EQ(byRecord.Eof(), byField.Eof());
      ASSERT_EQ(byRecord.OnlyBlanksLeft(), byField.OnlyBlanksLeft());
    }
  }
  // Over a parsed text the table gives the fields: none are read in place.
  const vb::ParsedText parsed = vb::ParsedText::FromBytes(std::string(100, '1') + ",2,3\r\n" + std::string(60, '4'));
  vb::TextReader over = vb::TextReader::Over(parsed);
  double v[3];
  EXPECT_EQ(over.PlainNumbers(v, 3), 0);
  auto fresh = vb::TextReader::FromBytes("1.5,-2,3\r\n" + std::string(60, ' '));
  ASSERT_EQ(fresh.PlainNumbers(v, 3), 3);
  EXPECT_EQ(v[0], 1.5);
  EXPECT_EQ(v[1], -2);
  EXPECT_EQ(v[2], 3);
  EXPECT_TRUE(fresh.OnlyBlanksLeft());
}
