// cad/files: the drawing set aside while an open or an import replaces it
// (drawing_hold.h).
#include "cad/files/drawing_hold.h"

#include <array>
#include <filesystem>
#include <system_error>
#include <vector>

#include "cad/files/files_internal.h"
#include "cad/geomutil/view_scale.h"
#include "cad/grading/size_grid.h"
#include "cad/grading/size_switch.h"
#include "cad/grading/undo.h"
#include "cad/program.h"
#include "cad/store/draw_elements.h"
#include "cad/store/formula_lists.h"
#include "cad/store/layers.h"
#include "cad/store/redraw.h"
#include "cad/store/size_cache.h"
#include "cad/words/messages.h"
#include "common/vb_error.h"
#include "common/vb_number.h"
#include "platform/canvas.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::files {

namespace fs = std::filesystem;
namespace ui = platform::ui;

namespace {

// The work files of the drawing that an open or an import writes: the layer
// journals and the side journal, Temp.Mac, the text store, the size tables'
// work files, the rule records, and the undo and redo cuts.
std::vector<std::string> WorkFiles() {
  const std::string temp(store::kTempFolder);
  std::vector<std::string> names;
  for (int16_t n = 0; n <= store::kLastJournaledLayer; ++n) names.push_back(store::LayerMacroFile(n));
  for (const char* name : {"Temp.Mac", "Text.fil", "Temp.Siz", "Temp1.Siz", "Temp2.Siz", "RuleData.fil"})
    names.push_back(temp + name);
  names.emplace_back(grading::kRetrieveFile);
  for (int16_t slot = 1; slot <= 6; ++slot) names.push_back(grading::RedoSlotFile(slot));
  return names;
}

ui::Form* LoadedPictureWindow(Program& p) { return p.os ? ui::FindForm(p.os->windows, "LoadPic") : nullptr; }

}  // namespace

namespace {

// The cache as it stands; without its pool when `withPool` is false.
store::SizeGeometryCache WithoutPool(store::SizeGeometryCache& c, bool withPool) {
  if (withPool) return c;
  std::vector<store::PoolRecord> pool;
  pool.swap(c.Pool);
  store::SizeGeometryCache copy = c;
  c.Pool.swap(pool);
  return copy;
}

}  // namespace

// Everything of the Program that holds the drawing or follows from it; the
// session's windows, words, devices and messages stay as they are.
struct DrawingHold::Held {
  command::CommandState command;
  grading::SizeTable sizeTable;
  grading::GradingState grading;
  FilesState files;
  dxf::DxfState dxf;
  store::ElementStore store;
  store::LayerTable layers;
  store::LayerJournals journals;
  // The size geometry cache; its pool of a million records only while it
  // holds a size's geometry (an empty cache is given back emptied).
  bool sizeCacheInUse = false;
  store::SizeGeometryCache sizeCache;
  store::ViewRect viewWindow;
  float pickSize = 0;
  store::TempPointList tempPoints;
  int16_t gridShown = 0;
  store::ElementTextState elementTexts;
  settings::Settings settings;
  geomutil::TextStore texts;
  float unitsPerPixel = 0;
  geomutil::KeyboardEntryState keyboard;
  geomutil::ViewScale viewScale;
  drafting::DraftingState drafting;
  seams::SeamsState seams;
  workspace::WorkspaceState workspace;
  drafting::CrossingList crossings;
  drafting::OutlineBuffer outline;
  geomutil::CurveState curve;
  store::WorkBuffers work;
  store::FormulaLists formulas;
  geomutil::PickState pick;
  store::RedrawState redraw;
  shell::ScreenLayout layout;
  int16_t sizeTableChanged = 0, shownGradedSize = 0;
  int16_t gradeRatioMode = 0, pieceGradeMethod = 0, currentArrDigiSlot = 0, digitizedPieceObject = 0;
  digitizer::ArrDigiSlotTable arrDigiSlots;
  // The tablet's origin goes with the frame the slot table names.
  float tabletOffsetX = 0, tabletOffsetY = 0, tabletCentreX = 0, tabletCentreY = 0;
  // The drawing area's user scale.
  bool canvas = false;
  std::array<double, 4> canvasScale{};
  // The main window's caption, which names the drawing.
  bool mainWindow = false;
  std::string caption;
  // The picture window.
  bool pictureWindow = false, pictureShown = false;
  std::array<float, 4> pictureGeometry{};
  std::string picture;
  // The work files: where the copies are, and which files were there.
  fs::path folder;
  std::vector<std::pair<std::string, bool>> workFiles;

  explicit Held(Program& p)
      : command(p.command), sizeTable(p.sizeTable), grading(p.grading), files(p.files), dxf(p.dxf), store(p.store),
        layers(p.layers), journals(p.journals), sizeCacheInUse(store::SizeCacheInUse(p)),
        sizeCache(WithoutPool(p.sizeCache, sizeCacheInUse)), viewWindow(p.drawing.ViewWindow),
        pickSize(p.drawing.PickSize), tempPoints(p.drawing.TempPoints), gridShown(p.drawing.GridShown),
        elementTexts(p.elementTexts), settings(p.settings), texts(p.geomutil.Texts),
        unitsPerPixel(p.geomutil.UnitsPerPixel), keyboard(p.keyboard), viewScale(p.viewScale), drafting(p.drafting),
        seams(p.seams), workspace(p.workspace), crossings(p.crossings), outline(p.outline), curve(p.curve),
        work(p.work), formulas(p.formulas), pick(p.pick), redraw(p.redraw), layout(p.shell.layout),
        sizeTableChanged(p.shell.SizeTableChanged), shownGradedSize(p.shell.ShownGradedSize),
        gradeRatioMode(p.digitizer.GradeRatioMode), pieceGradeMethod(p.pieces.PieceGradeMethod),
        currentArrDigiSlot(p.digitizer.CurrentArrDigiSlot), digitizedPieceObject(p.digitizer.DigitizedPieceObject),
        arrDigiSlots(p.digitizer.ArrDigiSlots), tabletOffsetX(p.digitizer.TabletFrameOffsetX),
        tabletOffsetY(p.digitizer.TabletFrameOffsetY), tabletCentreX(p.digitizer.TabletFrameCentreX),
        tabletCentreY(p.digitizer.TabletFrameCentreY) {
    if (const platform::Canvas* c = p.drawing.devices.CadPict) {
      canvas = true;
      canvasScale = {c->ScaleLeft, c->ScaleTop, c->ScaleWidth, c->ScaleHeight};
    }
    if (ui::Form* m = p.os ? ui::FindForm(p.os->windows, geomutil::kMainWindow) : nullptr) {
      mainWindow = true;
      caption = m->caption;
    }
    if (ui::Form* w = LoadedPictureWindow(p)) {
      pictureWindow = true;
      pictureShown = w->visible;
      pictureGeometry = {w->left, w->top, w->width, w->height};
      if (ui::Control* pic = w->Find("Picture1")) picture = pic->picture;
    }
  }

  void PutBack(Program& p) const {
    p.command = command;
    p.sizeTable = sizeTable;
    p.grading = grading;
    p.files = files;
    p.dxf = dxf;
    p.store = store;
    p.layers = layers;
    p.journals = journals;
    if (sizeCacheInUse) {
      p.sizeCache = sizeCache;
    } else {
      std::vector<store::PoolRecord> pool;
      pool.swap(p.sizeCache.Pool);
      p.sizeCache = sizeCache;
      p.sizeCache.Pool.swap(pool);
      if (!p.sizeCache.Pool.empty()) store::ResetSizeGeometryCache(p);
    }
    p.drawing.ViewWindow = viewWindow;
    p.drawing.PickSize = pickSize;
    p.drawing.TempPoints = tempPoints;
    p.drawing.GridShown = gridShown;
    p.elementTexts = elementTexts;
    p.settings = settings;
    p.geomutil.Texts = texts;
    p.geomutil.UnitsPerPixel = unitsPerPixel;
    p.keyboard = keyboard;
    p.viewScale = viewScale;
    p.drafting = drafting;
    p.seams = seams;
    p.workspace = workspace;
    p.crossings = crossings;
    p.outline = outline;
    p.curve = curve;
    p.work = work;
    p.formulas = formulas;
    p.pick = pick;
    p.redraw = redraw;
    p.shell.layout = layout;
    p.shell.SizeTableChanged = sizeTableChanged;
    p.shell.ShownGradedSize = shownGradedSize;
    p.digitizer.GradeRatioMode = gradeRatioMode;
    p.pieces.PieceGradeMethod = pieceGradeMethod;
    p.digitizer.CurrentArrDigiSlot = currentArrDigiSlot;
    p.digitizer.DigitizedPieceObject = digitizedPieceObject;
    p.digitizer.ArrDigiSlots = arrDigiSlots;
    p.digitizer.TabletFrameOffsetX = tabletOffsetX;
    p.digitizer.TabletFrameOffsetY = tabletOffsetY;
    p.digitizer.TabletFrameCentreX = tabletCentreX;
    p.digitizer.TabletFrameCentreY = tabletCentreY;
    if (platform::Canvas* c = p.drawing.devices.CadPict; c && canvas) {
      c->ScaleLeft = canvasScale[0];
      c->ScaleTop = canvasScale[1];
      c->ScaleWidth = canvasScale[2];
      c->ScaleHeight = canvasScale[3];
    }
  }

  // The caption and the picture window as they stood.
  void ShowWindows(Program& p) const {
    if (ui::Form* m = p.os ? ui::FindForm(p.os->windows, geomutil::kMainWindow) : nullptr; m && mainWindow)
      m->caption = caption;
    ShowPicture(p);
  }
  void ShowPicture(Program& p) const {
    ui::Form* w = LoadedPictureWindow(p);
    if (!w || !pictureWindow) return;
    if (ui::Control* pic = w->Find("Picture1")) pic->picture = picture;
    ui::Move(p.os->windows, *w, pictureGeometry[0], pictureGeometry[1], pictureGeometry[2], pictureGeometry[3]);
    if (pictureShown)
      ui::Show(p.os->windows, *w);
    else
      ui::Hide(p.os->windows, *w);
  }
};

DrawingHold::DrawingHold(Program& p) : p_(p) {
  ++p.files.DrawingHolds;
  const std::string folder = std::string(store::kTempFolder) + "Held" + vb::CStr(p.files.DrawingHolds);
  try {
    held_ = std::make_unique<Held>(p);
    held_->folder = platform::HostPath(folder);
    fs::remove_all(held_->folder);
    fs::create_directories(held_->folder);
    for (const std::string& name : WorkFiles()) {
      const fs::path from = platform::HostPath(name);
      const bool there = fs::is_regular_file(from);
      if (there) fs::copy_file(from, held_->folder / from.filename(), fs::copy_options::overwrite_existing);
      held_->workFiles.emplace_back(name, there);
    }
    ready_ = true;
  } catch (const fs::filesystem_error& e) {
    why_ = folder + ": the drawing's work files cannot be set aside (" + e.code().message() + ").";
  } catch (const std::bad_alloc&) {
    why_ = "The drawing cannot be set aside: no memory is left for it.";
  }
  if (!ready_ && held_) {
    std::error_code ec;
    fs::remove_all(held_->folder, ec);
    held_.reset();
  }
}

DrawingHold::~DrawingHold() {
  if (held_ && ready_) GiveBack();
  --p_.files.DrawingHolds;
}

void DrawingHold::Keep() {
  if (!held_) return;
  std::error_code ec;
  fs::remove_all(held_->folder, ec);  // copies left behind are replaced by the next hold
  held_.reset();
}

void DrawingHold::GiveBack() {
  if (!held_) return;
  Program& p = p_;
  const std::unique_ptr<Held> held = std::move(held_);
  held->PutBack(p);
  // The files as they were: each copy renamed over what the command wrote,
  // a file the drawing did not have removed.
  std::string fault;
  for (const auto& [name, there] : held->workFiles) {
    const fs::path to = platform::HostPath(name);
    std::error_code ec;
    if (there)
      fs::rename(held->folder / to.filename(), to, ec);
    else if (fs::exists(to, ec))
      fs::remove(to, ec);
    if (ec && fault.empty()) fault = name + ": " + ec.message();
  }
  std::error_code ec;
  fs::remove_all(held->folder, ec);

  grading::RefreshSizeForm(p);
  grading::FillSizeCombos(p);
  try {
    if (p.shell.UndoWindowOpen) store::LoadUndoList(p);
    if (p.shell.FormulaWindowOpen) store::LoadFormulaList(p);
  } catch (const vb::Error& e) {
    if (fault.empty()) fault = e.description;
  }
  ShowPaperSize(p);
  held->ShowWindows(p);
  store::ClearDrawingArea(p);
  store::RedrawAll(p);
  LetFileEventsRun(p);
  if (!fault.empty()) words::ShowMessage(p, words::kMsgPreparedError, fault);
}

}  // namespace tamsu::files
