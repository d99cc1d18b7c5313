// marker/words: the piece set's limit and fault messages (piece_set_messages.h).
#include "marker/words/piece_set_messages.h"

#include <string>

#include "marker/program.h"
#include "marker/words/messages.h"
#include "marker/words/words.h"

namespace marker::words {

namespace {

const char* EnglishWord(int16_t record) {
  switch (record) {
    case kWordOver80Codes: return "Over 80 Code";
    case kWordOver4000Pieces: return "Over 4000 Pieces";
    case kWordOverPoints: return "Over 688000 Points";
    case kWordMaybeLoseData: return "Maybe Lose Some Datas";
    case kWordOverFabricWidth: return "Over Width of Fabric";
    case kWordGarmentUnreadable: return "This garment file cannot be read; the marker is unchanged:";
    case kWordPiecePoints: return "A piece has more than 25600 points; the marker is unchanged:";
    default: return "";
  }
}

}  // namespace

void ShowPieceSetMessage(Program& p, int16_t record, std::string_view extra) {
  std::string text;
  RunMarkerWordLoader(p, kDomainMakMess, [&] { text = ReadMarkerWord(p, record); });
  if (text.empty()) text = EnglishWord(record);
  if (!extra.empty()) text += p.words.messages.LineBreak + std::string(extra);
  MarkerMessage(p, kMkMsgPreparedError, text);
}

}  // namespace marker::words
