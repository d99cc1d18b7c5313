// Small AAMA files for the exchange tests, written pair by pair.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace exchange_test {

struct Dxf {
  std::string text;
  Dxf& P(int code, const std::string& value) {
    text += std::to_string(code) + "\r\n" + value + "\r\n";
    return *this;
  }
  static std::string N(double v) {
    std::string s = std::to_string(v);
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
  }
  Dxf& Section(const char* name) { return P(0, "SECTION").P(2, name); }
  Dxf& EndSec() { return P(0, "ENDSEC"); }
  Dxf& Block(const std::string& name) { return P(0, "BLOCK").P(8, "0").P(2, name).P(70, "0").P(10, "0").P(20, "0"); }
  Dxf& EndBlk() { return P(0, "ENDBLK"); }
  Dxf& Polyline(const std::string& layer, const std::vector<std::pair<double, double>>& pts, int flags = 0) {
    P(0, "POLYLINE").P(8, layer).P(66, "1").P(70, std::to_string(flags));
    for (auto [x, y] : pts) P(0, "VERTEX").P(8, layer).P(10, N(x)).P(20, N(y));
    return P(0, "SEQEND").P(8, layer);
  }
  Dxf& Line(const std::string& layer, double x1, double y1, double x2, double y2) {
    return P(0, "LINE").P(8, layer).P(10, N(x1)).P(20, N(y1)).P(11, N(x2)).P(21, N(y2));
  }
  Dxf& Point(const std::string& layer, double x, double y) { return P(0, "POINT").P(8, layer).P(10, N(x)).P(20, N(y)); }
  Dxf& Text(const std::string& layer, double x, double y, double h, const std::string& t) {
    return P(0, "TEXT").P(8, layer).P(10, N(x)).P(20, N(y)).P(40, N(h)).P(1, t);
  }
  Dxf& Eof() { return P(0, "EOF"); }
  // A square piece block of side s at the origin with a size text.
  Dxf& Square(const std::string& name, double s, const std::string& size) {
    Block(name).Polyline("1", {{0, 0}, {s, 0}, {s, s}, {0, s}, {0, 0}}, 1);
    if (!size.empty()) Text("1", 0, 0, 1, "Size: " + size);
    return EndBlk();
  }
};

}  // namespace exchange_test
