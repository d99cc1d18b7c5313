// cad/store: the layer journal's length before a command's records, so that
// a write that fails part way can take off what the command wrote: a replay
// must not meet a curve's records without their command, nor a command
// without its curve.
#pragma once

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "cad/program.h"
#include "cad/store/layers.h"
#include "platform/paths.h"

namespace tamsu::store {

inline std::filesystem::path LayerJournalPath(const Program& p) {
  return platform::HostPath(LayerMacroFile(p.command.JournalLayer));
}
inline std::uintmax_t LayerJournalLength(const Program& p) {
  std::error_code ec;
  const std::uintmax_t n = std::filesystem::file_size(LayerJournalPath(p), ec);
  return ec ? 0 : n;
}
inline void CutLayerJournal(const Program& p, std::uintmax_t length) {
  std::error_code ec;
  std::filesystem::resize_file(LayerJournalPath(p), length, ec);
}

}  // namespace tamsu::store
