// marker/exchange: the reading of TIIP DXF markers. As in AAMA each piece
// is a block laid by INSERTs, but an entity's role (outline, sew line,
// grain, fold, internal line, notch, drill hole) is given by the group-999
// comment before it ("role[,flag[,notch[,n]]]"), not by its layer. Every
// coordinate and size is divided by the resolution; angles are not.
//
// Like the AAMA reader it fills the exchange's own tables only and stops
// with an ImportFault naming the line at what they cannot hold.
#pragma once

#include "marker/exchange/aama_reader.h"

namespace marker::exchange {

// Reads a whole TIIP marker; its garments are counted (repeated garments,
// or k INSERTs for every block). `options.resolution` is the divisor.
ImportedGarment ReadTiipMarker(dxf::DxfPairReader& reader, vorlix::Tools& tools, float unitFactor,
                               const AamaReadOptions& options);

}  // namespace marker::exchange
