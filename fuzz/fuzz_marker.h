// fuzz: what the Vudo targets share besides the drive (fuzz_drive.h): one
// marker Program for the whole run, put back before every input into the
// state of a newly made one: each owner is assigned from an untouched
// Program kept beside it, and an owner that cannot be copied (the open word
// file) is made anew in place. The piece set, tens of megabytes of points and
// cell texts, is put back whole only where the target asks for it
// (ResetPieceSet): its copy alone costs more than most readers. Making a
// Program for every input mapped and zeroed all of it anew each time, which
// held these targets to a few inputs a second. Messages are counted away
// instead of shown.
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <string_view>

#include "fuzz/fuzz_drive.h"
#include "marker/program.h"

namespace protamsu::fuzz {

struct SilentMarkerMessages : marker::words::MarkerMessageRecorder {
  int16_t Shown(int16_t, std::string_view) override { return 0; }
};

inline const marker::Program& UntouchedMarkerProgram() {
  static const auto untouched = std::make_unique<const marker::Program>();
  return *untouched;
}

// The Program as newly made but for the piece set, which the last input may
// have left changed; valid until the next call.
inline marker::Program& FreshMarkerProgram() {
  Drive();
  static SilentMarkerMessages silent;
  const marker::Program* untouched = &UntouchedMarkerProgram();
  static const auto program = std::make_unique<marker::Program>();
  // Every owner by name: an owner added to Program stops this from building
  // until it is put back here too.
  auto& [a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16, a17, a18, a19, a20, a21, a22,
         a23] = *program;
  const auto& [b1, b2, b3, b4, b5, b6, b7, b8, b9, b10, b11, b12, b13, b14, b15, b16, b17, b18, b19, b20, b21,
               b22, b23] = *untouched;
  const auto reset = [](auto& owner, const auto& fresh) {
    using Owner = std::remove_cvref_t<decltype(owner)>;
    if constexpr (std::is_same_v<Owner, marker::files::MarkerPieceSet>) {
      // ResetPieceSet, where the target needs it.
    } else if constexpr (std::is_copy_assignable_v<Owner>) {
      owner = fresh;
    } else {
      std::destroy_at(&owner);
      std::construct_at(&owner);
    }
  };
  reset(a1, b1), reset(a2, b2), reset(a3, b3), reset(a4, b4), reset(a5, b5), reset(a6, b6), reset(a7, b7);
  reset(a8, b8), reset(a9, b9), reset(a10, b10), reset(a11, b11), reset(a12, b12), reset(a13, b13);
  reset(a14, b14), reset(a15, b15), reset(a16, b16), reset(a17, b17), reset(a18, b18), reset(a19, b19);
  reset(a20, b20), reset(a21, b21), reset(a22, b22), reset(a23, b23);
  program->words.messages.Recorder = &silent;
  return *program;
}

// Puts the whole piece set back as a new Program has it.
inline void ResetPieceSet(marker::Program& p) { p.pieces = UntouchedMarkerProgram().pieces; }

}  // namespace protamsu::fuzz
