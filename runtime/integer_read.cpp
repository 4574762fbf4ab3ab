// Integer read (to be filled in).
#include "integer_read.h"

namespace runtime {

std::optional<std::int32_t> tryReadInteger(std::string_view) { return std::nullopt; }

std::int32_t readIntegerOr(std::string_view text, std::int32_t fallback)
{
    return tryReadInteger(text).value_or(fallback);
}

} // namespace runtime
