// geometry: the one definition of the Tools interface's type information
// (its key function), in the small shared library every user links.
#include "geometry/tools.h"

namespace vorlix {

Tools::~Tools() = default;

}  // namespace vorlix
