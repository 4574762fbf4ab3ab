// The shared decimal-separator setting.
#include "decimal_separator.h"

namespace runtime
{

namespace
{
char g_decimalSeparator = '.';
}

char decimalSeparator()
{
    return g_decimalSeparator;
}

void setDecimalSeparator(char separator)
{
    g_decimalSeparator = separator;
}

} // namespace runtime
