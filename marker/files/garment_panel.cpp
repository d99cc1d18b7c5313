// marker/files: the garment panel GarFileFrm (file_panels.h).
#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "common/vb_error.h"
#include "common/vb_text_file.h"
#include "marker/command/engine.h"
#include "marker/exchange/exchange.h"
#include "marker/files/assort_flags.h"
#include "marker/files/file_panels.h"
#include "marker/files/garment_format.h"
#include "marker/files/garments.h"
#include "marker/program.h"
#include "marker/shell/panels.h"
#include "marker/view/marker_window.h"
#include "marker/words/forms.h"
#include "marker/words/messages.h"
#include "marker/words/words.h"
#include "platform/paths.h"
#include "platform/services.h"

namespace marker::files {

namespace {

namespace ui = platform::ui;

constexpr std::string_view kWindow = "GarFileFrm";
constexpr int16_t kFormNumber = 30;
constexpr int16_t kGarmentWords = 2, kCaptionItem = 10;
constexpr float kTw = ui::kTwipsPerPixel;
constexpr float kWidth = 7800, kHeight = 2505;  // twips, the frame height added

// The count "Assort" and "Assort = n" edit: the change while adding or
// taking away, else the assortment itself.
int16_t& EditedCount(MarkerPieceSet& m, int16_t code) {
  MarkerCode& c = m.Code(code);
  return m.AssortMode != 0 ? c.CodeAssortDelta : c.CodeAssortCount;
}

bool ChosenCode(const MarkerPieceSet& m) {
  return m.SelectedGarmentSize >= 1 && m.SelectedGarmentSize <= m.GarmentCodeCount;
}

// A button that first cancels the running command.
template <void (*Run)(Program&)>
void CancelThen(Program& p) {
  command::CancelMarkerCommand(p);
  Run(p);
}

// The panel closes after its action unless it is pinned.
void CloseAfterAction(Program& p) {
  p.steps.PanelActionFlag = 1;
  command::RefreshMarkerPrompt(p);
}

// A setter of a box's value that does not run the box's own click.
void ShowValue(Program& p, ui::Control& c, int32_t value) {
  int16_t& filling = p.shell.FormLoadingFlag;
  const int16_t was = filling;
  filling = 1;
  ui::SetValue(p.os->windows, c, value);
  filling = was;
}

// "Assort" shows the chosen code's edited count when the list offers it.
void ShowChosenCount(Program& p, ui::Form& f) {
  MarkerPieceSet& m = p.pieces;
  ui::Control& assort = f.Get("AssortCmb");
  if (assort.listIndex < 0 || !ChosenCode(m)) return;
  const int16_t count = EditedCount(m, m.SelectedGarmentSize);
  if (count < 0 || m.AssortCapacity < count || count >= static_cast<int16_t>(assort.items.size())) return;
  assort.listIndex = count;
  assort.text = assort.items[static_cast<size_t>(count)];
}

void RefreshAssortChoice(Program& p, ui::Form& f) {
  const bool replacing = p.pieces.AssortMode == 0;
  for (int16_t i = 0; i <= 3; ++i) ShowValue(p, f.Get("AssortZero", i), !replacing && i == 0 ? 1 : 0);
  ShowChosenCount(p, f);
}

void CodeChosen(Program& p, ui::Control& codes) {
  MarkerPieceSet& m = p.pieces;
  if (codes.listIndex < 0) return;
  m.SelectedGarmentSize = static_cast<int16_t>(codes.listIndex + 1);
  if (m.SelectedGarmentSize > m.GarmentCodeCount) m.SelectedGarmentSize = 1;
  ui::Control& assort = codes.form->Get("AssortCmb");
  if (assort.listIndex < 0) return;
  // A garment of no points and no pieces fits any number of times: the
  // list then offers only 0.
  const int16_t capacity = std::max<int16_t>(view::MarkerCodeCapacity(p), 0);
  ui::ClearList(assort);
  for (int16_t k = 0; k <= capacity; ++k) ui::AddItem(assort, std::to_string(k));
  assort.listIndex = 0;
  assort.text = assort.items[0];
  ShowChosenCount(p, *codes.form);
}

void AssortmentOk(Program& p) {
  command::CancelMarkerCommand(p);
  MarkerPieceSet& m = p.pieces;
  if (m.GarmentCodeCount <= 0) {
    CloseAfterAction(p);
    return;
  }
  if (m.AssortMode == 0) {
    bool any = false;
    for (int16_t c = 1; c <= m.GarmentCodeCount; ++c) any = any || m.Code(c).CodeAssortCount != 0;
    if (!any) return;
  }
  // The panel closes first: its unload cancels whatever command is set.
  CloseAfterAction(p);
  command::MarkerStepTable& s = p.steps;
  s.MarkerCommandKeyword = m.AssortMode == 1 ? "AddAssort" : m.AssortMode == -1 ? "DelAssort" : "Assortment";
  s.StepCount = 0;
  command::ExecuteMarkerCommand(p);
  command::EndMarkerCommand(p);
  ResetAssortFlags(p);
  view::FillMarkerCodeList(p);
}

void RotateClicked(Program& p, ui::Control& box) {
  if (p.shell.FormLoadingFlag != 0) return;
  shell::MarkerSettings& set = p.shell.settings;
  set.LoadRotateFlag = box.value == 1 ? int16_t{1} : int16_t{0};
  command::CancelMarkerCommand(p);
  if (set.LoadRotateFlag != 0) {
    set.LoadRotation = 90;
    command::MarkerStepTable& s = p.steps;
    s.MarkerCommandKeyword = "LoadRotAng";
    s.StepCount = 1;
    s.Kind[1] = command::kStepValue;
    s.Mode[1].clear();
    s.Check[1] = "<> 0";
    s.Code[1] = 0;
    s.Prompt[1] = "Input Angle of Rotate for Loading Pattern";
    s.RepeatStep = 0;
    command::StartMarkerStep(p);
  } else {
    set.LoadRotation = 0;
  }
  words::UpdateRotateCaption(p);
}

// A check box of "Assortment" that sets AssortMode to `mode` when ticked.
void AssortModeClicked(Program& p, ui::Control& box, int16_t mode, std::string_view other) {
  if (p.shell.FormLoadingFlag != 0) return;
  ui::Form& f = *box.form;
  if (box.value == 1) {
    ShowValue(p, f.Get(other), 0);
    ShowValue(p, f.Get("OneArtiOneCor"), 0);
    p.shell.settings.GarOneArtOneCor = 0;
    p.pieces.AssortMode = mode;
  } else {
    p.pieces.AssortMode = 0;
  }
  RefreshAssortChoice(p, f);
}

struct Button {
  const char* name;
  const char* caption;
  void (*click)(Program&);
};

void Design(Program& p, ui::Form& f) {
  f.caption = "GarPcs";
  f.borderStyle = ui::BorderStyle::FixedToolWindow;
  f.width = kWidth;
  f.height = kHeight + p.shell.WindowFrameHeight * kTw;
  auto at = [](ui::Control& c, float left, float top, float width, float height = 22) {
    c.left = left * kTw, c.top = top * kTw, c.width = width * kTw, c.height = height * kTw;
    return &c;
  };
  // The file column.
  ui::Control& rot = f.Add(ui::Kind::CheckBox, "Rot90");
  rot.caption = "Rotate 90";
  at(rot, 6, 4, 100);
  rot.on.Click = [&p](ui::Control& c) { RotateClicked(p, c); };
  const Button kFiles[] = {
      {"LoadGarPcs", "LOAD GarPcs", CancelThen<LoadGarmentsIntoMarker>},
      {"AddLoadGar", "Add LOAD", CancelThen<AddGarmentsToMarker>},
      {"DelGarPcs", "Delete GarPcs", DeleteGarmentFiles},
      {"LoadAAMAGraph", "LOAD AAMA", CancelThen<exchange::MkImportAamaGarment>},
      {"SaveAAMAGraph", "SAVE AAMA", CancelThen<exchange::MkExportAamaGarment>},
  };
  float top = 30;
  for (const Button& b : kFiles) {
    ui::Control& c = f.Add(ui::Kind::CommandButton, b.name);
    c.caption = b.caption;
    at(c, 6, top, 100);
    top += 26;
    c.on.Click = [&p, click = b.click](ui::Control&) { click(p); };
  }

  // The assortment.
  ui::Control& frame = f.Add(ui::Kind::Frame, "Frame1");
  frame.caption = "Assortment";
  at(frame, 112, 0, 270, 160);
  ui::Control* in = &frame;
  auto box = [&](const char* name, const char* caption, float left, float top2) -> ui::Control& {
    ui::Control& c = f.Add(ui::Kind::CheckBox, name, in);
    c.caption = caption;
    at(c, left, top2, 100);
    return c;
  };
  box("AddAssort", "Add Assort", 6, 16).on.Click = [&p](ui::Control& c) { AssortModeClicked(p, c, 1, "DelAssort"); };
  box("DelAssort", "Del. Assort", 6, 40).on.Click = [&p](ui::Control& c) { AssortModeClicked(p, c, -1, "AddAssort"); };
  box("OneArtiOneCor", "1 Arti. 1 Cor.", 6, 64).on.Click = [&p](ui::Control& c) {
    if (p.shell.FormLoadingFlag != 0) return;
    p.shell.settings.GarOneArtOneCor = c.value == 1 ? int16_t{1} : int16_t{0};
    if (c.value != 1) return;
    // Clearing the two boxes through their own clicks sets AssortMode 0.
    for (const char* name : {"AddAssort", "DelAssort"}) ui::SetValue(p.os->windows, c.form->Get(name), 0);
  };
  box("DspQuantity", "Dsp. Quantity", 6, 88).on.Click = [&p](ui::Control& c) {
    if (p.shell.FormLoadingFlag != 0) return;
    p.pieces.DspQuantityOption = p.shell.settings.GarDspQuantity = c.value == 1 ? int16_t{1} : int16_t{0};
  };
  ui::Control& rename = f.Add(ui::Kind::CommandButton, "NewGarPcs", in);
  rename.caption = "New GarPcs";
  at(rename, 6, 114, 100, 24);
  rename.on.Click = [&p](ui::Control&) { RenameGarment(p); };
  for (int16_t i = 0; i <= 3; ++i) {
    ui::Control& o = f.Add(ui::Kind::OptionButton, "AssortZero", in, i);
    o.caption = "Assort = " + std::to_string(i);
    at(o, 112, 16 + 24 * static_cast<float>(i), 80);
    o.on.Click = [&p, i](ui::Control& c) {
      if (p.shell.FormLoadingFlag != 0) return;
      MarkerPieceSet& m = p.pieces;
      for (int16_t code = 1; code <= m.GarmentCodeCount; ++code) EditedCount(m, code) = i;
      ShowChosenCount(p, *c.form);
    };
  }
  ui::Control& codeLb = f.Add(ui::Kind::Label, "CodeLb", in);
  codeLb.caption = "Code";
  at(codeLb, 196, 16, 66, 16);
  ui::Control& codes = f.Add(ui::Kind::ComboBox, "CodeCmb", in);
  codes.comboStyle = 2;
  at(codes, 196, 32, 66);
  codes.on.Click = [&p](ui::Control& c) { CodeChosen(p, c); };
  ui::Control& assortLb = f.Add(ui::Kind::Label, "AssortLb", in);
  assortLb.caption = "Assort";
  at(assortLb, 196, 60, 66, 16);
  ui::Control& assort = f.Add(ui::Kind::ComboBox, "AssortCmb", in);
  assort.comboStyle = 2;
  at(assort, 196, 76, 66);
  assort.on.Click = [&p](ui::Control& c) {
    MarkerPieceSet& m = p.pieces;
    if (c.listIndex < 0 || !ChosenCode(m)) return;
    EditedCount(m, m.SelectedGarmentSize) = static_cast<int16_t>(c.listIndex);
  };
  ui::Control& ok = f.Add(ui::Kind::CommandButton, "AssortmentNo", in);
  ok.caption = "OK";
  at(ok, 196, 114, 66, 24);
  ok.on.Click = [&p](ui::Control&) { AssortmentOk(p); };

  // The NC symmetry marks of stock pieces.
  ui::Control& nc = f.Add(ui::Kind::Frame, "Frame2");
  nc.caption = "NC Symmetry";
  at(nc, 388, 0, 120, 134);
  in = &nc;
  box("NcSymmNoRot", "not to Rotation", 6, 16).on.Click = [&p](ui::Control& c) {
    if (p.shell.FormLoadingFlag != 0) return;
    p.shell.NcSymmetryNoRotation = c.value == 1 ? int16_t{1} : int16_t{0};
  };
  const struct {
    const char* name;
    const char* caption;
    int16_t mode;
  } kSymmetry[] = {{"NCHorSym", "Hor. Sym.", 1}, {"NCVertSym", "Vert. Sym.", 2}, {"EndtNCSymmetry", "End Sym.", 0}};
  top = 42;
  for (const auto& b : kSymmetry) {
    ui::Control& c = f.Add(ui::Kind::CommandButton, b.name, in);
    c.caption = b.caption;
    at(c, 6, top, 100);
    top += 26;
    c.on.Click = [&p, mode = b.mode](ui::Control&) { p.shell.NcSymmetryMode = mode; };
  }

  f.on.Load = [&p](ui::Form& form) {
    command::CancelMarkerCommand(p);
    view::FillMarkerCodeList(p);
    const float size = p.shell.settings.MarkerEnglishFlag != 0 ? 10 : 12;
    form.Get("CodeCmb").fontSize = size;
    form.Get("AssortCmb").fontSize = size;
  };
  f.on.Activate = [&p](ui::Form& form) {
    int16_t& filling = p.shell.FormLoadingFlag;
    const int16_t was = filling;
    filling = 1;
    ui::Ui& u = p.os->windows;
    const MarkerPieceSet& m = p.pieces;
    ui::SetValue(u, form.Get("Rot90"), p.shell.settings.LoadRotateFlag != 0 ? 1 : 0);
    ui::SetValue(u, form.Get("AddAssort"), m.AssortMode == 1 ? 1 : 0);
    ui::SetValue(u, form.Get("DelAssort"), m.AssortMode == -1 ? 1 : 0);
    ui::SetValue(u, form.Get("DspQuantity"), m.DspQuantityOption != 0 ? 1 : 0);
    ui::SetValue(u, form.Get("OneArtiOneCor"), p.shell.settings.GarOneArtOneCor != 0 ? 1 : 0);
    ui::SetValue(u, form.Get("NcSymmNoRot"), p.shell.NcSymmetryNoRotation != 0 ? 1 : 0);
    RefreshAssortChoice(p, form);
    filling = was;
  };
  f.on.Unload = [&p](ui::Form&, int16_t&) {
    command::CancelMarkerCommand(p);
    shell::ReleasePanelToolbarButton(p);
    words::ShowMarkerForm(p, -kFormNumber);
  };
}

// Why a code name cannot name a pattern file beside its garment file, empty
// when it can.
std::string BadCodeName(const std::string& name) {
  if (name.empty()) return "empty code name";
  if (name.find_first_of("\\/:") != std::string::npos || name.find("..") != std::string::npos)
    return "code name not a file name: " + name;
  return {};
}

bool Exists(const std::string& windowsPath) {
  std::error_code ec;
  return std::filesystem::is_regular_file(platform::HostPath(windowsPath), ec);
}

void Refuse(Program& p, const std::string& path, const std::string& why) {
  words::MarkerMessage(p, words::kMkMsgPreparedError, path + p.words.messages.LineBreak + why);
}

}  // namespace

void DeleteGarmentFiles(Program& p) {
  command::CancelMarkerCommand(p);
  CloseAfterAction(p);
  std::string path;
  if (!ChooseGarmentPath(p, true, path)) return;
  GarmentFileData data;
  try {
    vb::TextReader r(path);
    data = ReadGarmentFile(r, kMaxMarkerCodes);
  } catch (const vb::Error& e) {
    Refuse(p, path, e.description);
    return;
  }
  if (data.overCodes) {
    Refuse(p, path, "more than 80 codes");
    return;
  }
  const std::string base = GarmentBaseOf(path);
  std::vector<std::string> patterns;
  for (const std::string& code : data.codeNames) {
    if (const std::string why = BadCodeName(code); !why.empty()) {
      Refuse(p, path, why);
      return;
    }
    patterns.push_back(base + code + ".Gam");
    if (!Exists(patterns.back())) {
      Refuse(p, patterns.back(), "file not found");
      return;
    }
  }
  words::MarkerMessage(p, words::kMkMsgDeleteFile, path);
  if (p.words.messages.MarkerMessageAnswer != ui::kAnswerYes) return;
  patterns.push_back(path);  // the garment file goes last
  for (const std::string& file : patterns) {
    std::error_code ec;
    if (!std::filesystem::remove(platform::HostPath(file), ec) || ec) {
      Refuse(p, file, ec ? ec.message() : "file not found");
      return;
    }
  }
}

void RenameGarment(Program& p) {
  command::CancelMarkerCommand(p);
  MarkerPieceSet& m = p.pieces;
  const std::string old = m.GarmentBaseName;
  std::string path;
  if (!ChooseGarmentPath(p, false, path)) return;
  m.GarmentFilePath = path;
  words::LoadMarkerFileWords(p, kGarmentWords, kCaptionItem);
  m.GarmentBaseName = GarmentBaseOf(path);
  for (int16_t c = 1; c <= std::min(m.GarmentCodeCount, kMaxMarkerCodes); ++c)
    if (m.Code(c).CodeGarmentBase == old) m.Code(c).CodeGarmentBase = m.GarmentBaseName;
  for (int16_t j = 1; j <= std::min(m.AssortLineCount, kMaxAssortLines); ++j)
    if (m.Line(j).LineGarmentBase == old) m.Line(j).LineGarmentBase = m.GarmentBaseName;
}

void RegisterGarmentPanel(Program& p) {
  if (!p.os) return;
  ui::Register(p.os->windows, std::string(kWindow), [&p](ui::Form& f) { Design(p, f); });
}

}  // namespace marker::files
