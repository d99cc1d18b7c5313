// marker/view: rounding, pen colours and quotes (numeric.h).
#include "marker/view/numeric.h"

#include <cmath>

#include "common/inch_eighths.h"
#include "marker/program.h"

namespace marker::view {

namespace {

constexpr int32_t kBlack = 0, kWhite = 0xFFFFFF;

bool Eighths(const Program& p) {
  return p.shell.settings.MkInchEighthsFlag == 1 && p.view.MkEighthsDisplayOff == 0;
}

float RoundTo(double scale, float v) { return static_cast<float>(std::floor(scale * v + 0.5) / scale); }

}  // namespace

float MkRoundThousandths(float x) { return RoundTo(1000, x); }

void MkRoundCursorXY(float& x, float& y) {
  auto round = [](float v) {
    const float a = std::fabs(v);
    return RoundTo(a < 100 ? 1000 : a < 1000 ? 100 : 10, v);
  };
  x = round(x);
  y = round(y);
}

float MkRoundHundredths(const Program& p, float x) {
  return RoundTo(100, Eighths(p) ? common::ToEighthsNotation(x) : x);
}

float MkRoundForDisplay(const Program& p, float x) {
  const double scale = std::pow(10.0, static_cast<double>(p.shell.settings.DimensionDecimals));
  if (!Eighths(p)) return RoundTo(scale, x);
  const float r = RoundTo(scale, common::ToEighthsNotation(x));
  return common::ToEighthsNotation(common::FromEighthsNotation(r));
}

int32_t MkPenColour(const Program& p, int16_t pen) {
  const int16_t mode = p.view.MarkerOutputMode;
  if (mode == 2 || mode == 4 || mode == 5) {
    if (p.shell.settings.MkColorPrintFlag == 0) return kBlack;
    if (pen == 1) return kBlack;
  }
  if (pen < 0) return kBlack;
  if (pen > 13) pen = static_cast<int16_t>((pen - 2) % 12 + 2);
  if (pen == 0) return p.shell.layout.BackgroundColour;
  if (pen == 1) return kWhite;
  return p.shell.screen.PenColourTable[static_cast<size_t>(pen - 2)];
}

std::string FolderOfPath(std::string_view path) {
  const size_t at = path.rfind('\\');
  return at == std::string_view::npos ? std::string() : std::string(path.substr(0, at + 1));
}

std::string FileNameOfPath(std::string_view path) {
  const size_t at = path.rfind('\\');
  return std::string(at == std::string_view::npos ? path : path.substr(at + 1));
}

std::string MkReplaceDoubleQuotes(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c == '"') c = '\'';
  return s;
}

}  // namespace marker::view
