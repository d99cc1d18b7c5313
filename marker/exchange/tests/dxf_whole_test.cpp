// Whether a DXF file is whole before a reader takes anything from it: the
// pairs as the pair reader reads them (any line end, codes between blanks,
// lines that are no code skipped, a code that ends the file dropped, ".."
// repaired), its sections named and closed, 0 EOF, the sections it needs.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <string_view>

#include "common/vb_error.h"
#include "marker/exchange/exchange_files.h"
#include "testing/temp_drive.h"

namespace {

namespace ex = marker::exchange;

TEST(DxfFileIsWhole, ReadsThePairsAsTheReaderDoes) {
  protamsu::testing::TempDrive drive{"dxf_whole", {"ProTamsu/Temp"}};
  const struct {
    const char* what;
    std::string bytes;
    bool whole;
    int64_t line;        // of the fault
    const char* reason;  // the fault's, "" when whole
  } kCases[] = {
      {"CR LF", "0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n", true, 0, ""},
      {"LF alone, CR alone, a closing Ctrl+Z", "0\nSECTION\r2\nENTITIES\r0\nENDSEC\n  0\rEOF\x1A", true, 0, ""},
      {"codes between blanks and tabs, values too", " \t0 \nSECTION\t\n2\n ENTITIES \n0\nENDSEC\n000\nEOF\n", true, 0, ""},
      {"lines that are no code are skipped one at a time",
       "0\nSECTION\n2\nENTITIES\n8 A\n0\nENDSEC\n-1\n\n0\nEOF\n", true, 0, ""},
      {"a name with .. is repaired", "0\nSECTION\n2\nENTI..TIES\n0\nEOF\n", false, 6, "the file ends inside the ENTI.TIES section"},
      {"a SECTION value with .. is none", "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\n..SECTION\n0\nEOF\n", true, 0, ""},
      {"no name", "0\nSECTION\n8\nENTITIES\n", false, 4, "a SECTION without its name"},
      {"a blank name", "0\nSECTION\n2\n \n", false, 4, "a SECTION without its name"},
      {"no ENDSEC", "0\nSECTION\n2\nENTITIES\n0\nSECTION\n", false, 6, "the ENTITIES section has no ENDSEC"},
      {"an ENDSEC alone", "0\nENDSEC\n", false, 2, "an ENDSEC outside any section"},
      {"cut", "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n10\n1.5\n", false, 8, "the file is cut: it ends without 0 EOF"},
      {"a code ends the file", "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0", false, 7, "the file is cut: it ends without 0 EOF"},
      {"nothing but a code", "0\n", false, 0, "the file is empty"},
      {"empty", "", false, 0, "the file is empty"},
      {"no ENTITIES", "0\nSECTION\n2\nBLOCKS\n0\nENDSEC\n0\nEOF\n", false, 0, "the file has no ENTITIES section"},
      {"what follows EOF is not read", "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n0\nENDSEC\n", true, 0, ""},
  };
  for (const auto& c : kCases) {
    std::ofstream(drive.Host("ProTamsu/Temp/Whole.dxf"), std::ios::binary) << c.bytes;
    ex::ImportFault fault;
    EXPECT_EQ(ex::DxfFileIsWhole("C:\\ProTamsu\\Temp\\Whole.dxf", ex::kAamaSections, fault), c.whole) << c.what;
    EXPECT_EQ(fault.line, c.line) << c.what;
    EXPECT_EQ(fault.reason, c.reason) << c.what;
  }
  ex::ImportFault fault;
  try {
    ex::DxfFileIsWhole("C:\\ProTamsu\\Temp\\None.dxf", ex::kAamaSections, fault);
    ADD_FAILURE() << "a missing file is read";
  } catch (const vb::Error& e) {
    EXPECT_EQ(e.number, 53);
  }
}

}  // namespace
