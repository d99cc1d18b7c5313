// cad/shell: the help window Hp (help_window.h): its controls and its
// buttons. What it shows of a command the engine's help routines fill in.
#include "cad/shell/help_window.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "cad/command/help.h"
#include "cad/geomutil/text_util.h"
#include "cad/program.h"
#include "cad/words/messages.h"
#include "cad/shell/menus.h"
#include "cad/words/popups.h"
#include "common/vb_error.h"
#include "common/vb_text_file.h"
#include "common/vb_value.h"
#include "platform/canvas.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::shell {

namespace ui = platform::ui;

namespace {

constexpr std::string_view kExampleFolder = "C:\\ProTamsu\\DazEdev\\Example\\";
constexpr int16_t kRows = 12;
constexpr float kRowHeight = 270;
constexpr float kRowsTop = 5000;  // the step table stands under the texts

ui::Control& AddAt(ui::Form& f, ui::Kind kind, std::string name, float left, float top, float width, float height,
                   int16_t index = -1) {
  ui::Control& c = f.Add(kind, std::move(name), nullptr, index);
  c.left = left;
  c.top = top;
  c.width = width;
  c.height = height;
  return c;
}

ui::Control& Label(ui::Form& f, std::string name, std::string caption, float left, float top, float width) {
  ui::Control& c = AddAt(f, ui::Kind::Label, std::move(name), left, top, width, 255);
  c.caption = std::move(caption);
  return c;
}

ui::Control& TextBox(ui::Form& f, std::string name, float left, float top, float width, float height,
                     int16_t index = -1) {
  ui::Control& c = AddAt(f, ui::Kind::TextBox, std::move(name), left, top, width, height, index);
  c.borderStyle = 1;
  c.multiLine = height > 300;
  return c;
}

ui::Control& Button(ui::Form& f, std::string name, std::string caption, float left) {
  ui::Control& c = AddAt(f, ui::Kind::CommandButton, std::move(name), left, 60, 1500, 345);
  c.caption = std::move(caption);
  return c;
}

const std::string& SaveNameOf(ui::Form& hp) { return hp.Get("SaveName").caption; }

// A help file name is a command name: no folder, drive or parent in it.
bool HelpNameUsable(std::string_view name) {
  if (name.empty()) return false;
  return name.find_first_of("\\/:") == std::string_view::npos && name.find("..") == std::string_view::npos;
}

std::string Quoted(std::string text) { return geomutil::ReplaceQuotes(text); }

void SaveExample(Program& p, ui::Form& hp) {
  command::HelpState& h = p.command.help;
  const std::string& name = SaveNameOf(hp);
  if (!HelpNameUsable(name)) {
    h.HelpExamplePath.clear();
    return;
  }
  const std::string path = std::string(kExampleFolder) + name + ".bmp";
  ui::Control& pict = hp.Get("PictExample");
  platform::RasterImage image;
  std::string error;
  bool ok = false;
  if (pict.raster && pict.raster->pixels) {  // a clip of the drawing
    const ui::RasterView& v = *pict.raster;
    image.width = v.width;
    image.height = v.height;
    image.pixels.resize(size_t(std::max(v.width, 0)) * size_t(std::max(v.height, 0)));
    for (int32_t y = 0; y < v.height; ++y)
      for (int32_t x = 0; x < v.width; ++x)
        image.pixels[size_t(y) * size_t(v.width) + size_t(x)] = v.pixels[size_t(y) * size_t(v.stride) + size_t(x)];
    ok = platform::SaveBmp(image, platform::HostPath(path), &error);
  } else if (!pict.picture.empty()) {
    const std::filesystem::path from = platform::HostPath(pict.picture), to = platform::HostPath(path);
    if (platform::LoadPng(from, &image, &error)) {
      ok = platform::SaveBmp(image, to, &error);
    } else {
      // A bitmap already: the file itself is the picture.
      std::error_code ec;
      ok = from == to || std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
      if (!ok) error = "Cannot save the example picture " + path + ": " + ec.message();
    }
  } else {
    error = "There is no example picture to save.";
  }
  if (!ok) {
    words::ShowMessage(p, words::kMsgPreparedError, error);
    return;
  }
  h.HelpExamplePath = path;
}

void DeleteExample(Program& p, ui::Form& hp) {
  p.command.help.HelpExamplePath.clear();
  if (p.plot.KeepClipFlag == 0) {
    ui::Control& pict = hp.Get("PictExample");
    pict.picture.clear();
    pict.raster = nullptr;
  }
}

// The continue number is a step of the command, or 0.
void CheckContinueNumber(Program& p, ui::Control& box) {
  if (box.text.empty()) return;
  std::string text = box.text;
  bool number = true;
  for (char ch : text) number = number && ((ch >= '0' && ch <= '9') || ch == ' ' || ch == '-' || ch == '+');
  int32_t n = 0;
  try {
    n = number ? static_cast<int32_t>(vb::Val(text)) : -1;
  } catch (const vb::Error&) {
    n = -1;
  }
  if (n < 0 || n > 32767 || n > p.command.help.HelpRowCount) {
    if (box.text != "0") box.text = "0";
  }
}

}  // namespace

void SaveCommandHelpFile(Program& p) {
  if (!p.os) return;
  ui::Form* found = ui::FindForm(p.os->windows, command::kHelpWindowName);
  if (!found) return;
  ui::Form& hp = *found;
  const std::string& name = SaveNameOf(hp);
  if (!HelpNameUsable(name)) {
    words::ShowMessage(p, words::kMsgPreparedError,
                       name.empty() ? "No command is shown: there is no help file to save."
                                    : "A help file cannot be named " + name + ".");
    return;
  }
  const command::HelpState& h = p.command.help;
  const std::string& conti = hp.Get("TextContiNo").text;
  int16_t repeat = 0;
  try {
    repeat = conti.empty() ? int16_t{0} : vb::CInt(vb::Val(conti));
  } catch (const vb::Error&) {
    repeat = 0;
  }
  const int16_t rows = std::clamp<int16_t>(h.HelpRowCount, 0, kRows);
  try {
    // Into a new file renamed over the old one: a failed write keeps the old.
    vb::TextWriter w(command::CommandHelpFilePath(p, name), vb::TextWriter::Mode::Replace);
    w.Write(Quoted(hp.Get("TextCaption").text));
    w.Write(rows, rows, repeat);
    for (int16_t i = 1; i <= rows; ++i) {
      const auto k = static_cast<size_t>(i - 1);
      w.Write(Quoted(hp.Get("D", i).text), h.HelpStepKinds[k], h.HelpStepOps[k], Quoted(hp.Get("Ck", i).caption),
                  Quoted(hp.Get("Cd", i).caption));
    }
    w.Write(Quoted(hp.Get("TextObject").text));
    w.Write(Quoted(hp.Get("TextExplain").text));
    w.Write(Quoted(hp.Get("Textnb").text));
    w.Write(Quoted(h.HelpExamplePath));
    w.Close();
  } catch (const vb::Error& e) {
    words::ShowMessage(p, words::kMsgPreparedError, e.description);
  }
}

void DesignHelpWindow(Program& p, ui::Form& f) {
  f.caption = "Help";
  f.borderStyle = ui::BorderStyle::SizableToolWindow;
  f.startUp = ui::StartUp::Manual;
  f.width = 11880;
  f.height = 8100;
  Button(f, "LOAD", "LOAD Help", 120).on.Click = [&p](ui::Control&) { command::LoadCommandHelpFile(p); };
  Button(f, "Save", "SAVE Help", 1740).on.Click = [&p](ui::Control&) { SaveCommandHelpFile(p); };
  Button(f, "SaveExample", "Save Example", 3360).on.Click = [&p, &f](ui::Control&) { SaveExample(p, f); };
  Button(f, "DelExample", "Del. Example", 4980).on.Click = [&p, &f](ui::Control&) { DeleteExample(p, f); };

  Label(f, "LabName", "Name", 120, 540, 900);
  // SaveName holds the help file's (the command's) name; ShownName shows the
  // user its words in the same place.
  Label(f, "SaveName", "", 1080, 540, 4000).visible = false;
  Label(f, "ShownName", "", 1080, 540, 4000);
  Label(f, "LabCaption", "Caption", 120, 870, 900);
  TextBox(f, "TextCaption", 1080, 840, 4800, 315);
  Label(f, "LabIcon", "Icon", 6000, 540, 600);
  AddAt(f, ui::Kind::Image, "ImageIcon", 6000, 840, 480, 480);
  Label(f, "LabObject", "Object", 120, 1230, 900);
  TextBox(f, "TextObject", 1080, 1200, 4800, 315);
  Label(f, "LabExplain", "Explain", 120, 1590, 900);
  TextBox(f, "TextExplain", 1080, 1560, 4800, 2160);
  Label(f, "Labnb", "n.b.", 120, 3810, 900);
  TextBox(f, "Textnb", 1080, 3780, 4800, 600);
  Label(f, "LabContiNo", "Continue No.:", 120, 4500, 1200);
  TextBox(f, "TextContiNo", 1380, 4470, 8 * ui::kTwipsPerPixel, 315).on.Change = [&p](ui::Control& c) {
    CheckContinueNumber(p, c);
  };
  ui::Control& pict = AddAt(f, ui::Kind::PictureBox, "PictExample", 6600, 540, 5040, 3840);
  pict.borderStyle = 1;

  const float head = kRowsTop;
  Label(f, "LabStep", "Step", 120, head, 450);
  Label(f, "LabContext", "Context", 600, head, 4800);
  Label(f, "LabType", "Type", 5460, head, 900);
  Label(f, "LabRub", "Rubber", 6420, head, 800);
  Label(f, "LabCheck", "Check", 7260, head, 2000);
  Label(f, "LabCondition", "Condition", 9300, head, 2400);
  for (int16_t i = 1; i <= kRows; ++i) {
    const float top = head + i * kRowHeight;
    static constexpr const char* kIndexNames = "123456789ABC";
    AddAt(f, ui::Kind::Label, "Idx", 120, top, 450, 255, i).caption = std::string(1, kIndexNames[i - 1]);
    TextBox(f, "D", 600, top, 4800, 255, i);
    AddAt(f, ui::Kind::Label, "Tp", 5460, top, 900, 255, i);
    AddAt(f, ui::Kind::Label, "Rb", 6420, top, 800, 255, i);
    AddAt(f, ui::Kind::Label, "Ck", 7260, top, 2000, 255, i);
    AddAt(f, ui::Kind::Label, "Cd", 9300, top, 2400, 255, i);
  }
  f.on.Unload = [&p](ui::Form&, int16_t&) {
    p.command.HelpWindowVisible = false;
    words::ShowPopupWindow(p, -kPopupHelpWindow);
  };
}

}  // namespace tamsu::shell
