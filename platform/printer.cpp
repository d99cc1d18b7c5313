// platform/printer: the recorded printer pages, their PDF, the CUPS and
// folder queues, and raw spooling. The contract is in printer.h.
#include "platform/printer.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <cups/cups.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <numbers>
#include <utility>

#include "common/vb_error.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/plot_serial.h"
#include "platform/ui_codepage.h"

namespace platform {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kTwipsPerPoint = 20;
constexpr double kTwipsPerMm = 1440 / 25.4;
constexpr int32_t kErrPrinter = 482;

bool SameName(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

[[noreturn]] void RaisePrinterError(const std::string& why) {
  vb::Raise(kErrPrinter, "Printer error: " + why);
}

}  // namespace

// ------------------------------------------------------------ CUPS queue --

// A destination as the printer list describes it.
static PrinterInfo DestinationInfo(cups_dest_t& dest) {
  PrinterInfo p;
  p.DeviceName = dest.name;
  if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, &dest)) {
    cups_size_t size;
    if (cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, &dest, info, 0, &size)) {
      // CUPS gives hundredths of millimetres.
      const auto twips = [](int v) { return v / 100.0 * kTwipsPerMm; };
      p.PaperWidth = twips(size.width);
      p.PaperHeight = twips(size.length);
      p.MarginLeft = twips(size.left);
      p.MarginTop = twips(size.top);
      p.PrintableWidth = twips(size.width - size.left - size.right);
      p.PrintableHeight = twips(size.length - size.top - size.bottom);
    }
    cupsFreeDestInfo(info);
  }
  return p;
}

std::vector<PrinterInfo> CupsQueue::Printers() {
  std::vector<PrinterInfo> list;
  cups_dest_t* dests = nullptr;
  const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  for (int i = 0; i < n; ++i) list.push_back(DestinationInfo(dests[i]));
  cupsFreeDests(n, dests);
  return list;
}

std::optional<PrinterInfo> CupsQueue::Find(std::string_view name) {
  if (name.empty()) return std::nullopt;  // an empty name would ask CUPS for its default
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, std::string(name).c_str(), nullptr);
  if (!dest) return std::nullopt;
  PrinterInfo p = DestinationInfo(*dest);
  cupsFreeDests(1, dest);
  return p;
}

std::string CupsQueue::DefaultPrinter() {
  cups_dest_t* dests = nullptr;
  const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  std::string name;
  if (cups_dest_t* d = cupsGetDest(nullptr, nullptr, n, dests)) name = d->name;
  cupsFreeDests(n, dests);
  return name;
}

bool CupsQueue::Submit(std::string_view printer, std::string_view title, JobFormat format,
                       std::string_view bytes, std::string* error) {
  const std::string name(printer), doc(title);
  const auto fail = [&](const char* what) {
    if (error) *error = std::string(what) + " (" + name + "): " + cupsLastErrorString();
    return false;
  };
  const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, name.c_str(), doc.c_str(), 0, nullptr);
  if (job == 0) return fail("The printer refused the job");
  const char* mime = format == JobFormat::Pdf ? CUPS_FORMAT_PDF : CUPS_FORMAT_RAW;
  if (cupsStartDocument(CUPS_HTTP_DEFAULT, name.c_str(), job, doc.c_str(), mime, 1) != HTTP_STATUS_CONTINUE ||
      cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.data(), bytes.size()) != HTTP_STATUS_CONTINUE ||
      cupsFinishDocument(CUPS_HTTP_DEFAULT, name.c_str()) != IPP_STATUS_OK) {
    const bool failed = fail("The job could not be sent");
    cupsCancelJob2(CUPS_HTTP_DEFAULT, name.c_str(), job, 0);
    return failed;
  }
  return true;
}

std::optional<PrinterInfo> PrintQueue::Find(std::string_view name) {
  for (PrinterInfo& p : Printers())
    if (SameName(p.DeviceName, name)) return std::move(p);
  return std::nullopt;
}

// ---------------------------------------------------------- folder queue --

FolderQueue::FolderQueue(std::filesystem::path folder, std::vector<PrinterInfo> printers)
    : folder_(std::move(folder)), printers_(std::move(printers)) {
  if (printers_.empty()) printers_.push_back(PrinterInfo{.DeviceName = "Folder Printer"});
}

std::string FolderQueue::DefaultPrinter() { return printers_.front().DeviceName; }

bool FolderQueue::Submit(std::string_view printer, std::string_view title, JobFormat format,
                         std::string_view bytes, std::string* error) {
  if (!Find(printer)) {
    if (error) *error = "No printer named " + std::string(printer);
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  char name[32];
  std::snprintf(name, sizeof name, "job-%04zu.%s", Jobs.size() + 1, format == JobFormat::Pdf ? "pdf" : "raw");
  const std::filesystem::path file = folder_ / name;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  out.close();
  if (!out) {
    std::filesystem::remove(file, ec);
    if (error) *error = "Cannot write the print job: " + file.string();
    return false;
  }
  Jobs.push_back({std::string(printer), std::string(title), format, file});
  return true;
}

// -------------------------------------------------------- PDF file printer --

namespace {

PrinterInfo PdfFileInfo() {
  PrinterInfo i;  // A4, the whole sheet printable, 600 dots to the inch
  i.DeviceName = std::string(kPdfFilePrinter);
  return i;
}

bool IsPdfFilePrinter(std::string_view name) {
  return name.size() == kPdfFilePrinter.size() &&
         std::equal(name.begin(), name.end(), kPdfFilePrinter.begin(),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); });
}

}  // namespace

std::vector<PrinterInfo> PdfFileQueue::Printers() {
  std::vector<PrinterInfo> all = printers_.Printers();
  all.push_back(PdfFileInfo());
  return all;
}

std::string PdfFileQueue::DefaultPrinter() {
  std::string d = printers_.DefaultPrinter();
  return d.empty() ? std::string(kPdfFilePrinter) : d;
}

std::optional<PrinterInfo> PdfFileQueue::Find(std::string_view name) {
  if (IsPdfFilePrinter(name)) return PdfFileInfo();
  return printers_.Find(name);
}

bool PdfFileQueue::Submit(std::string_view printer, std::string_view title, JobFormat format,
                          std::string_view bytes, std::string* error) {
  if (!IsPdfFilePrinter(printer)) return printers_.Submit(printer, title, format, bytes, error);
  if (format != JobFormat::Pdf) {
    if (error) *error = std::string(kPdfFilePrinter) + " takes printed pages only";
    return false;
  }
  ui::FileDialogRequest ask;
  ask.save = true;
  ask.title = std::string(kPdfFilePrinter);
  ask.filter = "PDF (*.pdf)|*.pdf|";
  ask.defaultExt = "pdf";
  ask.initDir = "C:\\ProTamsu";
  // The document's title as the proposed name, without the characters a
  // file name cannot hold.
  std::string name;
  for (char c : title) name += std::string_view("\\/:*?\"<>|").find(c) == std::string_view::npos ? c : '_';
  ask.fileName = (name.empty() ? std::string("ProTamsu") : name) + ".pdf";
  ask.overwritePrompt = true;
  const ui::FileDialogResult chosen = dialogs_.FileDialog(ask);
  if (!chosen.ok) return true;  // the user chose to print nothing
  std::string why;
  if (!WriteWholeFile(HostPath(chosen.fileName), bytes, 0644, &why)) {
    if (error) *error = why;
    return false;
  }
  LastFile = chosen.fileName;
  return true;
}

bool HasRealPrinter(PrintQueue& queue) {
  for (const PrinterInfo& p : queue.Printers())
    if (!IsPdfFilePrinter(p.DeviceName)) return true;
  return false;
}

// -------------------------------------------------------- printer object --

Printer::Printer(PrintQueue& queue) : queue_(queue) {
  const auto printers = queue_.Printers();
  const std::string preferred = queue_.DefaultPrinter();
  const auto it = std::ranges::find_if(printers, [&](const PrinterInfo& p) { return p.DeviceName == preferred; });
  if (it != printers.end()) device_ = *it;
  else if (!printers.empty()) device_ = printers.front();
  SetScaleMode(kScaleTwips);
}

bool Printer::ChoosePrinter(std::string_view deviceName) {
  std::optional<PrinterInfo> p = queue_.Find(deviceName);
  if (!p) return false;
  device_ = std::move(*p);
  if (scaleMode_ != kScaleUser) SetScaleMode(scaleMode_);
  return true;
}

double Printer::Width() const { return orientation_ == kLandscape ? device_.PaperHeight : device_.PaperWidth; }
double Printer::Height() const { return orientation_ == kLandscape ? device_.PaperWidth : device_.PaperHeight; }
double Printer::PrintableWidth() const {
  return orientation_ == kLandscape ? device_.PrintableHeight : device_.PrintableWidth;
}
double Printer::PrintableHeight() const {
  return orientation_ == kLandscape ? device_.PrintableWidth : device_.PrintableHeight;
}

void Printer::SetOrientation(int16_t orientation) {
  if (orientation != kPortrait && orientation != kLandscape) vb::Raise(380, "Invalid property value");
  orientation_ = orientation;
  if (scaleMode_ != kScaleUser) SetScaleMode(scaleMode_);
}

double Printer::UnitTwips(int16_t mode) const {
  switch (mode) {
    case kScaleTwips: return 1;
    case kScalePoints: return kTwipsPerPoint;
    case kScalePixels: return 1440.0 / std::max(device_.Dpi, 1);
    case kScaleInches: return 1440;
    case kScaleMillimetres: return kTwipsPerMm;
    case kScaleCentimetres: return 10 * kTwipsPerMm;
    default: return 0;
  }
}

void Printer::SetScaleMode(int16_t mode) {
  if (mode == kScaleUser) {
    scaleMode_ = mode;
    return;
  }
  const double unit = UnitTwips(mode);
  if (unit == 0) vb::Raise(380, "Invalid property value");
  scaleMode_ = mode;
  ScaleLeft = 0;
  ScaleTop = 0;
  ScaleWidth = PrintableWidth() / unit;
  ScaleHeight = PrintableHeight() / unit;
}

void Printer::Scale(double x1, double y1, double x2, double y2) {
  scaleMode_ = kScaleUser;
  ScaleLeft = x1;
  ScaleTop = y1;
  ScaleWidth = x2 - x1;
  ScaleHeight = y2 - y1;
}

double Printer::Tx(double x) const { return (x - ScaleLeft) * PrintableWidth() / ScaleWidth; }
double Printer::Ty(double y) const { return (y - ScaleTop) * PrintableHeight() / ScaleHeight; }
double Printer::PenWidth() const { return std::max<int16_t>(DrawWidth, 1) * UnitTwips(kScalePixels); }

// Dashes only on a pen of one pixel, as on the drawing area.
int16_t Printer::PenStyle() const { return DrawWidth > 1 && DrawStyle != 5 ? int16_t(0) : DrawStyle; }

PrintedPage& Printer::Page() {
  if (!pageOpen_) {
    pages_.push_back({Width(), Height(), device_.MarginLeft, device_.MarginTop, {}});
    if (orientation_ == kLandscape) std::swap(pages_.back().marginLeft, pages_.back().marginTop);
    pageOpen_ = true;
  }
  return pages_.back();
}

void Printer::Line(double x1, double y1, double x2, double y2) { Line(x1, y1, x2, y2, ForeColor); }

void Printer::Line(double x1, double y1, double x2, double y2, int32_t colour) {
  Page().shapes.push_back(PrintedLine{Tx(x1), Ty(y1), Tx(x2), Ty(y2), colour, PenWidth(), PenStyle()});
  CurrentX = x2;
  CurrentY = y2;
}

void Printer::Circle(double x, double y, double r, int32_t colour) { AddCircle(x, y, r, colour, true, 0, 0); }

void Printer::Circle(double x, double y, double r, int32_t colour, double start, double end) {
  if (!(std::fabs(start) <= kTwoPi) || !(std::fabs(end) <= kTwoPi))
    vb::Raise(5, "Invalid procedure call or argument");
  AddCircle(x, y, r, colour, false, start, end);
}

void Printer::AddCircle(double x, double y, double r, int32_t colour, bool whole, double start, double end) {
  const double rt = r * PrintableWidth() / std::fabs(ScaleWidth);
  PrintedArc arc{Tx(x), Ty(y), rt, whole, std::fabs(start), std::fabs(end), start < 0, end < 0,
                 colour, PenWidth(), PenStyle()};
  Page().shapes.push_back(arc);
  CurrentX = x;
  CurrentY = y;
}

void Printer::PSet(double x, double y) { PSet(x, y, ForeColor); }

void Printer::PSet(double x, double y, int32_t colour) {
  Page().shapes.push_back(PrintedPoint{Tx(x), Ty(y), colour, PenWidth()});
  CurrentX = x;
  CurrentY = y;
}

namespace {

// The code point of the UTF-8 sequence at `i`, and its length.
uint32_t NextCodePoint(const std::string& s, size_t i, size_t& length) {
  const auto b = [&s](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(s[k])); };
  const uint32_t c = b(i);
  length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
  if (i + length > s.size()) {
    length = 1;
    return c;
  }
  if (length == 1) return c;
  uint32_t v = c & (0x3Fu >> (length - 1));
  for (size_t k = 1; k < length; ++k) v = v << 6 | (b(i + k) & 0x3F);
  return v;
}

// The installed family that draws `ch` for the font `family`: the family
// itself when its face has the character, else the nearest face that has
// it (a Chinese word in a Latin font), so no word of the page is lost.
std::string FamilyFor(const std::string& family, uint32_t ch) {
  static std::mutex lock;
  static std::map<std::pair<std::string, uint32_t>, std::string> found;
  const std::lock_guard<std::mutex> hold(lock);
  const auto key = std::make_pair(family, ch);
  if (auto it = found.find(key); it != found.end()) return it->second;
  std::string chosen = family;
  if (FcConfig* config = FcConfigGetCurrent()) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcFontSet* set = FcFontSort(config, pattern, FcFalse, nullptr, &result);
    for (int i = 0; set && i < set->nfont; ++i) {
      FcCharSet* chars = nullptr;
      FcChar8* name = nullptr;
      if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &chars) != FcResultMatch || !FcCharSetHasChar(chars, ch))
        continue;
      if (i > 0 && FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &name) == FcResultMatch)
        chosen = reinterpret_cast<const char*>(name);
      break;
    }
    if (set) FcFontSetDestroy(set);
    FcPatternDestroy(pattern);
  }
  found[key] = chosen;
  return chosen;
}

// The text cut into runs of one family each (see FamilyFor).
std::vector<std::pair<std::string, std::string>> FontRuns(const std::string& family, const std::string& utf8) {
  std::vector<std::pair<std::string, std::string>> runs;
  for (size_t i = 0; i < utf8.size();) {
    size_t length = 1;
    const uint32_t ch = NextCodePoint(utf8, i, length);
    std::string face = ch < 0x80 ? family : FamilyFor(family, ch);
    if (runs.empty() || runs.back().first != face) runs.emplace_back(std::move(face), std::string());
    runs.back().second += utf8.substr(i, length);
    i += length;
  }
  return runs;
}

// Shows (or only measures) the text at the current point in its runs;
// returns its advance.
double ShowRuns(cairo_t* cr, const std::string& family, double size, const std::string& utf8, bool show) {
  double advance = 0;
  for (const auto& [face, run] : FontRuns(family, utf8)) {
    cairo_select_font_face(cr, face.c_str(), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t te;
    cairo_text_extents(cr, run.c_str(), &te);
    if (show) cairo_show_text(cr, run.c_str());
    advance += te.x_advance;
  }
  return advance;
}

// Measures texts in the font the PDF will use, on a scratch surface.
struct TextMeasure {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* cr = cairo_create(surface);
  std::string family;
  double size;
  TextMeasure(const std::string& font, double sizePoints) : family(font), size(sizePoints * kTwipsPerPoint) {
    cairo_select_font_face(cr, font.c_str(), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
  }
  ~TextMeasure() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  TextMeasure(const TextMeasure&) = delete;
  TextMeasure& operator=(const TextMeasure&) = delete;
  double Height() {  // twips, one line
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    return fe.height;
  }
  double Width(const std::string& utf8) { return ShowRuns(cr, family, size, utf8, false); }  // twips
};

}  // namespace

double Printer::TextWidth(std::string_view text) {
  TextMeasure m(FontName, FontSize);
  return m.Width(ui::AnsiToUtf8(text, CodePage)) * std::fabs(ScaleWidth) / PrintableWidth();
}

double Printer::TextHeight(std::string_view) {
  TextMeasure m(FontName, FontSize);
  return m.Height() * std::fabs(ScaleHeight) / PrintableHeight();
}

void Printer::Print(std::string_view text) {
  Page().shapes.push_back(PrintedText{Tx(CurrentX), Ty(CurrentY), std::string(text), FontName, FontSize, ForeColor});
  const double line = TextHeight(text);
  CurrentX = ScaleLeft;
  CurrentY += ScaleHeight < 0 ? -line : line;  // down the paper in either scale
}

void Printer::NewPage() {
  Page();  // a page ended without drawing still counts, as on paper
  pageOpen_ = false;
}

void Printer::KillDoc() {
  pages_.clear();
  pageOpen_ = false;
}

void Printer::EndDoc() {
  std::vector<PrintedPage> pages;
  pages.swap(pages_);
  pageOpen_ = false;
  CurrentX = 0;
  CurrentY = 0;
  if (pages.empty()) return;
  if (device_.DeviceName.empty()) RaisePrinterError("no printer is installed");
  std::string pdf, error;
  if (!RenderPdf(pages, CodePage, &pdf, &error)) RaisePrinterError(error);
  if (!queue_.Submit(device_.DeviceName, DocumentName, JobFormat::Pdf, pdf, &error)) RaisePrinterError(error);
  lastSent_ = std::move(pages);
}

// ------------------------------------------------------------------ PDF --

namespace {

cairo_status_t AppendToString(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

void SetColour(cairo_t* cr, int32_t colour) {
  const auto c = static_cast<uint32_t>(colour);
  cairo_set_source_rgb(cr, (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0);
}

// Pen: the dash patterns of the drawing area, in units of a screen pixel
// (1/96 inch), so a dashed line looks on paper as it does on the screen.
void SetPen(cairo_t* cr, int32_t colour, double width, int16_t style) {
  SetColour(cr, colour);
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  static constexpr double kUnit = 15;  // twips
  static const std::vector<double> kDashes[] = {
      {}, {18, 6}, {3, 3}, {9, 6, 3, 6}, {9, 3, 3, 3, 3, 3},
  };
  if (style < 1 || style > 4) {
    cairo_set_dash(cr, nullptr, 0, 0);
    return;
  }
  std::vector<double> dash = kDashes[style];
  for (double& d : dash) d *= kUnit;
  cairo_set_dash(cr, dash.data(), int(dash.size()), 0);
}

void DrawShape(cairo_t* cr, const PrintedShape& shape, int32_t codePage) {
  if (const auto* l = std::get_if<PrintedLine>(&shape)) {
    if (l->style == 5) return;
    SetPen(cr, l->colour, l->width, l->style);
    cairo_move_to(cr, l->x1, l->y1);
    cairo_line_to(cr, l->x2, l->y2);
    cairo_stroke(cr);
  } else if (const auto* a = std::get_if<PrintedArc>(&shape)) {
    if (a->style == 5 || !(a->r >= 0)) return;
    SetPen(cr, a->colour, a->width, a->style);
    cairo_new_path(cr);
    double sweep = a->end - a->start;
    if (sweep <= 0) sweep += kTwoPi;
    if (a->whole || sweep >= kTwoPi) {
      cairo_new_sub_path(cr);
      cairo_arc(cr, a->x, a->y, a->r, 0, kTwoPi);
      cairo_close_path(cr);
    } else {
      // Paper y grows downwards: counter-clockwise on paper is cairo's
      // negative direction from -start to -end.
      if (a->startRadius) cairo_move_to(cr, a->x, a->y);
      cairo_arc_negative(cr, a->x, a->y, a->r, -a->start, -a->start - sweep);
      if (a->endRadius) cairo_line_to(cr, a->x, a->y);
    }
    cairo_stroke(cr);
  } else if (const auto* p = std::get_if<PrintedPoint>(&shape)) {
    SetColour(cr, p->colour);
    cairo_rectangle(cr, p->x - p->width / 2, p->y - p->width / 2, p->width, p->width);
    cairo_fill(cr);
  } else if (const auto* t = std::get_if<PrintedText>(&shape)) {
    SetColour(cr, t->colour);
    cairo_select_font_face(cr, t->fontName.c_str(), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, t->fontSize * kTwipsPerPoint);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    cairo_move_to(cr, t->x, t->y + fe.ascent);
    ShowRuns(cr, t->fontName, t->fontSize * kTwipsPerPoint, ui::AnsiToUtf8(t->text, codePage), true);
    cairo_new_path(cr);
  }
}

}  // namespace

bool RenderPdf(const std::vector<PrintedPage>& pages, int32_t codePage, std::string* pdf, std::string* error) {
  pdf->clear();
  if (pages.empty()) {
    if (error) *error = "The document has no page";
    return false;
  }
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
      AppendToString, pdf, pages[0].paperWidth / kTwipsPerPoint, pages[0].paperHeight / kTwipsPerPoint);
  cairo_t* cr = cairo_create(surface);
  for (const auto& page : pages) {
    cairo_pdf_surface_set_size(surface, page.paperWidth / kTwipsPerPoint, page.paperHeight / kTwipsPerPoint);
    cairo_save(cr);
    cairo_scale(cr, 1 / kTwipsPerPoint, 1 / kTwipsPerPoint);
    cairo_translate(cr, page.marginLeft, page.marginTop);
    for (const auto& shape : page.shapes) DrawShape(cr, shape, codePage);
    cairo_restore(cr);
    cairo_show_page(cr);
  }
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    if (error) *error = std::string("Cannot make the print document: ") + cairo_status_to_string(status);
    pdf->clear();
    return false;
  }
  return true;
}

// --------------------------------------------------------- raw spooling --

bool RawSpooler::OpenPrinterA(std::string_view printerName, int32_t* handle) {
  *handle = 0;
  const std::optional<PrinterInfo> p = queue_.Find(printerName);
  if (!p) {
    lastError_ = "No printer named " + std::string(printerName);
    return false;
  }
  *handle = nextHandle_++;
  open_[*handle].printer = p->DeviceName;
  return true;
}

int32_t RawSpooler::StartDocPrinterA(int32_t handle, const DocInfo1& doc) {
  const auto it = open_.find(handle);
  if (it == open_.end() || it->second.inDoc || !SameName(doc.Datatype, "RAW") || !doc.OutputFile.empty())
    return 0;
  it->second.inDoc = true;
  it->second.title = doc.DocName;
  it->second.bytes.clear();
  return nextJob_++;
}

bool RawSpooler::StartPagePrinter(int32_t handle) {
  const auto it = open_.find(handle);
  if (it == open_.end() || !it->second.inDoc || it->second.inPage) return false;
  it->second.inPage = true;
  return true;
}

bool RawSpooler::WritePrinter(int32_t handle, const void* data, int32_t length, int32_t* written) {
  if (written) *written = 0;
  const auto it = open_.find(handle);
  if (it == open_.end() || !it->second.inDoc || length < 0 || (length > 0 && !data)) return false;
  it->second.bytes.append(static_cast<const char*>(data), size_t(length));
  WriteLengths.push_back(length);
  if (written) *written = length;
  return true;
}

bool RawSpooler::EndPagePrinter(int32_t handle) {
  const auto it = open_.find(handle);
  if (it == open_.end() || !it->second.inPage) return false;
  it->second.inPage = false;
  return true;
}

bool RawSpooler::EndDocPrinter(int32_t handle) {
  const auto it = open_.find(handle);
  if (it == open_.end() || !it->second.inDoc) return false;
  Open& o = it->second;
  o.inDoc = false;
  o.inPage = false;
  std::string bytes;
  bytes.swap(o.bytes);
  return queue_.Submit(o.printer, o.title, JobFormat::Raw, bytes, &lastError_);
}

bool RawSpooler::ClosePrinter(int32_t handle) { return open_.erase(handle) == 1; }

bool SpoolFileRaw(RawSpooler& sp, const std::string& windowsPath, const std::string& documentName,
                  const std::string& printerName, std::string* error) {
  std::string bytes;
  if (!ReadPlotFile(windowsPath, &bytes, error)) return false;
  int32_t h = 0;
  if (!sp.OpenPrinterA(printerName, &h)) {
    *error = "no printer \"" + printerName + "\"";
    return false;
  }
  bool ok = sp.StartDocPrinterA(h, {documentName, "", "RAW"}) > 0 && sp.StartPagePrinter(h);
  constexpr size_t kBlock = 16384;
  for (size_t at = 0; ok && at < bytes.size(); at += kBlock) {
    const int32_t n = static_cast<int32_t>(std::min(kBlock, bytes.size() - at));
    int32_t written = 0;
    ok = sp.WritePrinter(h, bytes.data() + at, n, &written) && written == n;
  }
  ok = ok && sp.EndPagePrinter(h) && sp.EndDocPrinter(h);
  if (!ok) *error = sp.LastError().empty() ? "the printer refused the plot" : sp.LastError();
  sp.ClosePrinter(h);
  return ok;
}

}  // namespace platform
