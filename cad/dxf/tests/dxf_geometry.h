// What ezdxf reads of a written DXF, entity by entity (ezdxf_listing.py
// --geometry), and the grade-rule file's deltas: the independent reading
// the export tests rebuild sizes and grade points from.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace tamsu::dxf::testing {

using Point2 = std::pair<double, double>;

struct DxfEntity {
  std::string kind, layer;  // "polyline", "line", "point", "text", "notch" (a vertex with a direction)
  bool closed = false;
  std::vector<Point2> points;  // block coordinates
  std::string text;
};
struct DxfBlock {
  std::string name;
  std::vector<DxfEntity> entities;
  Point2 insert{0, 0};  // the INSERT naming it
  bool inserted = false;
  // The entities of one kind (and layer, when given), in file order.
  std::vector<const DxfEntity*> Of(const std::string& kind, const std::string& layer = "") const {
    std::vector<const DxfEntity*> v;
    for (const DxfEntity& e : entities)
      if (e.kind == kind && (layer.empty() || e.layer == layer)) v.push_back(&e);
    return v;
  }
};

// The blocks ezdxf reads, in file order; empty when ezdxf is missing (the
// caller skips) or the file is unreadable (a failure).
inline std::vector<DxfBlock> EzdxfBlocks(const std::filesystem::path& file) {
  std::vector<DxfBlock> blocks;
  const char* py = "/usr/bin/python3";
  if (std::system((std::string(py) + " -c 'import ezdxf' >/dev/null 2>&1").c_str()) != 0) return blocks;
  const std::string script = std::string(PROTAMSU_REAL_DXF) + "/../../ezdxf_listing.py";
  FILE* pipe = popen((std::string(py) + " '" + script + "' --geometry '" + file.string() + "'").c_str(), "r");
  if (!pipe) return blocks;
  std::string out;
  char buf[4096];
  for (size_t n = 0; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
  EXPECT_EQ(pclose(pipe), 0) << file << "\n" << out;
  std::istringstream lines(out);
  std::map<std::string, Point2> inserts;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream in(line);
    std::string word;
    in >> word;
    if (word == "block") {
      blocks.push_back({});
      in >> blocks.back().name;
    } else if (word == "insert") {
      std::string name;
      Point2 at;
      in >> name >> at.first >> at.second;
      inserts[name] = at;
    } else if (!blocks.empty()) {
      DxfEntity e;
      e.kind = word;
      in >> e.layer;
      if (word == "polyline") {
        std::string kind;
        in >> kind;
        e.closed = kind == "closed";
      }
      const size_t count = word == "polyline" ? static_cast<size_t>(-1) : word == "line" ? 2 : 1;
      for (Point2 q; e.points.size() < count && in >> q.first >> q.second;) e.points.push_back(q);
      if (word == "text") {
        std::getline(in, e.text);
        if (!e.text.empty() && e.text[0] == ' ') e.text.erase(0, 1);
      }
      blocks.back().entities.push_back(e);
    }
  }
  for (DxfBlock& b : blocks) {
    const auto it = inserts.find(b.name);
    if (it != inserts.end()) b.insert = it->second, b.inserted = true;
  }
  return blocks;
}

inline Point2 Absolute(const DxfBlock& b, const Point2& q) { return {q.first + b.insert.first, q.second + b.insert.second}; }

// The deltas of a grade-rule file: rule n -> per size (dx, dy).
inline std::map<int, std::vector<Point2>> RuleDeltas(const std::string& rul) {
  std::map<int, std::vector<Point2>> rules;
  std::istringstream lines(rul);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("RULE: DELTA ", 0) != 0) continue;
    const int n = std::stoi(line.substr(12));
    std::string deltas;
    std::getline(lines, deltas);
    for (char& c : deltas)
      if (c == ',') c = ' ';
    std::istringstream in(deltas);
    for (Point2 d; in >> d.first >> d.second;) rules[n].push_back(d);
  }
  return rules;
}

}  // namespace tamsu::dxf::testing
