// Number formatting (to be filled in).
#include "number_format.h"

namespace runtime {

std::string formatFixed(Extended, int, int) { return {}; }

std::string formatPattern(std::string_view pattern, Extended) { return std::string(pattern); }

} // namespace runtime
