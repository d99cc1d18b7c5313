// marker/shell: the picture window LoadPic (form 7) from the File menu's
// "Load Picture": a picture file shown in a window of its own, on top of
// the marker. The small button at its top-left corner, shown while the
// picture has the focus, chooses the picture; the window fits it.
#include <algorithm>
#include <string>

#include "marker/command/engine.h"
#include "marker/program.h"
#include "marker/shell/hand_placing.h"
#include "marker/shell/info_window.h"
#include "marker/shell/panels.h"
#include "marker/view/numeric.h"
#include "marker/words/forms.h"
#include "marker/words/words.h"
#include "platform/paths.h"
#include "platform/picture_size.h"
#include "platform/services.h"

namespace marker::shell {

namespace {

namespace ui = platform::ui;

constexpr std::string_view kWindow = "LoadPic";
constexpr int16_t kFormNumber = 7;
constexpr float kMinWidth = 1800, kMinHeight = 1200;  // twips

// The picture box takes the picture and its size; false, and the box keeps
// what it showed, for a file that is no picture the platform reads.
bool LoadPicture(ui::Control& box, const std::string& path) {
  int32_t w = 0, h = 0;
  if (path.empty() || !platform::PictureSizePixels(platform::HostPath(path), w, h)) return false;
  box.picture = path;
  box.width = static_cast<float>(w) * ui::kTwipsPerPixel;
  box.height = static_cast<float>(h) * ui::kTwipsPerPixel;
  return true;
}

// The window's inner area becomes the picture box's size.
void FitPicture(Program& p, ui::Form& f, bool atLeastMinimum) {
  ui::Ui& u = p.os->windows;
  const ui::Control& box = f.Get("Picture1");
  float width = f.width + box.width - ui::ClientWidth(u, f);
  float height = f.height + box.height - ui::ClientHeight(u, f);
  if (atLeastMinimum) width = std::max(width, kMinWidth), height = std::max(height, kMinHeight);
  ui::Move(u, f, f.left, f.top, width, height);
}

void ChoosePicture(Program& p, ui::Form& f) {
  command::CancelMarkerCommand(p);
  words::ShowMarkerForm(p, words::kHideAllForms);
  std::string& path = p.shell.MkPictureName;
  ui::FileDialogRequest request;
  request.filter = "All File|*.*|";
  request.fileName = view::FileNameOfPath(path);
  request.initDir = path.empty() ? p.shell.settings.PictureFolder : view::FolderOfPath(path);
  request.fileMustExist = true;
  const ui::FileDialogResult chosen = p.os->dialogs.FileDialog(request);
  // A cancelled dialog keeps the picture shown.
  if (chosen.ok) {
    path = chosen.fileName;
    words::LoadMarkerFileWords(p, 0, 1);
  }
  words::ShowMarkerForm(p, words::kShowAllForms);
  // Fitted after the window shows again, so that the new picture gets at
  // least the window's smallest size.
  if (chosen.ok && LoadPicture(f.Get("Picture1"), path)) FitPicture(p, f, true);
}

void Design(Program& p, ui::Form& f) {
  f.caption = "Picture";
  f.borderStyle = ui::BorderStyle::SizableToolWindow;
  ui::Control& box = f.Add(ui::Kind::PictureBox, "Picture1");
  box.backColor = 0xFFFFFF;
  box.left = box.top = 0;
  box.width = kMinWidth, box.height = kMinHeight;
  ui::Control& name = f.Add(ui::Kind::CommandButton, "PicName");
  name.left = name.top = 0;
  name.width = name.height = 240;
  name.picture = ListPicture("MkPicList", 1);  // a picture button: its tip says what it does
  name.visible = false;
  box.on.GotFocus = [&f](ui::Control&) { f.Get("PicName").visible = true; };
  // The focus going from the picture to the button keeps the button, or it
  // could never be clicked.
  box.on.LostFocus = [&p, &f](ui::Control&) {
    ui::Control& button = f.Get("PicName");
    if (p.os->windows.focus != &button) button.visible = false;
  };
  name.on.LostFocus = [&p, &f](ui::Control& button) {
    if (p.os->windows.focus != &f.Get("Picture1")) button.visible = false;
  };
  name.on.Click = [&p, &f](ui::Control&) { ChoosePicture(p, f); };
  f.width = std::max(f.width, kMinWidth);
  f.height = std::max(f.height, kMinHeight);
  f.on.Load = [&p](ui::Form& w) {
    ui::Move(p.os->windows, w, w.left, w.top, std::max(w.width, kMinWidth), std::max(w.height, kMinHeight));
  };
  // A picture the box does not show yet (the first activation, or a name a
  // garment gave) is loaded and fitted exactly; activating the window again
  // keeps the size the user or a choice gave it.
  f.on.Activate = [&p](ui::Form& w) {
    const std::string& path = p.shell.MkPictureName;
    ui::Control& box = w.Get("Picture1");
    if (!path.empty() && box.picture != path && LoadPicture(box, path)) FitPicture(p, w, false);
  };
  f.on.Unload = [&p](ui::Form&, int16_t&) { words::ShowMarkerForm(p, -kFormNumber); };
}

}  // namespace

void RegisterPictureWindow(Program& p) {
  if (!p.os) return;
  ui::Register(p.os->windows, std::string(kWindow), [&p](ui::Form& f) { Design(p, f); });
}

}  // namespace marker::shell
