// cad/files: the lines of a layer journal block as the graph file and the
// rule table hold them: plain data, kept by the file readers and the
// files' state alike.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tamsu::files {

// The lines of a layer journal block, held in one text: a line costs its
// bytes and its start, not a string of its own, so a long journal is held
// at about its size.
class JournalLines {
 public:
  void push_back(std::string_view line) {
    // Taken into pieces of a megabyte that never move, so the text does
    // not grow by copies of itself.
    if (chunks_.empty() || chunks_.back().capacity() - chunks_.back().size() < line.size()) {
      chunks_.emplace_back();
      chunks_.back().reserve(std::max(kChunk, line.size()));
    }
    std::string& c = chunks_.back();
    // The starts too go into blocks that never move: a vector of them grown
    // by doubling would hold three times their size while it moves. The
    // first block grows as a small journal needs it.
    if (starts_.empty() || starts_.back().size() == kStartBlock) {
      starts_.emplace_back();
      if (starts_.size() > 1) starts_.back().reserve(kStartBlock);
    }
    starts_.back().push_back((static_cast<uint64_t>(chunks_.size() - 1) << 32) | c.size());
    ++count_;
    c += line;
  }
  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  std::string_view operator[](size_t k) const {
    const uint64_t at = Start(k);
    const std::string& c = chunks_[at >> 32];
    const size_t begin = at & 0xFFFFFFFFu;
    const size_t end = k + 1 < count_ && (Start(k + 1) >> 32) == (at >> 32) ? (Start(k + 1) & 0xFFFFFFFFu) : c.size();
    return std::string_view(c).substr(begin, end - begin);
  }
  std::vector<std::string> Strings() const {
    std::vector<std::string> out;
    for (size_t k = 0; k < size(); ++k) out.emplace_back((*this)[k]);
    return out;
  }

 private:
  static constexpr size_t kChunk = size_t{1} << 20;
  static constexpr size_t kStartBlock = size_t{1} << 16;
  uint64_t Start(size_t k) const { return starts_[k / kStartBlock][k % kStartBlock]; }
  std::vector<std::string> chunks_;
  // A line's piece (high half) and its place in it, kStartBlock a block.
  std::vector<std::vector<uint64_t>> starts_;
  size_t count_ = 0;
};

}  // namespace tamsu::files
