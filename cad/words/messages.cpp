// cad/words: the message catalogue (contract in messages.h). Each row names
// the records of the message word file and the values it joins, in order.
#include "cad/words/messages.h"

#include <exception>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "cad/program.h"
#include "cad/words/builtin_words.h"
#include "cad/words/popups.h"
#include "cad/words/words.h"
#include "common/vb_error.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/ui_dialogs.h"

namespace tamsu::words {

namespace {

namespace ui = platform::ui;

// Box styles: the platform's flags.
constexpr int32_t kError = ui::kOkOnly + ui::kCritical;           // 16
constexpr int32_t kQuestion = ui::kYesNo + ui::kQuestion;         // 36
constexpr int32_t kExclamation = ui::kOkOnly + ui::kExclamation;  // 48
constexpr int32_t kRetry = ui::kRetryCancel + ui::kExclamation;   // 53
constexpr int32_t kAbortRetryIgnore = ui::kAbortRetryIgnore;      // 2
constexpr int32_t kPlain = ui::kOkOnly;                           // 0
constexpr int32_t kInput = -1;

// One item of a message text.
struct Item {
  enum Kind : uint8_t {
    Record,        // the text of record `record`
    Break,         // LineBreak
    Literal,       // `text`
    ClashingLayer, SuggestedLayer,  // the layer less 6, in decimal
    ImportedName,  // ImportedGraphName
    SizeName, CommandCount, Step, TypedText,  // values of the replay
    ReplayA, ReplayB,  // the closing lines of the replay questions
    Prepared,      // PreparedMessageText
    Extra,         // the text the caller passed with the message
    ExtraField,    // field `record` (from 0) of that text, its fields parted by tabs
  } kind;
  int16_t record = 0;
  const char* text = "";
};

constexpr Item R(int16_t k) { return {Item::Record, k}; }
constexpr Item LB{Item::Break};
constexpr Item Lit(const char* t) { return {Item::Literal, 0, t}; }
constexpr Item V(Item::Kind k) { return {k}; }
constexpr Item F(int16_t field) { return {Item::ExtraField, field}; }

struct Row {
  int16_t number;
  int32_t style;               // kInput for the input boxes
  std::vector<Item> text;      // message, or the input box's prompt
  std::vector<Item> title{};   // input boxes
  std::vector<Item> initial{}; // input boxes: the default text
  bool recordsAnswer = true;
};

const std::vector<Row>& Catalogue() {
  static const std::vector<Row> rows = {
      {0, kInput, {R(1)}, {R(2)}, {Lit("10,10")}},
      {1, kInput, {R(4), V(Item::ClashingLayer), R(5), LB, R(6)}, {R(7)}, {R(8), V(Item::SuggestedLayer)}},
      {2, kInput, {R(10), LB, R(11), LB, R(12)}, {R(13)}, {Lit("0,0")}},
      {6, kQuestion, {R(47)}},
      {331, kQuestion, {R(662), LB, R(663)}},  // a drawing opened over unsaved changes
      {332, kExclamation, {R(664), LB, R(665)}},  // garment files of sizes not graded
      {340, kExclamation, {R(680), LB, R(681)}},  // "Mold" of a drawing that holds no mold
      {351, kError, {R(702), LB, V(Item::Extra), LB, R(703)}},  // the picture file could not be written
      {352, kExclamation, {R(704), LB, R(705)}},  // "Save Picture" before "Picture Size"
      {kMsgStaleBusy, ui::kOkOnly + ui::kInformation, {R(762), LB, R(763), Lit(" "), V(Item::Extra)}},  // a dead sender's busy mark cleared
      // A damaged layer journal line under the formula list: the layer, the
      // command it belongs to and the line (records 724 to 728).
      {kMsgJournalLineUnreadable, kExclamation, {R(724), LB, R(725), F(0), R(726), F(1), R(727), F(2), LB, R(728)}},
      {365, kExclamation, {R(730), LB, R(731)}},  // File > Demo with no demo drawing
      {369, kError, {R(738), LB, V(Item::Extra), LB, R(739)}},  // garment files not written
      {370, kError, {R(740), LB, V(Item::Extra), LB, R(741)}},  // a drawing not saved
      {371, kExclamation, {R(742), LB, R(743)}},  // a cut confirmed by other than Enter or Y
      {372, kExclamation, {R(744), LB, R(745)}},  // a cut line that does not run across the piece
      {375, kExclamation, {R(750), LB, R(751)}},  // "Only Save" with no plot file: nothing written
      {376, kQuestion, {R(752), LB, V(Item::Extra), LB, R(753)}},  // the molds' plot over a file that exists
      {377, kExclamation, {R(754), LB, R(755)}},  // "Print 1:1" at a corner whose page holds nothing
      {385, kError, {R(770), LB, V(Item::Extra), LB, R(771)}},  // a file past the store, and what it passes
      {386, kError, {R(772), LB, V(Item::Extra), LB, R(773)}},  // a file whose journal replays in part
      {kMsgReplaceFile, kQuestion, {R(774), LB, V(Item::Extra), LB, R(775)}},  // a save over a file that exists
      {kMsgGarmentUnnamed, kExclamation, {R(776), LB, R(777)}},  // a garment given no name
      {390, kExclamation, {R(782), LB, R(783)}},  // Save of an empty drawing
      {391, kError, {R(784), F(0), R(785), F(1), LB, F(2)}},  // a typed entry its step's rule refused
      {392, kError, {R(784), F(0), R(786), LB, F(2)}},         // an entry whose line misses the outline
      {393, kExclamation, {R(787), LB, R(788)}},               // the seam width to keep is still asked
      {394, kExclamation, {R(789), LB, R(465)}},               // a dart that would make the outline cross itself
      {7, kQuestion, {R(50), Lit("  "), V(Item::ImportedName), Lit(")"), LB, R(51), LB, R(52)}},
      {10, kRetry, {R(60), LB, R(61)}},
      {11, kError, {R(63)}},
      {12, kError, {R(65)}},
      {13, kError, {R(67)}},
      {14, kError, {R(69), LB, R(70)}},
      {16, kError, {R(74)}},
      {17, kError, {R(76)}},
      {18, kError, {R(78)}},
      {19, kError, {R(80)}},
      {21, kError, {R(84)}},
      {22, kError, {R(86)}},
      {23, kError, {R(88), LB, R(89)}},
      {25, kError, {R(92), LB, R(93)}},
      {26, kError, {R(95), LB, R(96)}},
      {27, kError, {R(98)}},
      {28, kPlain, {R(99)}},
      {29, kAbortRetryIgnore, {R(101)}},
      {30, kError, {R(103), LB, R(104), LB, R(105)}},
      {31, kError, {R(108)}},
      {32, kError, {R(110)}},
      {33, kError, {R(112)}},
      {34, kError, {R(114)}},
      {35, kError, {R(116)}},
      {36, kError, {R(118)}},
      {37, kError, {R(120)}},
      {38, kError, {R(122)}},
      {39, kError, {R(124)}},
      {40, kError, {R(126)}},
      {41, kError, {R(128)}},
      {42, kError, {R(130)}},
      {43, kError, {R(132)}},
      {44, kError, {R(134)}},
      {45, kError, {R(136)}},
      {46, kError, {R(138)}},
      {47, kError, {R(140)}},
      {48, kError, {R(142)}},
      {49, kExclamation, {R(144), LB, R(145)}},
      {50, kQuestion, {R(146)}},
      {51, kQuestion, {R(148)}},
      {52, kQuestion, {R(150)}},
      {53, kQuestion, {R(152)}},
      {54, kQuestion, {R(154)}},
      {55, kQuestion, {R(156)}},
      {56, kQuestion, {R(158)}},
      {57, kQuestion, {R(160)}},
      {58, kQuestion, {R(162)}},
      {59, kQuestion, {R(164)}},
      {60, kQuestion, {R(166), LB, R(167)}},
      {61, kQuestion, {R(168)}},
      {62, kQuestion, {R(170)}},
      {63, kQuestion, {R(172)}},
      {64, kQuestion, {R(174)}},
      {65, kQuestion, {R(175), LB, LB, R(177)}},
      {66, kQuestion, {R(176), LB, LB, R(177)}},
      {67, kQuestion, {R(179)}},
      {70, kQuestion, {R(181), LB, R(182)}},
      {72, kQuestion, {R(184), LB, R(185)}},
      {75, kQuestion, {R(186)}},
      {80, kError, {R(188), LB, Lit("( "), R(189), V(Item::SizeName), Lit("  )"), LB, Lit("( "), R(190),
                    V(Item::CommandCount), Lit("  )"), LB, Lit("( "), R(191), V(Item::Step), Lit("  )")}},
      {81, kQuestion, {R(192), V(Item::ReplayA)}},
      {82, kQuestion, {R(194), V(Item::TypedText), V(Item::ReplayA)}},
      {83, kQuestion, {R(196), V(Item::ReplayA)}},
      {84, kQuestion, {R(198), V(Item::ReplayA)}},
      {85, kQuestion, {R(200), V(Item::ReplayA)}},
      {86, kQuestion, {R(202), V(Item::ReplayA)}},
      {87, kQuestion, {R(198), V(Item::ReplayB)}},
      {88, kError, {R(204)}},
      {89, kError, {R(206)}},
      {100, kQuestion, {R(230)}},
      {101, kQuestion, {R(232)}},
      {102, kError, {R(234)}},
      {110, kError, {R(240)}},
      {111, kError, {R(242)}},
      {112, kError, {R(244)}},
      {113, kError, {R(246)}},
      {114, kError, {R(247)}},
      {115, kError, {R(248)}},
      {123, kError, {R(374)}},  // the print window found no printer
      {130, kError, {R(260)}},
      {131, kError, {Lit(" > 512")}, {}, {}, false},
      {kMsgAlreadyRunning, kError, {R(words::kWordAlreadyRunning), LB, R(words::kWordAlreadyRunning + 1)}},
      {kMsgDeleteFile, kQuestion, {R(words::kWordDeleteFile), V(Item::Extra), R(words::kWordDeleteFile + 1)}},
      {kMsgReplaySkipped, kExclamation, {V(Item::Extra), R(words::kWordReplaySkipped), LB, R(words::kWordReplaySkipped + 1),
                                         LB, R(words::kWordReplaySkipped + 2)}},
      {kMsgNotBuilt, kExclamation, {R(words::kWordNotBuilt), LB, V(Item::Extra)}},
      {kMsgRedoLost, kExclamation, {R(words::kWordRedoLost)}},
      {kMsgHatchStoreFull, kExclamation, {R(words::kWordHatchStoreFull), LB, R(words::kWordHatchStoreFull + 1)}},
      {kMsgFontChoice, kInput, {R(words::kWordFontChoice)}, {R(words::kWordFontChoice + 1)}, {V(Item::Extra)}},
      {kMsgNoSuchFont, kError, {R(words::kWordNoSuchFont), V(Item::Extra), R(words::kWordNoSuchFont + 1)}},
      {146, kExclamation, {R(300), LB, V(Item::Extra), LB, R(301)}},
      {147, kExclamation, {R(302), LB, R(303)}},
      {148, kExclamation, {R(304), LB, R(305)}},
      {334, kExclamation, {R(668), LB, R(669)}},  // a piece finished on fewer than three points
      {188, kExclamation, {R(398), LB, R(399)}},
      {189, kExclamation, {R(400), LB, R(401)}},
      {190, kExclamation, {R(402), LB, R(403)}},
      {191, kExclamation, {R(404), LB, R(405)}},
      {204, kExclamation, {R(430), LB, R(431)}},
      {205, kExclamation, {R(432), LB, R(433)}},
      // The cut and facing commands.
      {196, kExclamation, {R(414), LB, R(415)}},
      {197, kExclamation, {R(416), LB, R(417)}},
      {198, kExclamation, {R(418), V(Item::Extra), LB, R(419)}},
      // The trace-curve store.
      {199, kExclamation, {R(420), LB, V(Item::Extra), LB, R(421)}},
      {200, kExclamation, {R(422), LB, V(Item::Extra), LB, R(423)}},
      {201, kExclamation, {R(424), LB, V(Item::Extra), LB, R(425)}},
      // Recording stored curves.
      {206, kExclamation, {R(434), LB, V(Item::Extra), LB, R(435)}},
      // A background picture chosen that is no picture.
      {228, kExclamation, {R(456), LB, V(Item::Extra), LB, R(457)}},
      // What an undo cannot do.
      {244, kExclamation, {R(488), LB, R(489)}},
      {245, kExclamation, {R(490), LB, R(491)}},
      {246, kExclamation, {R(492)}},
      // The settings window: a network name refused, the network batch file
      // not written, a button code the settings file cannot keep.
      {250, kExclamation, {R(500), LB, V(Item::Extra), LB, R(501)}},
      {251, kError, {R(502), LB, V(Item::Extra), LB, R(503)}},
      {252, kExclamation, {R(504), LB, R(505)}},
      // The print window's size table: the export not written, the print
      // not sent whole.
      {266, kError, {R(532), LB, V(Item::Extra), LB, R(533)}},
      {267, kError, {R(534), LB, V(Item::Extra)}},
      // The translation commands: one piece picked twice, a work buffer or
      // the text store without room; nothing was changed.
      {253, kExclamation, {R(506), LB, R(507)}},
      {254, kExclamation, {R(508), LB, R(509)}},
      {255, kExclamation, {R(510), LB, R(511)}},
      // The piece tables: rows past the 1,000 of the table (how many), a
      // piece-use file of another drawing (open it?), that drawing missing.
      {285, kExclamation, {R(570), V(Item::Extra), LB, R(571)}},
      {286, kQuestion, {R(572), LB, V(Item::Extra), LB, R(573)}},
      {287, kExclamation, {R(574), LB, V(Item::Extra), LB, R(575)}},
      // The mold commands: the mold selection or the frame's cut list
      // would overflow, a strip's offset line not built; nothing was changed.
      {280, kExclamation, {R(560), LB, R(561)}},
      {281, kExclamation, {R(562), LB, R(563)}},
      {282, kExclamation, {R(564), LB, R(565)}},
      // A dart with a leg or stretch of no length.
      {232, kExclamation, {R(464), LB, R(465)}},
      // A dart-family change the piece cannot take.
      {258, kExclamation, {R(516), LB, R(517)}},
      // The workspace transforms and conversions: a mirror line of no
      // length, runs past the conversion buffer, pieces whose seam offset
      // could not be built (their names between the records).
      {241, kExclamation, {R(482), LB, R(483)}},
      {242, kExclamation, {R(484), LB, R(485)}},
      {243, kExclamation, {R(486), LB, V(Item::Extra), LB, R(487)}},
      // A wave mark of more divisions than a mark holds.
      {235, kExclamation, {R(470), LB, R(471)}},
      // A text of more strokes than a symbol can be made of.
      {263, kExclamation, {R(526), LB, R(527)}},
      // The DXF import: a file it cannot read, the unit questions, a drawing
      // file to replace, embedded tables it cannot keep, a work file not written.
      {273, kError, {R(546), LB, V(Item::Extra), LB, R(547)}},
      {274, kQuestion, {R(548)}},
      {275, kQuestion, {R(550)}},
      {276, kQuestion, {R(552), LB, V(Item::Extra), LB, R(553)}},
      {277, kError, {R(554)}},
      {278, kError, {R(556), LB, R(557)}},
      {279, kError, {R(558), LB, V(Item::Extra), LB, R(559)}},
      // A grade rule file the import cannot take: the base size only?
      {329, kQuestion, {R(658), LB, V(Item::Extra), LB, R(659)}},
      // The HP-GL import: a plot file it cannot take.
      {318, kError, {R(636), LB, V(Item::Extra), LB, R(637)}},
      // A plot cut inside an instruction: what was whole was read.
      {330, kExclamation, {R(660), LB, V(Item::Extra), LB, R(661)}},
      {335, kExclamation, {R(670), LB, V(Item::Extra), LB, R(671)}},  // an AAMA file naming no unit
      // Lines of a TIIP file no piece takes, passed over: the file, the
      // first one's line and entity, how many.
      {389, kExclamation, {R(778), LB, F(0), LB, R(779), F(1), Lit(": "), F(2), LB, R(780), F(3), LB, R(781)}},
      // The Lectra import: a file it cannot read, named with the byte.
      {322, kError, {R(644), LB, V(Item::Extra), LB, R(645)}},
      {333, kError, {R(666), LB, V(Item::Extra), LB, R(667)}},
      // The Gerber piece import: a file it cannot read; rule steps of
      // sizes beyond the used ones, not taken.
      {326, kError, {R(652), LB, V(Item::Extra), LB, R(653)}},
      {327, kExclamation, {R(654), LB, R(655)}},
      // The TIIP DXF export: pieces without an outline, left out (their count).
      {328, kExclamation, {R(656), LB, V(Item::Extra), LB, R(657)}},
      // Digitizing: a stored piece past the digitizing lists, a point a
      // full list cannot take, a piece of fewer than three control points.
      {268, kExclamation, {R(536), LB, R(537)}},
      {269, kExclamation, {R(538), LB, R(539)}},
      {270, kExclamation, {R(540), LB, R(541)}},
      {297, kExclamation, {R(594), LB, R(595)}},  // a rule of the rule table, and no file chosen
      // Digitized pieces: a piece of under three outline points not
      // converted; an underwear-grading list full; an underwear fixed
      // length of 0 at the base size.
      {303, kExclamation, {R(606), LB, R(607)}},
      {304, kExclamation, {R(608), LB, R(609)}},
      {305, kExclamation, {R(610), LB, R(611)}},
      // The DXF imports' Same Sample run: groups read as they are (their count).
      {310, kExclamation, {R(620), LB, V(Item::Extra), LB, R(621)}},
      {137, kExclamation, {R(words::kWordSelectionFull), LB, R(words::kWordSelectionFull + 1)}},
      {138, kExclamation, {R(words::kWordUnknownWksVerb), LB, V(Item::Extra)}},
      {139, kExclamation, {R(words::kWordCurveFull)}},
      {140, kExclamation, {R(words::kWordJunctionKept)}},
      {kMsgParallelCurveFull, kExclamation,
       {R(words::kWordParallelCurveFull), LB, R(words::kWordParallelCurveFull + 1)}},
      {kMsgGarmentPieceCounts, kExclamation, {R(words::kWordGarmentPieceCounts), V(Item::Extra), LB,
                                              R(words::kWordGarmentPieceCounts + 1)}},
      {160, kExclamation, {R(342), LB, R(343)}},
      {161, kExclamation, {R(344), LB, V(Item::Extra), LB, R(345)}},
      {162, kError, {R(346), LB, V(Item::Extra), LB, R(347)}},
      {163, kExclamation, {R(348), LB, R(349)}},
      {176, kError, {R(375), LB, V(Item::Extra)}},  // a print job the printer did not take, and why
      {kMsgChainTooLong, kExclamation, {R(words::kWordChainTooLong), LB, R(words::kWordChainTooLong + 1)}},
      {kMsgChainGap, kExclamation, {R(words::kWordChainGap), LB, R(words::kWordChainGap + 1)}},
      {kMsgPatternNoOutline, kExclamation,
       {R(words::kWordPatternNoOutline), LB, R(words::kWordPatternNoOutline + 1)}},
      {kMsgHatchBoundaryTooLong, kExclamation, {R(words::kWordHatchBoundaryTooLong)}},
      {397, kExclamation,  // a curve with more points than a work buffer holds (store)
       {R(words::kWordCurveTooLong), LB, R(words::kWordCurveTooLong + 1)}},
      {217, kPlain, {V(Item::Extra)}},  // a seam line dropped points: the words come from the piece file
      {kMsgPreparedError, kError, {V(Item::Prepared)}, {}, {}, false},
      {kMsgPreparedQuestion, kQuestion, {V(Item::Prepared)}},
  };
  return rows;
}

const Row* FindRow(int16_t n) {
  for (const Row& r : Catalogue())
    if (r.number == n) return &r;
  return nullptr;
}

// A message file that is there but cannot be read, or a damaged record, is
// told once a run, in a box of its own; its texts then come from the
// built-in ones. A file or folder that is missing is not told: the built-in
// texts simply take its place.
void ReportMessFileFault(Program& p, const vb::Error& e) {
  if (p.words.MessFileFaultReported || !p.os) return;
  p.words.MessFileFaultReported = true;
  try {
    p.os->dialogs.MessageBox(e.description, kError, "");
  } catch (const std::exception&) {
    // The message itself is still to be shown.
  }
}

// Record n of the open message file; a record the file does not hold (the
// file is missing, shorter, or the record damaged) gives the built-in text.
std::string MessRecord(Program& p, int16_t n) {
  if (n == 0) return {};
  const WordFile& f = p.words.File17;
  if (f.IsOpen && f.File && f.Name == words::WordFileName(p.settings.EnglishWords, words::kDomainMess)) {
    try {
      if (static_cast<int64_t>(n - 1) * words::kWordRecordLength < f.File->Lof()) return words::ReadWordRecord(p, n);
    } catch (const vb::Error& e) {
      ReportMessFileFault(p, e);
    }
  }
  return std::string(BuiltinMessRecord(n));
}

// The size name, command count and step of the replay questions; their
// sources must lie in range, else the message cannot be built (error 9).
int16_t CheckedSize(Program& p) {
  const int16_t s = p.sizeTable.CurrentSize;
  if (s < 1 || s > grading::kMaxSizes) vb::Raise(vb::kErrSubscript, "Subscript out of range: size");
  return s;
}

std::string SizeNameText(Program& p) {
  const int16_t s = CheckedSize(p);
  const auto& names = p.sizeTable.SizeNames;  // the size table's name of size s at [s - 1]
  return static_cast<size_t>(s) <= names.size() ? names[static_cast<size_t>(s - 1)] : std::string();
}

std::string CommandCountText(Program& p) {
  const int16_t l = p.layers.CurrentLayer;
  if (l < 1 || l > store::kLayerCount) vb::Raise(vb::kErrSubscript, "Subscript out of range: layer");
  return std::to_string(p.layers.LayerCommandCount[l]);
}

std::string TypedTextOfStep(Program& p) {
  const int16_t k = p.command.record.CurrentStep;
  if (k < 1 || k > command::kMaxSteps) vb::Raise(vb::kErrSubscript, "Subscript out of range: step");
  return p.command.input.StepText[static_cast<size_t>(k - 1)];
}

std::string Join(Program& p, const std::vector<Item>& items, std::string_view extra = {});

std::string ReplayContext(Program& p, bool withStep) {
  std::string t = p.shell.LineBreak + MessRecord(p, 224) + p.shell.LineBreak + p.shell.LineBreak + "( " +
                  MessRecord(p, 225) + SizeNameText(p) + "  )" + p.shell.LineBreak + "( " + MessRecord(p, 226) +
                  CommandCountText(p) + "  )";
  if (withStep) {
    t += p.shell.LineBreak + "( " + MessRecord(p, 227) +
         std::to_string(p.command.record.CurrentStep) + "  )";
    return t;
  }
  t += p.shell.LineBreak;
  const store::GradeTraces& tr = p.traces;
  if (tr.TraceMismatchFound > 0)
    t += MessRecord(p, words::kWordOldCorrespondence) + std::to_string(tr.TraceMismatchExpected) +
         MessRecord(p, words::kWordNewCorrespondence) + std::to_string(tr.TraceMismatchFound) + "  )";
  return t;
}

std::string Join(Program& p, const std::vector<Item>& items, std::string_view extra) {
  std::string t;
  for (const Item& item : items) {
    switch (item.kind) {
      case Item::Record: t += MessRecord(p, item.record); break;
      case Item::Break: t += p.shell.LineBreak; break;
      case Item::Literal: t += item.text; break;
      case Item::ClashingLayer: t += std::to_string(p.messages.ClashingLayer - 6); break;
      case Item::SuggestedLayer: t += std::to_string(p.messages.SuggestedLayer - 6); break;
      case Item::ImportedName: t += p.messages.ImportedGraphName; break;
      case Item::SizeName: t += SizeNameText(p); break;
      case Item::CommandCount: t += CommandCountText(p); break;
      case Item::Step: t += std::to_string(p.command.record.CurrentStep); break;
      case Item::TypedText: t += TypedTextOfStep(p); break;
      case Item::ReplayA: t += ReplayContext(p, true); break;
      case Item::ReplayB: t += ReplayContext(p, false); break;
      case Item::Prepared: t += p.messages.PreparedMessageText; break;
      case Item::Extra: t += extra; break;
      case Item::ExtraField: {
        std::string_view rest = extra;
        for (int16_t k = 0; k < item.record && !rest.empty(); ++k) {
          const size_t tab = rest.find('\t');
          rest = tab == std::string_view::npos ? std::string_view() : rest.substr(tab + 1);
        }
        t += rest.substr(0, rest.find('\t'));
        break;
      }
    }
  }
  return t;
}

// The screen position of the drawing area's top-left corner (twips), where
// the input boxes open; centred while the main window is not loaded.
void InputBoxPlace(Program& p, float& x, float& y) {
  x = y = -1;
  if (!p.os) return;
  if (const ui::Form* f = ui::FindForm(p.os->windows, "Tamsu")) {
    x = f->left + p.shell.metrics.DrawAreaLeftOffset;
    y = f->top + p.shell.metrics.DrawAreaTopOffset;
  }
}

// Builds and shows the box of one row; any failure propagates.
void ShowRow(Program& p, const Row& row, std::string_view extra) {
  float x = 0, y = 0;
  if (row.style == kInput) InputBoxPlace(p, x, y);
  std::optional<words::WordFileScope> file;
  try {
    file.emplace(p, p.settings.EnglishWords, words::kDomainMess, words::MissingWordFile::ReadsEmpty);
  } catch (const vb::Error& e) {
    if (e.number != vb::kErrFileNotFound && e.number != vb::kErrPathNotFound) ReportMessFileFault(p, e);
  }
  const std::string text = Join(p, row.text, extra);
  if (!p.os) vb::Raise(vb::kErrInvalidCall, "No window system to show a message");
  ui::Dialogs& d = p.os->dialogs;
  if (row.style == kInput) {
    const std::string title = Join(p, row.title);
    const std::string initial = Join(p, row.initial);
    p.messages.MessageInputText = d.InputBox(text, title, initial, x, y);
    return;
  }
  const int16_t answer = d.MessageBox(text, row.style, "");
  if (row.recordsAnswer) p.messages.MessageAnswer = answer;
}

}  // namespace

int32_t MessageStyle(int16_t number) {
  const Row* r = FindRow(number);
  return r ? r->style : -1;
}

void ShowMessage(Program& p, int16_t number, std::string_view extra) {
  if ((number == kMsgPreparedError || number == kMsgPreparedQuestion) && !extra.empty())
    p.messages.PreparedMessageText = std::string(extra);
  if (p.messages.Recorder) {
    p.messages.MessageAnswer = p.messages.Recorder->Shown(number, extra);
    return;
  }
  const Row* row = FindRow(number);
  if (row) {
    // No earlier answer may survive this box: it is the refusing one until
    // the user answers.
    if (row->style == kInput) p.messages.MessageInputText.clear();
    else if (row->recordsAnswer) p.messages.MessageAnswer = ui::MessageBoxRefusingAnswer(row->style);
  }
  try {
    ShowPopupWindow(p, -999);
    if (row) ShowRow(p, *row, extra);
  } catch (const std::exception&) {
    // The word file is closed by its scope; the reply stays the refusing one.
  }
  ShowPopupWindow(p, 0);
}

bool MayReplaceFile(Program& p, std::string_view path, std::string_view own) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path target = platform::HostPath(path);
  // A folder in the file's place is no file to lose: the write tells why it fails.
  if (!fs::exists(target, ec) || fs::is_directory(target, ec)) return true;
  // The names match without regard to case, as the drive's do.
  if (!own.empty() && fs::equivalent(target, platform::HostPath(own), ec)) return true;
  ShowMessage(p, kMsgReplaceFile, path);
  return p.messages.MessageAnswer == ui::kAnswerYes;
}

}  // namespace tamsu::words
