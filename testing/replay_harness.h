// testing: the live-vs-replay harness. A test draws on a journaled layer as
// the user does (palette buttons, clicks and typed values through the
// command driver); the harness dumps the store, regenerates the layer from
// its journal with ReplayLayerMacro, dumps again and does it once more,
// reading the journal taken apart once as a regrade's sizes do, so a test
// can require that the replay rebuilds exactly what the live commands made,
// every time and either way, without touching the journal.
//
//   ReplayHarness replay{p};
//   ... draw ...
//   const ReplayHarness::Outcome o = replay.LiveAgainstReplay();
//   EXPECT_EQ(o.replayed, o.live);
#pragma once

#include <string>
#include <vector>

#include "cad/command/command_state.h"
#include "cad/grading/replay.h"
#include "cad/program.h"
#include "cad/store/layers.h"
#include "cad/store/store_debug.h"
#include "common/vb_error.h"
#include "common/vb_text_file.h"

namespace protamsu::testing {

class ReplayHarness {
 public:
  explicit ReplayHarness(tamsu::Program& p) : p_(p) {}

  // What one comparison found.
  struct Outcome {
    std::string live;      // DumpStore after the live commands
    std::string replayed;  // after the first regeneration
    std::string again;     // after the second, from the parsed journal
    std::string ring;      // CheckRing after the second; "" when it holds
    std::vector<std::string> journalBefore, journalAfter;
  };

  // Empties the current layer as a regrade does before a size (its
  // elements freed, its numbering from the start) and replays its journal
  // in the program's CurrentSize, with journaling off and the engine busy.
  // As in every regeneration of the program, a piece being built or
  // selected is dropped by the replay itself, before the journal's first
  // command: the harness holds nothing back from it.
  void Regenerate() {
    auto& c = p_.command;
    auto& l = p_.layers;
    const int16_t n = l.CurrentLayer;
    tamsu::store::DrawLayerElements(p_, 0);
    l.LayerPointCounter[n] = l.LayerObjectCounter[n] = l.LayerCommandCount[n] = 0;
    const int16_t busy = c.BusyMode;
    c.BusyMode = tamsu::command::kBusyReplay;
    tamsu::grading::ReplayLayerMacro(p_);
    c.BusyMode = busy;
  }

  Outcome LiveAgainstReplay() {
    Outcome o;
    o.journalBefore = Journal();
    o.live = tamsu::store::DumpStore(p_);
    Regenerate();
    o.replayed = tamsu::store::DumpStore(p_);
    {
      const tamsu::grading::ParsedJournalHold parsed(p_);
      Regenerate();
    }
    o.again = tamsu::store::DumpStore(p_);
    o.ring = tamsu::store::CheckRing(p_);
    o.journalAfter = Journal();
    return o;
  }

  // The lines of the current layer's journal.
  std::vector<std::string> Journal() const {
    std::vector<std::string> lines;
    try {
      vb::TextReader in(tamsu::store::LayerMacroFile(p_.layers.CurrentLayer));
      while (!in.Eof()) lines.push_back(in.LineInput());
    } catch (const vb::Error& e) {
      if (e.number != vb::kErrFileNotFound) throw;
    }
    return lines;
  }

 private:
  tamsu::Program& p_;
};

}  // namespace protamsu::testing
