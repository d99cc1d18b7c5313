// marker/exchange: the reading of AAMA DXF piece data, shared by the
// garment import and the marker imports. A piece is a block (or, in a file
// without blocks, what the ENTITIES section draws); its outline, sew line,
// internal lines, notches, drill holes, grain and fold lines lie on
// numbered layers, its attributes are "KEY: value" texts.
//
// The reader fills its own tables only: codes, pieces relative to their
// centres, their texts. The marker is not touched; the caller writes the
// garment files from these tables once the whole file was read. Anything
// the tables cannot hold (a bad number, an 81st code, a 401st piece in a
// code, a 4,001st piece, a full buffer) stops the read with an ImportFault
// naming the line.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <string_view>
#include <vector>

#include "common/dxf_text.h"
#include "marker/exchange/exchange_state.h"

namespace vorlix {
class Tools;
}

namespace marker::exchange {

inline constexpr int16_t kImportCodeLimit = 80;
inline constexpr int16_t kImportKindLimit = 400;
inline constexpr int16_t kImportPieceLimit = 4000;
inline constexpr int32_t kImportPiecePoints = 25600;  // outline or inner slots of one piece

struct ImportFault {
  int64_t line = 0;  // 0: not at a line of the file
  std::string reason;
};

struct ImportedLabel {
  float Height = 0, Angle = 0, X = 0, Y = 0;
  std::string Text;
};

struct ImportedPiece {
  int16_t Code = 0;  // 1-based in ImportedGarment::Codes
  int16_t Kind = 0;  // its kind number in the code
  std::vector<ImportPoint> Outline, Inner;  // relative to the centre; a text's third slot holds its number
  float CentreX = 0, CentreY = 0;           // in file coordinates
  float XMin = 0, XMax = 0, YMin = 0, YMax = 0;
  float GrainAngle = 0;
  std::array<float, 2> GrainStart{}, GrainEnd{};
  ImportedLabel Name, Category, Annotation;
  std::string BlockName;
};

struct ImportedCode {
  std::string Name;
  std::string StyleName;
  std::vector<std::string> KindNames;     // kind 1 first
  std::vector<int16_t> KindQuantities;    // 0: none given
  // The marker reading's garment count: Garments garments of
  // KindsPerGarment kinds (0: every piece read is a kind of one garment).
  int16_t Garments = 1;
  int16_t KindsPerGarment = 0;
  int16_t Kinds() const { return KindsPerGarment > 0 ? KindsPerGarment : static_cast<int16_t>(KindNames.size()); }
};

// A laid piece of a marker file: an INSERT of its block.
struct ImportedInsert {
  std::string Block;
  float X = 0, Y = 0;  // the insertion point
  float Rotation = 0;  // degrees
  float XScale = 0;    // -1: mirrored in x (0: not given)
  float YScale = 0;    // -1: mirrored in y (0: not given)
};

inline constexpr int16_t kImportInsertLimit = 4000;

struct ImportedGarment {
  std::vector<ImportedCode> Codes;
  std::vector<ImportedPiece> Pieces;
  std::vector<std::string> Texts;   // text number n is Texts[n - 1]
  std::optional<float> UnitFactor;  // from a "UNIT" text
  std::optional<float> FabricWidth; // from a "WIDTH" text
  // The marker reading's.
  std::vector<ImportedInsert> Inserts;
  int16_t BundleCount = 0;  // comments equal to the first "BUNDLE" one
  bool Blocks = false;      // the pieces were blocks (else the entities drew them)
};

// How a file is read: as a garment, or as a marker, whose coordinates and
// sizes are divided by `resolution` (0 counts as 1), whose INSERTs lay the
// pieces and whose "BUNDLE" comments count garments.
struct AamaReadOptions {
  bool marker = false;
  float resolution = 1;
  bool tiip = false;  // the TIIP dialect (tiip_reader.h), a marker too
};

// A size text's value as a code name that is also a safe part of a file
// name: \ / : * ? " < > |, control characters and ".." become "_"; an empty
// name is "Null".
std::string SafeCodeName(std::string_view name);

// The INSERTs of each block name, as indexes into Inserts in file order.
// Built once, so that a marker's many pieces and INSERTs are matched in
// linear time.
std::unordered_map<std::string, std::vector<size_t>> InsertsByBlock(const ImportedGarment& g);

// The marker reading's garments of each code: by the "BUNDLE" comments when
// there are any, else by comparing the pieces of the code for repeated
// garments (the same point counts, outlines within a thousandth), else by
// INSERTs when every block of the code is named by the same number k > 1 of
// them (k garments of every piece). Sets Garments and KindsPerGarment.
void CountImportedGarments(ImportedGarment& g);

// Reads a whole AAMA file. `unitFactor` is the marker's (for the drill
// mark's 2.5 mm), `sections` the curve refit's setting. Raises
// ImportFault; the file errors of vb pass through.
ImportedGarment ReadAamaGarment(dxf::DxfPairReader& reader, vorlix::Tools& tools, float unitFactor,
                                int16_t sections, const AamaReadOptions& options = {});

}  // namespace marker::exchange
