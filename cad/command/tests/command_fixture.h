// The command engine's test fixture: the shared program fixture, without
// windows unless a case asks for them, with a journaled layer, driven as the palettes, the picks and the keyboard
// drive it: a command is defined and started, its steps are answered, it
// executes through a registered family executor and its journal lines are
// checked byte for byte.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <locale>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cad/command/command.h"
#include "cad/command/journal.h"
#include "cad/words/messages.h"
#include "cad/program.h"
#include "geometry/tools_implementation.h"
#include "cad/store/element_store.h"
#include "cad/store/layers.h"
#include "geometry/tools.h"
#include "common/vb_text_file.h"
#include "platform/canvas.h"
#include "platform/paths.h"
#include "platform/ui_test_backend.h"
#include "testing/command_driver.h"
#include "testing/program_fixture.h"


namespace tamsu::command {

namespace fs = std::filesystem;

struct StepDef {
  int16_t kind;
  int16_t op = 0;
  const char* pickMode = "";
  const char* prompt = "";
};

class CommandTest;
inline CommandTest* current = nullptr;  // the running test, for the plain executors below

class CommandTest : public protamsu::testing::ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    p.os = nullptr;  // nothing is shown, unless a case gives the program windows
    current = this;
    auto& c = p_->command;
    command::SelectLayer(*p_, 8, 0);  // a fresh journaled layer: its journal holds the opening lines
    header_ = Journal();
    ASSERT_EQ(std::count(header_.begin(), header_.end(), '\n'), 7);
    c.SessionDateStamp = " [2026/12/26]";
    p_->layers.LayerCommandCount[8] = 13;
    for (auto [element, number] : std::map<int16_t, int16_t>{{103, 3}, {117, 17}, {104, 4}, {102, 2}})
      p_->store.ElemNumber[element] = number;
    p_->messages.Recorder = &recorder_;
    p_->words.FormWords = &wordsRecorder_;
    RegisterExecutor(*p_, ExecutorId::RunDartCommand, [](Program& p) {
      ++current->executed_;
      p.command.record.CommandDone = current->takesEffect_ ? 1 : 0;
    });
  }

  // A palette button: clear what runs, write the record, start.
  void Define(const std::string& name, std::vector<StepDef> steps, int16_t repeat = 0) {
    std::vector<protamsu::testing::CommandDriver::Step> defs;
    for (const StepDef& s : steps) defs.emplace_back(s.kind, s.pickMode, "", s.op, s.prompt);
    run_.Define(name, defs, repeat);
  }
  // A pick accepted by the pick validation.
  void Pick(int16_t snap, float x, float y, int16_t object = 0, int16_t element = 0) {
    auto& in = p_->command.input;
    const int i = p_->command.record.CurrentStep - 1;
    in.StepSnapKind[i] = snap;
    in.StepX[i] = x;
    in.StepY[i] = y;
    in.StepPickObject[i] = object;
    in.StepPickElement[i] = element;
    AdvanceStep(*p_);
  }
  // A value accepted by the keyboard check.
  void Type(float value, const std::string& text = "", bool journaledText = false) {
    auto& in = p_->command.input;
    const int i = p_->command.record.CurrentStep - 1;
    in.StepValue[i] = value;
    in.StepText[i] = text;
    in.StepValueHasText[i] = journaledText ? 1 : 0;
    AdvanceStep(*p_);
  }
  // The journal as written, without the opening lines of the layer.
  std::string Journal(int16_t layer = 8) const {
    std::ifstream f(platform::HostPath(store::LayerMacroFile(layer)), std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    std::string text = ss.str();
    if (layer == 8 && text.compare(0, header_.size(), header_) == 0) text.erase(0, header_.size());
    return text;
  }

  // Gives the program the test window system with these forms registered;
  // they are logged as they show and unload.
  void UseWindows(std::initializer_list<std::string> forms) {
    p.os = os.get();
    for (const std::string& name : forms)
      platform::ui::Register(t.ui, name, [this, name](platform::ui::Form& f) {
        f.on.Load = [this, name](platform::ui::Form&) { calls_.push_back("Load " + name); };
        f.on.Unload = [this, name](platform::ui::Form&, int16_t&) { calls_.push_back("Unload " + name); };
      });
  }

  Program* const p_ = &p;  // the program, by the name the engine's cases use
  protamsu::testing::CommandDriver run_{p};
  std::string header_;  // the opening lines SelectLayer wrote
  std::vector<std::pair<int16_t, std::string>> messages_;
  // Keeps each message in messages_ and answers `answer`.
  struct Recorder : words::MessageRecorder {
    explicit Recorder(CommandTest& t) : t(t) {}
    int16_t Shown(int16_t n, std::string_view text) override {
      t.messages_.push_back({n, std::string(text)});
      return answer;
    }
    CommandTest& t;
    int16_t answer = 0;
  } recorder_{*this};
  std::vector<std::string> calls_;
  struct Words { std::string loader; int16_t group, item; };  // loader: its word domain
  std::vector<Words> words_;
  // Keeps each ask of a form word loader in words_ and puts a prompt of its own.
  struct WordsRecorder : words::FormWordsRecorder {
    explicit WordsRecorder(CommandTest& t) : t(t) {}
    void Loaded(std::string_view domain, int16_t group, int16_t item) override {
      t.words_.push_back({std::string(domain), group, item});
      t.p_->command.record.StepPrompts[0] = "words " + std::to_string(group) + "," + std::to_string(item);
    }
    CommandTest& t;
  } wordsRecorder_{*this};
  int16_t& CurrentObject() { return p_->store.CurrentObject; }
  // The work buffers' markers are erased on every redraw of the buffers: the
  // erase leaves the colour memory of each buffer it took off at 0.
  void MarkBuffersShown() { p_->redraw.BufferColourMemory = {5, 5, 5, 5, 5}; }
  bool BufferMarkersErased() const {
    for (int16_t m : p_->redraw.BufferColourMemory)
      if (m == 0) return true;
    return false;
  }
  int executed_ = 0;
  bool takesEffect_ = true;
};

}  // namespace tamsu::command
