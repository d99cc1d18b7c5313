// cad/files: the pieces of the exchange blocks a layer journal holds. While a
// journal is replayed, the digitizing verb that meets a block's first field
// hands the block to ImportExchangePieces, which reads the rest of it from
// the same journal, grades it to the CurrentSize by the rule rows of the
// size table and builds the piece in the CurrentLayer.
//
// The digitized-piece block ("BF"), as the digitizer's store writes it:
//   "BF", N, M, G, piece number (not used)
//   factor, cosine, sine, origin X, origin Y   the correction of the piece
//   G lines   X, Y, label, 0, 0                  its grade points
//   N lines   X, Y, kind, class, moved flag      class 0 the plain outline
//             (first kind 1, the others their kind - 1), 2 the outline, 1 the
//             seam line, 5 the symbol lines
//   M lines   X, Y, kind, anchor, next           its marks; after one of kind
//             9 a line of four fields and its text
#pragma once

#include <string_view>

namespace tamsu {
struct Program;
}
namespace vb {
class TextReader;
}

namespace tamsu::files {

// Reads the block whose first field `code` was (already read from `f`) and
// builds its piece; f is left after the block. "BF": the digitized piece,
// also added to BF.tmp while a size switch regenerates the exchange blocks.
// A code that is no block's does nothing. A block cut short or a count past
// a list raises the error (vb::Error); what was read is abandoned.
//
// An exchange block's first field holds "AAMA:", "TIIP:" or "Gerber:" (the
// last of them found names its dialect), then the size the block was
// written for: the block keeps that size while the CurrentSize is one of
// the ExchangeSizeList, else it is built as the CurrentSize's own. Its
// counts are checked before anything is read into a list; after the block
// every import list is empty again, built or not.
void ImportExchangePieces(Program& p, std::string_view code, vb::TextReader& f);

// Registers the replay's reader of record -900, the exchange import's size
// list (ExchangeSizeList).
void RegisterExchangeRecords(Program& p);

}  // namespace tamsu::files
