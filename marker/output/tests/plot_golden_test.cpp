// The marker plot's whole streams, byte for byte: the fixture marker (a
// rectangle with a kind-23 tick and a kind-27 circle, a hatched triangle
// symbol; labels off, "No Frame") on paper 100 x 40 cm, narrower than the
// 60 cm fabric, at 400 plotter units a centimetre. "PracPlot" of two copies
// in every plotter type; for types 2 and 4 every other plot keyword, the
// batch plot of two markers included. Each golden was checked line by line
// against the plot rules (see the notes by each case); PROTAMSU_UPDATE_GOLDEN
// writes them anew.
//
// hp2xx then reads the HP-GL types, and its raster of the type 2 stream is
// laid over the pieces as the fabric view draws them at the same scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "marker/files/marker_file.h"
#include "marker/output/plot_stream.h"
#include "marker/output/tests/plot_run_fixture.h"
#include "marker/placement/placement.h"
#include "marker/view/piece_drawing.h"
#include "platform/canvas.h"
#include "platform/paths.h"
#include "platform/plot_recorder.h"
#include "testing/raster_match.h"
#include "marker/view/texts.h"

namespace {

namespace fs = std::filesystem;
using plotrun::PlotRunFixture;

std::string ReadAll(const fs::path& f) {
  std::ifstream in(f, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

fs::path GoldenDir() {
  const char* src = std::getenv("PROTAMSU_SOURCE_DIR");
  return fs::path(src ? src : ".") / "marker" / "output" / "tests" / "golden";
}

struct GoldenPlotTest : PlotRunFixture {
  void SetUp() override {
    PlotRunFixture::SetUp();
    // Every inner line, notch mark and symbol shown; no labels.
    p.display.DspPracticeOption = p.display.DspNotchOption = p.display.DspSymbolOption = 1;
  }
  // The plot of the current command as the plot driver has it written.
  std::string Plot(const std::string& keyword, float v1 = 0, float v2 = 0) {
    Command(keyword, v1, v2);
    auto& run = p.output.PlotRun;
    run = {};
    run.PlotStepsPerUnit = 400;
    p.output.PlotStream = {};
    marker::output::ForgetPlotPen(p);
    marker::output::SetUpPlotPaper(p);
    marker::output::MarkerPlotFile file(p);
    try {
      marker::output::WriteMarkerPlotFile(p, file, "C:\\ProTamsu\\DazEdev\\Dora\\Test.Plt");
    } catch (const marker::output::PlotError& e) {
      ADD_FAILURE() << keyword << ": " << e.why;
    }
    return Dora("Test.Plt");
  }
  void Check(const std::string& name, const std::string& got) {
    SCOPED_TRACE(name);
    const fs::path golden = GoldenDir() / name;
    if (std::getenv("PROTAMSU_UPDATE_GOLDEN") != nullptr) std::ofstream(golden, std::ios::binary) << got;
    ASSERT_TRUE(fs::exists(golden)) << golden;
    const std::string want = ReadAll(golden);
    if (got == want) return;
    // The first line that differs says more than two long texts.
    const auto a = Lines(got), b = Lines(want);
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    ADD_FAILURE() << "line " << i + 1 << ": got \"" << (i < a.size() ? a[i] : "(end)") << "\", want \""
                  << (i < b.size() ? b[i] : "(end)") << "\"";
  }
  // Two beds, 30 and 40 long, for the bed plots.
  void Beds() {
    p.fabric.BedCount = 2;
    p.fabric.BedLength[1] = 30, p.fabric.BedWidth[1] = 60;
    p.fabric.BedLength[2] = 40, p.fabric.BedWidth[2] = 50;
  }
};

TEST_F(GoldenPlotTest, PracticalPlotOfTwoCopiesInEveryType) {
  FixtureMarker();
  for (int16_t type = 0; type <= 9; ++type) {
    Plotter(4, type);
    Check("prac2_type" + std::to_string(type) + ".Plt", Plot("PracPlot", 2));
  }
}

TEST_F(GoldenPlotTest, EveryOtherKeywordInTypesTwoAndFour) {
  FixtureMarker();
  for (int16_t type : {2, 4}) {
    Plotter(4, type);
    const std::string t = "_type" + std::to_string(type) + ".Plt";
    p.output.PlotOptions.PlotScale = 2;
    // The circle is centred on the sheets' seam: the first sheet carries its
    // lower half (from x 12800 down round), the second its upper half.
    Check("scale" + t, Plot("ScalePlot"));
    p.output.PlotOptions.PlotScale = 0;
    // Two pages along: 50 of the 60 long marker each, two rows.
    p.shell.settings.PlotPaperLength = 30;
    Check("conti2" + t, Plot("ContiPlot", 2));
    p.shell.settings.PlotPaperLength = 100;
    Check("mini" + t, Plot("MiniPlot"));
    Check("rolling" + t, Plot("PlotRolling"));
    Check("mold" + t, Plot("PlotMold"));
    Check("drovix" + t, Plot("Drovix"));
    p.steps.PickX[1] = 30, p.steps.PickY[1] = 20;
    Check("frame" + t, Plot("SetPlotFrame"));
    Beds();
    Check("bed1" + t, Plot("BedPlot", 1, 1));
    Check("minibed1" + t, Plot("MiniBedPlot", 1));
    p.fabric.BedCount = 0;
  }
}

// "DrovixAll": the two markers of the batch list one after the other in one
// file, each read from its file.
TEST_F(GoldenPlotTest, TheBatchPlotOfTwoMarkers) {
  FixtureMarker();
  auto& m = p.pieces;
  m.AssortLineCount = 1;
  m.Line(1).LineGarmentBase = "Shirt";
  m.Line(1).LineCodeName = "S";
  m.Line(1).LinePieceCount = 1;
  m.Line(1).LineGarmentCount = 1;
  m.Piece(1).LaidFlag = 1;
  m.Piece(1).PosX = 1, m.Piece(1).PosY = 1;  // (0, 0) is a piece in stock
  marker::placement::PlacePieceGeometry(p, 1);
  marker::placement::UpdateMarkerLength(p);
  m.MarkerFileName = "C:\\ProTamsu\\DazEdev\\Dora\\One.Mak";
  ASSERT_TRUE(marker::files::WriteMarkerFile(p)) << (messages.shown.empty() ? "" : messages.shown[0].second);
  m.Piece(1).PosX = 21;
  marker::placement::PlacePieceGeometry(p, 1);
  marker::placement::UpdateMarkerLength(p);
  m.MarkerFileName = "C:\\ProTamsu\\DazEdev\\Dora\\Two.Mak";
  ASSERT_TRUE(marker::files::WriteMarkerFile(p));
  p.output.BatchMarkerFiles = {"C:\\ProTamsu\\DazEdev\\Dora\\One.Mak", "C:\\ProTamsu\\DazEdev\\Dora\\Two.Mak"};
  for (int16_t type : {2, 4}) {
    Plotter(4, type);
    Check("drovixall_type" + std::to_string(type) + ".Plt", Plot("DrovixAll"));
    EXPECT_EQ(m.MarkerFileName, "C:\\ProTamsu\\DazEdev\\Dora\\Two.Mak");
  }
}

// hp2xx reads every HP-GL golden and meets nothing it does not know but the
// roll plotters' feed words EF, FL and FF, and nothing unexpected.
TEST_F(GoldenPlotTest, Hp2xxReadsTheHpglGoldens) {
  if (std::system("command -v hp2xx >/dev/null 2>&1") != 0) GTEST_SKIP() << "hp2xx is not installed";
  const fs::path dir = platform::HostPath("C:\\ProTamsu\\DazEdev\\Dora");
  int checked = 0;
  for (const auto& e : fs::directory_iterator(GoldenDir())) {
    const std::string name = e.path().filename().string();
    // Not HP-GL, or a feed with nothing to draw.
    if (name.find("_type6") != std::string::npos || name.find("_type7") != std::string::npos ||
        name.rfind("rolling", 0) == 0)
      continue;
    SCOPED_TRACE(name);
    fs::copy_file(e.path(), dir / "in.plt", fs::copy_options::overwrite_existing);
    const std::string cmd = "cd '" + dir.string() + "' && hp2xx -m pbm -f out.pbm in.plt > hp2xx.log 2>&1 < /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const std::string log = ReadAll(dir / "hp2xx.log");
    for (size_t at = log.find(": ignored"); at != std::string::npos; at = log.find(": ignored", at + 1)) {
      const std::string c = log.substr(at - 2, 2);
      EXPECT_TRUE(c == "EF" || c == "FL" || c == "FF") << c;
    }
    const size_t u = log.find("Unexpected event(s):");
    ASSERT_NE(u, std::string::npos) << log;
    EXPECT_EQ(std::stoi(log.substr(u + 20)), 0) << log;
    ++checked;
  }
  EXPECT_EQ(checked, 26);  // 30 goldens less types 6, 7 and the two feeds
}

// hp2xx's raster of the type 2 stream at 50 pixels a centimetre (127 dots
// an inch, true size) against the fabric view's drawing of the same pieces
// at 50 pixels a unit: every lit pixel of either lies within a pixel of one
// of the other's. The two are laid over each other by their lowest lit
// pixel; hp2xx puts its own border round the plotter's range.
TEST_F(GoldenPlotTest, Hp2xxRastersTheTypeTwoPlotAsTheViewDrawsThePieces) {
  if (std::system("command -v hp2xx >/dev/null 2>&1") != 0) GTEST_SKIP() << "hp2xx is not installed";
  FixtureMarker();
  Plotter(4, 2);
  p.shell.settings.PlotPaperWidth = 70;  // the fabric on one sheet
  const std::string plot = Plot("PracPlot", 1);
  const fs::path dir = platform::HostPath("C:\\ProTamsu\\DazEdev\\Dora");
  std::ofstream(dir / "raster.plt", std::ios::binary) << plot;
  const std::string cmd = "cd '" + dir.string() +
                          "' && hp2xx -q -m pbm -P 1:1 -t -d 127 -x 0 -X 40000 -y 0 -Y 28000 -f raster.pbm raster.plt"
                          " > hp2xx.log 2>&1 < /dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << ReadAll(dir / "hp2xx.log");
  int32_t w = 0, h = 0;
  const auto plotted = protamsu::testing::PbmPixels(ReadAll(dir / "raster.pbm"), w, h);
  ASSERT_GT(plotted.size(), 1000u);

  // The view: 100 x 70 units on 5000 x 3500 pixels, y up.
  platform::Canvas screen(5000, 3500);
  screen.BackColor = 0x808000;  // no pen colour
  screen.Cls();
  screen.Scale(0, 70, 100, 0);
  p.canvases.FabricPict = &screen;
  p.view.MarkerViewWindow = {0, 100, 0, 70};
  p.view.MarkerUnitsPerPixel = p.view.FabricUnitsPerPixel = 0.02f;
  p.view.PlotPassState = 0;
  marker::view::DrawMarkerPiece(p, 1, 1);
  protamsu::testing::Pixels drawn;
  for (int32_t y = 0; y < screen.Height(); ++y)
    for (int32_t x = 0; x < screen.Width(); ++x)
      if (screen.PixelColour(x, y) != 0x808000) drawn.emplace_back(x, y);
  ASSERT_GT(drawn.size(), 1000u);

  // hp2xx puts a border of its own round the plotter's range: the two are
  // laid over each other at the shift, of a few pixels, that fits best.
  const protamsu::testing::RasterFit fit = protamsu::testing::FitRasters(plotted, drawn, 5200, 3700);
  EXPECT_EQ(fit.away, 0) << "plotted pixels away from the view's, shifted by " << fit.dx << ", " << fit.dy;
  EXPECT_EQ(fit.back, 0) << "drawn pixels away from the plot's";
}

// The labels of a framed plot are the information text in stroke glyphs:
// for each case the text's glyphs, drawn alone from the label's start along
// its direction at its height, are found stroke for stroke in the plot.
struct LabelPlotTest : GoldenPlotTest {
  struct Seg {
    float x1, y1, x2, y2;
  };
  void SetUp() override {
    GoldenPlotTest::SetUp();
    const fs::path message = Host("DazEdev/Message");
    fs::create_directories(message);
    fs::copy_file(PROTAMSU_ALPHA_WOD, message / "Alpha.wod", fs::copy_options::overwrite_existing);
    p.output.PlotOptions.PlotNoFrameFlag = 0;
    p.output.ModifyLabelOption = 1;  // the lines as set here
    p.output.MarkerInfoNamesText = "AB";
    p.output.MarkerInfoFiguresText = "7";
  }
  // The strokes a HP-GL stream draws, plotter units.
  using L = std::vector<std::string>;
  static std::vector<Seg> Drawn(const std::vector<std::string>& lines) {
    std::vector<Seg> out;
    bool down = false;
    float x = 0, y = 0;
    for (const std::string& l : lines) {
      if (l.rfind("PU", 0) == 0) down = false;
      if (l == "PD;") down = true;
      if (l.rfind("PA", 0) == 0 && l.size() > 3) {
        float nx = 0, ny = 0;
        if (std::sscanf(l.c_str(), "PA%f,%f;", &nx, &ny) != 2) continue;
        if (down) out.push_back({x, y, nx, ny});
        x = nx, y = ny;
      }
    }
    return out;
  }
  // The glyphs of `text` from (x, y) along (dx, dy) at height h, clipped to
  // the page `page`, in the plot's last page transform.
  std::vector<Seg> Glyphs(const std::string& text, float x, float y, float dx, float dy, float h,
                          const marker::view::MarkerWindow& page) {
    platform::PlotRecorder rec;
    platform::PlotStream* kept = p.canvases.Plot;
    const auto keptView = p.view.MarkerViewWindow;
    p.canvases.Plot = &rec;
    p.view.PlotPassState = 2;
    p.view.MarkerViewWindow = page;
    for (char c : text) {
      marker::view::MkDrawStrokeChar(p, c, x, y, dx, dy, h, h, 0);
      x += 0.5f * h * dx, y += 0.5f * h * dy;
    }
    p.view.PlotPassState = 0;
    p.canvases.Plot = kept;
    p.view.MarkerViewWindow = keptView;
    const auto& st = p.output.PlotStream;
    const auto X = [&](float v) { return std::trunc((v - st.OriginX) * p.output.PlotStepX + st.OffsetX); };
    const auto Y = [&](float v) { return std::trunc((v - st.OriginY) * p.output.PlotStepY + st.OffsetY); };
    std::vector<Seg> out;
    for (const platform::PlotCall& c : rec.Calls)
      if (const auto* s = std::get_if<platform::PlotSegmentCall>(&c)) out.push_back({X(s->x1), Y(s->y1), X(s->x2), Y(s->y2)});
    return out;
  }
  static bool Holds(const std::vector<Seg>& drawn, const Seg& g) {
    const auto same = [](float a, float b) { return std::fabs(a - b) <= 1; };
    for (const Seg& d : drawn)
      if ((same(d.x1, g.x1) && same(d.y1, g.y1) && same(d.x2, g.x2) && same(d.y2, g.y2)) ||
          (same(d.x1, g.x2) && same(d.y1, g.y2) && same(d.x2, g.x1) && same(d.y2, g.y1)))
        return true;
    return false;
  }
};

TEST_F(LabelPlotTest, TheLabelsAreTheInformationTextInGlyphs) {
  FixtureMarker();
  Plotter(4, 2);
  p.shell.settings.PlotPaperWidth = 70;  // one page: 100 x 70, the marker 16 mm round
  const marker::view::MarkerWindow kPage{-1.6f, 98.4f, 0, 70};
  const struct Case {
    const char* what;
    const char* keyword;
    float v1, v2;
    float x, y, dx, dy, h;
    marker::view::MarkerWindow page;
  } cases[] = {
      // Down the marker's start from the frame's top left; 70 / 2.5 units
      // capped at 15 mm.
      {"start label", "PracPlot", 1, 0, -1.6f, 60, 0, -1, 1.5f, kPage},
      // Up the marker's end from the frame's bottom right.
      {"end label", "PracPlot", 1, 0, 51.6f, 0, 0, 1, 1.5f, kPage},
      // Along the reduced marker, above it in the paper's top fifth: 50 / 2.5
      // capped at 10 x 50 / 100 mm.
      {"mini label", "MiniPlot", 0, 0, 0, 60, 1, 0, 0.5f, {0, 50, 0, 75}},
  };
  const std::string text = "AB ,7";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Seg> drawn = Drawn(Lines(Plot(c.keyword, c.v1, c.v2)));
    const std::vector<Seg> glyphs = Glyphs(text, c.x, c.y, c.dx, c.dy, c.h, c.page);
    ASSERT_GE(glyphs.size(), 6u);
    int missing = 0;
    for (const Seg& g : glyphs) missing += !Holds(drawn, g);
    EXPECT_EQ(missing, 0) << "of " << glyphs.size();
    // The same glyphs a little off are not there: the case can fail.
    int off = 0;
    for (const Seg& g : Glyphs(text, c.x + 0.1f, c.y + 0.1f, c.dx, c.dy, c.h, c.page)) off += Holds(drawn, g);
    EXPECT_LT(off, static_cast<int>(glyphs.size()) / 2);
  }
  // "OneLabel": the start label only.
  p.output.OneLabelOption = 1;
  const std::vector<Seg> drawn = Drawn(Lines(Plot("PracPlot", 1)));
  int start = 0, end = 0;
  for (const Seg& g : Glyphs(text, -1.6f, 60, 0, -1, 1.5f, kPage)) start += !Holds(drawn, g);
  for (const Seg& g : Glyphs(text, 51.6f, 0, 0, 1, 1.5f, kPage)) end += Holds(drawn, g);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 0);
}

// The page set-ups of the roll plotters and the reduced plot, by their
// words and what they draw.
TEST_F(LabelPlotTest, RollPagesCentredPaperAndTheReducedMarker) {
  // A marker longer than type 4's longest page is cut into pages of it.
  Piece(1, {{10, 10, 0}, {2000, 10, 1}, {2000, 30, 1}, {10, 30, 1}, {10, 10, 1}}, {});
  p.output.PlotOptions.PlotNoFrameFlag = 1;
  p.shell.settings.PlotPaperWidth = 70;
  Plotter(4, 4);
  L lines = Lines(Plot("PracPlot", 1));
  L sizes;
  for (const std::string& l : lines)
    if (l.rfind("PS", 0) == 0) sizes.push_back(l);
  EXPECT_EQ(sizes, (L{"PS608000,28000;", "PS192001,28000;"}));
  // The reduced marker keeps its proportions: this long one fills the
  // paper's length and less than 80 % of its height.
  Plotter(4, 2);
  float most = 0, top = 0;
  for (const Seg& d : Drawn(Lines(Plot("MiniPlot"))))
    most = std::max({most, d.x1, d.x2}), top = std::max({top, d.y1, d.y2});
  EXPECT_NEAR(most, 40000, 2);
  EXPECT_LT(top, 28000 * 0.8f);
  EXPECT_NEAR(top, 30 * 40000 / 2000.0f, 2);
  // Centred paper: the page runs from -length / 2 to length / 2.
  p.pieces.MarkerPieceCount = 0;
  FixtureMarker();
  p.fabric.UsedLength = 50;
  p.shell.settings.PlotPaperLength = -100;
  for (int16_t type : {7, 8, 9}) {
    Plotter(4, type);
    lines = Lines(Plot("PracPlot", 1));
    const std::string first = type == 7 ? "U-6000 , 4000  " : "PA-6000,4000;";
    EXPECT_NE(std::find(lines.begin(), lines.end(), first), lines.end()) << type;
  }
}

// The reduced plot of a marker with beds draws each bed's division and top
// as pen moves; "OneLabel" leaves them out with the label.
TEST_F(LabelPlotTest, TheReducedPlotDrawsTheBedDivisions) {
  FixtureMarker();
  Beds();
  Plotter(4, 2);
  p.shell.settings.PlotPaperWidth = 70;
  const auto has = [](const std::vector<Seg>& drawn, float x1, float y1, float x2, float y2) {
    return Holds(drawn, {x1, y1, x2, y2});
  };
  marker::placement::UpdateMarkerLength(p);
  const int16_t bed = p.fabric.CurrentBed;
  const float length = p.fabric.UsedLength;
  std::vector<Seg> drawn = Drawn(Lines(Plot("MiniPlot")));
  // Drawing the divisions leaves the current bed and the marker's length
  // as they were.
  EXPECT_EQ(p.fabric.CurrentBed, bed);
  EXPECT_FLOAT_EQ(p.fabric.UsedLength, length);
  // 50 x 60 onto 80 % of the 28000 high paper, proportions kept: 18666 x
  // 22400 units.
  const auto& st = p.output.PlotStream;
  ASSERT_NEAR(p.output.PlotStepX, 18666 / 50.0f, 0.01f);
  const auto X = [&](float v) { return std::trunc((v - st.OriginX) * p.output.PlotStepX + st.OffsetX); };
  const auto Y = [&](float v) { return std::trunc((v - st.OriginY) * p.output.PlotStepY + st.OffsetY); };
  EXPECT_TRUE(has(drawn, X(30), Y(0), X(30), Y(60)));
  EXPECT_TRUE(has(drawn, X(0), Y(60), X(30), Y(60)));
  EXPECT_TRUE(has(drawn, X(50), Y(0), X(50), Y(60)));
  EXPECT_TRUE(has(drawn, X(30), Y(50), X(50), Y(50)));
  p.output.OneLabelOption = 1;
  drawn = Drawn(Lines(Plot("MiniPlot")));
  EXPECT_FALSE(has(drawn, X(30), Y(0), X(30), Y(60)));
  EXPECT_FALSE(has(drawn, X(30), Y(50), X(50), Y(50)));
}

}  // namespace

namespace {

// An imported drawing plotted with a tool pen: the pen-5 strokes come last,
// after the cut line type and the outline pen; hp2xx reads the stream.
struct DrawingPlotTest : GoldenPlotTest {
  void Drawing() {
    auto& m = p.pieces;
    auto& st = m.MarkerPointStore;
    const struct {
      float x, y;
      int16_t kind, pen;
    } kPts[] = {{10, 10, 0, 6}, {20, 10, 2, 6}, {20, 20, 2, 5}, {30, 20, 2, 6}, {30, 30, 2, 5}};
    int32_t slot = marker::files::kFirstGarmentSlot;
    for (const auto& q : kPts) {
      const size_t a = marker::files::PointStore::At(++slot);
      st.SourceX[a] = st.PlacedX[a] = q.x, st.SourceY[a] = st.PlacedY[a] = q.y;
      st.PointKind[a] = q.kind, st.PlacedKind[a] = q.pen, st.PointStyle[a] = 0;
    }
    m.MarkerPieceCount = 1;
    m.MarkerDrawingFlag = 1;
    m.Piece(1).LaidFlag = 2;
    m.Piece(1).FirstPoint = slot;
    m.Piece(1).XMax = m.Piece(1).PlacedXMax = 30;
    m.Piece(1).YMax = m.Piece(1).PlacedYMax = 30;
    m.Piece(1).PosX = 15, m.Piece(1).PosY = 15;
    p.fabric.UsedLength = 30;
  }
};

TEST_F(DrawingPlotTest, PenFiveStrokesAreCutLast) {
  Drawing();
  Plotter(4, 2);
  p.shell.settings.MkPlotPenTable = {0, 1, 10, 3, 4, 0};  // a tool in the outline pen: a cutting plot
  const std::vector<std::string> lines = Lines(Plot("PracPlot", 2));
  EXPECT_TRUE(messages.shown.empty());
  const auto on = std::find(lines.begin(), lines.end(), "LT7,4");
  ASSERT_NE(on, lines.end());
  const auto off = std::find(on, lines.end(), "LT;");
  ASSERT_NE(off, lines.end());
  EXPECT_EQ(std::count(lines.begin(), on, "PD;"), 2);  // the pen-6 strokes
  EXPECT_EQ(std::count(on, off, "PD;"), 2);           // the pen-5 strokes, cut
  EXPECT_EQ(std::find(on, off, "PA12000,12000;") == off, false);
  EXPECT_EQ(std::find(lines.begin(), on, "PA12000,12000;"), on);
  EXPECT_EQ(p.view.PlotCutPassState, 0);
  if (std::system("command -v hp2xx >/dev/null 2>&1") == 0) {
    const fs::path dir = platform::HostPath("C:\\ProTamsu\\DazEdev\\Dora");
    const std::string cmd = "cd '" + dir.string() + "' && hp2xx -m pbm -f out.pbm Test.Plt > hp2xx.log 2>&1 < /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const std::string log = ReadAll(dir / "hp2xx.log");
    const size_t u = log.find("Unexpected event(s):");
    ASSERT_NE(u, std::string::npos) << log;
    EXPECT_EQ(std::stoi(log.substr(u + 20)), 0) << log;
  }
  // Without a tool pen the pen-5 strokes are plotted with the others.
  p.shell.settings.MkPlotPenTable = {0, 1, 2, 3, 4, 0};
  const std::vector<std::string> plain = Lines(Plot("PracPlot", 2));
  const auto plainOn = std::find(plain.begin(), plain.end(), "LT7,4");
  EXPECT_NE(std::find(plain.begin(), plainOn, "PA12000,12000;"), plainOn);  // the last pen-5 stroke
}

}  // namespace
