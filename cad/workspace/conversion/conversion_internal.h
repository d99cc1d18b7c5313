// cad/workspace/conversion: what the conversion folder's files share; not
// for other folders.
#pragma once

#include <string>

namespace tamsu {
struct Program;
}

namespace tamsu::workspace {

// The transforms ("Copy" .. "Rel2pts"); false when the verb is not one.
bool TransformVerb(Program& p, const std::string& verb, bool& done);
// "Repeat": RepeatCount from step 1, never journaled.
void RepeatVerb(Program& p);
// The conversions ("EditColor" .. "NocToPcs"); false when not one.
bool ConversionVerb(Program& p, const std::string& verb, bool& done);
// RepeatLab of ConversionFrm shows RepeatCount; nothing while it is not loaded.
void ShowRepeatCount(Program& p);

}  // namespace tamsu::workspace
