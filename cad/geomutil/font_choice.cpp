// cad/geomutil: the shared font choice (font_choice.h).
#include "cad/geomutil/font_choice.h"

#include <memory>
#include <string>
#include <vector>

#include "cad/program.h"
#include "cad/words/messages.h"

namespace tamsu::geomutil {

int32_t ChooseOutlineFont(Program& p, platform::LogFont& font) {
  if (!p.geomutil.Fonts) p.geomutil.Fonts = std::make_shared<platform::OutlineFonts>();
  const platform::FontChooser choose = [&p](const std::vector<std::string>& families, platform::LogFont& f) {
    words::ShowMessage(p, words::kMsgFontChoice, platform::FaceNameOf(f));
    const std::string typed = p.messages.MessageInputText;
    if (typed.find_first_not_of(' ') == std::string::npos) return false;
    if (platform::ChooseFamilyByName(families, typed, f)) return true;
    words::ShowMessage(p, words::kMsgNoSuchFont, typed);
    return false;
  };
  return platform::SelectTTF(*p.geomutil.Fonts, choose, font);
}

}  // namespace tamsu::geomutil
