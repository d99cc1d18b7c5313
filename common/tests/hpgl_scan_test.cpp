// The HP-GL scanner: items, numbers, mnemonics, label texts, escapes, bad
// numbers and a sink that stops, over a table of plot streams.
#include "common/hpgl_scan.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace {

// Writes what the scanner hands on as "M:PD 0=1 1=2 T:LB[AB]".
struct Trace : hpgl::HpglSink {
  std::string out;
  int64_t stop_after = -1;  // events before the sink says stop
  int64_t events = 0;
  int64_t items_reported = 0;
  bool Go() { return stop_after < 0 || ++events <= stop_after; }
  bool Mnemonic(std::string_view m) override {
    out += " M:" + std::string(m);
    return Go();
  }
  bool Number(std::string_view, int32_t index, float v) override {
    char buf[64];
    std::snprintf(buf, sizeof buf, " %d=%g", index, v);
    out += buf;
    return Go();
  }
  bool Text(std::string_view m, std::string_view t) override {
    out += " T:" + std::string(m) + "[" + std::string(t) + "]";
    return Go();
  }
  void ItemsRead(int64_t n) override { items_reported = n; }
};

std::string ScanText(std::string_view text, hpgl::HpglScanFault* fault = nullptr) {
  Trace t;
  hpgl::HpglScanner s{t};
  const bool ok = s.Scan(text);
  if (fault) *fault = s.Fault();
  return (ok ? "" : "FAIL") + t.out;
}

TEST(HpglScan, StreamsGiveTheirMnemonicsNumbersAndTexts) {
  const struct {
    std::string_view in, want;
  } kCases[] = {
      {"IN;PU0,0;PD400,0,400,400;", " M:IN M:PU 0=0 1=0 M:PD 0=400 1=0 2=400 3=400"},
      // The mnemonic holds across items and lines, and numbers run together
      // with the next mnemonic.
      {"PD100,200\r\n300,400PU", " M:PD 0=100 1=200 2=300 3=400 M:PU"},
      {"PS 11840 8100\nPD 100,-100, 100", " M:PS 0=11840 1=8100 M:PD 0=100 1=-100 2=100"},
      {"PUPA0 0", " M:PU M:PA 0=0 1=0"},
      // Lower case stays; a lone letter is skipped.
      {"pd1,2;PA1X5;", " M:pd 0=1 1=2 M:PA 0=1 1=5"},
      {"PA-1.5,.25;", " M:PA 0=-1.5 1=0.25"},
      // A letter at an item's end is no mnemonic even before a letter item.
      {"P,A1", " 0=1"},
      // Label texts keep commas and blanks up to ETX or ";".
      {"LBAB, C\x03PU1,2;", " M:LB T:LB[AB, C] M:PU 0=1 1=2"},
      {"SI0.3,0.4;LBAB\x03", " M:SI 0=0.3 1=0.4 M:LB T:LB[AB]"},
      {"LB;PU1,2", " M:LB M:PU 0=1 1=2"},         // empty label: text mode ends
      {"LBAB\r\nCD\x03", " M:LB T:LB[AB] T:LB[CD]"},  // a line end hands on the text so far
      {"CO Circles, wide;PU1,1", " M:CO T:CO[ Circles, wide] M:PU 0=1 1=1"},
      {"LBopen", " M:LB T:LB[open]"},  // the end of the file ends the text
      // Device control and PCL wrapping are skipped.
      {"\x1b.(;\x1b.I81;;17:\x1b.N;19:IN;", " M:IN"},
      {"\x1b%0BBPIN\x1b%-12345X\x1b&l1O\x1b" "EPA1,2", " M:BP M:IN M:PA 0=1 1=2"},
      {"\x03INCA2", " M:IN M:CA 0=2"},
      // A quoted item is its content; the rest of the item is dropped.
      {"\"PA1,2\"xy,PD", " M:PA 0=1 1=2 M:PD"},
      {"IN;\n\"PA1,2\"xy,PD", " M:IN M:PA 0=1 1=2 M:PD"},  // at a line's start too
      {"", ""},
  };
  for (const auto& c : kCases) EXPECT_EQ(ScanText(c.in), c.want) << c.in;
}

TEST(HpglScan, BadNumbersStopTheScanNamingNumberMnemonicAndLine) {
  const struct {
    std::string_view in, number, mnemonic;
    int64_t line;
  } kCases[] = {
      {"IN;\nPA-,5;", "-", "PA", 2},
      {"PA1.2.3;", "1.2.3", "PA", 1},
      {"PD1--2", "1--2", "PD", 1},
      {"IN\r\n\r\nSC.;", ".", "SC", 3},
      {"PA1000000000000000000000000000000000000000,0", "1000000000000000000000000000000000000000", "PA", 1},
      // HP-GL numbers have no exponent.
      {"PU0,0;\nPU61E+308,0;", "61E+308", "PU", 2},
      {"pa1e5;", "1e5", "pa", 1},
      // The line end after a quoted item is counted.
      {"\"PA1,2\"\nPA1.2.3;", "1.2.3", "PA", 2},
  };
  for (const auto& c : kCases) {
    hpgl::HpglScanFault f;
    const std::string out = ScanText(c.in, &f);
    EXPECT_EQ(out.substr(0, 4), "FAIL") << c.in;
    EXPECT_TRUE(f.bad_number) << c.in;
    EXPECT_EQ(f.number, c.number) << c.in;
    EXPECT_EQ(f.mnemonic, c.mnemonic) << c.in;
    EXPECT_EQ(f.line, c.line) << c.in;
  }
}

TEST(HpglScan, ASinkThatStopsEndsTheScanAndTheMnemonicCarriesIntoTheNextFile) {
  Trace t;
  t.stop_after = 2;
  hpgl::HpglScanner s{t};
  EXPECT_FALSE(s.Scan("PU1,2,3,4"));
  EXPECT_FALSE(s.Fault().bad_number);
  EXPECT_EQ(t.out, " M:PU 0=1 1=2");

  Trace u;
  hpgl::HpglScanner file_set{u};
  EXPECT_TRUE(file_set.Scan("IN;PD1,2"));
  EXPECT_TRUE(file_set.Scan("3,4"));
  EXPECT_EQ(u.out, " M:IN M:PD 0=1 1=2 2=3 3=4");
  // Each file's lines are counted from its first.
  EXPECT_TRUE(file_set.Scan("\r\n\r\n"));
  EXPECT_FALSE(file_set.Scan("\nPA1..2"));
  EXPECT_EQ(file_set.Fault().line, 2);

  Trace v;
  hpgl::HpglScanner many{v};
  std::string items;
  for (int i = 0; i < 450; ++i) items += "1,";
  EXPECT_TRUE(many.Scan(items));
  EXPECT_EQ(v.items_reported, 400);
}

}  // namespace
