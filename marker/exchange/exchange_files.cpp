// marker/exchange: the exchange dialog and the staged AAMA read
// (exchange_files.h).
#include "marker/exchange/exchange_files.h"

#include <filesystem>
#include <system_error>

#include "common/dxf_text.h"
#include "common/vb_error.h"
#include "geometry/tools.h"
#include "marker/program.h"
#include "marker/view/numeric.h"
#include "marker/words/forms.h"
#include "marker/words/messages.h"
#include "platform/activation.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/ui_dialogs.h"

namespace marker::exchange {

namespace ui = platform::ui;

bool ChooseExchangeFile(Program& p, bool save, std::string& chosen) {
  std::string& last = p.exchange.MarkerExchangePath;
  words::ShowMarkerForm(p, words::kHideAllForms);
  ui::FileDialogRequest request;
  request.save = save;
  request.filter = kAamaFilter;
  request.fileName = view::FileNameOfPath(last);
  request.initDir = last.empty() ? p.shell.settings.MarkerFolder : view::FolderOfPath(last);
  request.defaultExt = "Dxf";
  request.fileMustExist = !save;
  const ui::FileDialogResult result = p.os ? p.os->dialogs.FileDialog(request) : ui::FileDialogResult{};
  words::ShowMarkerForm(p, words::kShowAllForms);
  if (!result.ok || result.fileName.empty()) return false;
  chosen = result.fileName;
  last = chosen;
  return true;
}

vorlix::Tools& ExchangeTools(Program& p) {
  if (!p.tools) {
    p.shell.MarkerToolsObject = platform::CreateTools(platform::kClassIdVorlixTools);
    p.tools = p.shell.MarkerToolsObject.get();
  }
  return *p.tools;
}

void ShowImportStopped(Program& p, const std::string& path, int64_t line, const std::string& why) {
  std::string text = path;
  if (line > 0) text += ", line " + std::to_string(line);
  text += p.words.messages.LineBreak + why;
  words::MarkerMessage(p, words::kMkMsgImportStopped, text);
}

bool ReadAndStage(Program& p, const std::string& path, const std::string& base, bool blockRecords,
                  ImportedGarment& g, std::vector<StagedFile>& staged) {
  float unit = p.shell.settings.MarkerUnitFactor;
  if (unit == 0) unit = 10;  // as the load's scale start leaves it
  int64_t line = 0;
  try {
    dxf::DxfPairReader reader(path);
    try {
      g = ReadAamaGarment(reader, ExchangeTools(p), unit, p.shell.settings.Section);
    } catch (const vb::Error&) {
      line = reader.LineNumber();
      throw;
    }
    staged = WriteStagedGarment(g, base, g.UnitFactor.value_or(unit), blockRecords);
  } catch (const ImportFault& f) {
    ShowImportStopped(p, path, f.line, f.reason);
    return false;
  } catch (const vb::Error& e) {
    ShowImportStopped(p, path, line, e.description);
    return false;
  }
  return true;
}

bool MayReplaceGarment(Program& p, const std::string& garPath) {
  std::error_code ec;
  if (!std::filesystem::exists(platform::HostPath(garPath), ec)) return true;
  words::MarkerMessage(p, words::kMkMsgReplaceGarment, garPath);
  return p.words.messages.MarkerMessageAnswer == 6;
}

}  // namespace marker::exchange
