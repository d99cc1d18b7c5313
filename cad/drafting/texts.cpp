// cad/drafting: text objects, their drawing and frame box, the text font
// and the text commands (texts.h).
#include "cad/drafting/texts.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "cad/command/command.h"
#include "cad/command/executors.h"
#include "cad/command/help.h"
#include "cad/command/stepops/step_ops.h"
#include "cad/drafting/annotation_forms.h"
#include "cad/drafting/drafting.h"
#include "cad/drafting/hatches.h"
#include "cad/geomutil/extents.h"
#include "cad/geomutil/font_choice.h"
#include "cad/geomutil/glyphs.h"
#include "cad/geomutil/lookups.h"
#include "cad/geomutil/text_store.h"
#include "cad/geomutil/text_util.h"
#include "cad/geomutil/view_scale.h"
#include "cad/grading/replay.h"
#include "cad/program.h"
#include "cad/store/draw_elements.h"
#include "cad/store/element_store.h"
#include "cad/store/journal_file.h"
#include "cad/store/output_device.h"
#include "cad/words/form_words.h"
#include "cad/words/messages.h"
#include "common/vb_error.h"
#include "common/vb_text_file.h"
#include "platform/services.h"
#include "platform/ttf.h"
#include "platform/ui_model.h"

namespace tamsu::drafting {

namespace {

constexpr double kDegree = 0.017453292519943278;
constexpr float kLabelEmPixels = 16;       // 12 points on a 96-dpi screen
constexpr float kDefaultLabelPixels = 8;   // a face without the character: half an em
constexpr int kFaceLength = 32;
constexpr int16_t kHighlight = 4;          // PenColour 4, green: the selected text
constexpr int16_t kFrameRecordLimit = 1019;  // the frame goes to the OutlineBuffer while it holds no more
constexpr int16_t kMaxStrokePoints = geomutil::kMaxCollectedPoints;
constexpr float kFontHeightCell = -2000;   // the font height of texts: the outline cell

using store::ElementStore;

bool IsText(const Program& p, int16_t h) { return h != 0 && p.store.ElemType[h] == store::KindText; }

// The text commands' selected text: the CurrentObject when it is a text.
int16_t SelectedText(const Program& p) {
  const int16_t h = p.store.CurrentObject;
  return IsText(p, h) ? h : int16_t{0};
}

int16_t Service(const Program& p, int16_t h, int k) { return store::ServiceElement(p.store, h, k); }

// The characters of a text with their codes: 0..255 for a single byte, a
// double-byte character as its two bytes read as a negative Integer.
struct Character {
  int16_t code;
};
std::vector<Character> Characters(const Program& p, std::string_view text) {
  std::vector<Character> out;
  const bool dbcs = geomutil::DoubleByteTexts(p);
  for (size_t i = 0; i < text.size();) {
    const size_t n = geomutil::CharacterBytes(text, i, dbcs);
    const auto lead = static_cast<unsigned char>(text[i]);
    if (n == 2)
      out.push_back({static_cast<int16_t>((lead << 8) | static_cast<unsigned char>(text[i + 1]))});
    else
      out.push_back({static_cast<int16_t>(lead)});
    i += n;
  }
  return out;
}

bool Ascii(int16_t code) { return code >= 0 && code <= 127; }

// The advance a and the line vector b of a text (see the directions in texts.h).
struct TextVectors {
  float ax = 0, ay = 0, bx = 0, by = 0;
};
TextVectors Directed(int16_t direction, float ax, float ay, float bx, float by) {
  switch (direction) {
    case 1: return {-ax, -ay, bx, by};
    case 2: return {ay, -ax, -by, bx};
    case 3: return {-ay, ax, -by, bx};
    default: return {ax, ay, bx, by};
  }
}

int16_t DirectionOf(float v) {
  const float d = std::nearbyint(v);
  return d >= 0 && d <= 3 ? static_cast<int16_t>(d) : int16_t{0};
}

std::string LineText(Program& p, float record) { return geomutil::ReadTextRecord(p, record); }


// The pen of element e in colour mode `mode`; below 0 when the pass skips it.
int32_t PenOf(Program& p, int16_t e, int16_t mode) {
  int32_t pen = mode < 0 ? p.store.ElemAttr[e] / 10 : geomutil::PenColour(mode, p.shell.layout.BackgroundColour);
  store::SelectElementPen(p, e, pen);
  return pen;
}

// One text object being drawn.
struct TextDrawing {
  Program& p;
  int16_t h;
  int16_t direction = 0, kind = 0;
  float w = 0, hgt = 0, c = 1, s = 0;
  TextVectors v;

  // Fills each contour the glyph drawer collected by itself.
  void FillCharacter(int32_t pen) {
    OutlineBuffer& o = p.outline;
    OutlineBuffer& second = p.drafting.SecondOutlineBuffer;
    second.Count = o.Count;
    for (int i = 1; i <= o.Count; ++i) {
      second.X[i] = o.X[i];
      second.Y[i] = o.Y[i];
      second.Pen[i] = o.Pen[i];
    }
    o.Count = 0;
    for (int i = 1; i <= second.Count; ++i) {
      ++o.Count;
      o.X[o.Count] = second.X[i];
      o.Y[o.Count] = second.Y[i];
      o.Pen[o.Count] = second.Pen[i];
      if (i == second.Count || second.Pen[i + 1] == 0) {
        float fill = 0;
        GenerateHatchLines(p, 0, 1.0f, fill, pen);
        o.Count = 0;
      }
    }
    o.Count = 0;
    second.Count = 0;
  }

  void Line(int16_t line, int32_t pen) {
    ElementStore& st = p.store;
    platform::LogFont& font = p.drafting.TextFontRecord;
    font.Height = static_cast<int32_t>(std::nearbyint(st.ElemY[line]));
    font.Weight = static_cast<int32_t>(std::nearbyint(st.ElemValue[line]));
    const std::string text = LineText(p, st.ElemX[line]);
    float px = p.drafting.WorkPointX, py = p.drafting.WorkPointY;
    if (direction == 1 || direction == 2) {
      px += v.ax;
      py += v.ay;
    }
    DeviceGlyphs device(p);
    store::OutputDeviceState& out = p.drawing.output;
    for (const Character& ch : Characters(p, text)) {
      const bool ascii = Ascii(ch.code);
      if (ascii) {
        if (direction == 1) {
          px -= v.ax / 2;
          py -= v.ay / 2;
        } else if (direction > 1) {
          px += hgt * c / 4;
        }
      }
      const bool fill = kind == 0 && out.ViewProcessMode != 2;
      const int16_t keptMode = out.ViewProcessMode;
      if (fill) {
        out.ViewProcessMode = 2;
        p.outline.Count = 0;
      }
      geomutil::GlyphTarget t;
      t.out = &device;
      t.collect = out.ViewProcessMode == 2 ? &p.outline : nullptr;
      t.plotting = out.PlotState > 1;
      t.singleLine = kind == 1;
      if (ascii) {
        if (kind == 1) {
          geomutil::DrawStrokeGlyph(p, t, ch.code, px, py, c, s, w, hgt, pen);
          if (direction == 0) px += v.ax / 2;
        } else {
          geomutil::DrawOutlineGlyph(p, t, font, ch.code, px, py, c, s, w, hgt, pen);
          if (direction == 0) px += (v.ax / 2) * MeasureLabelWidth(p, ch.code) / 8;
        }
        if (direction == 0) {
          py += v.ay / 2;
        } else {
          px += v.ax;
          py += v.ay;
        }
        if (direction > 1) px -= hgt * c / 4;
      } else {
        geomutil::DrawOutlineGlyph(p, t, font, ch.code, px, py, c, s, w, hgt, pen);
        px += v.ax;
        py += v.ay;
      }
      if (fill) {
        FillCharacter(pen);
        out.ViewProcessMode = keptMode;
      }
    }
    p.drafting.WorkPointX += v.bx;
    p.drafting.WorkPointY -= v.by;
  }
};

// ---- Journal records -20 and -25 ------------------------------------------------

bool Journaled(const Program& p) { return p.command.MacroLayer > 6 && !Replaying(p); }

void AppendLines(Program& p, const std::vector<std::string>& lines) {
  try {
    store::AppendJournalLines(p, store::kLayerJournalFile, lines);
  } catch (const vb::Error& e) {
    words::ShowMessage(p, words::kMsgPreparedError, e.description);
  }
}

// -20: the font of new texts, on one line (the replay reads a record from
// its own line). The face name is written as it stands, without its NUL
// padding, which a text field cannot carry.
void JournalFont(Program& p) {
  if (!Journaled(p)) return;
  const platform::LogFont& f = p.drafting.TextFontRecord;
  AppendLines(p, {store::JournalLine()
                      .Int(-20)
                      .Int(f.Height)
                      .Int(f.Width)
                      .Int(f.Weight)
                      .Int(f.Italic)
                      .Int(f.CharSet)
                      .Int(f.Quality)
                      .Int(f.PitchAndFamily)
                      .Str(platform::FaceNameOf(f))
                      .text()});
}

// -25: the seven text parameters.
void JournalTextParameters(Program& p) {
  if (!Journaled(p)) return;
  const settings::Settings& s = p.settings;
  AppendLines(p, {store::JournalLine()
                      .Int(-25)
                      .Int(s.TextDirection)
                      .Single(s.TextCharSpacing)
                      .Single(s.TextLineSpacing)
                      .Single(s.TextWidth)
                      .Single(s.TextHeight)
                      .Single(s.TextAngle)
                      .Int(s.TextKind)
                      .text()});
}

uint8_t ByteField(vb::TextReader& f) {
  const int32_t v = f.InputLong();
  if (v < 0 || v > 255) vb::Raise(vb::kErrOverflow, "Overflow");
  return static_cast<uint8_t>(v);
}

bool ReplayFont(Program& p, grading::ReplayRun&, vb::TextReader& f) {
  platform::LogFont& font = p.drafting.TextFontRecord;
  platform::LogFont read = font;
  read.Height = f.InputLong();
  read.Width = f.InputLong();
  read.Weight = f.InputLong();
  read.Italic = ByteField(f);
  read.CharSet = ByteField(f);
  read.Quality = ByteField(f);
  read.PitchAndFamily = ByteField(f);
  std::string face = f.InputString();
  // Older journals carry the padding: the name ends at its first NUL.
  face = face.substr(0, face.find('\0'));
  font = read;
  StoreFontName32(p, face);
  p.drafting.TextFontActive = 1;
  SaveRestoreTextParams(p, 0);
  return true;
}

bool ReplayTextParameters(Program& p, grading::ReplayRun&, vb::TextReader& f) {
  settings::Settings& s = p.settings;
  const int16_t direction = f.InputInteger();
  const float cs = f.InputSingle(), ls = f.InputSingle(), w = f.InputSingle(), h = f.InputSingle(),
              angle = f.InputSingle();
  const int16_t kind = f.InputInteger();
  s.TextDirection = direction >= 0 && direction <= 3 ? direction : int16_t{0};
  s.TextCharSpacing = cs;
  s.TextLineSpacing = ls;
  s.TextWidth = w;
  s.TextHeight = h;
  s.TextAngle = angle;
  s.TextKind = kind >= 0 && kind <= 2 ? kind : int16_t{0};
  return true;
}

// ---- The commands ---------------------------------------------------------------

// Writes `text` into the next TextStore record; 0 when the store cannot be written.
float NewTextRecord(Program& p, std::string_view text) {
  try {
    return geomutil::WriteNewTextRecord(p, text);
  } catch (const vb::Error& e) {
    words::ShowMessage(p, words::kMsgPreparedError, e.description);
    return 0;
  }
}

int16_t AddVertex(Program& p, int16_t type, float x, float y, float value, int16_t flag) {
  if (!AllFinite({x, y, value})) return 0;
  return store::AddObjectVertex(p, type, x, y, value, flag);
}

void ShowMarkerAtWorkPoint(Program& p) {
  geomutil::ToggleLastPointMarker(p, p.drafting.WorkPointX, p.drafting.WorkPointY, 1);
}

// The selected text drawn again after a change, its extent renewed.
void Redraw(Program& p, int16_t h, int16_t mode) {
  geomutil::UpdateObjectBounds(p, h);
  DrawTextElement(p, h, mode);
}

struct TextCommand {
  Program& p;
  const command::StepInputBuffer& in = p.command.input;
  settings::Settings& set = p.settings;
  DraftingState& d = p.drafting;
  ElementStore& st = p.store;

  float X(int n) const { return in.StepX[static_cast<size_t>(n - 1)]; }
  float Y(int n) const { return in.StepY[static_cast<size_t>(n - 1)]; }
  int16_t Picked() const {
    const int16_t h = in.StepPickObject[0];
    return IsText(p, h) ? h : int16_t{0};
  }
  bool First() const { return p.command.record.RecordFromStep == 0; }

  // The text commands take up the settings' font when they have none.
  void TakeUpPieceStyleFont() {
    const settings::SettingsFont& f = set.PieceStyleFont;
    if (f.FaceName.empty() || d.TextFontActive != 0) return;
    d.TextFontActive = 1;
    d.TextFontName = f.FaceName;
    platform::LogFont& r = d.TextFontRecord;
    r.Weight = f.Weight;
    r.Italic = f.Italic;
    r.CharSet = f.CharSet;
    r.Quality = f.Quality;
    r.PitchAndFamily = f.PitchAndFamily;
    r.Height = static_cast<int32_t>(kFontHeightCell);
    r.Width = 0;
    std::string name = f.FaceName;
    StoreFontName32(p, name);
    JournalFont(p);
    SaveRestoreTextParams(p, 0);
  }

  bool Enter() {
    TakeUpPieceStyleFont();
    const platform::LogFont& f = d.TextFontRecord;
    if (First()) {
      DrawTextElement(p, SelectedText(p), -1);
      JournalTextParameters(p);
      if (!AllFinite({X(1), Y(1)})) return false;
      store::BeginObject(p, store::KindText);
      const int16_t h = st.CurrentObject;
      if (h == 0) return false;
      const int16_t s2 = Service(p, h, 2), s3 = Service(p, h, 3), s4 = Service(p, h, 4);
      st.ElemType[s2] = st.ElemType[s3] = st.ElemType[s4] = store::ElemTextAnchor;
      store::NoteKindChanged(st);
      st.ElemX[s2] = set.TextCharSpacing;
      st.ElemY[s2] = set.TextLineSpacing;
      st.ElemValue[s2] = set.TextDirection;
      st.ElemX[s3] = set.TextWidth;
      st.ElemY[s3] = set.TextHeight;
      st.ElemValue[s3] = set.TextAngle;
      st.ElemX[s4] = X(1);
      st.ElemY[s4] = Y(1);
      st.ElemValue[s4] = static_cast<float>(f.Width);
      st.ElemNumber[s4] = set.TextKind;
      // The face up to its first NUL; none, or an empty one, is "Arial".
      std::string face(f.FaceName.begin(), f.FaceName.end());
      const size_t nul = face.find('\0');
      if (nul == std::string::npos || nul == 0) {
        face = "Arial";
      } else {
        face.resize(nul);
        platform::SetFaceName(d.TextFontRecord, face);
      }
      const float record = NewTextRecord(p, face);
      if (record == 0) return false;
      if (AddVertex(p, store::ElemTextAnchor, record, static_cast<float>(f.Italic * 256 + f.CharSet),
                    static_cast<float>(f.Quality * 256 + f.PitchAndFamily), 0) == 0)
        return false;
    }
    const int16_t h = SelectedText(p);
    if (h == 0) return false;
    const float record = NewTextRecord(p, in.StepText[1]);
    if (record == 0) return false;
    if (AddVertex(p, store::ElemTextLine, record, static_cast<float>(f.Height), static_cast<float>(f.Weight), 0) == 0)
      return false;
    geomutil::ToggleLastPointMarker(p, 0, 0, -1);
    Redraw(p, h, kHighlight);
    ShowMarkerAtWorkPoint(p);
    return true;
  }

  bool Edit() {
    const int16_t h = SelectedText(p);
    if (h == 0) return false;
    SavedTextFontRecord& saved = d.SavedTextFont;
    const int16_t v1 = st.ElemNext[Service(p, h, 4)];
    // A place outside this text (another text edited since) starts again at its first line.
    auto inside = [&](int16_t e) {
      for (int16_t k = v1;; k = st.ElemNext[k]) {
        if (k == e) return true;
        if (k == store::ObjectEnd(st, h)) return false;
      }
    };
    if (First() || saved.EditLine == 0 || !inside(saved.EditLine)) saved.EditLine = v1;
    const platform::LogFont& f = d.TextFontRecord;
    const int16_t end = store::ObjectEnd(st, h);
    const int16_t n = saved.EditLine == end ? int16_t{0} : st.ElemNext[saved.EditLine];
    if (n == 0 || st.ElemType[n] != store::ElemTextLine) {
      DrawTextElement(p, h, 0);
      const float record = NewTextRecord(p, in.StepText[0]);
      if (record == 0) return false;
      const int16_t line =
          AddVertex(p, store::ElemTextLine, record, static_cast<float>(f.Height), static_cast<float>(f.Weight), 0);
      if (line == 0) return false;
      saved.EditLine = line;
      geomutil::ToggleLastPointMarker(p, 0, 0, -1);
      Redraw(p, h, kHighlight);
      ShowMarkerAtWorkPoint(p);
      return true;
    }
    saved.EditLine = n;
    saved.HeldEnd = end;
    DrawTextElement(p, h, 0);
    try {
      geomutil::WriteTextRecord(p, st.ElemX[n], in.StepText[0]);
    } catch (const vb::Error& e) {
      words::ShowMessage(p, words::kMsgPreparedError, e.description);
      return false;
    }
    const int16_t next = n == end ? int16_t{0} : st.ElemNext[n];
    if (next != 0 && st.ElemType[next] == store::ElemTextLine && !Replaying(p)) {
      if (platform::ui::Control* kbd = geomutil::MainWindowControl(p, "Kbd")) {
        kbd->text = LineText(p, st.ElemX[next]);
        kbd->selStart = static_cast<int32_t>(kbd->text.size());
      }
    }
    // Drawn up to the edited line, so that the marker shows where the next one begins.
    geomutil::ToggleLastPointMarker(p, 0, 0, -1);
    st.ElemAttr[h] = n;
    DrawTextElement(p, h, kHighlight);
    st.ElemAttr[h] = saved.HeldEnd;
    ShowMarkerAtWorkPoint(p);
    geomutil::UpdateObjectBounds(p, h);
    return true;
  }

  bool Move() {
    const int16_t h = SelectedText(p);
    if (h == 0 || !AllFinite({X(1), Y(1)})) return false;
    DrawTextElement(p, h, 0);
    const int16_t s4 = Service(p, h, 4);
    st.ElemX[s4] = X(1);
    st.ElemY[s4] = Y(1);
    Redraw(p, h, kHighlight);
    return true;
  }

  bool Frame(bool add) {
    const int16_t h = SelectedText(p);
    if (h == 0) return false;
    DrawTextElement(p, h, 0);
    st.ElemNumber[Service(p, h, 3)] = add ? int16_t{1} : int16_t{0};
    if (add) st.ElemAttr[Service(p, h, 4)] = p.shell.layout.TextColour * 10 + p.shell.layout.LineType;
    Redraw(p, h, kHighlight);
    return true;
  }

  bool Arrow() {
    const int16_t h = SelectedText(p);
    if (h == 0 || !AllFinite({X(1), Y(1), X(2), Y(2)})) return false;
    auto& io = p.command.input;
    const float length = (set.TextWidth + set.TextHeight) / 6;
    const int32_t green = geomutil::PenColour(kHighlight, p.shell.layout.BackgroundColour);
    if (First()) {
      if (AddVertex(p, store::ElemOutlineVertex, X(1), Y(1), 0, 1) == 0) return false;
    } else {
      const float qx = io.StepX[2], qy = io.StepY[2];
      io.StepX[0] = io.StepX[3];
      io.StepY[0] = io.StepY[3];
      DrawArrowHead(p, qx, qy, X(1), Y(1), length, geomutil::PenColour(0, p.shell.layout.BackgroundColour));
      store::DrawLine(p, qx, qy, X(1), Y(1), green);
    }
    if (AddVertex(p, store::ElemOutlineVertex, X(2), Y(2), 2.0f, 0) == 0) return false;
    store::DrawLine(p, X(1), Y(1), X(2), Y(2), green);
    DrawArrowHead(p, X(1), Y(1), X(2), Y(2), length, green);
    io.StepX[2] = X(1);
    io.StepY[2] = Y(1);
    io.StepX[3] = X(2);
    io.StepY[3] = Y(2);
    geomutil::UpdateObjectBounds(p, h);
    return true;
  }

  bool DeleteArrow() {
    if (p.files.GraphFileVersion == 4) {
      const int16_t step = std::max<int16_t>(1, p.command.record.CurrentStep);
      st.CurrentObject = in.StepPickObject[static_cast<size_t>(std::min<int16_t>(step, command::kMaxSteps) - 1)];
    }
    const int16_t h = SelectedText(p);
    int16_t e = in.StepPickElement[0];
    if (h == 0 || e == 0 || st.ElemType[e] != store::ElemOutlineVertex) return false;
    // The picked stroke must be an arrow of this text.
    const int16_t end = store::ObjectEnd(st, h);
    bool ours = false;
    for (int16_t k = Service(p, h, 4); k != end && !ours;) {
      k = st.ElemNext[k];
      ours = k == e;
    }
    if (!ours) return false;
    auto drawn = [&](int16_t k) {
      return st.ElemType[k] == store::ElemOutlineVertex && std::nearbyint(st.ElemValue[k]) != 0;
    };
    DrawTextElement(p, h, 0);
    while (drawn(e)) e = st.ElemPrev[e];
    if (st.ElemType[e] != store::ElemOutlineVertex) e = st.ElemNext[e];
    const int16_t first = e;
    int16_t last = first;
    while (last != end && drawn(st.ElemNext[last])) last = st.ElemNext[last];
    std::vector<int16_t> between;
    for (int16_t k = st.ElemNext[first]; k != last && first != last; k = st.ElemNext[k]) between.push_back(k);
    const int16_t kept = st.CurrentObject;
    st.CurrentObject = h;
    for (int16_t k : between) store::DeleteObjectVertex(p, k);
    store::DeleteObjectVertex(p, first);
    if (last != first) store::DeleteObjectVertex(p, last);
    st.CurrentObject = kept;
    if (IsText(p, h)) Redraw(p, h, kHighlight);
    return true;
  }

  bool Vary() {
    auto& io = p.command.input;
    const float v = std::floor(io.StepValue[0]);
    io.StepValue[0] = v;
    set.TextDirection = v > 0 && v < 4 ? static_cast<int16_t>(v) : int16_t{0};
    set.TextCharSpacing = io.StepValue[1];
    set.TextLineSpacing = io.StepValue[2];
    set.TextWidth = io.StepValue[3];
    set.TextHeight = io.StepValue[4];
    set.TextAngle = io.StepValue[5];
    if (set.AngleFactor == 1) set.TextAngle = static_cast<float>(set.TextAngle / kDegree);
    words::RefreshTextFormWords(p);
    p.command.MacroLayer = 0;
    return true;
  }

  bool Get() {
    const int16_t h = Picked();
    if (h == 0) return false;
    const int16_t s2 = Service(p, h, 2), s3 = Service(p, h, 3), s4 = Service(p, h, 4);
    set.TextCharSpacing = st.ElemX[s2];
    set.TextLineSpacing = st.ElemY[s2];
    set.TextDirection = DirectionOf(st.ElemValue[s2]);
    set.TextWidth = st.ElemX[s3];
    set.TextHeight = st.ElemY[s3];
    set.TextAngle = st.ElemValue[s3];
    set.TextKind = st.ElemNumber[s4] >= 0 && st.ElemNumber[s4] <= 2 ? st.ElemNumber[s4] : int16_t{0};
    words::RefreshTextFormWords(p);
    p.command.MacroLayer = 0;
    return true;
  }

  bool EditParameters() {
    const int16_t h = Picked();
    if (h == 0) return false;
    JournalTextParameters(p);
    DrawTextElement(p, h, 0);
    const int16_t s2 = Service(p, h, 2), s3 = Service(p, h, 3), s4 = Service(p, h, 4);
    st.ElemX[s2] = set.TextCharSpacing;
    st.ElemY[s2] = set.TextLineSpacing;
    st.ElemValue[s2] = set.TextDirection;
    st.ElemX[s3] = set.TextWidth;
    st.ElemY[s3] = set.TextHeight;
    st.ElemValue[s3] = set.TextAngle;
    st.ElemNumber[s4] = set.TextKind;
    Redraw(p, h, h == st.CurrentObject ? kHighlight : int16_t{-1});
    return true;
  }

  bool Select() {
    const int16_t h = Picked();
    if (h == 0) return false;
    DrawTextElement(p, SelectedText(p), -1);
    st.CurrentObject = h;
    DrawTextElement(p, h, kHighlight);
    return true;
  }

  bool Delete() {
    const int16_t h = Picked();
    if (h == 0) return false;
    DrawTextElement(p, h, 0);
    store::DeleteObject(p, h);
    if (st.CurrentObject == h) st.CurrentObject = 0;
    return true;
  }

  bool ScratchAll() {
    if (SelectedText(p) != 0) st.CurrentObject = 0;
    store::DeleteObjectsOfKind(p, store::KindText);
    return true;
  }

  // false: the command took no effect and is not journaled.
  bool Run(std::string_view verb) {
    if (verb == "SelTex") return Select();
    if (verb == "EntTex") return Enter();
    if (verb == "EditTex") return Edit();
    if (verb == "MoveTex") return Move();
    if (verb == "AddFrame") return Frame(true);
    if (verb == "DelFrame") return Frame(false);
    if (verb == "TexArrow") return Arrow();
    if (verb == "DelTexArrow") return DeleteArrow();
    if (verb == "VaryTexPara") return Vary();
    if (verb == "GetTexPara") return Get();
    if (verb == "EditTexPara") return EditParameters();
    if (verb == "DelTex") return Delete();
    if (verb == "ScrAllTexs") return ScratchAll();
    return true;  // a verb of the family it does not know does nothing
  }
};

// ---- The palette ------------------------------------------------------------------

constexpr int16_t P = command::kStepPoint, V = command::kStepValue, S = command::kStepString,
                  E = command::kStepElementPair;
constexpr std::string_view kPickText = "12 Sm Sgm Box";

constexpr PaletteButton Ann(std::string_view control, std::string_view caption, std::string_view command,
                            std::array<PaletteStep, command::kMaxSteps> steps, int16_t repeat, int16_t item,
                            int16_t preselect = 0, ButtonForm form = ButtonForm::Stepped, int16_t question = 0,
                            int16_t help = 0) {
  return {control, caption, command, steps, repeat, words::LoadAnnotationFormWords, 1, item, form, question, help,
          preselect};
}

constexpr PaletteButton kText[] = {
    Ann("SelTex", "Select Text", "Tex_SelTex", {{{E, kPickText}}}, 0, 1),
    Ann("EntTex", "Input Text", "Tex_EntTex", {{{P}, {S}}}, 2, 2),
    Ann("EditTex", "Edit Text", "Txt_EditTex", {{{S}}}, 1, 3),
    Ann("MoveTex", "Move Text", "Txt_MoveTex", {{{P}}}, 1, 4),
    Ann("AddFrame", "Add Frame", "Txt_AddFrame", {}, 0, 5, 4, ButtonForm::Stepless),
    Ann("DelFrame", "Del Frame", "Txt_DelFrame", {}, 0, 6, 4, ButtonForm::Stepless),
    Ann("TexArrow", "Arrows of Text", "Txt_TexArrow", {{{P}, {P, "", "Not Same Prev. 1Pt", 191}}}, 2, 7, 4),
    Ann("DelTexArrow", "Del Arrow", "Txt_DelTexArrow", {{{E, "00 Sgm"}}}, 1, 8, 4),
    Ann("VaryTexPara", "Vary Text's Para", "Txt_VaryTexPara",
        {{{V, "", "Integer 0~3"}, {V, "", ">= 0"}, {V, "", ">= 0"}, {V, "", "> 0"}, {V, "", "> 0"}, {V, "NoDcAv"}}}, 0,
        9),
    Ann("GetTexPara", "Get Para of Text", "Txt_GetTexPara", {{{E, kPickText}}}, 0, 10),
    Ann("EditTexPara", "Edit Para", "Txt_EditTexPara", {{{E, kPickText}}}, 1, 11),
    Ann("DelTex", "Delete One Text", "Tex_DelTex", {{{E, kPickText}}}, 1, 12),
    Ann("ScrAllTex", "Scratch All Text", "Tex_ScrAllTexs", {}, 0, 13, 0, ButtonForm::ScratchAll, kMsgScratchAllTexts,
        7105),
};

// The controls that start nothing: the font button, the parameter labels
// (help in help mode) and the measuring label.
constexpr struct {
  std::string_view control, caption;
  int16_t help;
} kTextLabels[] = {{"TtfFontPara", "True Type Font", 7101}, {"TexLab1", "", 7102}, {"TexLab2", "", 7103},
                   {"TexLab3", "", 7104}};

void PressText(Program& p, std::string_view control, std::string_view) { PressTextButton(p, control); }

void Design(Program& p, platform::ui::Form& f) {
  namespace ui = platform::ui;
  PaletteLayout layout(p, f, "Text", PressText);
  for (const PaletteButton& b : kText) layout.Add(ui::Kind::CommandButton, b.control, b.caption);
  for (const auto& l : kTextLabels)
    layout.Add(l.caption.empty() ? ui::Kind::Label : ui::Kind::CommandButton, l.control, l.caption);
  f.Add(ui::Kind::Label, "LabLen").visible = false;
  f.on.Activate = [&p](ui::Form&) { words::RefreshTextFormWords(p); };
}

}  // namespace

// ---- Drawing ----------------------------------------------------------------------

float MeasureLabelWidth(Program& p, int16_t code) {
  if (!p.geomutil.Fonts) p.geomutil.Fonts = std::make_shared<platform::OutlineFonts>();
  platform::LogFont font;
  platform::SetFaceName(font, p.drafting.MeasuringLabelFont);
  const float pixels = p.geomutil.Fonts->AdvanceWidth(font, code, kLabelEmPixels);
  return pixels > 0 ? pixels : kDefaultLabelPixels;
}

void StoreFontName32(Program& p, std::string& name) {
  if (name.size() < kFaceLength) name.append(kFaceLength - name.size(), '\0');
  std::array<char, 32>& face = p.drafting.TextFontRecord.FaceName;
  std::copy_n(name.begin(), kFaceLength, face.begin());
}

void SaveRestoreTextParams(Program& p, int16_t restore) {
  platform::LogFont& f = p.drafting.TextFontRecord;
  platform::LogFont& s = p.drafting.SavedTextFont.Font;
  if (restore != 0 && (s.FaceName[0] == '\0' || s.FaceName[0] == ' ')) return;  // nothing saved yet
  platform::LogFont& from = restore == 0 ? f : s;
  platform::LogFont& to = restore == 0 ? s : f;
  to.Height = from.Height;
  to.Width = from.Width;
  to.Weight = from.Weight;
  to.Italic = from.Italic;
  to.CharSet = from.CharSet;
  to.Quality = from.Quality;
  to.PitchAndFamily = from.PitchAndFamily;
  to.FaceName = from.FaceName;
}

bool ComputeTextFrame(Program& p, int16_t h) {
  if (!IsText(p, h)) return false;
  const ElementStore& st = p.store;
  const int16_t s2 = Service(p, h, 2), s3 = Service(p, h, 3), s4 = Service(p, h, 4);
  const int16_t direction = DirectionOf(st.ElemValue[s2]);
  const float cs = st.ElemX[s2], ls = st.ElemY[s2], w = st.ElemX[s3], hgt = st.ElemY[s3];
  const double angle = st.ElemValue[s3] * kDegree;
  const auto c = static_cast<float>(std::cos(angle)), s = static_cast<float>(std::sin(angle));
  const float ax0 = (cs + w) / 2, bl = (ls + hgt) / 2;
  const TextVectors v = Directed(direction, ax0 * c, ax0 * s, bl * s, bl * c);
  const float anchorX = st.ElemX[s4], anchorY = st.ElemY[s4];
  p.drafting.WorkPointX = anchorX;
  p.drafting.WorkPointY = anchorY;
  int n = 0, u = 0;
  const int16_t end = store::ObjectEnd(st, h);
  for (int16_t e = s4; e != end;) {
    e = st.ElemNext[e];
    if (st.ElemType[e] != store::ElemTextLine) continue;
    ++n;
    int units = 0;
    for (const Character& ch : Characters(p, LineText(p, st.ElemX[e]))) units += Ascii(ch.code) ? 1 : 2;
    u = std::max(u, units);
  }
  std::array<float, 4>& fx = p.elementTexts.TextBoxX;
  std::array<float, 4>& fy = p.elementTexts.TextBoxY;
  const float k = direction < 2 ? 2.0f : 1.0f;  // the line vector's multiple
  const float m = direction < 2 ? 1.0f : 2.0f;  // the advance's
  fx[0] = anchorX - k * v.bx;
  fy[0] = anchorY + k * v.by;
  fx[3] = fx[0] + static_cast<float>(n) * k * v.bx;
  fy[3] = fy[0] - static_cast<float>(n) * k * v.by;
  fx[1] = fx[0] + static_cast<float>(u) * m * v.ax;
  fy[1] = fy[0] + static_cast<float>(u) * m * v.ay;
  fx[2] = fx[3] + static_cast<float>(u) * m * v.ax;
  fy[2] = fy[3] + static_cast<float>(u) * m * v.ay;
  return true;
}

void DrawTextFrame(Program& p, int32_t colour) {
  const std::array<float, 4>& x = p.elementTexts.TextBoxX;
  const std::array<float, 4>& y = p.elementTexts.TextBoxY;
  for (size_t i = 0; i < 4; ++i) store::DrawLine(p, x[i], y[i], x[(i + 1) % 4], y[(i + 1) % 4], colour);
  OutlineBuffer& o = p.outline;
  if (p.drawing.output.ViewProcessMode != 2 || o.Count > kFrameRecordLimit) return;
  for (size_t i = 0; i <= 4; ++i) {
    ++o.Count;
    o.X[o.Count] = x[i % 4];
    o.Y[o.Count] = y[i % 4];
    o.Pen[o.Count] = i == 0 ? int16_t{0} : int16_t{1};
  }
}

void DrawTextElement(Program& p, int16_t h, int16_t mode) {
  store::OutputDeviceState& out = p.drawing.output;
  if (out.ViewProcessMode == 0 && p.command.ReplayState[0] != 0) return;
  if (!IsText(p, h)) return;
  ElementStore& st = p.store;
  if (out.PlotState != 0) {
    if (h != st.CurrentObject && out.ViewProcessMode != 2 && !geomutil::ObjectInView(p, h)) return;
  } else {
    geomutil::ToggleLastPointMarker(p, 0, 0, -1);
  }
  const platform::LogFont keptFont = p.drafting.TextFontRecord;
  const int16_t keptKind = p.settings.PieceNameTextKind;
  const int16_t s2 = Service(p, h, 2), s3 = Service(p, h, 3), s4 = Service(p, h, 4);
  const int16_t end = store::ObjectEnd(st, h);
  TextDrawing t{p, h, 0, 0, 0, 0, 1, 0, {}};
  t.direction = DirectionOf(st.ElemValue[s2]);
  t.w = st.ElemX[s3];
  t.hgt = st.ElemY[s3];
  const bool framed = st.ElemNumber[s3] == 1;
  p.drafting.WorkPointX = st.ElemX[s4];
  p.drafting.WorkPointY = st.ElemY[s4];
  platform::LogFont& font = p.drafting.TextFontRecord;
  font.Width = static_cast<int32_t>(std::nearbyint(st.ElemValue[s4]));
  t.kind = st.ElemNumber[s4] >= 0 && st.ElemNumber[s4] <= 2 ? st.ElemNumber[s4] : int16_t{0};
  p.settings.PieceNameTextKind = t.kind;
  const int16_t v1 = s4 == end ? int16_t{0} : st.ElemNext[s4];
  if (v1 != 0 && st.ElemType[v1] == store::ElemTextAnchor) {
    std::string face = LineText(p, st.ElemX[v1]);
    face = face.substr(0, face.find('\0'));
    p.drafting.MeasuringLabelFont = face;
    StoreFontName32(p, face);
    const auto yv = static_cast<int32_t>(std::nearbyint(st.ElemY[v1]));
    const auto vv = static_cast<int32_t>(std::nearbyint(st.ElemValue[v1]));
    font.Italic = static_cast<uint8_t>(yv / 256);
    font.CharSet = static_cast<uint8_t>(yv % 256);
    font.Quality = static_cast<uint8_t>(vv / 256);
    font.PitchAndFamily = static_cast<uint8_t>(vv % 256);
  }
  const double angle = st.ElemValue[s3] * kDegree;
  t.c = static_cast<float>(std::cos(angle));
  t.s = static_cast<float>(std::sin(angle));
  if (t.direction > 1) std::swap(t.w, t.hgt);
  const float adv = t.w + st.ElemX[s2], line = t.hgt + st.ElemY[s2];
  t.v = Directed(t.direction, adv * t.c, adv * t.s, line * t.s, line * t.c);

  auto finish = [&] {
    if (p.drawing.DrawnLineStyle != 0 && out.PlotState <= 1 && p.drawing.devices.CadPict) {
      p.drawing.devices.CadPict->DrawStyle = 0;
      p.drawing.devices.CadPict->DrawWidth = 1;
    }
    if (out.PlotState == 0) geomutil::ToggleLastPointMarker(p, 0, 0, 0);
    p.drafting.TextFontRecord = keptFont;
    p.settings.PieceNameTextKind = keptKind;
  };
  if (v1 == 0) return finish();
  int32_t pen = PenOf(p, v1, mode);
  if (pen < 0) return finish();
  if (framed && ComputeTextFrame(p, h)) DrawTextFrame(p, pen);
  // The frame put the work point on the anchor again; the lines start there.
  p.drafting.WorkPointX = st.ElemX[s4];
  p.drafting.WorkPointY = st.ElemY[s4];
  OutlineBuffer& o = p.outline;
  for (int16_t e = v1, prev = v1; e != end; prev = e) {
    e = st.ElemNext[e];
    pen = PenOf(p, e, mode);
    if (pen < 0) return finish();
    if (st.ElemType[e] == store::ElemTextLine) {
      t.Line(e, pen);
    } else if (st.ElemType[e] == store::ElemOutlineVertex) {
      const float value = std::nearbyint(st.ElemValue[e]);
      if (out.ViewProcessMode == 2 && o.Count < kMaxStrokePoints) {
        ++o.Count;
        o.X[o.Count] = st.ElemX[e];
        o.Y[o.Count] = st.ElemY[e];
        o.Pen[o.Count] = value != 0 ? int16_t{1} : int16_t{0};
      }
      if (value != 0 && st.ElemType[prev] == store::ElemOutlineVertex) {
        store::DrawLine(p, st.ElemX[prev], st.ElemY[prev], st.ElemX[e], st.ElemY[e], pen);
        if (value == 2)
          DrawArrowHead(p, st.ElemX[prev], st.ElemY[prev], st.ElemX[e], st.ElemY[e], (t.w + t.hgt) / 3, pen);
      }
    }
  }
  finish();
}

// ---- The executor ---------------------------------------------------------------------

void RunTextCommand(Program& p) {
  auto& r = p.command.record;
  TextCommand t{p};
  r.CommandDone = t.Run(r.CommandVerb) ? int16_t{1} : int16_t{0};
}

// ---- The palette ------------------------------------------------------------------------

std::span<const PaletteButton> TextPalette() { return kText; }

void PressTextButton(Program& p, std::string_view control) {
  auto& c = p.command;
  for (const auto& l : kTextLabels) {
    if (l.control != control) continue;
    if (control == "TtfFontPara") return ChooseTextFont(p);
    if (c.HelpWindowVisible) command::ShowMenuCodeHelp(p, l.help);
    return;
  }
  const PaletteButton* b = FindButton(kText, control);
  if (!b) return;
  if (control == "EntTex" && p.settings.PieceStyleFont.FaceName.empty() && p.drafting.TextFontActive == 0) {
    command::ClearCommand(p);
    words::ShowMessage(p, kMsgNoTextFont);
    return;
  }
  const bool needsText = control == "EditTex" || control == "MoveTex";
  // A step-less command cannot wait for a selection: it needs the text selected first.
  const bool stepless = b->form == ButtonForm::Stepless;
  if ((needsText || stepless) && SelectedText(p) == 0) {
    command::ClearCommand(p);
    command::CancelPreselection(p);
    return;
  }
  RunPaletteButton(p, *b);
  if (needsText && SelectedText(p) != 0 && c.record.CommandName == b->command) {
    const int16_t h = SelectedText(p);
    const int16_t s4 = Service(p, h, 4);
    geomutil::ToggleLastPointMarker(p, p.store.ElemX[s4], p.store.ElemY[s4], 1);
    if (control == "EditTex") {
      const int16_t v1 = p.store.ElemNext[s4];
      const int16_t first = v1 == store::ObjectEnd(p.store, h) ? int16_t{0} : p.store.ElemNext[v1];
      if (platform::ui::Control* kbd = geomutil::MainWindowControl(p, "Kbd");
          kbd && first != 0 && p.store.ElemType[first] == store::ElemTextLine) {
        kbd->text = LineText(p, p.store.ElemX[first]);
        kbd->selStart = static_cast<int32_t>(kbd->text.size());
      }
    }
  }
}

void ChooseTextFont(Program& p) {
  auto& c = p.command;
  if (c.FontDialogOpen != 0) return;
  command::CancelCommand(p);
  if (c.HelpWindowVisible) {
    command::ShowMenuCodeHelp(p, 7101);
    return;
  }
  if (c.BusyMode != command::kBusyNone) return;
  DraftingState& d = p.drafting;
  c.FontDialogOpen = -1;
  const int32_t chosen = geomutil::ChooseOutlineFont(p, d.TextFontRecord);
  d.TextFontActive = static_cast<int16_t>(chosen);
  c.FontDialogOpen = 0;
  if (chosen == 0) SaveRestoreTextParams(p, 1);
  std::string face(d.TextFontRecord.FaceName.begin(), d.TextFontRecord.FaceName.end());
  const size_t nul = face.find('\0');
  if (nul == 0 || face.find_first_not_of(std::string(" \0", 2)) == std::string::npos) {
    d.TextFontActive = 0;
    return;
  }
  if (nul != std::string::npos) face.resize(nul);
  platform::SetFaceName(d.TextFontRecord, face);
  if (chosen == 0) {
    d.TextFontActive = 1;
    return;
  }
  d.TextFontName = face;
  StoreFontName32(p, face);
  d.TextFontRecord.Height = static_cast<int32_t>(kFontHeightCell);
  JournalFont(p);
  SaveRestoreTextParams(p, 0);
}

// ---- Registration -------------------------------------------------------------------------

// Entry operation 191: the rubber band of an arrow starts at the previous
// point, or, when the command runs again from its repeat step, at the end of
// the arrow drawn last, which the arrow commands keep two steps above.
void SetArrowAnchor(Program& p, int16_t) {
  auto& r = p.command.record;
  const int n = r.RecordFromStep != 0 ? r.CurrentStep + 2 : r.CurrentStep - 1;
  if (n < 1 || n > command::kMaxSteps) return;
  p.command.rubber.RubberBandAnchorX[0] = p.command.input.StepX[static_cast<size_t>(n - 1)];
  p.command.rubber.RubberBandAnchorY[0] = p.command.input.StepY[static_cast<size_t>(n - 1)];
}

void RegisterTextCommands(Program& p) {
  command::RegisterExecutor(p, command::ExecutorId::RunTextCommand, RunTextCommand);
  command::RegisterStepOperation(p, 191, SetArrowAnchor);
  if (!p.os) return;
  platform::ui::Register(p.os->windows, "TextFrm", [&p](platform::ui::Form& f) { Design(p, f); });
}

void RegisterTextRecords(Program& p) {
  grading::RegisterReplayRecord(p, -20, ReplayFont);
  grading::RegisterReplayRecord(p, -25, ReplayTextParameters);
}

}  // namespace tamsu::drafting
