// cad/files: the exchange imports' first look at a file, before it is read
// whole. A DXF block holds one piece of one size, and each of its VERTEX
// and POINT entities becomes at least one element of the store: a block of
// more of them than the store gives out can never be imported, however the
// rest of the file reads.
#pragma once

#include <string>

namespace tamsu::files::exchange {

// Reads the file at `windowsPath` a megabyte at a time. The reason, naming
// the block, when one BLOCK ... ENDBLK holds more VERTEX and POINT entities
// than the store can take; "" otherwise, also when the file cannot be read
// (the reader that follows tells that).
std::string DxfBlockPastTheStore(const std::string& windowsPath);

}  // namespace tamsu::files::exchange
