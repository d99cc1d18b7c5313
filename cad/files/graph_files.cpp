// cad/files: saving and opening graph files, the caption and the recent
// drawings (graph_files.h; the layout is in graph_file_format.h).
#include "cad/files/graph_files.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <filesystem>
#include <optional>
#include <vector>

#include "cad/command/command.h"
#include "cad/command/journal.h"
#include "cad/files/drawing_hold.h"
#include "cad/files/files_internal.h"
#include "cad/files/graph_file_format.h"
#include "cad/geomutil/macro_renumber.h"
#include "cad/geomutil/text_store.h"
#include "cad/geomutil/text_util.h"
#include "cad/geomutil/view_scale.h"
#include "cad/grading/current_size.h"
#include "cad/grading/grading.h"
#include "cad/grading/size_switch.h"
#include "cad/grading/replay.h"
#include "cad/grading/size_table.h"
#include "cad/pieces/cut_crossings.h"
#include "cad/program.h"
#include "cad/settings/settings.h"
#include "cad/store/chains.h"
#include "cad/store/draw_objects.h"
#include "cad/store/element_store.h"
#include "cad/store/formula_lists.h"
#include "cad/store/journal_file.h"
#include "cad/store/layers.h"
#include "cad/store/output_device.h"
#include "cad/store/size_cache.h"
#include "cad/words/form_words.h"
#include "cad/words/messages.h"
#include "cad/words/popups.h"
#include "cad/words/words.h"
#include "common/vb_error.h"
#include "common/vb_file_handle.h"
#include "common/vb_text_file.h"
#include "common/vb_value.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/ui_dialogs.h"
#include "platform/ui_model.h"

namespace tamsu::files {

namespace {

namespace ui = platform::ui;
using store::ElementStore;

constexpr std::string_view kGraphFilter = "Graph File|*.Gph|All File|*.*|";
constexpr std::string_view kCaptionSeparator = " - ";
constexpr std::string_view kRescueTemp = "C:\\ProTamsu\\Temp\\Layer";
// Words of the main window (Tamsu) and of the file windows (File).
constexpr int16_t kTitleOpen = 8, kTitleSave = 9;  // the file dialog's titles
// The File words' items of the graph-file window that show a read or a
// write in the status bar.
constexpr int16_t kWordGroup = 4;
constexpr int16_t kWordReading = 1, kWordRead = 2, kWordSaving = 10, kWordSaved = 11;
constexpr int16_t kPictureWindow = 7;  // in the pop-up stack
constexpr int16_t kMsgLayerInUse = 1;
constexpr int16_t kMsgSaveSizeFile = 70;
constexpr int16_t kMsgNothingToSave = 390;  // Save of a drawing that holds nothing
constexpr std::string_view kPastTheStore =
    "The drawing's layers replay past what the store can take (65,532 elements, 32,767 points or objects a layer).";
void LetEventsRun(Program& p) { LetFileEventsRun(p); }

ui::Form* MainForm(Program& p) { return p.os ? ui::FindForm(p.os->windows, geomutil::kMainWindow) : nullptr; }

// The picture window when the program has one.
ui::Form* PictureWindow(Program& p) {
  if (!p.os) return nullptr;
  ui::Ui& u = p.os->windows;
  if (ui::Form* f = ui::FindForm(u, "LoadPic")) return f;
  if (u.designs.find("LoadPic") == u.designs.end()) return nullptr;
  return &ui::Load(u, "LoadPic");
}

std::string LayerRescueFile(int16_t n) { return std::string(kRescueTemp) + vb::CStr(n) + "Temp.Mac"; }

std::vector<std::string> ReadLines(std::string_view path) {
  vb::TextReader r(path);
  std::vector<std::string> lines;
  while (!r.Eof()) lines.push_back(r.LineInput());
  return lines;
}

// The file chosen in the Open or Save dialog; nothing when cancelled.
std::optional<std::string> ChooseGraphFile(Program& p, bool save) {
  if (!p.os) return std::nullopt;
  ui::FileDialogRequest rq;
  rq.save = save;
  rq.title = words::FileDialogTitle(p, save ? kTitleSave : kTitleOpen);
  rq.filter = std::string(kGraphFilter);
  const std::string& name = p.files.GraphFileName;
  rq.fileName = geomutil::FileNameOfPath(name);
  rq.initDir = name.empty() ? p.settings.GraphFolder : geomutil::FolderOfPath(name);
  rq.fileMustExist = !save;
  // A name typed without an extension opens the drawing a save of that name
  // wrote.
  if (!save) rq.defaultExt = "Gph";
  words::ShowPopupWindow(p, -999);
  const ui::FileDialogResult r = p.os->dialogs.FileDialog(rq);
  words::ShowPopupWindow(p, 0);
  if (!r.ok || r.fileName.empty()) return std::nullopt;
  return r.fileName;
}

// A drawing that could not be saved: its name, what was wrong, and that the
// file there before is as it was.
void ReportFailure(Program& p, const vb::Error& e) {
  words::ShowMessage(p, words::kMsgDrawingNotSaved, p.files.GraphFileName + p.shell.LineBreak + e.description);
}

// A drawing that could not be opened, or the fault for a caller that tells
// it itself.
void ReportOpenFailure(Program& p, const std::string& name, const vb::Error& e, std::optional<vb::Error>* refusal) {
  if (refusal)
    refusal->emplace(e);
  else
    TellRefusedFile(p, name, e);
}

/* ---- Writing ---------------------------------------------------------- */

// The place of element e in object h: 0 the header, 1..4 the service
// elements, then the vertices; 0 for an element outside it.
int32_t PlaceInObject(const ElementStore& s, int16_t h, int16_t e) {
  if (e == 0) return 0;
  const int16_t last = store::ObjectEnd(s, h);
  int32_t place = 0;
  for (int16_t x = h;; x = s.ElemNext[x], ++place) {
    if (x == e) return place;
    if (x == last || place > 65536) return 0;
  }
}

void WritePlain(vb::TextWriter& w, const ElementStore& s, int16_t e, int32_t attr) {
  w.Write(s.ElemType[e], attr, s.ElemNumber[e], s.ElemX[e], s.ElemY[e], s.ElemValue[e]);
}

void WriteEndMarker(vb::TextWriter& w) {
  constexpr int16_t z = 0;
  w.Write(z, int32_t{0}, z, 0.0f, 0.0f, 0.0f);
}

// A text of the text store for a record field; "" for 0.
std::string TextOf(Program& p, float n) { return n == 0 ? std::string() : geomutil::ReadTextRecord(p, n); }

void WriteVertex(Program& p, vb::TextWriter& w, int16_t v) {
  const ElementStore& s = p.store;
  const int16_t type = s.ElemType[v];
  if (type == store::ElemTextAnchor || type == store::ElemTextLine) {
    w.Write(type, s.ElemAttr[v], s.ElemNumber[v], TextOf(p, s.ElemX[v]), s.ElemY[v], s.ElemValue[v]);
  } else if (type == store::ElemPieceTextVertex) {
    std::string value;
    if (s.ElemValue[v] > 0) {
      value = geomutil::ReadTextRecord(p, s.ElemValue[v]);
      // One character would read back as the number it spells.
      if (value.size() < 2) value += ' ';
    } else {
      value = "0+" + vb::CStr(s.ElemValue[v]);
    }
    w.Write(type, s.ElemAttr[v], s.ElemNumber[v], s.ElemX[v], s.ElemY[v], value);
  } else {
    WritePlain(w, s, v, s.ElemAttr[v]);
  }
}

void WriteObject(Program& p, vb::TextWriter& w, int16_t h) {
  const ElementStore& s = p.store;
  const int16_t last = store::ObjectEnd(s, h);
  const int16_t kind = s.ElemType[h];
  WritePlain(w, s, h, PlaceInObject(s, h, last));
  int16_t e = h;
  for (int k = 1; k <= 4; ++k) {
    e = s.ElemNext[e];
    // A service element that ends a section names it by its place (its id
    // means nothing in another drawing); one past the sections of another
    // type holds data of its own (an annotation's parameters).
    const bool endsSection = k <= store::ObjectSectionCount(kind) || s.ElemType[e] == kind;
    const int32_t attr = endsSection ? PlaceInObject(s, h, static_cast<int16_t>(s.ElemAttr[e])) : s.ElemAttr[e];
    if (k == 4 && (kind == store::KindPiece || kind == store::KindDigitizedPiece))
      w.Write(s.ElemType[e], attr, s.ElemNumber[e], TextOf(p, s.ElemX[e]), TextOf(p, s.ElemY[e]), TextOf(p, s.ElemValue[e]));
    else
      WritePlain(w, s, e, attr);
  }
  while (e != last) {
    e = s.ElemNext[e];
    WriteVertex(p, w, e);
  }
  WriteEndMarker(w);
}

void WriteFreeLayer(Program& p, vb::TextWriter& w, int16_t n) {
  const ElementStore& s = p.store;
  const store::LayerTable& lt = p.layers;
  if (lt.LayerPointFirst[n] != 0) {
    constexpr int16_t z = 0;
    w.Write(int16_t{8}, int32_t{0}, z, 0.0f, 0.0f, 0.0f);
    for (int16_t e = lt.LayerPointFirst[n];; e = s.ElemNext[e]) {
      WritePlain(w, s, e, s.ElemAttr[e]);
      if (e == lt.LayerPointLast[n]) break;
    }
    WriteEndMarker(w);
  }
  if (lt.LayerObjectFirst[n] == 0) return;
  for (int16_t h = lt.LayerObjectFirst[n];; h = store::NextObjectHeader(s, h)) {
    // An object of its header and service elements only leaves no trace.
    int16_t fourth = h;
    for (int k = 0; k < 4; ++k) fourth = s.ElemNext[fourth];
    if (fourth != store::ObjectEnd(s, h)) WriteObject(p, w, h);
    if (h == lt.LayerObjectLast[n]) break;
  }
}

// The journal block of layer n as the reader keeps it, so that a drawing
// opened and saved again gives the same bytes: the last six colour and line
// records of the preamble first, then its other lines, then the rest with
// the reader's rules applied, the end record among them.
void WriteJournalBlock(Program& p, vb::TextWriter& w, int16_t n) {
  const std::vector<std::string> lines = ReadLines(store::LayerMacroFile(n));
  size_t i = 0;
  std::vector<std::string> window, others;
  for (; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (IsCommandRecord(line)) break;
    if (line.starts_with("-1,") || line.starts_with("-6,")) {
      window.push_back(line);
      if (window.size() > 6) window.erase(window.begin());
    } else {
      others.push_back(line);
    }
  }
  for (const std::string& line : window) w.Print(geomutil::ReorderSnapLine(line));
  for (const std::string& line : others) w.Print(geomutil::ReorderSnapLine(line));
  std::vector<std::string> body(lines.begin() + static_cast<std::ptrdiff_t>(i), lines.end());
  body.push_back(vb::WriteRecord(int16_t{0}, "UsPcs=0" + p.command.SessionDateStamp, int16_t{0}, int16_t{0}, int16_t{0}));
  for (const KeptLine& k : KeepJournalLines(body)) w.Print(k.renumber ? geomutil::ReorderSnapLine(k.text) : k.text);
  w.Write("0-0");
}

}  // namespace

std::string PictureFieldText(Program& p) {
  const FilesState& f = p.files;
  std::string picture;
  if (ui::Form* pic = PictureWindow(p); pic && pic->visible && !f.PicturePath.empty())
    picture = f.PicturePath + "," + vb::CStr(vb::CInt(pic->left)) + "," + vb::CStr(vb::CInt(pic->top)) + "," +
              vb::CStr(vb::CInt(pic->width)) + "," + vb::CStr(vb::CInt(pic->height));
  return picture;
}

namespace {

// The whole file into `w`; raises the first fault.
void WriteGraphFile(Program& p, vb::TextWriter& w) {
  FilesState& f = p.files;
  const std::string picture = PictureFieldText(p);
  if (f.GraphWriteVersion == 0) f.GraphWriteVersion = kGraphWriteVersion;
  const std::string& setupPath = p.settings.SetupFilePath;
  const std::string& sizePath = p.sizeTable.SizeFilePath;
  const std::string setupRef = f.IncludeSetup != 0 ? geomutil::FileNameOfPath(setupPath) : setupPath;
  const std::string sizeRef = f.IncludeSize != 0 ? geomutil::FileNameOfPath(sizePath) : sizePath;
  w.Write(f.GraphWriteVersion, setupRef, sizeRef, picture);
  // A block is written exactly where the reader looks for one: an empty
  // reference names none.
  if (NamesEmbeddedBlock(setupRef, f.GraphWriteVersion)) settings::WriteSetupFile(p, w);
  if (NamesEmbeddedBlock(sizeRef, f.GraphWriteVersion)) grading::WriteSizeFile(p, 2, &w);
  // The free-list head is written 0: the reader ignores it, and a drawing
  // saved twice gives the same bytes.
  w.Write(int16_t{0}, int32_t{0}, int16_t{0}, f.StyleName, f.ExchangeBaseName, "");
  const int16_t digitize = p.digitizer.GradeRatioMode, piece = p.pieces.PieceGradeMethod;
  if (digitize + piece != 0) w.Write(int16_t{0}, int16_t{-2}, digitize, piece, int16_t{0}, int16_t{0});
  const store::LayerTable& lt = p.layers;
  for (int16_t n = 1; n <= 12; ++n) {
    if (lt.LayerPointFirst[n] == 0 && lt.LayerObjectFirst[n] == 0) continue;
    w.Write(int16_t{1}, int32_t{0}, int32_t{0}, static_cast<float>(n), int32_t{0}, int16_t{0});
    if (n < store::kFirstJournaledLayer)
      WriteFreeLayer(p, w, n);
    else
      WriteJournalBlock(p, w, n);
  }
}

/* ---- Reading ---------------------------------------------------------- */

// The values a drawing's embedded settings may set: its units, styles and
// fonts, never a device, port, folder, path or network value of this
// machine.
void TakeDrawingSettings(settings::Settings& to, const settings::Settings& from) {
  to.InchEighthsOption = from.InchEighthsOption;
  to.DisplayDigits = from.DisplayDigits;
  to.UnitName = from.UnitName;
  to.UnitFactor = from.UnitFactor;
  to.AngleFactor = from.AngleFactor;
  to.AngleUnitName = from.AngleUnitName;
  to.CurveSectionCount = from.CurveSectionCount;
  to.DefaultSectionCount = from.DefaultSectionCount;
  to.DrawingScale = from.DrawingScale;
  to.DimTextSize = from.DimTextSize;
  to.TextDirection = from.TextDirection;
  to.TextCharSpacing = from.TextCharSpacing;
  to.TextLineSpacing = from.TextLineSpacing;
  to.TextWidth = from.TextWidth;
  to.TextHeight = from.TextHeight;
  to.TextAngle = from.TextAngle;
  to.TextKind = from.TextKind;
  to.HatchConnect = from.HatchConnect;
  to.HatchNearConnect = from.HatchNearConnect;
  to.HatchAngle = from.HatchAngle;
  to.HatchSpacing = from.HatchSpacing;
  to.HatchKind = from.HatchKind;
  to.SeamValue = from.SeamValue;
  to.NotchKind = from.NotchKind;
  to.NotchValue = from.NotchValue;
  to.PieceNameSize = from.PieceNameSize;
  to.PieceNameTextKind = from.PieceNameTextKind;
  to.PieceStyleFont = from.PieceStyleFont;
}

// The path a reference names: a full path as it stands; a bare name in
// `folder` (an embedded block is kept under its own name there). Empty for
// a bare name that is no plain file name.
std::string ReferencedPath(const std::string& ref, const std::string& folder) {
  if (ref.find('\\') != std::string::npos) return ref;
  if (ref.find_first_of("/:") != std::string::npos || ref == "." || ref == "..") return {};
  return folder + ref;
}

void ReadSettingsSection(Program& p, const GraphFile& g) {
  settings::Settings& s = p.settings;
  FilesState& f = p.files;
  if (g.setupRef.empty() || (g.setupRef == s.SetupFilePath && g.setupRef.find('\\') != std::string::npos)) return;
  try {
    if (!g.setupEmbedded) {
      const std::string path = ReferencedPath(g.setupRef, s.SetupFolder);
      if (path.empty()) return;
      f.IncludeSetup = 0;
      s.SetupFilePath = path;
      settings::ReadSetupFile(p);
    } else {
      f.IncludeSetup = 1;
      settings::Settings read = s;
      vb::TextReader r = vb::TextReader::FromBytes(g.setupBlock);
      settings::ReadSetupFile(p, r, read);
      TakeDrawingSettings(s, read);
      settings::UpdateDisplayScale(p);
    }
  } catch (const vb::Error&) {
    // The rest of this section only is abandoned.
  }
  ShowPaperSize(p);
}

void ReadSizeSection(Program& p, const GraphFile& g, int16_t mode) {
  grading::SizeTable& t = p.sizeTable;
  // A drawing replacing an import's reads its table even from the same file.
  const bool imported = t.ImportedTable != 0 && (mode == 0 || mode == 1);
  if (g.sizeRef.empty() || (g.sizeRef == t.SizeFilePath && g.sizeRef.find('\\') != std::string::npos && !imported))
    return;
  const std::string path = ReferencedPath(g.sizeRef, p.settings.SizeFolder);
  if (path.empty()) return;
  try {
    // The drawing's table is the main one; read into an extra table, it
    // would be lost at the next switch.
    grading::SelectMainSizeTable(p);
    t.SizeFilePath = path;
    const int16_t remembered = t.CurrentSize;
    int16_t readMode = g.sizeEmbedded ? 3 : 1;
    if (g.sizeEmbedded) p.files.IncludeSize = 1;  // never cleared here
    if (mode == 2)
      ++readMode;
    else
      grading::ClearSizeTables(p, -2);
    if (g.sizeEmbedded) {
      vb::TextReader r = vb::TextReader::FromBytes(g.sizeBlock);
      grading::ReadSizeFile(p, readMode, &r);
    } else {
      grading::ReadSizeFile(p, readMode);
    }
    // A drawing being added to has journaled layers that must follow the
    // size the file made current; a replaced drawing is still empty.
    if (t.CurrentSize != remembered && (mode == 2 || mode == 3)) {
      const int16_t made = t.CurrentSize;
      t.CurrentSize = remembered;
      grading::SetCurrentSize(p, made, t.SizeCount);
    }
  } catch (const vb::Error&) {
  }
  // The size lists (the parameter toolbar's, the size window's) offer the
  // sizes of the table the drawing brought, not the one before it.
  grading::FillSizeCombos(p);
}

void ReadPictureSection(Program& p, const GraphFile& g) {
  FilesState& f = p.files;
  ui::Form* w = PictureWindow(p);
  if (w) ui::Hide(p.os->windows, *w);
  if (f.PictureState == 1) f.PictureState = 0;
  if (g.picture.empty()) return;
  const PictureField field = SplitPictureField(g.picture);
  f.PicturePath = field.path;
  if (field.path.empty()) return;
  f.PictureState = -1;
  if (!w) return;
  w->topmost = true;
  float geometry[4] = {w->left, w->top, w->width, w->height};
  for (size_t k = 0; k < 4; ++k)
    if (field.given[k]) geometry[k] = field.values[k];
  ui::Move(p.os->windows, *w, geometry[0], geometry[1], geometry[2], geometry[3]);
  words::LoadMainWindowWords(p, 5, 0);  // the caption with the picture's path
  if (ui::Control* pic = w->Find("Picture1")) pic->picture = field.path;
  f.PictureState = 1;
  words::ShowPopupWindow(p, kPictureWindow);
  ui::Show(p.os->windows, *w);
}

// Adds an element record's fields to element e as stored (the store gave it
// a number and an attribute of its own).
void TakeRecord(ElementStore& s, int16_t e, const GraphRecord& r) {
  s.ElemAttr[e] = r.attr;
  s.ElemNumber[e] = r.number;
  s.ElemX[e] = r.x;
  s.ElemY[e] = r.y;
  s.ElemValue[e] = r.value;
}

// A new text record holding `text`; 0 for the empty text.
float NewTextRecord(Program& p, const std::string& text) {
  if (text.empty()) return 0;
  return geomutil::WriteNewTextRecord(p, text);
}

void RaiseCounter(int16_t& counter, int32_t number) {
  if (number > counter && number <= 32767) counter = static_cast<int16_t>(number);
}

void ReadPoints(Program& p, const GraphItem& item) {
  ElementStore& s = p.store;
  const int16_t l = p.layers.CurrentLayer;
  for (const GraphRecord& r : item.points) {
    const int16_t e = store::AddPoint(p, r.type, r.x, r.y, r.value, 1);
    if (e == 0) vb::Raise(kErrPastTheStore, "The drawing holds more than the 65,532 elements the store can take.");
    TakeRecord(s, e, r);
    RaiseCounter(p.layers.LayerPointCounter[l], r.number);
  }
}

void ReadObject(Program& p, const GraphObject& o) {
  ElementStore& s = p.store;
  store::BeginObject(p, o.kind);
  const int16_t h = s.CurrentObject;
  if (h == 0) vb::Raise(kErrPastTheStore, "The drawing holds more than the 65,532 elements the store can take.");
  s.ElemNumber[h] = o.number >= -32768 && o.number <= 32767 ? static_cast<int16_t>(o.number) : int16_t{0};
  RaiseCounter(p.layers.LayerObjectCounter[p.layers.CurrentLayer], o.number);
  s.ElemX[h] = o.x;
  s.ElemY[h] = o.y;
  s.ElemValue[h] = o.value;
  std::array<int16_t, 4> service{};
  int16_t e = h;
  for (size_t k = 0; k < 4; ++k) service[k] = e = s.ElemNext[e];
  for (size_t k = 0; k < 4; ++k) {
    const GraphRecord& r = o.services[k];
    const int16_t x = service[k];
    s.ElemX[x] = r.x;
    s.ElemY[x] = r.y;
    s.ElemValue[x] = r.value;
    if (r.form == RecordForm::Labels) {
      s.ElemX[x] = NewTextRecord(p, r.texts[0]);
      s.ElemY[x] = NewTextRecord(p, r.texts[1]);
      s.ElemValue[x] = NewTextRecord(p, r.texts[2]);
    }
    // The data elements of annotations keep their type and colour; a
    // section's end is the store's, made as the vertices come.
    if (r.type != o.kind && r.type != 0) {
      s.ElemType[x] = r.type;
      store::NoteKindChanged(s);
      if (static_cast<int>(k) >= store::ObjectSectionCount(o.kind)) s.ElemAttr[x] = r.attr;
    }
  }
  const int16_t macro = p.command.MacroLayer;
  p.command.MacroLayer = 0;
  for (const GraphRecord& r : o.vertices) {
    GraphRecord v = r;
    if (r.form == RecordForm::Text) {
      v.x = NewTextRecord(p, r.texts[0]);
    } else if (r.form == RecordForm::PieceText) {
      const std::string& t = r.texts[0];
      if (t.starts_with("0+"))
        v.value = static_cast<float>(vb::Val(std::string_view(t).substr(2)));
      else if (t.size() < 2)
        v.value = static_cast<float>(vb::Val(t));
      else
        v.value = NewTextRecord(p, t);
    }
    float value = v.value;
    const int16_t made = store::AddObjectVertex(p, v.type, v.x, v.y, value, 0);
    if (made == 0) {
      p.command.MacroLayer = macro;
      vb::Raise(kErrPastTheStore, "The drawing holds more than the 65,532 elements the store can take.");
    }
    TakeRecord(s, made, v);
  }
  p.command.MacroLayer = macro;
  for (size_t k = 0; k < 4; ++k) s.ElemNumber[service[k]] = o.services[k].number;
  pieces::SetDefaultGrainLine(p, h);  // a piece stored without one
  store::DrawObjectOfKind(p, h, -1);
  s.CurrentObject = 0;
}

// The element records of a parsed file, counted as the store will take
// them: a layer's point and object numbers end at 32,767 (each element takes
// the next number, or its own where that is higher), and the store holds
// 65,532 elements after a reset, fewer beside a drawing kept. A file that
// does not fit is refused here, before the drawing changes: read in part it
// would be kept, and saved, as the whole file.
void CheckRecordsFit(const Program& p, const GraphFile& g, bool replacing) {
  constexpr int32_t kMostNumbers = 32767;
  const store::LayerTable& lt = p.layers;
  int64_t room = replacing ? kMostStoredElements
                           : static_cast<int64_t>(p.store.FreeElementCount) - store::kFreeCountFloor + 1;
  std::array<int32_t, store::kLayerCount + 1> points{}, objects{};
  if (!replacing)
    for (int16_t n = 1; n < store::kLayerCount; ++n) {
      points[static_cast<size_t>(n)] = lt.LayerPointCounter[n];
      objects[static_cast<size_t>(n)] = lt.LayerObjectCounter[n];
    }
  int16_t layer = lt.CurrentLayer >= 1 && lt.CurrentLayer <= 12 ? lt.CurrentLayer : int16_t{1};
  const auto take = [&](int64_t n) {
    room -= n;
    if (room >= 0) return;
    vb::Raise(kErrPastTheStore,
              replacing ? "The drawing holds more than the 65,532 elements the store can take."
                        : "The drawing and the file together hold more elements than the store can take (65,532).");
  };
  const auto number = [](int32_t& counter, int32_t own, int16_t n, const char* what) {
    if (counter >= kMostNumbers)
      vb::Raise(kErrPastTheStore, "Layer " + vb::CStr(n) + " holds more than 32,767 " + what + ".");
    counter = std::max(counter + 1, own > kMostNumbers ? 0 : own);
  };
  for (const GraphItem& item : g.items) {
    if (item.kind == GraphItem::Kind::LayerHeader && item.layer >= 1 && item.layer <= 12) layer = item.layer;
    if (item.kind == GraphItem::Kind::Points) {
      for (const GraphRecord& r : item.points) {
        number(points[static_cast<size_t>(layer)], r.number, layer, "points");
        take(1);
      }
    } else if (item.kind == GraphItem::Kind::Object) {
      number(objects[static_cast<size_t>(layer)], item.object.number, layer, "objects");
      take(5 + static_cast<int64_t>(item.object.vertices.size()));
    }
  }
}

bool HoldsData(const Program& p, int16_t n) {
  return p.layers.LayerPointFirst[n] != 0 || p.layers.LayerObjectFirst[n] != 0;
}

// Rebuilds the current journaled layer from its journal, as a regrade does
// for one size.
void ReplayLayer(Program& p, int16_t version) {
  auto& c = p.command;
  auto& l = p.layers;
  const int16_t n = l.CurrentLayer;
  c.BusyMode = command::kBusyReplay;
  struct Idle {
    Program& p;
    ~Idle() { p.command.BusyMode = 0; }
  } idle{p};
  // Emptied and filled again, the layer's use is written to Temp.Mac once,
  // if it changed at all.
  store::TempMacHold tempMac(p);
  store::DrawLayerElements(p, 0);
  l.LayerPointCounter[n] = l.LayerObjectCounter[n] = l.LayerCommandCount[n] = 0;
  LetEventsRun(p);
  c.ReplayState = {c.JournalLayer, c.JournalLayer};
  c.JournalLayer = c.MacroLayer = 0;
  const bool whole = grading::ReplayLayerMacro(p);
  c.ReplayState = {0, 0};
  c.JournalLayer = c.MacroLayer = n;
  tempMac.End();
  store::DrawLayerElements(p, -1);
  LetEventsRun(p);
  p.files.GraphFileVersion = version;
  c.BusyMode = 0;
  if (c.AutoCurveJournaled == 2) {
    command::WriteJournalValueRecord(p, -71, 0);
    c.AutoCurveJournaled = 0;
  }
  if (p.grading.ReplaySelectionCount != 0) {
    p.workspace.Selection.SelCount = p.grading.ReplaySelectionCount;
    command::CancelCommand(p);
  }
  // Rebuilt in part, the layer is no drawing of the file.
  if (p.store.StoreFullWarned != 0) vb::Raise(kErrPastTheStore, std::string(kPastTheStore));
  if (!whole) {
    // The message around it says what went wrong; this names the layer in
    // the user's language.
    std::string layer = words::ReadOneCaption(p, words::kDomainMess, 8);
    if (layer.empty()) layer = "Layer ";
    vb::Raise(kErrReplayCut, layer + vb::CStr(n));
  }
}

// The lowest journaled layer holding neither points nor objects; 0 none.
int16_t LowestFreeJournaledLayer(const Program& p) {
  for (int16_t n = store::kFirstJournaledLayer; n <= store::kLastJournaledLayer; ++n)
    if (!HoldsData(p, n)) return n;
  return 0;
}

// The journal is taken: once written to the layer's work file it is let go,
// so the replay that reads that file back does not meet it still held.
void ReadJournaledLayer(Program& p, const GraphFile& g, int16_t n, JournalLines journal) {
  if (HoldsData(p, n)) {
    p.messages.ClashingLayer = n;
    p.messages.SuggestedLayer = LowestFreeJournaledLayer(p);
    words::ShowMessage(p, kMsgLayerInUse);
    const std::string& answer = p.messages.MessageInputText;
    for (char d = '1'; d <= '6'; ++d)
      if (answer.find(d) != std::string::npos) {
        n = static_cast<int16_t>(6 + (d - '0'));
        break;
      }
  }
  command::SelectLayer(p, n, 0);
  if (p.layers.CurrentLayer != n) vb::Raise(vb::kErrPathFileAccess, "Layer " + vb::CStr(n) + " could not be made current.");
  MergeOffsets& m = p.files.merge;
  const bool merging = p.layers.LayerInUse[n] == 1 || HoldsData(p, n);
  std::vector<std::string> out;
  if (merging) {
    out.push_back(vb::WriteRecord(int16_t{-1000}, int16_t{1}, int16_t{0}));
    m.MergeState = -1;
    m.MergeCommandOffset = p.layers.LayerCommandCount[n];
    m.MergePointOffset = p.layers.LayerPointCounter[n];
    m.MergeObjectOffset = p.layers.LayerObjectCounter[n];
  }
  struct MergeEnd {
    MergeOffsets& m;
    ~MergeEnd() { m = MergeOffsets{}; }
  } end{m};
  if (g.version == 4) out.push_back(vb::WriteRecord(int16_t{-1002}, int16_t{4}));
  // Appended a few thousand lines at a time: a long journal is not held
  // twice over as lines of its own.
  constexpr size_t kBatch = 4096;
  const auto flush = [&p, &out] {
    store::AppendJournalLines(p, store::kLayerJournalFile, out);
    out.clear();
  };
  size_t i = 0;
  for (; i < journal.size(); ++i) {
    out.push_back(geomutil::RenumberMacroLine(p, journal[i]));
    if (IsCommandRecord(journal[i])) break;
    if (out.size() >= kBatch) flush();  // a long preamble likewise
  }
  if (i < journal.size()) {
    bool first = true;  // the command record, copied above
    ForKeptJournalLines(journal, i, [&](const KeptLine& k) {
      if (first) {
        first = false;
        return;
      }
      out.push_back(k.renumber ? geomutil::RenumberMacroLine(p, k.text) : std::string(k.text));
      if (out.size() >= kBatch) flush();
    });
  }
  if (g.version == 4) out.push_back(vb::WriteRecord(int16_t{-1002}, int16_t{6}));
  if (merging) out.push_back(vb::WriteRecord(int16_t{-1001}, int16_t{0}, int16_t{0}));
  store::AppendJournalLines(p, store::kLayerJournalFile, out);
  out = std::vector<std::string>();
  journal = JournalLines();
  m = MergeOffsets{};
  ReplayLayer(p, g.version);
}

// The rescue file: each flagged layer gets its journal back from its
// start-up copy and is replayed.
void RestoreRescuedLayers(Program& p, const GraphFile& g, const GraphItem& item,
                          const std::array<std::vector<std::string>, 6>& copies) {
  for (int16_t n = 7; n <= 12; ++n) {
    const size_t k = static_cast<size_t>(n - 7);
    if (item.rescueFlags[k] == 0) continue;
    {
      vb::TextWriter w(store::LayerMacroFile(n), vb::TextWriter::Mode::Replace);
      for (const std::string& line : copies[k]) w.Print(line);
      w.Close();
    }
    store::SwapSizeGeometry(p, 1);
    p.layers.CurrentLayer = n;
    p.store.CurrentObject = 0;
    p.store.InsertAnchors[1] = 0;
    store::ClearTempPoints(p);
    p.command.MacroLayer = p.command.JournalLayer = p.store.NumberingLayer = n;
    p.journals.LayerMacroPath = store::LayerMacroFile(n);
    p.journals.SideJournalPath = std::string(store::kSideJournalPath);
    store::RedrawBuffers(p);
    ReplayLayer(p, g.version);
  }
}

}  // namespace

void ResetDrawingForOpen(Program& p) {
  if (p.files.ResetDrawing) {
    p.files.ResetDrawing(p, 1);
    return;
  }
  // Without the shell (a test of this subsystem): the store and the layer.
  if (store::StoreResetNeeded(p)) store::ResetElementStore(p, 1);
  const int16_t n = p.layers.CurrentLayer;
  p.layers.CurrentLayer = 0;
  command::SelectLayer(p, n, 0);
  p.files.StyleName.clear();
}

namespace {

// The records of a parsed file into the drawing. Raises the first fault.
// The layer journals are taken out of `g` as they are read.
void ApplyRecords(Program& p, GraphFile& g, const std::array<std::vector<std::string>, 6>& rescue) {
  FilesState& f = p.files;
  p.digitizer.GradeRatioMode = 0;
  p.pieces.PieceGradeMethod = 0;
  for (GraphItem& item : g.items) {
    switch (item.kind) {
      case GraphItem::Kind::DrawingLine:
        f.StyleName = item.style;
        f.ExchangeBaseName = item.exchange;
        break;
      case GraphItem::Kind::GradeMethods:
        p.digitizer.GradeRatioMode = item.digitizeMethod;
        p.pieces.PieceGradeMethod = item.pieceMethod;
        break;
      case GraphItem::Kind::Rescue:
        f.StyleName = item.style;
        f.ExchangeBaseName = item.exchange;
        f.GraphFileName = item.graphName;
        RestoreRescuedLayers(p, g, item, rescue);
        break;
      case GraphItem::Kind::LayerHeader:
        if (item.layer < 1 || item.layer > 12) vb::Raise(vb::kErrSubscript, "The file names layer " + vb::CStr(item.layer) + ".");
        if (item.layer >= store::kFirstJournaledLayer)
          ReadJournaledLayer(p, g, item.layer, std::move(item.journal));
        else
          command::SelectLayer(p, item.layer, 0);
        break;
      case GraphItem::Kind::Points: ReadPoints(p, item); break;
      case GraphItem::Kind::Object: ReadObject(p, item.object); break;
    }
  }
}

}  // namespace

void TellRefusedFile(Program& p, const std::string& name, const vb::Error& e) {
  const std::string told = name + p.shell.LineBreak + e.description;
  if (e.number == kErrPastTheStore)
    words::ShowMessage(p, words::kMsgPastTheStore, told);
  else if (e.number == kErrReplayCut)
    words::ShowMessage(p, words::kMsgReplayCut, told);
  else
    words::ShowMessage(p, words::kMsgPreparedError, told);
}

void LetFileEventsRun(Program& p) {
  if (p.os) ui::DoEvents(p.os->windows);
}

void ShowPaperSize(Program& p) {
  if (!p.os) return;
  const settings::Settings& s = p.settings;
  if (ui::Form* plot = ui::FindForm(p.os->windows, "PlotFrm"); plot && plot->visible)
    if (ui::Control* b = plot->Find("InputPaperLw"))
      b->caption = "L" + vb::CStr(vb::CLng(s.PaperLength)) + ",W" + vb::CStr(vb::CLng(s.PaperWidth));
}

std::string GraphFileWithExtension(std::string_view name) {
  const size_t slash = name.find_last_of('\\');
  const size_t start = slash == std::string_view::npos ? 0 : slash + 1;
  const size_t dot = name.find_last_of('.');
  if (dot == std::string_view::npos || dot < start) return std::string(name) + ".Gph";
  const std::string_view ext = name.substr(dot + 1);
  auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); };
  if (ext.size() == 3 && lower(ext[0]) == 'g' && lower(ext[1]) == 'p' && lower(ext[2]) == 'h') return std::string(name);
  return std::string(name.substr(0, dot + 1)) + "Gph";
}

void SaveDrawingAsked(Program& p) {
  if (p.store.FreeElementCount == store::kFreeCountAfterReset) return words::ShowMessage(p, kMsgNothingToSave);
  SaveGraphFile(p);
}

void SaveGraphFile(Program& p) {
  FilesState& f = p.files;
  grading::SizeTable& t = p.sizeTable;
  // A drawing never names a size file that does not hold its table: a table
  // not written to its file goes into the drawing for this save, as
  // "Include Sizes" writes it, and the file stays as it is.
  bool embedSizes = false;
  if (t.SizeFilePath.find('\\') != std::string::npos && f.IncludeSize == 0) {
    if (t.SizeModified != 0) {
      words::ShowMessage(p, kMsgSaveSizeFile);
      embedSizes = true;
      // A table that could not be written stays as edited and marked.
      if (p.messages.MessageAnswer == ui::kAnswerYes) {
        grading::SelectMainSizeTable(p);
        if (grading::WriteSizeFile(p, 1)) embedSizes = !grading::ReadSizeFile(p, 1);
      }
    } else if (t.SizeCount != 0) {
      std::error_code ec;
      embedSizes = !std::filesystem::is_regular_file(platform::HostPath(t.SizeFilePath), ec);
    }
  }
  const std::optional<std::string> chosen = ChooseGraphFile(p, true);
  if (!chosen) return;  // cancelled: nothing written, the name kept
  // Only the drawing's own file is written over unasked.
  const std::string target = GraphFileWithExtension(*chosen);
  if (!words::MayReplaceFile(p, target, f.GraphFileName)) return;
  f.GraphFileName = target;
  words::LoadFileFormWords(p, kWordGroup, kWordSaving);
  LetEventsRun(p);
  ShowFileNameInCaption(p);
  try {
    struct Embedded {
      int16_t& flag;
      const int16_t was;
      Embedded(int16_t& f, bool on) : flag(f), was(f) { if (on) flag = 1; }
      ~Embedded() { flag = was; }
    } embedded(f.IncludeSize, embedSizes);
    vb::TextWriter w(f.GraphFileName, vb::TextWriter::Mode::Replace);
    WriteGraphFile(p, w);
    w.Close();
    p.store.DrawingChanged = 0;
    UpdateRecentGraphMenu(p, 1);
  } catch (const vb::Error& e) {
    // The old file stays as it was and the drawing keeps its unsaved mark.
    ReportFailure(p, e);
    UpdateRecentGraphMenu(p, -1);
  }
  words::ShowPopupWindow(p, 0);
  words::LoadFileFormWords(p, kWordGroup, kWordSaved);
  LetEventsRun(p);
}

bool UnsavedChanges(const Program& p) {
  return (p.store.DrawingChanged != 0 && p.store.FreeElementCount != store::kFreeCountAfterReset) ||
         p.shell.SizeTableChanged != 0;
}

bool MayReplaceDrawing(Program& p) {
  if (!UnsavedChanges(p)) return true;
  // Asked as an open, not as the end of the program.
  words::ShowMessage(p, words::kMsgOpenOverUnsaved);
  return p.messages.MessageAnswer == ui::kAnswerYes;
}

namespace {

// OpenGraphFile and OpenDrawingFile: mode 0 opens `named`. The drawing's
// name changes only once the file came in whole.
bool OpenGraph(Program& p, int16_t mode, const std::string* named, std::optional<vb::Error>* refusal) {
  if (p.command.BusyMode != 0) return false;
  FilesState& f = p.files;
  if ((mode == 0 || mode == 1) && !MayReplaceDrawing(p)) return false;
  const std::string previousName = f.GraphFileName;
  if (mode == 1 || mode == 2) {
    const std::optional<std::string> chosen = ChooseGraphFile(p, false);
    if (!chosen) return false;
    f.GraphFileName = *chosen;
  } else if (named) {
    f.GraphFileName = *named;
  }
  // A file refused: its name off the recent drawings, the name of the
  // drawing shown back on it.
  const auto refuse = [&](const std::string& name, const vb::Error& why) {
    ReportOpenFailure(p, name, why, refusal);
    f.GraphFileName = name;
    UpdateRecentGraphMenu(p, -1);
    f.GraphFileName = previousName;
    words::ShowPopupWindow(p, 0);
    return false;
  };
  // The whole file is read and checked before the drawing changes.
  GraphFile g;
  std::array<std::vector<std::string>, 6> rescue;
  try {
    // The bytes as they are, a piece at a time: the parser reads CRLF, LF and
    // CR line ends alike, and a file past the store is refused unread.
    g = ParseGraphFile(vb::FileHandle(platform::HostPath(f.GraphFileName), vb::FileHandle::Open::Read));
    for (const GraphItem& item : g.items)
      if (item.kind == GraphItem::Kind::Rescue)
        for (int16_t n = 7; n <= 12; ++n)
          if (item.rescueFlags[static_cast<size_t>(n - 7)] != 0) rescue[static_cast<size_t>(n - 7)] = ReadLines(LayerRescueFile(n));
    CheckRecordsFit(p, g, mode == 0 || mode == 1);
  } catch (const vb::Error& e) {
    return refuse(f.GraphFileName, e);
  }
  // What only the replay of the journals shows refuses the file after the
  // drawing changed: the drawing of before is set aside, and given back
  // then. A caller that tells the refusal itself holds the drawing itself.
  std::optional<DrawingHold> hold;
  if (!refusal) {
    hold.emplace(p);
    if (!hold->Ready()) return refuse(f.GraphFileName, vb::Error(vb::kErrPathFileAccess, hold->Why()));
  }
  const int32_t refusals = p.store.StoreRefusals;
  // A store that fills is told once, as this file's refusal, naming it.
  struct Quiet {
    store::ElementStore& s;
    const int16_t was;
    explicit Quiet(store::ElementStore& st) : s(st), was(st.StoreFullQuiet) { s.StoreFullQuiet = 1; }
    ~Quiet() { s.StoreFullQuiet = was; }
  };
  try {
    const Quiet quiet(p.store);
    ShowFileNameInCaption(p);
    words::LoadFileFormWords(p, kWordGroup, kWordReading);
    LetEventsRun(p);
    if (mode == 0 || mode == 1) ResetDrawingForOpen(p);
    f.GraphFileVersion = g.version == 0 ? kGraphWriteVersion : g.version;
    ReadSettingsSection(p, g);
    ReadSizeSection(p, g, mode);
    ReadPictureSection(p, g);
    if (p.drawing.output.ViewProcessMode != 0) LetEventsRun(p);
    ApplyRecords(p, g, rescue);
    // A journal whose replay the store or a layer could not take whole
    // (message 16) opened in part.
    if (p.store.StoreRefusals != refusals)
      vb::Raise(kErrPastTheStore, std::string(kPastTheStore));
  } catch (const vb::Error& e) {
    p.command.BusyMode = 0;
    const std::string name = f.GraphFileName;
    // The part read is no drawing of the file's name: the drawing shown
    // before comes back before the box tells why.
    if (hold) hold->GiveBack();
    f.GraphFileVersion = kGraphWriteVersion;
    return refuse(name, e);
  }
  if (hold) hold->Keep();
  p.store.CurrentObject = 0;
  if (p.shell.UndoWindowOpen) store::LoadUndoList(p);
  if (p.shell.FormulaWindowOpen) store::LoadFormulaList(p);
  f.GraphFileVersion = f.GraphWriteVersion = kGraphWriteVersion;
  words::LoadFileFormWords(p, kWordGroup, kWordRead);
  LetEventsRun(p);
  p.store.DrawingChanged = 0;
  UpdateRecentGraphMenu(p, 1);
  return true;
}

}  // namespace

bool OpenGraphFile(Program& p, int16_t mode, std::optional<vb::Error>* refusal) {
  assert(mode != 0);  // OpenDrawingFile names its file
  return OpenGraph(p, mode, nullptr, refusal);
}

bool OpenDrawingFile(Program& p, std::string path) { return OpenGraph(p, 0, &path, nullptr); }

/* ---- The caption and the recent drawings ------------------------------ */

void ShowFileNameInCaption(Program& p) {
  ui::Form* main = MainForm(p);
  if (!main) return;
  std::string caption = main->caption;
  for (size_t at = caption.find(kCaptionSeparator); at != std::string::npos; at = caption.find(kCaptionSeparator))
    caption.erase(0, at + kCaptionSeparator.size());
  main->caption = p.files.GraphFileName + std::string(kCaptionSeparator) + caption;
}

void UpdateRecentGraphMenu(Program& p, int16_t direction) {
  const std::string& name = p.files.GraphFileName;
  ui::Form* main = MainForm(p);
  if (name.empty() || !main) return;
  std::array<ui::MenuItem*, 4> items{};
  for (size_t k = 0; k < 4; ++k) {
    items[k] = main->FindMenu("FileName" + std::to_string(k + 1));
    if (!items[k]) return;
  }
  auto take = [&](size_t to, size_t from) {
    items[to]->caption = items[from]->caption;
    items[to]->visible = items[from]->visible;
  };
  if (direction >= 0) {
    size_t at = 3;  // the name itself, or the fourth that falls off
    for (size_t k = 0; k < 4; ++k)
      if (items[k]->caption == name) {
        at = k;
        break;
      }
    for (size_t k = at; k > 0; --k) take(k, k - 1);
    items[0]->caption = name;
    items[0]->visible = true;
    return;
  }
  size_t at = 4;
  for (size_t k = 0; k < 4; ++k)
    if (items[k]->caption == name) {
      at = k;
      break;
    }
  if (at == 4) return;
  for (size_t k = at; k < 3; ++k) take(k, k + 1);
  items[3]->caption.clear();
  items[3]->visible = false;
}

void RegisterDrawingReset(Program& p, DrawingReset reset) { p.files.ResetDrawing = reset; }

std::optional<std::string> ChooseOpenFile(Program& p, int16_t title, std::string_view filter,
                                          const std::string& lastPath, const std::string& folder, bool mustExist) {
  if (!p.os) return std::nullopt;
  ui::FileDialogRequest rq;
  rq.title = words::FileDialogTitle(p, title);
  rq.filter = std::string(filter);
  rq.fileName = geomutil::FileNameOfPath(lastPath);
  rq.initDir = lastPath.empty() ? folder : geomutil::FolderOfPath(lastPath);
  rq.fileMustExist = mustExist;
  words::ShowPopupWindow(p, -999);
  const ui::FileDialogResult chosen = p.os->dialogs.FileDialog(rq);
  words::ShowPopupWindow(p, 0);
  if (!chosen.ok || chosen.fileName.empty()) return std::nullopt;
  return chosen.fileName;
}

std::optional<std::string> ChooseImportFile(Program& p, std::string_view filter, const std::string& lastPath,
                                            bool mustExist) {
  return ChooseOpenFile(p, kTitleOpen, filter, lastPath, p.settings.GraphFolder, mustExist);
}

}  // namespace tamsu::files
