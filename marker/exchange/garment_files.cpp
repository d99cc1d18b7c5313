// marker/exchange: writing the imported garment files (garment_files.h).
#include "marker/exchange/garment_files.h"

#include <filesystem>
#include <system_error>

#include "common/vb_error.h"
#include "common/vb_text_file.h"
#include "platform/paths.h"

namespace marker::exchange {

namespace {

constexpr const char* kTempSuffix = ".~tmp";
constexpr int16_t kGarVersion = 8;
constexpr int16_t kTagStyle = 0, kTagClose = 102;

void WriteLabel(vb::TextWriter& w, const ImportedLabel& l, int16_t tag) {
  w.Write(l.Height, l.Angle, tag);
  w.Write(l.X, l.Y, l.Text);
}

void WritePiece(vb::TextWriter& w, const ImportedGarment& g, const ImportedPiece& pc, bool blockRecords,
                bool oneEach) {
  const ImportedCode& code = g.Codes[static_cast<size_t>(pc.Code - 1)];
  const int16_t zero = 0;
  w.Write(pc.GrainAngle, zero, int16_t{101});
  w.Write(pc.GrainEnd[0], pc.GrainEnd[1], int16_t{103});
  w.Write(pc.GrainStart[0], pc.GrainStart[1], int16_t{104});
  WriteLabel(w, pc.Name, 105);
  WriteLabel(w, pc.Category, 106);
  WriteLabel(w, pc.Annotation, 109);
  // A marker's pieces are each laid once: their count is 1.
  const int16_t quantity = oneEach ? int16_t{1} : KindCopiesOf(code.KindQuantities[static_cast<size_t>(pc.Kind - 1)]);
  w.Write(quantity, zero, int16_t{110});
  if (blockRecords) {
    w.Write(zero, zero, int16_t{121});
    w.Write(pc.CentreX, pc.CentreY, pc.BlockName);
  }
  w.Write(pc.XMin, pc.XMax, int16_t{100});
  w.Write(pc.YMin, pc.YMax, int16_t{100});
  for (const ImportPoint& pt : pc.Outline) w.Write(pt.X, pt.Y, pt.Mark);
  for (size_t i = 0; i < pc.Inner.size(); ++i) {
    const ImportPoint& pt = pc.Inner[i];
    if (pt.Mark == 50 && i + 2 < pc.Inner.size()) {
      const ImportPoint& second = pc.Inner[i + 1];
      const size_t number = static_cast<size_t>(pc.Inner[i + 2].X);
      w.Write(pt.X, pt.Y, pt.Mark);
      w.Write(second.X, second.Y, number >= 1 && number <= g.Texts.size() ? g.Texts[number - 1] : std::string());
      i += 2;
      continue;
    }
    w.Write(pt.X, pt.Y, pt.Mark);
  }
  w.Write(zero, zero, int16_t{-1});
}

}  // namespace

std::string GarmentSizePath(const std::string& base, const std::string& code) { return base + code + ".Gam"; }

std::vector<StagedFile> WriteStagedGarment(const ImportedGarment& g, const std::string& base, float unitFactor,
                                           bool blockRecords, bool oneEach) {
  std::vector<StagedFile> files;
  try {
    const std::string gar = base + ".Gar";
    files.push_back({gar + kTempSuffix, gar});
    vb::TextWriter w(files.back().temp);
    const int16_t kinds = g.Codes.empty() ? int16_t{0} : g.Codes.front().Kinds();
    w.Write(kGarVersion, unitFactor, int16_t{0}, static_cast<int16_t>(g.Codes.size()), kinds);
    for (const ImportedCode& c : g.Codes) w.Write(c.Name);
    if (!g.Codes.empty() && !g.Codes.front().StyleName.empty())
      w.Write(kTagStyle, g.Codes.front().StyleName, std::string());
    w.Write(kTagClose, std::string(), std::string());
    w.Close();
    for (size_t c = 0; c < g.Codes.size(); ++c) {
      const std::string gam = GarmentSizePath(base, g.Codes[c].Name);
      files.push_back({gam + kTempSuffix, gam});
      vb::TextWriter s(files.back().temp);
      for (const ImportedPiece& pc : g.Pieces)
        if (pc.Code == static_cast<int16_t>(c + 1)) WritePiece(s, g, pc, blockRecords, oneEach);
      s.Close();
    }
  } catch (const vb::Error& e) {
    RemoveStaged(files);
    throw vb::Error(e.number, files.back().target + ": " + e.description);
  }
  return files;
}

bool PutInPlace(const std::vector<StagedFile>& files, std::string* why) {
  namespace fs = std::filesystem;
  for (const StagedFile& f : files) {
    std::error_code ec;
    const fs::path target = platform::HostPath(f.target);
    const fs::file_status st = fs::status(target, ec);
    if (!ec && fs::exists(st) && (st.permissions() & fs::perms::owner_write) == fs::perms::none) {
      *why = f.target + ": " + vb::ErrorDescription(vb::kErrPathFileAccess);
      RemoveStaged(files);
      return false;
    }
  }
  for (const StagedFile& f : files) {
    std::error_code ec;
    fs::rename(platform::HostPath(f.temp), platform::HostPath(f.target), ec);
    if (ec) {
      *why = f.target + ": " + ec.message();
      RemoveStaged(files);
      return false;
    }
  }
  return true;
}

void RemoveStaged(const std::vector<StagedFile>& files) {
  for (const StagedFile& f : files) {
    std::error_code ec;
    std::filesystem::remove(platform::HostPath(f.temp), ec);
  }
}

}  // namespace marker::exchange
