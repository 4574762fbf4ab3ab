// Decimal parse (to be filled in).
#include "decimal_parse.h"

namespace runtime {

std::optional<Extended> tryParseDecimal(std::string_view) { return std::nullopt; }

Extended parseDecimal(std::string_view text)
{
    if (auto value = tryParseDecimal(text))
        return *value;
    throw EConvertError(text);
}

Extended parseDecimalOr(std::string_view text, Extended fallback)
{
    return tryParseDecimal(text).value_or(fallback);
}

} // namespace runtime
