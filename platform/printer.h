// platform/printer: the printer object, the printer queues and raw spooling.
// Stands where the system printer object and the spooler calls stood.
//
// Printer records what the print routines draw (lines, arcs, points, texts)
// as vector pages in twips from the printable area's top-left corner,
// converted from whatever scale was in force at the call. EndDoc renders the
// pages as one PDF and hands it to a PrintQueue as one job. RawSpooler is the
// OpenPrinterA ... ClosePrinter sequence on the same queue: the bytes go
// unchanged as one raw job.
//
// Two queues: CupsQueue (the real printers, through CUPS) and FolderQueue
// (tests: every job becomes a file in a folder); PdfFileQueue adds to either
// the printer that saves a PDF file where the user says. The programs get
// theirs with the other platform services.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/ui_dialogs.h"

namespace platform {

// ---------------------------------------------------------------- queues --

// A printer as the queue describes it. Sizes are of portrait pages in twips
// (1,440 to the inch).
struct PrinterInfo {
  std::string DeviceName;
  double PaperWidth = 11906;    // A4
  double PaperHeight = 16838;
  double MarginLeft = 0;        // where the printable area begins
  double MarginTop = 0;
  double PrintableWidth = 11906;
  double PrintableHeight = 16838;
  int32_t Dpi = 600;            // printer pixels to the inch (ScaleMode 3, DrawWidth)
};

// What a job holds: a rendered document or the caller's bytes unchanged.
enum class JobFormat : uint8_t { Pdf, Raw };

class PrintQueue {
 public:
  virtual ~PrintQueue() = default;
  // The installed printers, in the order the printer list shows them.
  virtual std::vector<PrinterInfo> Printers() = 0;
  // The name of the default printer; empty when there is none.
  virtual std::string DefaultPrinter() = 0;
  // The printer of that name, as Printers lists it (names match without
  // regard to case); none when the queue has no printer of that name.
  virtual std::optional<PrinterInfo> Find(std::string_view name);
  // Sends `bytes` to `printer` as one job titled `title`. On failure returns
  // false with the reason in *error; nothing was printed then.
  virtual bool Submit(std::string_view printer, std::string_view title, JobFormat format,
                      std::string_view bytes, std::string* error) = 0;
};

// The CUPS destinations of this machine.
class CupsQueue final : public PrintQueue {
 public:
  std::vector<PrinterInfo> Printers() override;
  std::string DefaultPrinter() override;
  std::optional<PrinterInfo> Find(std::string_view name) override;  // asks CUPS for that one destination
  bool Submit(std::string_view printer, std::string_view title, JobFormat format, std::string_view bytes,
              std::string* error) override;
};

// Printers that write every job into a folder: job-0001.pdf, job-0002.raw ...
// Jobs lists what was sent, in order.
class FolderQueue final : public PrintQueue {
 public:
  struct Job {
    std::string printer;
    std::string title;
    JobFormat format;
    std::filesystem::path file;
  };
  // `printers` empty: one A4 printer named "Folder Printer".
  FolderQueue(std::filesystem::path folder, std::vector<PrinterInfo> printers = {});
  std::vector<PrinterInfo> Printers() override { return printers_; }
  std::string DefaultPrinter() override;
  bool Submit(std::string_view printer, std::string_view title, JobFormat format, std::string_view bytes,
              std::string* error) override;
  std::vector<Job> Jobs;

 private:
  std::filesystem::path folder_;
  std::vector<PrinterInfo> printers_;
};

// The printer every queue of the programs offers besides the machine's own:
// a document sent to it is saved as a PDF file the user names. Its name is
// the same in every language, as the systems' own PDF printers are.
inline constexpr std::string_view kPdfFilePrinter = "PDF file";

// The machine's printers and kPdfFilePrinter after them (the default when
// the machine has none). A document for the PDF printer asks for its file
// name in a save dialog and is written there whole; a cancelled dialog
// prints nothing and is no error. Raw jobs go to the machine's printers only.
class PdfFileQueue final : public PrintQueue {
 public:
  PdfFileQueue(PrintQueue& printers, ui::Dialogs& dialogs) : printers_(printers), dialogs_(dialogs) {}
  std::vector<PrinterInfo> Printers() override;
  std::string DefaultPrinter() override;
  std::optional<PrinterInfo> Find(std::string_view name) override;
  bool Submit(std::string_view printer, std::string_view title, JobFormat format, std::string_view bytes,
              std::string* error) override;
  // Where the last PDF file went (a Windows path); empty when none was saved.
  std::string LastFile;

 private:
  PrintQueue& printers_;
  ui::Dialogs& dialogs_;
};

// Whether the queue has a printer of its own besides the PDF file printer.
bool HasRealPrinter(PrintQueue& queue);

// ------------------------------------------------------- printer object --

// ScaleMode values.
inline constexpr int16_t kScaleUser = 0;
inline constexpr int16_t kScaleTwips = 1;
inline constexpr int16_t kScalePoints = 2;
inline constexpr int16_t kScalePixels = 3;
inline constexpr int16_t kScaleInches = 5;
inline constexpr int16_t kScaleMillimetres = 6;
inline constexpr int16_t kScaleCentimetres = 7;

inline constexpr int16_t kPortrait = 1;
inline constexpr int16_t kLandscape = 2;

// One recorded page. Coordinates and lengths in twips from the printable
// area's top-left corner, y downwards; colours are VB RGB longs; widths are
// the pen's width in twips (DrawWidth printer pixels); styles as DrawStyle,
// solid for a pen wider than one pixel.
struct PrintedLine {
  double x1, y1, x2, y2;
  int32_t colour;
  double width;
  int16_t style;
};
struct PrintedArc {        // radius r around (x, y); whole or start..end
  double x, y, r;
  bool whole;
  double start, end;       // radians, counter-clockwise as seen on the paper
  bool startRadius, endRadius;  // the radius lines of negative angles
  int32_t colour;
  double width;
  int16_t style;
};
struct PrintedPoint {      // a dot of one pen width
  double x, y;
  int32_t colour;
  double width;
};
struct PrintedText {       // (x, y) is the top-left of the text's cell
  double x, y;
  std::string text;        // bytes in the printer's code page
  std::string fontName;
  double fontSize;         // points
  int32_t colour;
};
using PrintedShape = std::variant<PrintedLine, PrintedArc, PrintedPoint, PrintedText>;
struct PrintedPage {
  double paperWidth, paperHeight;  // twips, as oriented
  double marginLeft, marginTop;
  std::vector<PrintedShape> shapes;
};

class Printer {
 public:
  // Draws for `queue`, on its default printer (or its first one).
  explicit Printer(PrintQueue& queue);

  // ---- Plain state, read by every call. ----
  int32_t ForeColor = 0x000000;
  int16_t DrawWidth = 1;           // printer pixels
  int16_t DrawStyle = 0;           // 0..4 as on the drawing area, solid when wider than 1
  std::string FontName = "Arial";
  double FontSize = 10;            // points
  double CurrentX = 0;
  double CurrentY = 0;
  // User scale, as on the drawing area; set by SetScaleMode for the units.
  double ScaleLeft = 0;
  double ScaleTop = 0;
  double ScaleWidth = 0;
  double ScaleHeight = 0;
  int32_t CodePage = 1252;         // of the texts printed (1252, 950)
  std::string DocumentName = "ProTamsu";  // the job's title

  // ---- The device. ----
  // The installed printers (the Printers collection), in list order.
  std::vector<PrinterInfo> Printers() const { return queue_.Printers(); }
  const PrinterInfo& Device() const { return device_; }
  // Makes the printer of that name current; false (nothing changes) when the
  // queue has none of that name. Ends no document.
  bool ChoosePrinter(std::string_view deviceName);
  // Paper size and printable size in twips, as oriented.
  double Width() const;
  double Height() const;
  double PrintableWidth() const;
  double PrintableHeight() const;
  int16_t Orientation() const { return orientation_; }
  // 1 portrait, 2 landscape; applies from the next page that is begun. The
  // scale of a unit mode follows the new page.
  void SetOrientation(int16_t orientation);
  int16_t ScaleMode() const { return scaleMode_; }
  // A unit mode sets ScaleLeft, ScaleTop to 0 and ScaleWidth, ScaleHeight to
  // the printable area in that unit; kScaleUser keeps the scale as it is.
  void SetScaleMode(int16_t mode);
  // User scale with (x1, y1) the top-left and (x2, y2) the bottom-right.
  void Scale(double x1, double y1, double x2, double y2);

  // ---- Drawing, in the current scale. ----
  void Line(double x1, double y1, double x2, double y2);  // ForeColor
  void Line(double x1, double y1, double x2, double y2, int32_t colour);
  // As on the drawing area: radius in horizontal units, angles in radians,
  // a negative angle adds its radius line; error 5 beyond -2 pi .. 2 pi.
  void Circle(double x, double y, double r, int32_t colour);
  void Circle(double x, double y, double r, int32_t colour, double start, double end);
  void PSet(double x, double y);
  void PSet(double x, double y, int32_t colour);
  // Prints one line of text at CurrentX, CurrentY in FontName, FontSize and
  // ForeColor; then CurrentX = ScaleLeft and CurrentY moves down one line.
  void Print(std::string_view text);
  // The extent of a text in the current font and scale.
  double TextWidth(std::string_view text);
  double TextHeight(std::string_view text);

  // ---- The document. ----
  void NewPage();  // ends the page; the next drawing begins a new one
  // Renders the document as PDF and sends it to the current printer as one
  // job; an empty document sends nothing. Raises error 482 ("Printer error")
  // when the job cannot be made or sent; the document is dropped either way.
  void EndDoc();
  void KillDoc();  // drops the document unsent
  // The document so far (the page in progress included).
  const std::vector<PrintedPage>& Pages() const { return pages_; }
  // The pages of the last document EndDoc sent, kept until the next one goes.
  const std::vector<PrintedPage>& LastSentDocument() const { return lastSent_; }

 private:
  double UnitTwips(int16_t mode) const;  // twips per unit of a unit mode
  double Tx(double x) const;             // user x to twips
  double Ty(double y) const;             // user y to twips
  double PenWidth() const;               // DrawWidth in twips
  int16_t PenStyle() const;              // DrawStyle as the pen draws it
  PrintedPage& Page();                   // the page in progress, begun if need be
  void AddCircle(double x, double y, double r, int32_t colour, bool whole, double start, double end);

  PrintQueue& queue_;
  PrinterInfo device_;
  int16_t orientation_ = kPortrait;
  int16_t scaleMode_ = kScaleTwips;
  std::vector<PrintedPage> pages_;
  std::vector<PrintedPage> lastSent_;
  bool pageOpen_ = false;  // the last entry of pages_ takes drawing
};

// Writes the pages as one PDF document (cairo). On failure returns false with
// the reason in *error.
bool RenderPdf(const std::vector<PrintedPage>& pages, int32_t codePage, std::string* pdf, std::string* error);

// ----------------------------------------------------------- raw spooling --

// The level-1 document record of StartDocPrinterA.
struct DocInfo1 {
  std::string DocName;
  std::string OutputFile;  // must be empty: the job goes to the printer
  std::string Datatype;    // "RAW"
};

// The spooler calls a plot sender makes, on a queue. Handles are positive;
// every call on an unknown handle, or out of order, fails (false) without
// doing anything. The bytes are collected and sent as one raw job when the
// document ends.
class RawSpooler {
 public:
  explicit RawSpooler(PrintQueue& queue) : queue_(queue) {}
  // False with *handle 0 when the queue has no printer of that name.
  bool OpenPrinterA(std::string_view printerName, int32_t* handle);
  // Returns a job number above 0, or 0 when the document was refused (a
  // datatype other than "RAW", an output file, a document already begun).
  int32_t StartDocPrinterA(int32_t handle, const DocInfo1& doc);
  bool StartPagePrinter(int32_t handle);
  bool WritePrinter(int32_t handle, const void* data, int32_t length, int32_t* written);
  bool EndPagePrinter(int32_t handle);
  // Sends the document; false when the queue refused it (see LastError).
  bool EndDocPrinter(int32_t handle);
  bool ClosePrinter(int32_t handle);  // an unfinished document is dropped
  const std::string& LastError() const { return lastError_; }
  PrintQueue& Queue() { return queue_; }  // the queue the jobs go to (its default printer)
  // The lengths of the writes of every document, in order, as a spooler's
  // log lists them.
  std::vector<int32_t> WriteLengths;

 private:
  struct Open {
    std::string printer;
    bool inDoc = false;
    bool inPage = false;
    std::string title;
    std::string bytes;
  };
  PrintQueue& queue_;
  std::map<int32_t, Open> open_;
  int32_t nextHandle_ = 1;
  int32_t nextJob_ = 1;
  std::string lastError_;
};

// Sends the file at `windowsPath` to `printerName` as one raw document named
// `documentName`, in writes of 16,384 bytes. False with the reason in *error;
// the printer is always closed.
bool SpoolFileRaw(RawSpooler& spooler, const std::string& windowsPath, const std::string& documentName,
                  const std::string& printerName, std::string* error);

}  // namespace platform
