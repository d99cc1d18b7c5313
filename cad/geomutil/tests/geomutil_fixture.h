// A fresh Program on a temporary drive C with its Temp folder, and every
// message it shows recorded: the shared program fixture.
#pragma once

#include <filesystem>

#include "cad/program.h"
#include "testing/program_fixture.h"

namespace geomutiltest {

namespace fs = std::filesystem;
using tamsu::Program;

using GeomUtilFixture = protamsu::testing::ProgramFixture;

}  // namespace geomutiltest
