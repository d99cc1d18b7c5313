// testing: what Vudo's real-window cases share. The fixtures' garments put
// on the window's drive and opened from the garment window, pieces laid by
// hand or by Start Lay, the words and fields read as the screen shows them,
// and the runner of a table of cases in each language.
//
//   const WindowCase kCases[] = {{"what the user does", [](VudoWindow& w) { OpenShirt(w); ... }, 1}};
//   TEST_P(SomeTest, Each) { RunWindowCases(GetParam(), kCases); }
#pragma once

#include <gtest/gtest.h>

#include <QLabel>
#include <QPoint>

#include <filesystem>
#include <fstream>
#include <functional>
#include <span>
#include <sstream>
#include <string>
#include <string_view>

#include "marker/app/tests/real_window.h"
#include "marker/words/words.h"

namespace marker::app::testing {

// A file's bytes, empty when it cannot be read.
inline std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// A garment of the fixtures, with every size file, in the drive's garment folder.
inline void PutGarment(VudoWindow& w, const std::string& name) {
  namespace fs = std::filesystem;
  for (const auto& e : fs::directory_iterator(std::string(PROTAMSU_FIXTURE_DIR) + "/garments")) {
    const std::string file = e.path().filename().string();
    const std::string rest = file.substr(std::min(file.size(), name.size()));
    if (file.rfind(name, 0) == 0 && (rest == ".Gar" || (rest.size() > 4 && rest.ends_with(".Gam"))))
      w.Temp().Put("ProTamsu/Garment/" + file, Bytes(e.path()));
  }
}

// The shirt of the fixtures opened from its window, one garment of M and of L.
inline void OpenShirt(VudoWindow& w) {
  PutGarment(w, "Shirt");
  ASSERT_TRUE(w.ChooseMenu("FileMnu", "GarFileMnu"));
  w.AnswerFileDialog("ProTamsu/Garment/Shirt.Gar");
  ASSERT_TRUE(w.ClickControl("GarFileFrm", "LoadGarPcs"));
  for (const char* size : {"M", "L"}) {
    ASSERT_TRUE(w.ChooseEntry("GarFileFrm", "CodeCmb", size)) << size;
    ASSERT_TRUE(w.ChooseEntry("GarFileFrm", "AssortCmb", "1")) << size;
  }
  ASSERT_TRUE(w.ClickControl("GarFileFrm", "AssortmentNo"));
}

// The shirt opened from the garment window, one garment of M assorted, and
// laid by Start Lay (a short search after the rows).
inline void LayShirt(VudoWindow& w) {
  PutGarment(w, "Shirt");
  ASSERT_TRUE(w.ChooseMenu("FileMnu", "GarFileMnu"));
  w.AnswerFileDialog("ProTamsu/Garment/Shirt.Gar");
  ASSERT_TRUE(w.ClickControl("GarFileFrm", "LoadGarPcs"));
  ASSERT_TRUE(w.ChooseEntry("GarFileFrm", "CodeCmb", "M"));
  ASSERT_TRUE(w.ChooseEntry("GarFileFrm", "AssortCmb", "1"));
  ASSERT_TRUE(w.ClickControl("GarFileFrm", "AssortmentNo"));
  ASSERT_TRUE(w.ChooseMenu("LayoutMnu", "AutoMark"));
  w.P().autoLay.StartRounds = 2;
  ASSERT_TRUE(w.ClickControl("AutoFrm", "StartLay"));
  ASSERT_GE(w.P().pieces.MarkerPieceCount, 3);
}

// A record of a Vudo word file as the screen shows it.
inline std::string Word(VudoWindow& w, std::string_view domain, int16_t n) {
  std::string text;
  words::RunMarkerWordLoader(w.P(), domain, [&] { text = words::ReadMarkerWord(w.P(), n); });
  return w.Shown(text);
}

// Record n of Vudo's message file in the window's language, as shown.
inline std::string MessageRecord(VudoWindow& w, int16_t n) { return Word(w, words::kDomainMakMess, n); }

// The piece in hand, 0 for none.
inline int16_t Carried(VudoWindow& w) {
  return w.P().steps.CarryState != 0 ? w.P().pieces.CurrentMarkerPiece : int16_t{0};
}

// A piece taken from stock picture s and dropped at `at`, by the mouse.
inline void LayByHand(VudoWindow& w, int16_t s, QPoint at) {
  ASSERT_TRUE(w.ClickStock(s));
  ASSERT_NE(Carried(w), 0);
  w.MoveOverFabric(at);
  w.ClickFabric(at);
  ASSERT_EQ(Carried(w), 0);
}

// The middle of laid piece k's placed box, in the fabric view's pixels.
inline QPoint PieceMiddle(VudoWindow& w, int16_t k) {
  const auto& q = w.P().pieces.Piece(k);
  return w.FabricPixel((q.PlacedXMin + q.PlacedXMax) / 2, (q.PlacedYMin + q.PlacedYMax) / 2);
}

// Panel n (from 1) of the status field over the parameter toolbar: the
// length and the efficiency.
inline std::string UseField(VudoWindow& w, int n) {
  QWidget* bar = w.Widget(w.Main(), "UseMess");
  const auto labels = bar ? bar->findChildren<QLabel*>(Qt::FindDirectChildrenOnly) : QList<QLabel*>();
  return n >= 1 && n <= labels.size() ? labels[n - 1]->text().trimmed().toStdString() : "<none>";
}

// One case of a table: what the user does, and the boxes it answers (any
// other box is a fault).
struct WindowCase {
  const char* step;
  std::function<void(VudoWindow&)> run;
  size_t boxes = 0;
};

// Each case in a Vudo of its own, in the language.
inline void RunWindowCases(VudoWindow::Language language, std::span<const WindowCase> cases) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  for (const WindowCase& c : cases) {
    SCOPED_TRACE(c.step);
    VudoWindow w(language);
    ASSERT_TRUE(w.Started());
    c.run(w);
    EXPECT_EQ(w.Boxes().size(), c.boxes) << (w.Boxes().empty() ? "" : w.Boxes().back());
  }
}

inline std::string LanguageName(const ::testing::TestParamInfo<VudoWindow::Language>& info) {
  return info.param == VudoWindow::English ? "English" : "Chinese";
}

}  // namespace marker::app::testing
