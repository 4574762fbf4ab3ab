// The one decimal-separator setting that parsing and formatting share for the whole run.
#pragma once

namespace runtime
{

// The point unless set otherwise; the window sets it to '.' at start-up, whatever the locale.
char decimalSeparator();
void setDecimalSeparator(char separator);

} // namespace runtime
