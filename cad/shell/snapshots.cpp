// cad/shell: the picture-copy windows (snapshots.h).
#include "cad/shell/snapshots.h"

#include <string>

#include "cad/program.h"
#include "cad/words/words.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::shell {

namespace ui = platform::ui;

void RegisterSnapshotWindows(Program& p) {
  for (int k = 1; k <= 6; ++k) {
    ui::Register(p.os->windows, "CpyPictFrm" + std::to_string(k), [&p, k](ui::Form& f) {
      f.borderStyle = ui::BorderStyle::FixedSingle;  // no maximise button
      try {
        words::WordFileScope file(p, p.settings.EnglishWords, words::kDomainTamsu, words::MissingWordFile::Fail);
        f.caption = words::ReadWordRecord(p, words::kWordCopyPictureCaption);
      } catch (const std::exception&) {
      }
      ui::Control& box = f.Add(ui::Kind::PictureBox, "CpyPictBox");
      box.left = box.top = 0;
      f.on.Unload = [&p, k](ui::Form&, int16_t&) {
        p.command.CopyPictureSlots[static_cast<size_t>(k)] = 0;
      };
    });
  }
}

}  // namespace tamsu::shell
